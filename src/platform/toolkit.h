#pragma once

// The window toolkit as the game sees it. Everything the game decides is plain
// C++ over this interface; the Qt widgets implement it for the real window, an
// in-memory version serves the headless replay tool and the tests.
//
// Conventions:
// - All texts are UTF-8, except those whose name ends in "Gbk" (GBK bytes).
// - Coordinates are pixels; a control's left and top are relative to its
//   window's client area, a window's to the screen. Sizes are outer sizes.
// - Every operation on a ref that names no live window or control is a
//   harmless no-op (reads give empty/zero values); it never reaches a dead
//   object. `exists` tells whether a ref is live.
// - All calls come from the one GUI thread.
// - The game writes what it decided and reads back only what the toolkit
//   alone knows (geometry, titles it set and may find changed, visibility,
//   the clipboard). Each toolkit also answers, outside this interface, the
//   read-backs its tests need: the event's source, controls found by tag, a
//   tag, enabled, border, caption colour, a disabled menu item.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"

namespace kalvenor {

struct Colour {
    int r = 0;
    int g = 0;
    int b = 0;
    friend constexpr bool operator==(Colour, Colour) = default;
};

// The three colour stops of a tile's horizontal gradient: at its left edge,
// its middle and its right edge.
struct GradientStops {
    Colour left;
    Colour middle;
    Colour right;
    friend constexpr bool operator==(GradientStops, GradientStops) = default;
};

// A tile's frame: 1-pixel sunken edge, 2-pixel sunken edge, 3-pixel raised frame.
enum class BorderStyle { ThinSunken, Sunken, RaisedFrame };

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(Rect, Rect) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// The buttons a message box offers. Every box of the game shows the
// exclamation icon, has no owner window and an empty title, and stays above
// the other windows while the main window stays usable.
enum class MessageButtons { Ok, OkCancel, YesNo };

// The button that closed a message box. A box closed without a button answers
// Cancel, or No when it offers No and no Cancel.
enum class MessageAnswer { Ok, Cancel, Yes, No };

// What the player did with the notification-area icon.
enum class TrayAction { LeftRelease, LeftDoubleClick, RightRelease };

// The one key combination the game reacts to in the step box: B with Ctrl
// alone (with Shift or Alt held too it is not it). A modifier counts only when
// the key pressed is not that modifier itself; auto-repeats count again.
enum class KeyCombination { CtrlB };

// A value in the settings store: the value `name` under the key `key`, whose
// parts are joined by backslashes ("Brisquel\\Kalvenor").
struct SettingName {
    std::string_view key;
    std::string_view name;
};

// An item of the one popup menu. The game names its items; to the toolkit an
// id only keys the item's checked and disabled flags and tells which item was
// picked. The zero id, MenuId{}, is no item.
enum class MenuId : int;

struct MenuEntry {
    MenuId id{};
    int level = 1;        // 1: the popup itself, 2: inside the preceding submenu
    std::string caption;  // "-" draws a separator line (an entry with no item)
};

// A button of a second window. The game names its buttons; the toolkit
// reports a click with the button's id.
enum class ButtonId : int;

struct ButtonForm {
    ButtonId id{};
    std::string caption;
    Rect place;  // in the window's client area
};

// A second window as the game lays it out: a small tool window owned by the
// main window and kept above it, created hidden, with a narrow title bar that
// holds the close box alone. It refuses every close request: only the game
// destroys it. The toolkit builds it from this description.
struct WindowForm {
    std::string title;
    Size outerSize;   // as laid out, with the tool title bar
    Size clientSize;  // the area the buttons stand in
    std::vector<ButtonForm> buttons;
};

// The game's side of the event dispatch. The toolkit calls these on the GUI
// thread; handlers may run inside other handlers' waits.
class ToolkitEvents {
public:
    virtual ~ToolkitEvents() = default;
    virtual void tileLeftReleased(TileRef tile) = 0;
    virtual void tileRightReleased(TileRef tile) = 0;
    virtual void tileMouseMoved(TileRef tile) = 0;
    virtual void windowRightReleased() = 0;
    virtual void trayEvent(TrayAction action) = 0;
    // Before the step box itself handles the key.
    virtual void stepBoxKeyDown(KeyCombination keys) = 0;
    // A second window's button was clicked.
    virtual void buttonClicked(ButtonId button) = 0;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    void setEvents(ToolkitEvents* events) { events_ = events; }
    ToolkitEvents* events() const { return events_; }

    // ---- Windows and controls ----------------------------------------------
    virtual Ref mainWindow() const = 0;
    virtual Ref tileTemplate() const = 0;  // the hidden label 数
    virtual Ref stepBox() const = 0;       // the edit box 编辑框步骤

    // A new control on the template's window with all its state and handlers.
    virtual Ref copyControl(Ref templ) = 0;
    virtual bool exists(Ref ref) const = 0;
    // A control vanishes at once. Destroying the main window ends the program:
    // its controls and second windows die with it and quitRequested() turns true.
    virtual void destroy(Ref ref) = 0;

    // A window's caption is its title; a label's or a button's its text.
    virtual std::string caption(Ref ref) const = 0;
    virtual void setCaption(Ref ref, std::string_view text) = 0;
    virtual void setTag(Ref ref, std::string_view text) = 0;

    virtual Rect geometry(Ref ref) const = 0;
    virtual void move(Ref ref, int left, int top) = 0;
    virtual void resize(Ref ref, int width, int height) = 0;
    virtual Size clientSize(Ref window) const = 0;
    // The whole primary screen.
    virtual Size screenSize() const = 0;
    // The part of it the desktop leaves to windows: the screen less its
    // panels and docks.
    virtual Rect workArea() const = 0;
    virtual Point cursorPos() const = 0;

    virtual bool visible(Ref ref) const = 0;
    virtual void setVisible(Ref ref, bool visible) = 0;
    virtual void setEnabled(Ref ref, bool enabled) = 0;

    virtual void setBorder(Ref tile, BorderStyle style) = 0;
    virtual GradientStops stops(Ref tile) const = 0;
    virtual void setStops(Ref tile, const GradientStops& stops) = 0;
    virtual void setCaptionColour(Ref tile, Colour colour) = 0;
    // Puts a control above its sibling controls.
    virtual void raise(Ref control) = 0;

    // Placed or removed without activating or moving the window.
    virtual bool alwaysOnTop(Ref window) const = 0;
    virtual void setAlwaysOnTop(Ref window, bool onTop) = 0;

    // Creates a second window from its form, owned by the main window, hidden.
    virtual Ref createWindow(const WindowForm& form) = 0;
    // The button of second window `window` whose form gave it `id`; a null ref
    // when it has none.
    virtual Ref windowButton(Ref window, ButtonId id) const = 0;

    // ---- The step box --------------------------------------------------------
    virtual std::string stepText() const = 0;
    virtual void setStepText(std::string_view text) = 0;
    // Appends at the end and scrolls the end into view.
    virtual void appendStepText(std::string_view text) = 0;

    // ---- Dialogs, menus, tray ------------------------------------------------
    // No owner window, empty title, stays on top; waits for the answer while
    // the main window stays usable (events are processed meanwhile).
    virtual MessageAnswer messageBox(std::string_view text, MessageButtons buttons) = 0;
    // Brings the open message box that shows `text` (the text as it was given
    // to messageBox) above the other windows and gives it the keyboard focus;
    // of several such boxes, the innermost. False when none is open; it opens
    // no box. The box goes on waiting for its answer as before.
    virtual bool raiseMessageBox(std::string_view text) = 0;
    // A notice: an OK message box, one at a time for one text. While a box
    // showing `text` is open (its wait further out), that box comes to the
    // front instead and this returns at once: a notice repeated by the player
    // never piles up boxes, each of which would nest an event loop.
    void showNotice(std::string_view text)
    {
        if (!raiseMessageBox(text))
            messageBox(text, MessageButtons::Ok);
    }
    // Shows the popup built from `entries` (with the toolkit's current checked
    // and disabled flags) with its top-left corner at `at` (screen pixels),
    // waits, and returns the item picked: MenuId{} when dismissed or when a
    // separator or disabled item was picked.
    virtual MenuId popupMenu(const std::vector<MenuEntry>& entries, Point at) = 0;
    virtual void setMenuChecked(MenuId item, bool checked) = 0;
    virtual void setMenuDisabled(MenuId item, bool disabled) = 0;
    // Adds the main window's notification-area icon (with the window's own
    // icon) or replaces its tip; never more than one.
    virtual void setTrayIcon(std::string_view tip) = 0;

    // ---- Clock, waits, the event loop ---------------------------------------
    // Monotonic milliseconds, 64 bits, never 0 and never wrapping.
    virtual std::int64_t uptimeMs() const = 0;
    virtual void sleepMs(int ms) = 0;
    // Handles all pending UI events, then returns.
    virtual void processEvents() = 0;
    // True once the main window is destroyed: waits should end, the program is
    // winding down.
    virtual bool quitRequested() const = 0;
    // One slice of a wait, in one call: the clock is read, `ms` slept and the
    // pending events handled. Says when the slice began and whether the
    // program is now winding down. The window toolkits answer it with their
    // own calls directly; this default makes the four virtual calls, so a
    // toolkit that hooks processEvents (the in-memory one in tests) is heard.
    struct WaitSlice {
        std::int64_t startedAt = 0;
        bool quitRequested = false;
    };
    virtual WaitSlice waitSlice(int ms)
    {
        const std::int64_t startedAt = uptimeMs();
        sleepMs(ms);
        processEvents();
        return {startedAt, quitRequested()};
    }

    // ---- Random numbers ------------------------------------------------------
    // Reseeds from the clock; two reseeds never use the same seed.
    virtual void reseedRandom() = 0;
    // A random integer in lo..hi inclusive.
    virtual int randomInt(int lo, int hi) = 0;

    // ---- Outside the window --------------------------------------------------
    // The clipboard's text as GBK bytes; empty when it holds no text. A slow
    // owner is awaited with events processed meanwhile (handlers may run
    // inside), at most a bounded time; an owner that gives nothing reads as
    // no text.
    virtual std::string clipboardGbk() const = 0;
    // Settings store. A missing key or value, or an empty key or name, reads
    // as empty.
    virtual std::string readSetting(SettingName setting) const = 0;
    // Creates the key as needed. Returns false when the store cannot be
    // written (or the key or name is empty); never throws or hangs.
    virtual bool writeSetting(SettingName setting, std::string_view value) = 0;
    // Opens a web address with the desktop's handler, without a shell; does not
    // wait; failure is silent.
    virtual void openAddress(std::string_view url) = 0;
    // Plays a copy of a WAV clip once, asynchronously, overlapping clips that
    // still sound; failure is silent.
    virtual void playSound(std::span<const std::uint8_t> wav) = 0;

private:
    ToolkitEvents* events_ = nullptr;
};

}  // namespace kalvenor
