#pragma once

// An in-memory toolkit: windows and controls as records, a virtual clock that
// sleeping advances at once, and events queued to run inside processEvents.
// It serves the headless replay tool and, extended, the tests.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/toolkit.h"

namespace kalvenor {

class HeadlessToolkit : public Toolkit {
public:
    enum class Kind { Window, Label, Edit, Button };

    struct Control {
        Kind kind = Kind::Label;
        std::string caption;
        std::string tag;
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

    struct RecordedBox {
        std::string text;
        MessageButtons buttons = MessageButtons::Ok;
        MessageAnswer answer = MessageAnswer::Ok;
    };

    HeadlessToolkit();

    // ---- Test and tool controls ----------------------------------------------
    // Frame thickness that the main window adds around its client area.
    void setFrame(int width, int height) { frame_ = {width, height}; }
    void setScreenSize(Size size) { screen_ = size; }
    void setCursorPos(Point p) { cursor_ = p; }
    void setClipboardGbk(std::string text) { clipboard_ = std::move(text); }
    void setSettingsWritable(bool writable) { settingsWritable_ = writable; }
    void setSettingsReadable(bool readable) { settingsReadable_ = readable; }
    void setNow(std::int64_t ms) { now_ = ms; }

    // Runs `action` inside the first processEvents at or after virtual time `at`.
    void postAt(std::int64_t at, std::function<void()> action);
    // Runs `action` inside the next processEvents.
    void post(std::function<void()> action) { postAt(now_, std::move(action)); }
    std::size_t pendingEvents() const { return queue_.size(); }
    // Runs every pending event regardless of its time (in time order).
    void drainEvents();

    // Answers message boxes; by default OK for OK boxes, Yes for Yes/No.
    std::function<MessageAnswer(const std::string& text, MessageButtons buttons)> onMessageBox;
    // Picks from the popup menu; by default nothing is picked.
    std::function<MenuId(const std::vector<MenuEntry>& entries, Point at)> onPopupMenu;
    // Told of every read or write through a ref that names nothing live.
    std::function<void(const char* operation, Ref ref)> onDeadRef;

    const std::vector<RecordedBox>& messageBoxes() const { return boxes_; }
    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::span<const std::uint8_t>>& sounds() const { return sounds_; }
    const std::vector<std::string>& openedAddresses() const { return addresses_; }
    const std::string& trayTip() const { return trayTip_; }
    int traySets() const { return traySets_; }
    bool trayPresent() const { return trayPresent_; }
    int popupsShown() const { return popupsShown_; }
    std::uint64_t deadRefTouches() const { return deadRefTouches_; }
    int processEventsCalls() const { return processEventsCalls_; }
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
    void dispatchFrom(Ref source, const std::function<void()>& handler);

    // ---- Toolkit ---------------------------------------------------------------
    Ref mainWindow() const override { return main_; }
    Ref tileTemplate() const override { return template_; }
    Ref stepBox() const override { return stepBox_; }
    Ref eventSource() const override;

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

    Ref createWindow(Form form) override;
    Ref demoButton(Ref window, DemoButton button) const override;

    std::string stepText() const override;
    void setStepText(std::string_view text) override;
    void appendStepText(std::string_view text) override;

    MessageAnswer messageBox(std::string_view text, MessageButtons buttons) override;
    MenuId popupMenu(const std::vector<MenuEntry>& entries, Point at) override;
    bool menuChecked(MenuId item) const override;
    void setMenuChecked(MenuId item, bool checked) override;
    bool menuDisabled(MenuId item) const override;
    void setMenuDisabled(MenuId item, bool disabled) override;
    void setTrayIcon(std::string_view tip) override;

    std::int64_t uptimeMs() const override { return now_; }
    void sleepMs(int ms) override;
    void processEvents() override;
    bool quitRequested() const override { return quit_; }

    void reseedRandom() override;
    int randomInt(int lo, int hi) override;

    std::string clipboardGbk() const override { return clipboard_; }
    std::string readSetting(SettingName setting) const override;
    bool writeSetting(SettingName setting, std::string_view value) override;
    void openAddress(std::string_view url) override;
    void playSound(std::span<const std::uint8_t> wav) override;

private:
    struct Posted {
        std::int64_t at = 0;
        std::uint64_t order = 0;
        std::function<void()> action;
    };

    Control* live(Ref ref, const char* operation);
    const Control* live(Ref ref, const char* operation) const;
    void reportDead(const char* operation, Ref ref) const;
    Ref addControl(std::uint32_t window, Control control);
    Ref addWindow(Control control);
    void destroyWindow(std::uint32_t window);

    // Keyed by window id << 32 | control id: within a window, creation order.
    std::map<std::uint64_t, Control> controls_;
    std::uint32_t nextWindowId_ = 1;
    std::uint32_t nextControlId_ = 1;
    std::uint64_t nextCreated_ = 1;
    std::uint64_t nextZ_ = 1;
    Ref main_;
    Ref template_;
    Ref stepBox_;
    std::unordered_map<std::uint32_t, std::vector<Ref>> demoButtons_;
    std::vector<Ref> sourceStack_;

    Size frame_{6, 25};
    Size screen_{1024, 768};
    Point cursor_{300, 300};
    std::int64_t now_ = 1'000'000;
    bool quit_ = false;

    std::deque<Posted> queue_;
    std::uint64_t nextPostOrder_ = 0;
    int processEventsCalls_ = 0;

    std::mt19937 random_;
    std::uint64_t reseeds_ = 0;
    std::set<std::uint32_t> usedSeeds_;

    std::map<MenuId, bool> checked_;
    std::map<MenuId, bool> disabled_;

    std::vector<RecordedBox> boxes_;
    std::vector<std::string> titles_;
    std::vector<std::span<const std::uint8_t>> sounds_;
    std::vector<std::string> addresses_;
    std::string trayTip_;
    int traySets_ = 0;
    bool trayPresent_ = false;
    int popupsShown_ = 0;
    mutable std::uint64_t deadRefTouches_ = 0;

    std::string clipboard_;
    std::map<SettingKey, std::string> settings_;
    bool settingsWritable_ = true;
    bool settingsReadable_ = true;
};

}  // namespace kalvenor
