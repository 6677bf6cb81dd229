/*
 * Runs the main window with its tiles and step box, and the second windows with their buttons, on
 * the plain Windows API. Callers know each window by a Ref: entries_ leads from the Ref to its
 * Entry and refs_ from the handle back to the Ref, and addWindow, addControl and forget keep the
 * two in step. Messages enter through the window procedures and reach the game through dispatch,
 * whose handlers may call back in and destroy windows. Once quit_ is set, dispatch drops events
 * and runUntilQuit ends.
 */
#include "platform/win32/win32_toolkit.h"

#include <commctrl.h>
#include <shellapi.h>
#include <timeapi.h>

#include <algorithm>
#include <climits>

#include "platform/leading_integer.h"
#include "platform/win32/clipboard_text.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/wide_text.h"

namespace kalvenor {

namespace {

constexpr wchar_t kMainWindowClass[] = L"KalvenorMainWindow";
constexpr wchar_t kTileClass[] = L"KalvenorTile";
constexpr wchar_t kSecondWindowClass[] = L"KalvenorToolWindow";

// The form's place and outer size; the set-up fits and centres the window.
constexpr RECT kMainWindowPlace{50, 50, 50 + 627, 50 + 424};
// Without a sizing frame or a maximise box the user cannot resize the window. WS_CLIPCHILDREN
// keeps its white background from being painted over the tiles.
constexpr DWORD kMainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The step box as the form places it.
constexpr RECT kStepBoxPlace{472, 0, 472 + 64, 360};
constexpr DWORD kStepBoxStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_CENTER | ES_AUTOVSCROLL;
// There is no WS_VISIBLE here, so the template tile stays hidden; copyControl adds the flag when
// its source has it. WS_CLIPSIBLINGS keeps overlapping tiles from painting over each other.
constexpr DWORD kTileStyle = WS_CHILD | WS_CLIPSIBLINGS;
// Without WS_VISIBLE a second window stays hidden until setVisible shows it.
constexpr DWORD kSecondWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Windows knows a subclass by its procedure and this number together, so setting and removing it
// must use the same pair.
constexpr UINT_PTR kStepBoxSubclass = 1;
// The 1 ms timer period the game's 10 ms waits need.
constexpr UINT kTimerPeriodMs = 1;

HINSTANCE programInstance()
{
    return GetModuleHandleW(nullptr);
}

// The program's icon: the first icon group among its resources (the one the
// shell shows for the file), or the system's application icon.
HICON programIcon()
{
    HICON icon = nullptr;
    EnumResourceNamesW(
        programInstance(),
        RT_GROUP_ICON,
        [](HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR into) -> BOOL {
            *reinterpret_cast<HICON*>(into) = LoadIconW(module, name);
            // FALSE ends the enumeration after the first group. If there is no group at all, the
            // callback does not run and icon stays null.
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&icon));
    // LoadIconW gives shared icons, so neither of the two needs to be destroyed.
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

void registerClass(const wchar_t* name, WNDPROC proc, HBRUSH background, HICON icon)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // CS_DBLCLKS turns the second press of a double click into a double-click message. The release
    // after it still comes as a normal button-up, which is what the handlers act on, so two fast
    // clicks count as two.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = programInstance();
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

// The toolkit of one of its own windows, set when the window is created.
template <typename Toolkit>
Toolkit* toolkitOf(HWND hwnd, UINT message, LPARAM lParam)
{
    // WM_NCCREATE carries the this pointer that was the last argument of CreateWindowExW. A
    // top-level window gets some messages even earlier; for those the user data is still null and
    // the caller falls back to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Toolkit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// A window's rectangle: a top-level window's on the screen, a control's in
// its window's client area.
RECT placeOf(HWND hwnd, bool topLevel)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    // The two points are the corners of the rectangle, mapped from the screen to the parent's
    // client area. With that area starting at (100, 80), a control at (110, 100) to (150, 130)
    // becomes (10, 20) to (50, 50).
    if (!topLevel)
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Looks at the window's own style bit only. IsWindowVisible would also ask the parents, and a
// shown tile in a hidden window would read as hidden.
bool ownFlag(HWND hwnd, LONG_PTR flag)
{
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & flag) != 0;
}

// B with Ctrl alone; with Shift or Alt held too it is another combination.
bool isCtrlB(WPARAM key)
{
    // GetKeyState is negative while a key is held. It gives the state as of the message being
    // handled, not of the keyboard at this very moment.
    return key == 'B' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_MENU) >= 0;
}

bool isEscapeAlone(const MSG& message)
{
    return message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------

void Win32Toolkit::registerClasses()
{
    // The initialiser of a static local runs once in the process, so a further toolkit does not
    // register the classes again.
    static const bool registered = [] {
        registerClass(kMainWindowClass,
                      mainWindowProc,
                      static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                      programIcon());
        // Tiles have no background brush, as onTile answers WM_ERASEBKGND without erasing.
        registerClass(kTileClass, tileProc, nullptr, nullptr);
        registerClass(kSecondWindowClass, secondWindowProc, GetSysColorBrush(COLOR_BTNFACE), nullptr);
        return true;
    }();
    (void)registered;
}

// The order counts: the classes must be registered before a window is created, and the main window
// must exist before the step box and the template tile, which are its children. The timer period
// set here is taken back in the destructor with the same value.
Win32Toolkit::Win32Toolkit(std::wstring settingsRoot) : settings_(std::move(settingsRoot))
{
    QueryPerformanceFrequency(&clockFrequency_);
    QueryPerformanceCounter(&clockStart_);
    timeBeginPeriod(kTimerPeriodMs);
    reseedRandom();
    registerClasses();
    icon_ = programIcon();
    createMainWindow();
    createStepBox();
    template_ = createTile(main_.window, Entry{}, kTemplatePlace, kTileStyle);
}

Win32Toolkit::~Win32Toolkit()
{
    // Nothing reaches the game any more while the windows go.
    quit_ = true;
    // The tray icon goes before the window it was made with. If destroyMainWindow has already run,
    // the handle is dead and the IsWindow check keeps it from being destroyed a second time.
    tray_.reset();
    if (mainHwnd_ && IsWindow(mainHwnd_))
        DestroyWindow(mainHwnd_);
    timeEndPeriod(kTimerPeriodMs);
}

void Win32Toolkit::createMainWindow()
{
    // Messages sent during this call already reach onMainWindow through the this pointer, while
    // mainHwnd_, main_ and tray_ are not yet set.
    mainHwnd_ = CreateWindowExW(0,
                                kMainWindowClass,
                                L"",
                                kMainWindowStyle,
                                kMainWindowPlace.left,
                                kMainWindowPlace.top,
                                kMainWindowPlace.right - kMainWindowPlace.left,
                                kMainWindowPlace.bottom - kMainWindowPlace.top,
                                nullptr,
                                nullptr,
                                programInstance(),
                                this);
    main_ = addWindow(mainHwnd_, Kind::MainWindow);
    tray_ = std::make_unique<TrayIcon>(mainHwnd_);
}

void Win32Toolkit::createStepBox()
{
    HWND box = CreateWindowExW(WS_EX_CLIENTEDGE,
                               L"EDIT",
                               L"",
                               kStepBoxStyle,
                               kStepBoxPlace.left,
                               kStepBoxPlace.top,
                               kStepBoxPlace.right - kStepBoxPlace.left,
                               kStepBoxPlace.bottom - kStepBoxPlace.top,
                               mainHwnd_,
                               nullptr,
                               programInstance(),
                               nullptr);
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // No length limit but the system's own.
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    // The box is of the system's EDIT class with a procedure of its own, so stepBoxProc is put in
    // front of that one. The toolkit travels as reference data instead of in the window's user
    // data.
    SetWindowSubclass(box, stepBoxProc, kStepBoxSubclass, reinterpret_cast<DWORD_PTR>(this));
    Entry entry;
    entry.hwnd = box;
    entry.kind = Kind::StepBox;
    stepBox_ = addControl(main_.window, std::move(entry));
}

// Copies like and replaces only its handle and kind, so the look and the tag carry over. The frame
// is made from the look's border as an extended window style. If the window is gone, the result is
// an empty Ref and nothing is created.
Ref Win32Toolkit::createTile(std::uint32_t window, const Entry& like, const RECT& place, DWORD style)
{
    const Entry* owner = entryOf(Ref{window, 0});
    if (!owner)
        return {};
    HWND tile = CreateWindowExW(frameExStyle(like.look.border),
                                kTileClass,
                                L"",
                                style,
                                place.left,
                                place.top,
                                place.right - place.left,
                                place.bottom - place.top,
                                owner->hwnd,
                                nullptr,
                                programInstance(),
                                this);
    Entry entry = like;
    entry.hwnd = tile;
    entry.kind = Kind::Tile;
    return addControl(window, std::move(entry));
}

// A message that arrives while CreateWindowExW is still running finds no Ref for its handle, since
// the handle is entered in refs_ only here, after the call has returned.
Ref Win32Toolkit::addWindow(HWND hwnd, Kind kind)
{
    Entry entry;
    entry.hwnd = hwnd;
    entry.kind = kind;
    const Ref ref = entries_.addWindow(std::move(entry));
    refs_[hwnd] = ref;
    return ref;
}

Ref Win32Toolkit::addControl(std::uint32_t window, Entry entry)
{
    // The handle is read first because entry must not be used after it has been moved from.
    HWND hwnd = entry.hwnd;
    const Ref ref = entries_.addControl(window, std::move(entry));
    refs_[hwnd] = ref;
    return ref;
}

// ---- Refs and their windows ---------------------------------------------------------

Win32Toolkit::Entry* Win32Toolkit::entryOf(Ref ref)
{
    Entry* entry = entries_.find(ref);
    // Windows destroys children along with their parent without telling entries_, so an entry
    // whose window is dead counts as none. The clean-up in forget asks entries_ directly and still
    // finds such an entry.
    return entry && IsWindow(entry->hwnd) ? entry : nullptr;
}

const Win32Toolkit::Entry* Win32Toolkit::entryOf(Ref ref) const
{
    // The const overload borrows the other one, so the check for a live window stands in one
    // place.
    return const_cast<Win32Toolkit*>(this)->entryOf(ref);
}

Win32Toolkit::Entry* Win32Toolkit::tileOf(Ref ref)
{
    Entry* entry = entryOf(ref);
    // A window, a button or the step box gives null here, so the calls for border, gradient and
    // caption colour do nothing on them or return a default value.
    return entry && entry->kind == Kind::Tile ? entry : nullptr;
}

const Win32Toolkit::Entry* Win32Toolkit::tileOf(Ref ref) const
{
    return const_cast<Win32Toolkit*>(this)->tileOf(ref);
}

Ref Win32Toolkit::refOf(HWND hwnd) const
{
    const auto it = refs_.find(hwnd);
    return it == refs_.end() ? Ref{} : it->second;
}

HWND Win32Toolkit::handle(Ref ref) const
{
    const Entry* entry = entryOf(ref);
    return entry ? entry->hwnd : nullptr;
}

bool Win32Toolkit::exists(Ref ref) const
{
    return entryOf(ref) != nullptr;
}

// ---- Event dispatch -------------------------------------------------------------------

template <typename Handler>
void Win32Toolkit::dispatch(Ref source, Handler handler)
{
    // The local variable is already in scope in its own initialiser, so the member function of the
    // same name needs this->. With quit_ set or without a receiver the event is dropped.
    ToolkitEvents* events = quit_ ? nullptr : this->events();
    if (!events)
        return;
    sources_.within(source, [&] { handler(*events); });
}

LRESULT CALLBACK Win32Toolkit::mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Toolkit* self = toolkitOf<Win32Toolkit>(hwnd, message, lParam);
    return self ? self->onMainWindow(hwnd, message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Toolkit::tileProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Toolkit* self = toolkitOf<Win32Toolkit>(hwnd, message, lParam);
    return self ? self->onTile(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Toolkit::secondWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Toolkit* self = toolkitOf<Win32Toolkit>(hwnd, message, lParam);
    return self ? self->onSecondWindow(hwnd, message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32Toolkit::onMainWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The close box ends the program as the game's own exit does.
        destroy(main_);
        return 0;
    case WM_RBUTTONUP:
        // Tiles and the step box take their own clicks; what comes here fell
        // on the free surface or on a disabled tile.
        dispatch(main_, [](ToolkitEvents& e) { e.windowRightReleased(); });
        return 0;
    // A read-only edit box asks for its colours with WM_CTLCOLORSTATIC, a writable one with
    // WM_CTLCOLOREDIT. The returned brush fills the background behind the text; a stock brush need
    // not be deleted.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        // The read-only step box: black on white.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case kTrayMessage:
        // A notification that gives no action raises no event. The icon is no window of the
        // toolkit, so the event's source is an empty Ref.
        if (const std::optional<TrayAction> action = TrayIcon::actionOf(lParam))
            dispatch(Ref{}, [action](ToolkitEvents& e) { e.trayEvent(*action); });
        return 0;
    default: break;
    }
    // The number of this message comes from a call at run time, so it cannot be a case label.
    // tray_ is still null while the main window is being created.
    if (message == TrayIcon::taskbarCreatedMessage() && tray_) {
        tray_->restore();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32Toolkit::onTile(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handlers may destroy the tile: nothing of it is touched after them.
    switch (message) {
    // Otherwise clicks on the border would arrive as non-client messages and miss the cases below.
    case WM_NCHITTEST:
        // The frame is part of the tile for the mouse.
        return HTCLIENT;
    // Reports the background as erased, so nothing is wiped before WM_PAINT and the tile does not
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        // BeginPaint and EndPaint run even when no entry is found: they mark the area as painted,
        // and without them Windows would keep sending WM_PAINT.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        if (const Entry* tile = tileOf(refOf(hwnd)))
            paintTile(hwnd, dc, tile->look);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_LBUTTONUP: {
        const Ref ref = refOf(hwnd);
        dispatch(ref, [ref](ToolkitEvents& e) { e.tileLeftReleased(ref); });
        return 0;
    }
    case WM_RBUTTONUP: {
        const Ref ref = refOf(hwnd);
        dispatch(ref, [ref](ToolkitEvents& e) { e.tileRightReleased(ref); });
        return 0;
    }
    // Windows also sends this message when the pointer has not moved, for instance after the
    // windows under it have changed, so the event alone does not prove a movement.
    case WM_MOUSEMOVE: {
        const Ref ref = refOf(hwnd);
        dispatch(ref, [ref](ToolkitEvents& e) { e.tileMouseMoved(ref); });
        return 0;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT Win32Toolkit::onSecondWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Only the game destroys this window.
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            const Ref button = refOf(reinterpret_cast<HWND>(lParam));
            if (const Entry* entry = entryOf(button)) {
                // The id is copied out of the entry because the handler may destroy the window,
                // and the entry goes with it.
                const ButtonId id = entry->button;
                dispatch(button, [id](ToolkitEvents& e) { e.buttonClicked(id); });
            }
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK
Win32Toolkit::stepBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    if (message == WM_KEYDOWN && isCtrlB(wParam)) {
        auto* toolkit = reinterpret_cast<Win32Toolkit*>(self);
        // The handler may run a whole demonstration, or end the program; the
        // box takes the key after it if it is still there.
        toolkit->dispatch(toolkit->stepBox_,
                          [](ToolkitEvents& e) { e.stepBoxKeyDown(KeyCombination::CtrlB); });
        if (!IsWindow(hwnd))
            return 0;
    }
    // This is the last message the box gets, so the subclass comes off here; the message itself
    // still goes on to the EDIT procedure.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, stepBoxProc, kStepBoxSubclass);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Runs before a message is dispatched, so Escape ends the program whether the focus is on the main
// window or in one of its controls, such as the step box. A second window is owned by the main
// window but is not its child, so Escape there goes on as an ordinary key.
bool Win32Toolkit::takeEscape(const MSG& message)
{
    if (quit_ || !isEscapeAlone(message))
        return false;
    if (message.hwnd != mainHwnd_ && !IsChild(mainHwnd_, message.hwnd))
        return false;
    destroy(main_);
    return true;
}

// ---- Creating and destroying --------------------------------------------------------

Ref Win32Toolkit::copyControl(Ref templ)
{
    // Only a tile can be copied. The copy lands in the same window at the same place, with the
    // source's look, tag, visibility and disabled state, but with a Ref of its own.
    const Entry* source = tileOf(templ);
    if (!source || quit_)
        return {};
    const RECT place = placeOf(source->hwnd, false);
    const DWORD style = kTileStyle | (ownFlag(source->hwnd, WS_VISIBLE) ? WS_VISIBLE : 0) |
        (ownFlag(source->hwnd, WS_DISABLED) ? WS_DISABLED : 0);
    // Taken by value, so that the copy does not depend on where the source's entry lies while
    // createTile adds another one.
    const Entry like = *source;
    return createTile(templ.window, like, place, style);
}

// A control goes alone, a second window takes its controls along, and the main window ends the
// program. A Ref without a live window returns at once, so destroyControl can rely on finding the
// entry.
void Win32Toolkit::destroy(Ref ref)
{
    if (!exists(ref))
        return;
    if (!isWindow(ref))
        destroyControl(ref);
    else if (ref == main_)
        destroyMainWindow();
    else
        destroySecondWindow(ref.window);
}

void Win32Toolkit::forget(Ref ref)
{
    // The handle is the key in refs_ and stands only in the entry, so refs_ must be cleared before
    // the entry is erased.
    if (const Entry* entry = entries_.find(ref))
        refs_.erase(entry->hwnd);
    entries_.erase(ref);
}

void Win32Toolkit::destroyControl(Ref ref)
{
    HWND hwnd = entries_.find(ref)->hwnd;
    // Forgotten before its window goes, so messages sent during DestroyWindow find neither Ref nor
    // entry for the handle.
    forget(ref);
    DestroyWindow(hwnd);
}

void Win32Toolkit::destroySecondWindow(std::uint32_t window)
{
    HWND hwnd = entries_.find(Ref{window, 0})->hwnd;
    // Only the entries of the controls are removed here; their windows are children and go with
    // the DestroyWindow below.
    for (Ref control : entries_.controlsWhere(window, [](const Entry&) { return true; }))
        forget(control);
    forget(Ref{window, 0});
    DestroyWindow(hwnd);
}

void Win32Toolkit::destroyMainWindow()
{
    // This comes first because hiding and destroying windows sends messages, and dispatch must
    // already be dropping events by then.
    quit_ = true;
    ShowWindow(mainHwnd_, SW_HIDE);
    if (tray_)
        tray_->remove();
    boxes_.closeAll();
    // popupMenu may still be waiting further up the call stack. EndMenu closes its menu; the call
    // then returns, sees quit_ and answers with an empty MenuId.
    if (menuOpen_)
        EndMenu();

    // The second windows are owned by the main window, and Windows would destroy them with it, but
    // their entries and handles would stay behind. They are therefore taken down one by one first,
    // with the main window left out of the list.
    std::vector<std::uint32_t> secondWindows = entries_.windows();
    std::erase(secondWindows, main_.window);
    for (std::uint32_t window : secondWindows)
        destroySecondWindow(window);
    for (Ref control : entries_.controlsWhere(main_.window, [](const Entry&) { return true; }))
        forget(control);
    forget(main_);
    // Its controls go with it; a control whose handler is still on the stack
    // finds nothing of itself afterwards.
    DestroyWindow(mainHwnd_);
}

std::vector<Ref> Win32Toolkit::findControls(Ref window, int lo, int hi) const
{
    // Only a live window has controls; a control's ref or a dead one finds none.
    if (!isWindow(window) || !exists(window))
        return {};
    // Both ends of the range count: with lo 3 and hi 5 the values 3, 4 and 5 match. If lo is
    // greater than hi, nothing does.
    return entries_.controlsWhere(window.window, [lo, hi](const Entry& entry) {
        const int value = leadingInteger(entry.tag);
        return IsWindow(entry.hwnd) && value >= lo && value <= hi;
    });
}

// ---- Properties ---------------------------------------------------------------------

std::string Win32Toolkit::caption(Ref ref) const
{
    const Entry* entry = entryOf(ref);
    if (!entry)
        return {};
    // Tiles and the step box answer from the toolkit's own copies. A tile's window has an empty
    // title, and the box holds its text with changed line breaks.
    switch (entry->kind) {
    case Kind::Tile: return toUtf8(entry->look.caption);
    case Kind::StepBox: return stepText_;
    default: break;
    }
    // The extra character is room for the terminating null. The string is then cut to the count
    // really copied, as the reported length may be too large: "OK" gives length 2, a buffer of 3
    // and a result of 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(entry->hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(entry->hwnd, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}

void Win32Toolkit::setCaption(Ref ref, std::string_view text)
{
    Entry* entry = entryOf(ref);
    if (!entry)
        return;
    switch (entry->kind) {
    case Kind::Tile: {
        std::wstring caption = toWide(text);
        // An unchanged caption causes no repaint; setBorder, setStops and setCaptionColour keep to
        // the same rule.
        if (caption == entry->look.caption)
            return;
        entry->look.caption = std::move(caption);
        InvalidateRect(entry->hwnd, nullptr, FALSE);
        return;
    }
    case Kind::StepBox: setStepText(text); return;
    default: SetWindowTextW(entry->hwnd, toWide(text).c_str()); return;
    }
}

std::string Win32Toolkit::tag(Ref ref) const
{
    const Entry* entry = entryOf(ref);
    return entry ? entry->tag : std::string();
}

void Win32Toolkit::setTag(Ref ref, std::string_view text)
{
    if (Entry* entry = entryOf(ref))
        entry->tag.assign(text);
}

// A window's position is on the screen, a control's is in its parent's client area, the same
// coordinates that move takes. The size is the outer one with the frame, as resize sets it.
Rect Win32Toolkit::geometry(Ref ref) const
{
    const Entry* entry = entryOf(ref);
    if (!entry)
        return {};
    const RECT r = placeOf(entry->hwnd, isWindow(ref));
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32Toolkit::move(Ref ref, int left, int top)
{
    if (const Entry* entry = entryOf(ref))
        SetWindowPos(entry->hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Toolkit::resize(Ref ref, int width, int height)
{
    // Negative sizes become 0. The two zeros for the position are ignored because of SWP_NOMOVE.
    if (const Entry* entry = entryOf(ref))
        SetWindowPos(entry->hwnd,
                     nullptr,
                     0,
                     0,
                     std::max(width, 0),
                     std::max(height, 0),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Size Win32Toolkit::clientSize(Ref window) const
{
    const Entry* entry = entryOf(window);
    if (!entry)
        return {};
    RECT r{};
    GetClientRect(entry->hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

Size Win32Toolkit::screenSize() const
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect Win32Toolkit::workArea() const
{
    // The primary screen less the taskbar and the docked bars.
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        // If the query fails, the whole primary screen is used.
        const Size screen = screenSize();
        return {0, 0, screen.width, screen.height};
    }
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

Point Win32Toolkit::cursorPos() const
{
    POINT at{};
    GetCursorPos(&at);
    return {at.x, at.y};
}

bool Win32Toolkit::visible(Ref ref) const
{
    const Entry* entry = entryOf(ref);
    if (!entry)
        return false;
    // A control's own flag, whatever its window does. A minimised window is
    // out of sight: showing it brings it back.
    if (!isWindow(ref))
        return ownFlag(entry->hwnd, WS_VISIBLE);
    return IsWindowVisible(entry->hwnd) && !IsIconic(entry->hwnd);
}

void Win32Toolkit::setVisible(Ref ref, bool visible)
{
    const Entry* entry = entryOf(ref);
    if (!entry)
        return;
    if (!isWindow(ref)) {
        // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
        ShowWindow(entry->hwnd, visible ? SW_SHOWNA : SW_HIDE);
        return;
    }
    if (!visible) {
        ShowWindow(entry->hwnd, SW_HIDE);
        return;
    }
    // SW_SHOW would leave a minimised window minimised, so that one has to be restored.
    ShowWindow(entry->hwnd, IsIconic(entry->hwnd) ? SW_RESTORE : SW_SHOW);
    if (entry->onTop)
        placeInStack(entry->hwnd, true);
}

bool Win32Toolkit::enabled(Ref ref) const
{
    const Entry* entry = entryOf(ref);
    // A Ref without a live window counts as disabled. Only the window's own flag is read, so a
    // control in a disabled window can still be enabled.
    return entry && !ownFlag(entry->hwnd, WS_DISABLED);
}

void Win32Toolkit::setEnabled(Ref ref, bool enabled)
{
    if (const Entry* entry = entryOf(ref))
        EnableWindow(entry->hwnd, enabled);
}

BorderStyle Win32Toolkit::border(Ref tile) const
{
    const Entry* entry = tileOf(tile);
    return entry ? entry->look.border : BorderStyle::ThinSunken;
}

void Win32Toolkit::setBorder(Ref tile, BorderStyle style)
{
    Entry* entry = tileOf(tile);
    if (!entry || entry->look.border == style)
        return;
    // createTile makes the frame of a copy from this field, so it must change together with the
    // frame of the window.
    entry->look.border = style;
    applyFrame(entry->hwnd, style);
}

GradientStops Win32Toolkit::stops(Ref tile) const
{
    const Entry* entry = tileOf(tile);
    return entry ? entry->look.stops : GradientStops{};
}

void Win32Toolkit::setStops(Ref tile, const GradientStops& stops)
{
    Entry* entry = tileOf(tile);
    if (!entry || entry->look.stops == stops)
        return;
    entry->look.stops = stops;
    // This only marks the tile for painting. The WM_PAINT comes later through the message loop, so
    // several changes in a row are painted once.
    InvalidateRect(entry->hwnd, nullptr, FALSE);
}

Colour Win32Toolkit::captionColour(Ref tile) const
{
    const Entry* entry = tileOf(tile);
    return entry ? entry->look.captionColour : Colour{};
}

void Win32Toolkit::setCaptionColour(Ref tile, Colour colour)
{
    Entry* entry = tileOf(tile);
    if (!entry || entry->look.captionColour == colour)
        return;
    entry->look.captionColour = colour;
    InvalidateRect(entry->hwnd, nullptr, FALSE);
}

void Win32Toolkit::raise(Ref control)
{
    const Entry* entry = entryOf(control);
    // HWND_TOP puts the control above its siblings in the same window; a Ref to a window is
    // ignored.
    if (entry && !isWindow(control))
        SetWindowPos(entry->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Win32Toolkit::alwaysOnTop(Ref window) const
{
    const Entry* entry = entryOf(window);
    return entry && isWindow(window) && entry->onTop;
}

void Win32Toolkit::setAlwaysOnTop(Ref window, bool onTop)
{
    Entry* entry = entryOf(window);
    if (!entry || !isWindow(window) || entry->onTop == onTop)
        return;
    entry->onTop = onTop;
    placeInStack(entry->hwnd, onTop);
}

// Placed or taken out of the topmost band without activating or moving it.
void Win32Toolkit::placeInStack(HWND hwnd, bool onTop)
{
    // HWND_NOTOPMOST puts the window above all the windows that are not topmost, not at the bottom
    // of the stack.
    SetWindowPos(
        hwnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- Second windows -------------------------------------------------------------------

Ref Win32Toolkit::createWindow(const WindowForm& form)
{
    if (quit_)
        return {};
    RECT outer{0, 0, form.clientSize.width, form.clientSize.height};
    // Grows the wanted client area by the caption and borders, so the styles must be those given
    // to CreateWindowExW. Left and top become negative: with a client width of 200 and borders of
    // 3, left is -3, right is 203 and the outer width 206.
    AdjustWindowRectEx(&outer, kSecondWindowStyle, FALSE, WS_EX_TOOLWINDOW);
    // For a pop-up window the parent argument names the owner, so this window stays above the main
    // window. It is created hidden at the screen's corner; the caller moves and shows it.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW,
                                  kSecondWindowClass,
                                  toWide(form.title).c_str(),
                                  kSecondWindowStyle,
                                  0,
                                  0,
                                  outer.right - outer.left,
                                  outer.bottom - outer.top,
                                  mainHwnd_,
                                  nullptr,
                                  programInstance(),
                                  this);
    const Ref ref = addWindow(window, Kind::SecondWindow);
    // The buttons get no control number. A click arrives at onSecondWindow as WM_COMMAND with the
    // button's handle, which leads through refs_ to the entry and the id stored here.
    for (const ButtonForm& b : form.buttons) {
        HWND button = CreateWindowExW(0,
                                      L"BUTTON",
                                      toWide(b.caption).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                      b.place.left,
                                      b.place.top,
                                      b.place.width,
                                      b.place.height,
                                      window,
                                      nullptr,
                                      programInstance(),
                                      nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        Entry entry;
        entry.hwnd = button;
        entry.kind = Kind::Button;
        entry.button = b.id;
        addControl(ref.window, std::move(entry));
    }
    return ref;
}

Ref Win32Toolkit::windowButton(Ref window, ButtonId id) const
{
    if (!isWindow(window) || !exists(window))
        return {};
    const std::vector<Ref> found = entries_.controlsWhere(
        window.window, [id](const Entry& entry) { return entry.kind == Kind::Button && entry.button == id; });
    // If several buttons share the id, the first one listed is returned; with none the Ref is
    // empty.
    return found.empty() ? Ref{} : found.front();
}

// ---- The step box -----------------------------------------------------------------------

std::string Win32Toolkit::stepText() const
{
    return exists(stepBox_) ? stepText_ : std::string();
}

void Win32Toolkit::setStepText(std::string_view text)
{
    if (!exists(stepBox_))
        return;
    // The text is kept just as it came, so stepText and caption return the same bytes; only what
    // goes into the box is converted.
    stepText_.assign(text);
    showStepText();
}

void Win32Toolkit::showStepText()
{
    HWND box = handle(stepBox_);
    // Setting the text puts the box back to its first line, hence the scroll to the bottom after
    // it.
    SetWindowTextW(box, withCrLf(toWide(stepText_)).c_str());
    SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
}

void Win32Toolkit::appendStepText(std::string_view text)
{
    HWND box = handle(stepBox_);
    if (!box || text.empty())
        return;
    // A CR at the end of what the box holds and an LF coming now are one break.
    const bool splitsBreak = !stepText_.empty() && stepText_.back() == '\r' && text.front() == '\n';
    stepText_.append(text);
    // The CR already stands in the box as a full CR LF, and the LF would add a second one. With
    // "a", CR held and LF, "b" coming, the box is written anew from the joined text, where CR LF
    // is one break.
    if (splitsBreak) {
        showStepText();
        return;
    }
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(box));
    // A selection from the end to the end is empty, so EM_REPLACESEL inserts behind the last
    // character. The position is counted in the box's own text, where a break takes two
    // characters, not in the bytes of stepText_.
    SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(withCrLf(toWide(text)).c_str()));
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
}

// ---- Dialogs, menus, tray -------------------------------------------------------------

MessageAnswer Win32Toolkit::messageBox(std::string_view text, MessageButtons buttons)
{
    if (quit_)
        return dismissedAnswer(buttons);
    const MessageAnswer answer = boxes_.show(text, buttons);
    // The program may end while the box is open; the answer is then the dismissed one, whatever
    // the box returned.
    return quit_ ? dismissedAnswer(buttons) : answer;
}

bool Win32Toolkit::raiseMessageBox(std::string_view text)
{
    return boxes_.raise(text);
}

MenuId Win32Toolkit::popupMenu(const std::vector<MenuEntry>& entries, Point at)
{
    if (quit_)
        return MenuId{};
    // Tells destroyMainWindow that a menu is open and has to be ended, so it must be set for
    // exactly as long as the call below runs.
    menuOpen_ = true;
    const MenuId picked = trackPopupMenu(entries, menus_, at, mainHwnd_);
    menuOpen_ = false;
    if (quit_)
        return MenuId{};
    return menus_.answerFor(picked);
}

void Win32Toolkit::setTrayIcon(std::string_view tip)
{
    if (quit_ || !tray_)
        return;
    SendMessageW(mainHwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    tray_->show(icon_, tip);
}

// ---- Clock, waits, the event loop -----------------------------------------------------

std::int64_t Win32Toolkit::uptimeMs() const
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The result is 1 at the start and not 0. At 10,000,000 ticks a second, 25,005,000 ticks are 2
    // whole seconds, giving 2000, and a rest of 5,005,000, giving 500 after rounding down, so the
    // result is 2501.
    const std::int64_t ticks = now.QuadPart - clockStart_.QuadPart;
    const std::int64_t perSecond = clockFrequency_.QuadPart;
    // Whole seconds and the rest apart: no overflow in a long run.
    return 1 + ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

void Win32Toolkit::sleepMs(int ms)
{
    // A negative value turned into a DWORD would be a huge wait, and -1 would be INFINITE, so
    // anything below 1 returns at once.
    if (ms > 0)
        Sleep(static_cast<DWORD>(ms));
}

void Win32Toolkit::processEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is dropped, as the run ends by quit_ alone. A message that takeEscape has used
        // must not be dispatched, since the main window is destroyed by then.
        if (message.message == WM_QUIT || takeEscape(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

Toolkit::WaitSlice Win32Toolkit::waitSlice(int ms)
{
    // This toolkit's own clock, sleep and pump, called directly.
    const std::int64_t startedAt = Win32Toolkit::uptimeMs();
    // The events that gathered during the sleep are handled after it, and quit_ is read last, so
    // an exit made by one of them is reported in this same slice.
    Win32Toolkit::sleepMs(ms);
    Win32Toolkit::processEvents();
    return {startedAt, quit_};
}

void Win32Toolkit::runUntilQuit()
{
    while (!quit_) {
        // WaitMessage wakes only for messages that came after the queue was last looked at, so
        // processEvents has to empty the queue before the next wait.
        WaitMessage();
        processEvents();
    }
}

// ---- Outside the window -----------------------------------------------------------------

std::string Win32Toolkit::clipboardGbk() const
{
    auto* self = const_cast<Win32Toolkit*>(this);
    // The callback is how the reader waits: it handles events, sleeps and returns false once the
    // program is ending. Game handlers may run inside it and change the toolkit, hence the
    // const_cast.
    return readClipboardGbk(mainHwnd_, [self](int ms) {
        self->processEvents();
        self->sleepMs(ms);
        return !self->quit_;
    });
}

void Win32Toolkit::openAddress(std::string_view url)
{
    // The shell's own handler for the address; no command line is built.
    ShellExecuteW(nullptr, L"open", toWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace kalvenor
