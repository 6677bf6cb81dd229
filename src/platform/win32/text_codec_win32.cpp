#include "platform/text_codec.h"

#include <windows.h>

#include <cstddef>
#include <string>

// GBK through Windows' own converter, code page 936, with the texts passing
// through UTF-16 on the way. Windows and the Qt build's converter map every
// character alike; they part only on malformed bytes, so those are found here
// and replaced as the Qt build replaces them: the converter sees only
// well-formed runs.
namespace kalvenor {

namespace {

constexpr UINT kGbkCodePage = 936;
constexpr wchar_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

void appendWide(UINT codePage, std::string_view bytes, std::wstring& wide)
{
    if (bytes.empty())
        return;
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    const std::size_t start = wide.size();
    wide.resize(start + std::size_t(length));
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data() + start, length);
}

// A character the code page cannot hold becomes "?", never a look-alike
// (Windows would write a space for a no-break space, say).
std::string fromWide(UINT codePage, std::wstring_view wide, BOOL* usedDefault)
{
    if (wide.empty())
        return {};
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int length =
        WideCharToMultiByte(codePage, flags, wide.data(), int(wide.size()), nullptr, 0, nullptr, usedDefault);
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(
        codePage, flags, wide.data(), int(wide.size()), bytes.data(), length, nullptr, usedDefault);
    return bytes;
}

// The bytes a character of GBK takes at `at`: two for a lead byte (0x81 to
// 0xFE) with its trail (0x40 to 0xFE but 0x7F), one for any other single
// byte; 0 for a lead byte whose trail is missing or wrong.
std::size_t gbkCharacterLength(std::string_view gbk, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(gbk[at]);
    if (lead < 0x81 || lead == 0xFF)
        return 1;
    if (at + 1 == gbk.size())
        return 0;
    const auto trail = static_cast<unsigned char>(gbk[at + 1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 0;
}

// The bytes a well-formed UTF-8 character takes at `at`; 0 when none starts
// there (a stray continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF or a sequence cut short).
std::size_t utf8CharacterLength(std::string_view utf8, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > utf8.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// UTF-16 of `bytes`, each well-formed run converted by Windows and each byte
// that starts no character replaced by U+FFFD; a lead byte of GBK left alone
// at the end is dropped.
template <typename CharacterLength>
std::wstring toWide(UINT codePage, std::string_view bytes, CharacterLength characterLength, bool dropLastHalf)
{
    std::wstring wide;
    wide.reserve(bytes.size());
    std::size_t runStart = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = characterLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        appendWide(codePage, bytes.substr(runStart, at - runStart), wide);
        if (!(dropLastHalf && at + 1 == bytes.size()))
            wide.push_back(kReplacement);
        runStart = ++at;
    }
    appendWide(codePage, bytes.substr(runStart), wide);
    return wide;
}

bool isSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// GBK holds no character beyond the Basic Multilingual Plane, and Windows
// would write a "?" for each half of its surrogate pair: one character, one
// "?", as in the Qt build.
std::wstring foldSurrogatePairs(std::wstring_view wide, bool* folded)
{
    std::wstring out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (!isSurrogate(wide[i])) {
            out.push_back(wide[i]);
            continue;
        }
        *folded = true;
        out.push_back(L'?');
        ++i;  // well-formed UTF-8 gives whole pairs only
    }
    return out;
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk)
{
    return fromWide(CP_UTF8, toWide(kGbkCodePage, gbk, gbkCharacterLength, true), nullptr);
}

std::string utf8ToGbk(std::string_view utf8, bool* lossy)
{
    // A byte-order mark opening the text is no character of it.
    if (utf8.starts_with(kUtf8ByteOrderMark))
        utf8.remove_prefix(kUtf8ByteOrderMark.size());
    bool folded = false;
    const std::wstring wide = foldSurrogatePairs(toWide(CP_UTF8, utf8, utf8CharacterLength, false), &folded);
    BOOL usedDefault = FALSE;
    std::string gbk = fromWide(kGbkCodePage, wide, &usedDefault);
    if (lossy)
        *lossy = folded || usedDefault != FALSE;
    return gbk;
}

}  // namespace kalvenor
