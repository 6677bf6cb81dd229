/*
 * Takes the Unicode text off the clipboard, closes it, and only then adds the CRs and converts, so
 * that other programs are not kept out during the conversion. A missing format, a clipboard that
 * does not open in time and a failed fetch all give an empty string, just like empty text.
 */
#include "platform/win32/clipboard_text.h"

#include "platform/text_codec.h"
#include "platform/win32/wide_text.h"

namespace kalvenor {

namespace {

// How long a clipboard held open by another program is waited for, in slices.
constexpr int kLongestWaitMs = 1000;
constexpr int kWaitSliceMs = 10;

std::wstring crBeforeEveryLf(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            out += L'\r';
        out += text[i];
    }
    return out;
}

bool openWithinBound(HWND owner, const std::function<bool(int ms)>& waitWithEvents)
{
    // Both ends are included, so there are at most 101 tries; false from waitWithEvents ends them
    // early.
    for (int waited = 0; waited <= kLongestWaitMs; waited += kWaitSliceMs) {
        if (OpenClipboard(owner))
            return true;
        if (!waitWithEvents(kWaitSliceMs))
            return false;
    }
    return false;
}

std::wstring unicodeText()
{
    // The clipboard must be open here. The handle stays the clipboard's own: it is not freed, and
    // its text is copied out before CloseClipboard.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return {};
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text)
        return {};
    // The text ends at its first NUL, or at the end of its memory.
    const std::size_t most = GlobalSize(data) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < most && text[length] != L'\0')
        ++length;
    std::wstring copy(text, length);
    GlobalUnlock(data);
    return copy;
}

}  // namespace

std::string readClipboardGbk(HWND owner, const std::function<bool(int ms)>& waitWithEvents)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return {};
    if (!openWithinBound(owner, waitWithEvents))
        return {};
    const std::wstring text = unicodeText();
    CloseClipboard();
    return utf8ToGbk(toUtf8(crBeforeEveryLf(text)));
}

}  // namespace kalvenor
