#pragma once

// An in-memory toolkit: windows and controls as records, and an event queue
// on a virtual clock that sleeping advances at once, its events running
// inside processEvents. Message boxes take their default answer and popups
// pick nothing, unless a subclass plays the player. It serves the headless
// replay tool and, extended, the tests.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/headless/event_queue.h"
#include "platform/inspectable_toolkit.h"
#include "platform/menu_flags.h"
#include "platform/random_source.h"
#include "platform/ref_table.h"

namespace kalvenor {

class HeadlessToolkit : public InspectableToolkit {
public:
    enum class Kind { Window, Label, Edit, Button };

    struct Control {
        Kind kind = Kind::Label;
        std::string caption;
        std::string tag;
        int tagValue = 0;  // the tag read as an integer, kept with it
        Rect rect;
        bool visible = true;
        bool enabled = true;
        BorderStyle border = BorderStyle::ThinSunken;
        GradientStops stops;
        Colour captionColour{255, 0, 255};
        bool alwaysOnTop = false;
        std::uint64_t created = 0;  // creation order
        std::uint64_t z = 0;        // stacking order, higher is in front
    };

    HeadlessToolkit();

    // ---- Test and tool controls ----------------------------------------------
    // Frame thickness that the main window adds around its client area.
    void setFrame(int width, int height) { frame_ = {width, height}; }
    void setScreenSize(Size size) { screen_ = size; }
    // The whole screen unless set.
    void setWorkArea(Rect area) { workArea_ = area; }
    void setCursorPos(Point p) { cursor_ = p; }
    void setClipboardGbk(std::string text) { clipboard_ = std::move(text); }
    void setNow(std::int64_t ms) { queue_.setNow(ms); }

    // Runs `action` inside the first processEvents at or after virtual time `at`.
    void postAt(std::int64_t at, std::function<void()> action) { queue_.postAt(at, std::move(action)); }
    // Runs `action` inside the next processEvents.
    void post(std::function<void()> action) { queue_.post(std::move(action)); }
    std::size_t pendingEvents() const { return queue_.pending(); }
    // Runs every pending event regardless of its time (in time order).
    void drainEvents();

    // The message boxes waiting for their answer, innermost last, and how
    // often an open box was brought to the front.
    const std::vector<std::string>& openMessageBoxes() const { return openBoxes_; }
    int messageBoxRaises() const { return boxRaises_; }

    // The notification-area icon: its tip, and whether it is there.
    const std::string& trayTip() const { return trayTip_; }
    bool trayPresent() const { return trayPresent_; }
    // The stored settings by key and value name.
    using SettingKey = std::pair<std::string, std::string>;
    static SettingKey settingKey(SettingName setting)
    {
        return {std::string(setting.key), std::string(setting.name)};
    }
    const std::map<SettingKey, std::string>& settings() const { return settings_; }
    // The record of a live control, or nullptr.
    const Control* find(Ref ref) const;
    // Dispatch helper: runs `handler` with `source` as the event source.
    void dispatchFrom(Ref source, const std::function<void()>& handler)
    {
        queue_.dispatchFrom(source, handler);
    }

    // ---- Toolkit ---------------------------------------------------------------
    Ref mainWindow() const override { return main_; }
    Ref tileTemplate() const override { return template_; }
    Ref stepBox() const override { return stepBox_; }
    Ref eventSource() const override { return queue_.eventSource(); }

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
    Size screenSize() const override { return screen_; }
    Rect workArea() const override { return workArea_.value_or(Rect{0, 0, screen_.width, screen_.height}); }
    Point cursorPos() const override { return cursor_; }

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
    bool menuChecked(MenuId item) const override;
    void setMenuChecked(MenuId item, bool checked) override;
    bool menuDisabled(MenuId item) const override;
    void setMenuDisabled(MenuId item, bool disabled) override;
    void setTrayIcon(std::string_view tip) override;

    std::int64_t uptimeMs() const override { return queue_.now(); }
    void sleepMs(int ms) override { queue_.advance(ms); }
    void processEvents() override;
    bool quitRequested() const override { return quit_; }

    void reseedRandom() override { random_.reseed(queue_.now()); }
    int randomInt(int lo, int hi) override { return random_.between(lo, hi); }

    std::string clipboardGbk() const override { return clipboard_; }
    std::string readSetting(SettingName setting) const override;
    bool writeSetting(SettingName setting, std::string_view value) override;
    void openAddress(std::string_view url) override;
    void playSound(std::span<const std::uint8_t> wav) override;

protected:
    // The player at the message box: OK, or Yes when the box offers Yes/No.
    virtual MessageAnswer answerMessageBox(std::string_view text, MessageButtons buttons);
    // The player at the popup: nothing is picked.
    virtual MenuId pickFromPopup(const std::vector<MenuEntry>& entries, Point at);
    // Told of every read or write through a ref that names nothing live.
    virtual void deadRefTouched(const char* operation, Ref ref) const;

private:
    Control* live(Ref ref, const char* operation);
    const Control* live(Ref ref, const char* operation) const;
    Ref addControl(std::uint32_t window, Control control);
    Ref addWindow(Control control);
    void destroyWindow(std::uint32_t window);

    RefTable<Control> controls_;
    std::uint64_t nextCreated_ = 1;
    std::uint64_t nextZ_ = 1;
    Ref main_;
    Ref template_;
    Ref stepBox_;
    std::unordered_map<std::uint32_t, std::vector<std::pair<ButtonId, Ref>>> windowButtons_;

    Size frame_{6, 25};
    Size screen_{1024, 768};
    std::optional<Rect> workArea_;
    Point cursor_{300, 300};
    bool quit_ = false;
    EventQueue queue_;
    RandomSource random_;
    MenuFlags menus_;

    std::vector<std::string> openBoxes_;
    int boxRaises_ = 0;
    std::string trayTip_;
    bool trayPresent_ = false;
    std::string clipboard_;
    std::map<SettingKey, std::string> settings_;
};

}  // namespace kalvenor
