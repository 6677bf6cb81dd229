#pragma once

// The game's toolkit on Qt 6 widgets: MainWindow with the board, the step box
// and the template 数; the demonstration's control window; message boxes,
// the popup menu and the notification-area icon; clock, settings, sounds.
//
// Every window and control gets a Ref from two counters that are never
// reused; an operation through a Ref whose widget is gone does nothing.
// A widget destroyed while one of its own event handlers runs further up the
// stack is forgotten at once and deleted later (see EventDispatch).

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/inspectable_toolkit.h"
#include "platform/menu_flags.h"
#include "platform/qt/event_dispatch.h"
#include "platform/qt/settings/settings_store.h"
#include "platform/qt/sound/sound_player.h"
#include "platform/random_source.h"
#include "platform/ref_table.h"

class QObject;
class QWidget;

namespace kalvenor {

class MainWindowWidget;
class StepBox;
class TileWidget;
class WaitingMessageBox;
class Tray;

class QtToolkit : public InspectableToolkit {
public:
    // `iniFile`: where the settings live; empty for the desktop's own place.
    explicit QtToolkit(std::string iniFile = {});
    ~QtToolkit() override;
    QtToolkit(const QtToolkit&) = delete;
    QtToolkit& operator=(const QtToolkit&) = delete;

    // Gets the sound ready off the GUI thread, ahead of the first clip.
    void prepareSound() { sounds_.prepare(); }

    // ---- For tests -------------------------------------------------------------
    // Waits and the clock run this many times as fast as real time when
    // below 1 (0.05: a 1.7 s move takes about 85 ms). Default 1.
    void setTimeScale(double scale);
    int playSoundCalls() const { return playSoundCalls_; }
    // The live widget of a ref, or nullptr.
    QWidget* widget(Ref ref) const;
    MainWindowWidget* mainWindowWidget() const { return mainWidget_.get(); }
    bool trayPresent() const;
    // The icon object exists (it shows only where there is a notification area).
    bool trayMade() const { return !tray_.isNull(); }
    QString trayTip() const;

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
    bool menuChecked(MenuId item) const override;
    void setMenuChecked(MenuId item, bool checked) override;
    bool menuDisabled(MenuId item) const override;
    void setMenuDisabled(MenuId item, bool disabled) override;
    void setTrayIcon(std::string_view tip) override;

    std::int64_t uptimeMs() const override;
    void sleepMs(int ms) override;
    void processEvents() override;
    bool quitRequested() const override { return quit_; }
    WaitSlice waitSlice(int ms) override;

    void reseedRandom() override;
    int randomInt(int lo, int hi) override;

    std::string clipboardGbk() const override;
    std::string readSetting(SettingName setting) const override;
    bool writeSetting(SettingName setting, std::string_view value) override;
    void openAddress(std::string_view url) override;
    void playSound(std::span<const std::uint8_t> wav) override;

private:
    // The toolkit's record of one window or control.
    struct Entry {
        QPointer<QWidget> widget;
        std::string tag;
    };

    Ref addWindow(QWidget* window);
    Ref addControl(std::uint32_t window, QWidget* control, std::string tag = {});
    TileWidget* tileOf(Ref ref) const;
    StepBox* stepBoxWidget() const;
    bool isWindow(Ref ref) const { return ref.control == 0; }

    void connectTile(TileWidget* tile, Ref ref);
    void connectMainWindow();
    // Runs a game handler for an event of `from`, with `source` as the event
    // source; none once the program winds down.
    template <typename Handler>
    void dispatch(QObject* from, Ref source, Handler handler);

    void destroyControl(Ref ref);
    void destroySecondWindow(std::uint32_t window);
    void destroyMainWindow();
    void closeOpenDialogs();
    void removeTray();
    void showTray();
    void showDelayedTray();

    SettingsStore settings_;
    SoundPlayer sounds_;

    std::unique_ptr<MainWindowWidget> mainWidget_;
    QPointer<Tray> tray_;
    // The tip the game last set; null before it sets the icon.
    QString trayTip_;
    // True while the first icon waits for the board's first frame.
    bool trayDelayed_ = false;
    QPointer<Tray> retiredTray_;

    RefTable<Entry> entries_;
    Ref main_;
    Ref template_;
    Ref stepBox_;
    std::unordered_map<std::uint32_t, std::vector<std::pair<ButtonId, Ref>>> windowButtons_;

    EventDispatch dispatcher_;
    // Message boxes and menus waiting for an answer, innermost last.
    std::vector<QPointer<QWidget>> openDialogs_;
    // The message boxes among them with the text each was given; each lives
    // in the messageBox call that waits for it.
    std::vector<std::pair<std::string, WaitingMessageBox*>> openMessageBoxes_;

    MenuFlags menus_;

    QElapsedTimer clock_;
    std::int64_t clockBaseMs_ = 1;
    double timeScale_ = 1.0;
    bool quit_ = false;

    RandomSource random_;
    int playSoundCalls_ = 0;
};

}  // namespace kalvenor
