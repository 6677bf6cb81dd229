#include "demo/quoted_line.h"

#include "platform/text_codec.h"

namespace kalvenor {

namespace {

constexpr std::string_view kEllipsis = "…";

bool startsTwoByteCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0x80U) != 0;
}

bool isControl(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20U || value == 0x7FU;
}

// The bytes of the first `chars` characters; a lead byte takes the byte after
// it along, whatever that byte is.
std::size_t prefixBytes(std::string_view gbk, std::size_t chars)
{
    std::size_t at = 0;
    for (std::size_t taken = 0; taken < chars && at < gbk.size(); ++taken)
        at += startsTwoByteCharacter(gbk[at]) && at + 1 < gbk.size() ? 2 : 1;
    return at;
}

// In UTF-8 no byte of a longer character is below 0x80, so a byte-wise pass
// finds every control character.
std::string withoutControls(std::string utf8)
{
    for (char& byte : utf8)
        if (isControl(byte))
            byte = ' ';
    return utf8;
}

}  // namespace

std::string quotedLine(std::string_view lineGbk)
{
    const std::size_t kept = prefixBytes(lineGbk, kQuotedLineChars);
    std::string quote = withoutControls(gbkToUtf8(lineGbk.substr(0, kept)));
    if (kept < lineGbk.size())
        quote += kEllipsis;
    return quote;
}

}  // namespace kalvenor
