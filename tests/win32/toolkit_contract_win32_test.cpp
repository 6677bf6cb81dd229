// The toolkit contract (support/toolkit_contract.h) on the Win32 toolkit, run
// under wine on a virtual display. The driver works the way a player does:
// mouse messages to the tiles, clicks into the popup menu, the message box's
// own buttons, the system clipboard and the registry.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_toolkit.h"
#include "support/toolkit_contract.h"

namespace kalvenor {
namespace {

// Where the contract's settings go: a key of its own under HKEY_CURRENT_USER,
// one per side, removed with it.
std::wstring freshSettingsRoot()
{
    static int made = 0;
    return L"Software\\KalvenorContract\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
        std::to_wstring(++made);
}

// Polls on a thread timer while the toolkit's own loop (a box's, a menu's)
// runs; the step returns true once it has done its work.
class TimerPoll {
public:
    explicit TimerPoll(std::function<bool()> step) : step_(std::move(step))
    {
        current = this;
        id_ = SetTimer(nullptr, 0, kIntervalMs, &TimerPoll::tick);
    }
    ~TimerPoll()
    {
        KillTimer(nullptr, id_);
        if (current == this)
            current = nullptr;
    }
    TimerPoll(const TimerPoll&) = delete;
    TimerPoll& operator=(const TimerPoll&) = delete;

private:
    static constexpr UINT kIntervalMs = 2;
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        TimerPoll* poll = current;
        if (!poll || poll->done_)
            return;
        poll->done_ = poll->step_();
    }

    static inline TimerPoll* current = nullptr;
    std::function<bool()> step_;
    UINT_PTR id_ = 0;
    bool done_ = false;
};

// A visible window of the system's class `className` made by this thread.
HWND threadWindowOfClass(const wchar_t* className)
{
    struct Search {
        const wchar_t* className;
        HWND found;
    } search{className, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM into) -> BOOL {
            auto* s = reinterpret_cast<Search*>(into);
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (IsWindowVisible(window) && std::wstring_view(name) == s->className) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A real mouse click at a point of the screen.
void clickOnScreen(POINT at)
{
    const int width = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int height = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = at.x * 65535 / width;
        input.mi.dy = at.y * 65535 / height;
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
}

// The position of `item` in `menu` (a separator: the first one), or -1.
int positionOf(HMENU menu, MenuId item)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        if (item == GameParts::separator() ? separator : !separator && info.wID == static_cast<UINT>(item))
            return i;
    }
    return -1;
}

// The system's window classes of a popup menu and of a dialog box.
constexpr wchar_t kMenuClass[] = L"#32768";
constexpr wchar_t kDialogClass[] = L"#32770";
// A menu still open this long after the click was not closed by it.
constexpr ULONGLONG kMenuCloseWaitMs = 300;

class Win32Side {
public:
    static constexpr bool kVirtualClock = false;

    Win32Side() : root_(freshSettingsRoot()), tk_(root_) {}
    ~Win32Side() { RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str()); }
    Win32Side(const Win32Side&) = delete;
    Win32Side& operator=(const Win32Side&) = delete;

    InspectableToolkit& toolkit() { return tk_; }

    // The mouse messages of a click, delivered at once.
    void click(Ref tile)
    {
        HWND w = tk_.handle(tile);
        ASSERT_NE(w, nullptr);
        const LPARAM at = centreOf(w);
        SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(w, WM_LBUTTONUP, 0, at);
    }
    // The same, queued for the next round of the message loop.
    void postClick(Ref tile)
    {
        HWND w = tk_.handle(tile);
        ASSERT_NE(w, nullptr);
        const LPARAM at = centreOf(w);
        PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(w, WM_LBUTTONUP, 0, at);
    }
    // Opens the popup and clicks `item` in it (kNothing: closes it). An item
    // that does not close the menu (a separator, a disabled item) leaves it
    // to be closed.
    MenuId popupPicking(const std::vector<MenuEntry>& entries, MenuId item)
    {
        std::optional<ULONGLONG> clickedAt;
        TimerPoll poll([&] {
            HWND menuWindow = threadWindowOfClass(kMenuClass);
            if (!menuWindow)
                return clickedAt.has_value();
            if (clickedAt) {
                if (GetTickCount64() - *clickedAt < kMenuCloseWaitMs)
                    return false;
                EndMenu();
                return true;
            }
            const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            const int position = item == kNothing ? -1 : positionOf(menu, item);
            RECT place{};
            if (position < 0 || !GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &place)) {
                EndMenu();
                return true;
            }
            clickOnScreen({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
            clickedAt = GetTickCount64();
            return false;
        });
        return tk_.popupMenu(entries, {40, 30});
    }
    void showMainWindow()
    {
        tk_.setVisible(tk_.mainWindow(), true);
        ASSERT_TRUE(eventually([this] { return IsWindowVisible(tk_.handle(tk_.mainWindow())) != FALSE; }));
    }
    std::optional<bool> stepEndInView()
    {
        tk_.processEvents();
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_ALL;
        if (!GetScrollInfo(tk_.handle(GameParts::stepBox(tk_)), SB_VERT, &bar))
            return false;
        const int page = static_cast<int>(bar.nPage);
        return bar.nMax >= page && bar.nPos + page > bar.nMax;
    }
    void scrollStepsToTop() { SendMessageW(tk_.handle(GameParts::stepBox(tk_)), WM_VSCROLL, SB_TOP, 0); }
    // Whether `holds` comes true while the window system catches up.
    template <typename Condition>
    bool eventually(Condition holds)
    {
        const ULONGLONG start = GetTickCount64();
        while (!holds()) {
            if (GetTickCount64() - start > 3000)
                return false;
            tk_.processEvents();
            Sleep(5);
        }
        return true;
    }
    void putOnClipboard(const std::string& utf8)
    {
        ASSERT_TRUE(eventually([] { return OpenClipboard(nullptr) != FALSE; }));
        EmptyClipboard();
        if (!utf8.empty()) {
            const std::wstring text = toWide(utf8);
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
            auto* into = static_cast<wchar_t*>(GlobalLock(memory));
            std::copy(text.c_str(), text.c_str() + text.size() + 1, into);
            GlobalUnlock(memory);
            SetClipboardData(CF_UNICODETEXT, memory);
        }
        CloseClipboard();
    }
    // The player answers the next box by clicking `answer`'s button, after
    // `whileOpen` has run inside the box's wait.
    void answerBoxes(MessageAnswer answer, std::function<void()> whileOpen)
    {
        boxPoll_ = std::make_unique<TimerPoll>([answer, whileOpen] {
            HWND box = threadWindowOfClass(kDialogClass);
            if (!box)
                return false;
            whileOpen();
            if (HWND button = GetDlgItem(box, buttonFor(answer)))
                SendMessageW(button, BM_CLICK, 0, 0);
            return true;
        });
    }
    // The settings' key is volatile: no key that outlives the session can be
    // made under it.
    void makeSettingsUnwritable()
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                                  root_.c_str(),
                                  0,
                                  nullptr,
                                  REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS,
                                  nullptr,
                                  &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

private:
    static LPARAM centreOf(HWND w)
    {
        RECT r{};
        GetClientRect(w, &r);
        return MAKELPARAM(r.right / 2, r.bottom / 2);
    }
    static int buttonFor(MessageAnswer answer)
    {
        switch (answer) {
        case MessageAnswer::Ok: return IDOK;
        case MessageAnswer::Cancel: return IDCANCEL;
        case MessageAnswer::Yes: return IDYES;
        case MessageAnswer::No: return IDNO;
        }
        return IDOK;
    }

    std::wstring root_;
    Win32Toolkit tk_;
    std::unique_ptr<TimerPoll> boxPoll_;
};

struct SideNames {
    template <typename Side>
    static std::string GetName(int)
    {
        return "Win32";
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Toolkits, ToolkitContract, ::testing::Types<Win32Side>, SideNames);

}  // namespace
}  // namespace kalvenor
