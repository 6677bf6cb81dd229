#include "platform/text_codec.h"

#include <windows.h>

#include <string>

// GBK through Windows' own converter, code page 936. The texts pass through
// UTF-16 on the way, as the Qt build's do.
namespace kalvenor {

namespace {

constexpr UINT gbkCodePage = 936;

std::wstring toWide(UINT codePage, std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), length);
    return wide;
}

std::string fromWide(UINT codePage, std::wstring_view wide, BOOL* usedDefault)
{
    if (wide.empty())
        return {};
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, usedDefault);
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(
        codePage, 0, wide.data(), int(wide.size()), bytes.data(), length, nullptr, usedDefault);
    return bytes;
}

bool isHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// GBK holds no character beyond the Basic Multilingual Plane, and Windows
// would write a "?" for each half of the pair: one character, one "?", as in
// the Qt build. A lone half is no character either.
std::wstring foldSurrogates(std::wstring_view wide, bool* folded)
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
        if (isHighSurrogate(wide[i]) && i + 1 < wide.size() && isSurrogate(wide[i + 1]) &&
            !isHighSurrogate(wide[i + 1]))
            ++i;
    }
    return out;
}

// The length of `gbk` without a lead byte left alone at its end: half a
// character is dropped, never joined to the next text.
std::size_t wholeCharacters(std::string_view gbk)
{
    std::size_t i = 0;
    while (i < gbk.size()) {
        const bool lead = IsDBCSLeadByteEx(gbkCodePage, BYTE(gbk[i])) != FALSE;
        if (lead && i + 1 == gbk.size())
            return i;
        i += lead ? 2 : 1;
    }
    return gbk.size();
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk)
{
    const std::wstring wide = toWide(gbkCodePage, gbk.substr(0, wholeCharacters(gbk)));
    return fromWide(CP_UTF8, wide, nullptr);
}

std::string utf8ToGbk(std::string_view utf8, bool* lossy)
{
    bool folded = false;
    const std::wstring wide = foldSurrogates(toWide(CP_UTF8, utf8), &folded);
    BOOL usedDefault = FALSE;
    std::string gbk = fromWide(gbkCodePage, wide, &usedDefault);
    if (lossy)
        *lossy = folded || usedDefault != FALSE;
    return gbk;
}

}  // namespace kalvenor
