#pragma once

// One value of an INI file in the layout the desktop's settings files use:
// top-level values in the "[General]" section, non-ASCII characters of value
// names written as %U escapes, values that need it quoted. Reading streams
// the file and keeps only the value asked for, so a huge file costs no memory;
// writing copies the file to a new one, changes only the value's line and
// puts the new file in place at once, so that a reader, a second writer or a
// kill never meets half a file.

#include <QString>

#include <optional>

namespace kalvenor {

enum class IniValueKind { Missing, Text, NotText };

struct IniValue {
    IniValueKind kind = IniValueKind::Missing;
    QString text;  // for Text
};

// The top-level value `name` of `file`. A file that cannot be read reads as
// having no value.
IniValue readIniValue(const QString& file, const QString& name);

// Sets the top-level value `name` of `file` to `text`, keeping every other
// line as it was; creates the file and its folders as needed. False when the
// file cannot be written; the old file is then untouched.
bool writeIniValue(const QString& file, const QString& name, const QString& text);

}  // namespace kalvenor
