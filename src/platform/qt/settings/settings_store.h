#pragma once

// The settings store behind the first-run mark: string values by key and
// value name.

#include <string>
#include <string_view>

#include "platform/toolkit.h"

namespace kalvenor {

class SettingsStore {
public:
    // `iniFile` empty: the platform's place (the registry's classes root on
    // Windows, an INI file in the user's configuration folder elsewhere).
    explicit SettingsStore(std::string iniFile = {});

    // Missing key, missing value or unreadable store: the empty text.
    std::string read(SettingName setting) const;
    // False when the store cannot be written. Never throws or hangs.
    bool write(SettingName setting, std::string_view value);

    const std::string& iniFile() const { return iniFile_; }

private:
    std::string iniFile_;
};

}  // namespace kalvenor
