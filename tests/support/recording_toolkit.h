#pragma once

// The in-memory toolkit with a player the test scripts and a record of what
// the game showed: every message box and its answer, every title of the main
// window, every clip played, address opened and popup shown, every touch of a
// dead ref. The settings store can be made unreadable or unwritable.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/headless_toolkit.h"

namespace kalvenor::testing {

class RecordingToolkit : public HeadlessToolkit {
public:
    struct RecordedBox {
        std::string text;
        MessageButtons buttons = MessageButtons::Ok;
        MessageAnswer answer = MessageAnswer::Ok;
    };

    // Answers message boxes; by default OK for OK boxes, Yes for Yes/No.
    std::function<MessageAnswer(const std::string& text, MessageButtons buttons)> onMessageBox;
    // Picks from the popup menu; by default nothing is picked.
    std::function<MenuId(const std::vector<MenuEntry>& entries, Point at)> onPopupMenu;
    // Told of every read or write through a ref that names nothing live.
    std::function<void(const char* operation, Ref ref)> onDeadRef;

    void setSettingsWritable(bool writable) { settingsWritable_ = writable; }
    void setSettingsReadable(bool readable) { settingsReadable_ = readable; }

    const std::vector<RecordedBox>& messageBoxes() const { return boxes_; }
    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::span<const std::uint8_t>>& sounds() const { return sounds_; }
    const std::vector<std::string>& openedAddresses() const { return addresses_; }
    int traySets() const { return traySets_; }
    int popupsShown() const { return popupsShown_; }
    std::uint64_t deadRefTouches() const { return deadRefTouches_; }
    int processEventsCalls() const { return processEventsCalls_; }

    void setCaption(Ref ref, std::string_view text) override;
    MessageAnswer messageBox(std::string_view text, MessageButtons buttons) override;
    MenuId popupMenu(const std::vector<MenuEntry>& entries, Point at) override;
    void setTrayIcon(std::string_view tip) override;
    void processEvents() override;
    std::string readSetting(SettingName setting) const override;
    bool writeSetting(SettingName setting, std::string_view value) override;
    void openAddress(std::string_view url) override;
    void playSound(std::span<const std::uint8_t> wav) override;

protected:
    MessageAnswer answerMessageBox(std::string_view text, MessageButtons buttons) override;
    MenuId pickFromPopup(const std::vector<MenuEntry>& entries, Point at) override;
    void deadRefTouched(const char* operation, Ref ref) const override;

private:
    std::vector<RecordedBox> boxes_;
    std::vector<std::string> titles_;
    std::vector<std::span<const std::uint8_t>> sounds_;
    std::vector<std::string> addresses_;
    int traySets_ = 0;
    int popupsShown_ = 0;
    mutable std::uint64_t deadRefTouches_ = 0;
    int processEventsCalls_ = 0;
    bool settingsWritable_ = true;
    bool settingsReadable_ = true;
};

}  // namespace kalvenor::testing
