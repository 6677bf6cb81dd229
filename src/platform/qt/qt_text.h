#pragma once

// The game's texts are UTF-8 std::strings, Qt's are QStrings: every crossing
// goes through these two. (GBK bytes cross at platform/text_codec.h.)

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace kalvenor {

inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

inline std::string toStdString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

}  // namespace kalvenor
