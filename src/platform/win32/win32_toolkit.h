#pragma once

// The game's toolkit on the Win32 API: MainWindow with the board, the step
// box 编辑框步骤 and the template 数 as child windows; the demonstration's
// control window as an owned tool window; MessageBoxW, TrackPopupMenuEx and
// Shell_NotifyIconW; the registry, the clipboard, waveOut.
//
// Every window and control gets a Ref from two counters that are never
// reused; an operation through a Ref whose window is gone does nothing. A
// control destroyed inside its own event's handler is gone at once: its
// window procedure touches nothing of it once the handler has returned.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/event_sources.h"
#include "platform/inspectable_toolkit.h"
#include "platform/menu_flags.h"
#include "platform/random_source.h"
#include "platform/ref_table.h"
#include "platform/win32/message_box.h"
#include "platform/win32/registry_settings.h"
#include "platform/win32/tile_look.h"
#include "platform/win32/tray_icon.h"
#include "platform/win32/wave_out_player.h"

namespace kalvenor {

class Win32Toolkit : public InspectableToolkit {
public:
    // `settingsRoot`: the registry key under HKEY_CURRENT_USER that holds the
    // settings' keys.
    explicit Win32Toolkit(std::wstring settingsRoot = std::wstring(kSettingsRoot));
    ~Win32Toolkit() override;
    Win32Toolkit(const Win32Toolkit&) = delete;
    Win32Toolkit& operator=(const Win32Toolkit&) = delete;

    // Runs the event loop until the main window is destroyed.
    void runUntilQuit();

    // ---- For tests and the smoke run ---------------------------------------------
    // The live window of a ref, or null.
    HWND handle(Ref ref) const;
    bool trayShown() const { return tray_ && tray_->shown(); }
    int soundsStarted() const { return sounds_.started(); }

    // ---- Toolkit -------------------------------------------------------------------
    Ref mainWindow() const override { return main_; }
    Ref tileTemplate() const override { return template_; }
    Ref stepBox() const override { return stepBox_; }
    Ref eventSource() const override { return sources_.innermost(); }

    Ref copyControl(Ref templ) override;
    bool exists(Ref ref) const override;
    void destroy(Ref ref) override;
    std::vector<Ref> findControls(Ref window, int lo, int hi) const override;

    std::string caption(Ref ref) const override;
    void setCaption(Ref ref, std::string_view text) override;
    std::string tag(Ref ref) const override;
    void setTag(Ref ref, std::string_view text) override;

    Rect geometry(Ref ref) const override;
    void move(Ref ref, int left, int top) override;
    void resize(Ref ref, int width, int height) override;
    Size clientSize(Ref window) const override;
    Size screenSize() const override;
    Rect workArea() const override;
    Point cursorPos() const override;

    bool visible(Ref ref) const override;
    void setVisible(Ref ref, bool visible) override;
    bool enabled(Ref ref) const override;
    void setEnabled(Ref ref, bool enabled) override;

    BorderStyle border(Ref tile) const override;
    void setBorder(Ref tile, BorderStyle style) override;
    GradientStops stops(Ref tile) const override;
    void setStops(Ref tile, const GradientStops& stops) override;
    Colour captionColour(Ref tile) const override;
    void setCaptionColour(Ref tile, Colour colour) override;
    void raise(Ref control) override;

    bool alwaysOnTop(Ref window) const override;
    void setAlwaysOnTop(Ref window, bool onTop) override;

    Ref createWindow(const WindowForm& form) override;
    Ref windowButton(Ref window, ButtonId id) const override;

    std::string stepText() const override;
    void setStepText(std::string_view text) override;
    void appendStepText(std::string_view text) override;

    MessageAnswer messageBox(std::string_view text, MessageButtons buttons) override;
    bool raiseMessageBox(std::string_view text) override;
    MenuId popupMenu(const std::vector<MenuEntry>& entries, Point at) override;
    bool menuChecked(MenuId item) const override { return menus_.checked(item); }
    void setMenuChecked(MenuId item, bool checked) override { menus_.setChecked(item, checked); }
    bool menuDisabled(MenuId item) const override { return menus_.disabled(item); }
    void setMenuDisabled(MenuId item, bool disabled) override { menus_.setDisabled(item, disabled); }
    void setTrayIcon(std::string_view tip) override;

    std::int64_t uptimeMs() const override;
    void sleepMs(int ms) override;
    void processEvents() override;
    bool quitRequested() const override { return quit_; }
    WaitSlice waitSlice(int ms) override;

    void reseedRandom() override { random_.reseed(uptimeMs()); }
    int randomInt(int lo, int hi) override { return random_.between(lo, hi); }

    std::string clipboardGbk() const override;
    std::string readSetting(SettingName setting) const override { return settings_.read(setting); }
    bool writeSetting(SettingName setting, std::string_view value) override
    {
        return settings_.write(setting, value);
    }
    void openAddress(std::string_view url) override;
    void playSound(std::span<const std::uint8_t> wav) override { sounds_.play(wav); }

private:
    enum class Kind { MainWindow, SecondWindow, Tile, StepBox, Button };

    // The toolkit's record of one window or control.
    struct Entry {
        HWND hwnd = nullptr;
        Kind kind = Kind::Tile;
        std::string tag;
        TileLook look;      // tiles only
        ButtonId button{};  // buttons only
        // Windows only: kept above all others. Kept here as the game set it:
        // the system also lifts a topmost window's owned windows, and takes
        // a hidden window's place in the stack only once it is shown.
        bool onTop = false;
    };

    static LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK tileProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK secondWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK
    stepBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    LRESULT onMainWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onTile(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onSecondWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    static void registerClasses();
    void createMainWindow();
    void createStepBox();
    Ref createTile(std::uint32_t window, const Entry& like, const RECT& place, DWORD style);
    Ref addWindow(HWND hwnd, Kind kind);
    Ref addControl(std::uint32_t window, Entry entry);

    Entry* entryOf(Ref ref);
    const Entry* entryOf(Ref ref) const;
    Entry* tileOf(Ref ref);
    const Entry* tileOf(Ref ref) const;
    Ref refOf(HWND hwnd) const;
    bool isWindow(Ref ref) const { return ref.control == 0; }

    // Runs a game handler for an event of `source`; none once the program
    // winds down.
    template <typename Handler>
    void dispatch(Ref source, Handler handler);
    // Esc alone on the main window or one of its controls closes it.
    bool takeEscape(const MSG& message);

    void forget(Ref ref);
    void destroyControl(Ref ref);
    void destroySecondWindow(std::uint32_t window);
    void destroyMainWindow();

    void showStepText();
    static void placeInStack(HWND hwnd, bool onTop);

    RegistrySettings settings_;
    WaveOutPlayer sounds_;
    std::unique_ptr<TrayIcon> tray_;
    OpenMessageBoxes boxes_;
    bool menuOpen_ = false;

    RefTable<Entry> entries_;
    std::unordered_map<HWND, Ref> refs_;
    HWND mainHwnd_ = nullptr;
    HICON icon_ = nullptr;
    Ref main_;
    Ref template_;
    Ref stepBox_;
    std::string stepText_;

    EventSources sources_;
    MenuFlags menus_;
    RandomSource random_;

    LARGE_INTEGER clockStart_{};
    LARGE_INTEGER clockFrequency_{};
    bool quit_ = false;
};

}  // namespace kalvenor
