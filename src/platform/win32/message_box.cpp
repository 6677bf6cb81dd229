/*
 * Shows message boxes that can be reached while they wait. MessageBoxW returns only at the answer
 * and gives out no window handle, so show sets a hook on its thread that stores the box's window
 * in a local variable, and lists that variable's address in open_ for raise and closeAll. Events
 * handled by the box's loop may call show again, so boxes can nest.
 */
#include "platform/win32/message_box.h"

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"

namespace kalvenor {

namespace {

// The class of the system's dialog boxes, message boxes among them.
constexpr wchar_t kDialogClass[] = L"#32770";

// The box being opened on this thread: the hook below notes its window as the
// system activates it, so that the end of the program can close it.
thread_local HWND* boxBeingOpened = nullptr;

bool isDialog(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring_view(name) == kDialogClass;
}

LRESULT CALLBACK noteBoxWindow(int code, WPARAM wParam, LPARAM lParam)
{
    // Only the first dialog activated is noted; once the window is stored, later activations
    // change nothing.
    if (code == HCBT_ACTIVATE && boxBeingOpened && !*boxBeingOpened) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (isDialog(window))
            *boxBeingOpened = window;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

MessageAnswer answerOf(int result, MessageButtons buttons)
{
    // MessageBoxW returns 0 on failure, and closeAll ends boxes with 0; it matches no case and
    // becomes the dismissed answer.
    switch (result) {
    case IDOK: return MessageAnswer::Ok;
    case IDYES: return MessageAnswer::Yes;
    case IDNO: return MessageAnswer::No;
    case IDCANCEL: return MessageAnswer::Cancel;
    default: return dismissedAnswer(buttons);
    }
}

}  // namespace

UINT messageBoxFlags(MessageButtons buttons)
{
    UINT kind = MB_OK;
    switch (buttons) {
    case MessageButtons::Ok: kind = MB_OK; break;
    case MessageButtons::OkCancel: kind = MB_OKCANCEL; break;
    case MessageButtons::YesNo: kind = MB_YESNO; break;
    }
    return MB_ICONEXCLAMATION | kind | MB_SYSTEMMODAL;
}

MessageAnswer dismissedAnswer(MessageButtons buttons)
{
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

MessageAnswer OpenMessageBoxes::show(std::string_view text, MessageButtons buttons)
{
    HWND box = nullptr;
    // Put back at the end, so that a nested call leaves the outer box's pointer as it was.
    HWND* const outer = boxBeingOpened;
    boxBeingOpened = &box;
    open_.push_back({std::string(text), &box});
    const HHOOK hook = SetWindowsHookExW(WH_CBT, noteBoxWindow, nullptr, GetCurrentThreadId());
    const std::wstring wide = withCrLf(toWide(text));
    // The box's own loop runs the program's events while it waits.
    const int result = MessageBoxW(nullptr, wide.c_str(), L"", messageBoxFlags(buttons));
    if (hook)
        UnhookWindowsHookEx(hook);
    boxBeingOpened = outer;
    // Removed by address, since two open boxes may show the same text.
    std::erase_if(open_, [&box](const Open& open) { return open.window == &box; });
    return answerOf(result, buttons);
}

bool OpenMessageBoxes::raise(std::string_view text) const
{
    const auto innermost =
        std::find_if(open_.rbegin(), open_.rend(), [text](const Open& open) { return open.text == text; });
    if (innermost == open_.rend())
        return false;
    // Null until the hook has seen the box; raise still answers true then, as the box is listed.
    const HWND box = *innermost->window;
    if (box && IsWindow(box)) {
        BringWindowToTop(box);
        SetForegroundWindow(box);
    }
    return true;
}

void OpenMessageBoxes::closeAll()
{
    // EndDialog only marks a box to end; its entry leaves open_ when the waiting show call
    // resumes.
    for (const Open& open : open_)
        if (*open.window && IsWindow(*open.window))
            EndDialog(*open.window, 0);
}

}  // namespace kalvenor
