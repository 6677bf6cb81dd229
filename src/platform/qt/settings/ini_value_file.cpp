#include "platform/qt/settings/ini_value_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kalvenor {

namespace {

// Lines longer than this are no line of the game's: they are skipped (when
// reading) or copied through in pieces (when writing), never held whole.
constexpr qint64 kLongestLine = 64 * 1024;
constexpr auto kGeneralSection = "[General]";

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A value name as the file writes it: letters, digits, "-", "_" and "." as
// they are, "/" as "\", other Latin-1 characters as %XX, the rest as %UXXXX.
QByteArray escapedName(const QString& name)
{
    QByteArray out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '_' || u == '.') {
            out += char(u);
        } else if (u == '/') {
            out += '\\';
        } else if (u <= 0xFF) {
            out += '%';
            out += kHexDigits[u >> 4];
            out += kHexDigits[u & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(u >> shift) & 0xF];
        }
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads `count` hex digits at `at`; -1 when they are not all there.
int hexAt(const QByteArray& text, qsizetype at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexValue(text[at + i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

QString unescapedName(const QByteArray& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            out += QLatin1Char('/');
        } else if (c == '%' && i + 1 < raw.size() && raw[i + 1] == 'U' && hexAt(raw, i + 2, 4) >= 0) {
            out += QChar(char16_t(hexAt(raw, i + 2, 4)));
            i += 5;
        } else if (c == '%' && hexAt(raw, i + 1, 2) >= 0) {
            out += QChar(char16_t(hexAt(raw, i + 1, 2)));
            i += 2;
        } else {
            out += QLatin1Char(c);
        }
    }
    return out;
}

// A value that would change when read back unquoted is written in quotes.
bool needsQuotes(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (text.front().isSpace() || text.back().isSpace())
        return true;
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"') ||
            c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// A leading "@" marks a typed value ("@Variant(...)"); a text that begins
// with one doubles it.
QByteArray escapedValue(const QString& value)
{
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    if (!needsQuotes(text))
        return text.toUtf8();
    QByteArray out = "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(u >> shift) & 0xF];
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out + '"';
}

// The text of a value once unquoted: "@@" stands for a text that begins with
// "@", "@String(...)" for its inner text; any other "@" marks a typed value.
IniValue typedValue(const QString& text)
{
    if (text.startsWith(QLatin1String("@@")))
        return {IniValueKind::Text, text.mid(1)};
    if (text.startsWith(QLatin1String("@String(")) && text.endsWith(QLatin1Char(')')))
        return {IniValueKind::Text, text.mid(8, text.size() - 9)};
    if (text.startsWith(QLatin1Char('@')))
        return {IniValueKind::NotText, {}};
    return {IniValueKind::Text, text};
}

// A value as written after "=": text with backslash escapes, parts of it
// possibly in quotes; a comma outside quotes makes it a list (no single
// text), a semicolon outside quotes begins a remark.
IniValue parsedValue(const QByteArray& raw)
{
    const QByteArray value = raw.trimmed();
    QByteArray bytes;
    QString text;
    const auto flush = [&] {
        text += QString::fromUtf8(bytes);
        bytes.clear();
    };
    bool quoted = false;
    qsizetype quotedEnd = 0;  // text up to here came from inside quotes
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') {
            flush();
            quoted = !quoted;
            quotedEnd = text.size();
        } else if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            if (next == 'x') {
                qsizetype end = i + 1;
                while (end < value.size() && end < i + 5 && hexValue(value[end]) >= 0)
                    ++end;
                flush();
                text += QChar(char16_t(value.mid(i + 1, end - i - 1).toUInt(nullptr, 16)));
                i = end - 1;
            } else {
                bytes += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
            }
        } else if (!quoted && c == ',') {
            return {IniValueKind::NotText, {}};
        } else if (!quoted && c == ';') {
            break;
        } else {
            bytes += c;
        }
    }
    flush();
    // Blanks before a remark are no part of the value.
    while (text.size() > quotedEnd && text.back() == QLatin1Char(' '))
        text.chop(1);
    return typedValue(text);
}

bool isSectionHeader(const QByteArray& trimmed)
{
    return trimmed.startsWith('[') && trimmed.endsWith(']');
}

// Reads a file line by line with a bounded line length: what a line is past
// kLongestLine bytes comes as further pieces, each flagged as no line start.
class LineReader {
public:
    explicit LineReader(QFile& file) : file_(file) {}

    bool next()
    {
        const bool startsLine = atLineStart_;
        piece_ = file_.readLine(kLongestLine);
        if (piece_.isEmpty())
            return false;
        atLineStart_ = piece_.endsWith('\n');
        wholeLine_ = startsLine && atLineStart_;
        startsLine_ = startsLine;
        return true;
    }
    const QByteArray& piece() const { return piece_; }
    // The piece is a whole line, its line end included.
    bool wholeLine() const { return wholeLine_ || (startsLine_ && file_.atEnd()); }
    bool startsLine() const { return startsLine_; }

private:
    QFile& file_;
    QByteArray piece_;
    bool atLineStart_ = true;
    bool startsLine_ = true;
    bool wholeLine_ = true;
};

// The "name=value" line's name, if the line is one.
std::optional<QString> valueNameOf(const QByteArray& trimmed)
{
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf('=');
    if (equals <= 0)
        return std::nullopt;
    return unescapedName(trimmed.left(equals).trimmed());
}

bool hasGeneralSection(QFile& in)
{
    LineReader lines(in);
    while (lines.next())
        if (lines.wholeLine() && lines.piece().trimmed() == kGeneralSection)
            return true;
    return false;
}

}  // namespace

IniValue readIniValue(const QString& file, const QString& name)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    IniValue found;
    bool inGeneral = true;  // lines before any header are top-level too
    LineReader lines(in);
    while (lines.next()) {
        if (!lines.wholeLine())
            continue;
        const QByteArray trimmed = lines.piece().trimmed();
        if (isSectionHeader(trimmed)) {
            inGeneral = trimmed == kGeneralSection;
            continue;
        }
        if (!inGeneral)
            continue;
        if (valueNameOf(trimmed) == name)
            found = parsedValue(trimmed.mid(trimmed.indexOf('=') + 1));
    }
    return found;
}

bool writeIniValue(const QString& file, const QString& name, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    const QByteArray newLine = escapedName(name) + '=' + escapedValue(text) + '\n';
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QFile in(file);
    const bool readable = in.open(QIODevice::ReadOnly);
    bool written = false;
    // Without a "[General]" header the value goes first, under a header of
    // its own; what the file held before its first header joins it there.
    if (!readable || !hasGeneralSection(in)) {
        out.write(QByteArray(kGeneralSection) + '\n' + newLine);
        written = true;
    }
    if (readable && in.seek(0)) {
        bool inGeneral = true;
        LineReader lines(in);
        while (lines.next()) {
            const QByteArray trimmed = lines.wholeLine() ? lines.piece().trimmed() : QByteArray();
            if (lines.wholeLine() && isSectionHeader(trimmed)) {
                inGeneral = trimmed == kGeneralSection;
                out.write(lines.piece());
                if (!lines.piece().endsWith('\n'))
                    out.write("\n");
                if (inGeneral && !written) {
                    out.write(newLine);
                    written = true;
                }
                continue;
            }
            if (lines.wholeLine() && inGeneral && valueNameOf(trimmed) == name)
                continue;  // the old value: the new one stands under the header
            out.write(lines.piece());
        }
    }
    return out.commit();
}

}  // namespace kalvenor
