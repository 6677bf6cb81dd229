// Looks at a running kalvenor.exe from outside, for the desktop smoke test:
// what the player would see, read through the windows themselves.
//   window_probe main           the main window: client size and its origin on the screen
//   window_probe steps          the step box's text
//   window_probe box            the buttons of the open message box, one a line
//   window_probe menu           whether a popup menu is open
//   window_probe mark           the first-run mark in the registry
//   window_probe clip TEXT      puts TEXT (ASCII; "\n" read as CR LF) on the clipboard
// Each waits up to 20 s for what it looks at; prints UTF-8; exits 1 when it
// is not there.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr ULONGLONG kWaitMs = 20000;

std::string utf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    std::string out(static_cast<std::size_t>(
                        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), size, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

bool hasClass(HWND window, std::wstring_view name)
{
    wchar_t found[64] = {};
    GetClassNameW(window, found, 64);
    return name == found;
}

// A visible top-level window of the class, waited for.
HWND waitForWindow(const wchar_t* className)
{
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < kWaitMs) {
        HWND window = FindWindowW(className, nullptr);
        if (window && IsWindowVisible(window))
            return window;
        Sleep(50);
    }
    return nullptr;
}

std::vector<HWND> childrenOfClass(HWND parent, const wchar_t* className)
{
    struct Search {
        const wchar_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM into) -> BOOL {
            auto* s = reinterpret_cast<Search*>(into);
            if (hasClass(child, s->className))
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int mainWindow()
{
    HWND main = waitForWindow(L"KalvenorMainWindow");
    if (!main)
        return 1;
    RECT client{};
    GetClientRect(main, &client);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    std::printf("client %ld %ld\norigin %ld %ld\n", client.right, client.bottom, origin.x, origin.y);
    return 0;
}

int stepText()
{
    HWND main = waitForWindow(L"KalvenorMainWindow");
    const std::vector<HWND> boxes = main ? childrenOfClass(main, L"Edit") : std::vector<HWND>{};
    if (boxes.empty())
        return 1;
    std::printf("%s", utf8(textOf(boxes.front())).c_str());
    return 0;
}

int boxButtons()
{
    HWND box = waitForWindow(L"#32770");
    if (!box)
        return 1;
    for (HWND button : childrenOfClass(box, L"Button"))
        std::printf("%s\n", utf8(textOf(button)).c_str());
    return 0;
}

int menuOpen()
{
    return waitForWindow(L"#32768") ? 0 : 1;
}

int firstRunMark()
{
    wchar_t value[64] = {};
    DWORD bytes = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER,
                     L"Software\\Classes\\Brisquel\\Kalvenor",
                     L"第一次启动",
                     RRF_RT_REG_SZ,
                     nullptr,
                     value,
                     &bytes) != ERROR_SUCCESS)
        return 1;
    std::printf("%s\n", utf8(value).c_str());
    return 0;
}

int putOnClipboard(std::string_view text)
{
    std::wstring wide;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\\n") {
            wide += L"\r\n";
            ++i;
            continue;
        }
        wide += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    }
    if (!OpenClipboard(nullptr))
        return 1;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    auto* into = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, into);
    GlobalUnlock(memory);
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return put ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "main")
        return mainWindow();
    if (what == "steps")
        return stepText();
    if (what == "box")
        return boxButtons();
    if (what == "menu")
        return menuOpen();
    if (what == "mark")
        return firstRunMark();
    if (what == "clip" && argc > 2)
        return putOnClipboard(argv[2]);
    std::fprintf(stderr, "usage: window_probe main|steps|box|menu|mark|clip TEXT\n");
    return 2;
}
