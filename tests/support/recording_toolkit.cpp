/*
 * Logs what the program asks of the toolkit and leaves the work itself to HeadlessToolkit. Box
 * answers, popup picks and dead refs go to optional callbacks; without one, a box gets the base
 * class's answer, a pick is MenuId{} and a dead ref is only counted. Two flags can make settings
 * unreadable or unwritable.
 */
#include "support/recording_toolkit.h"

namespace kalvenor::testing {

void RecordingToolkit::setCaption(Ref ref, std::string_view text)
{
    HeadlessToolkit::setCaption(ref, text);
    // The exists check keeps a title set on a destroyed window from touching the dead ref again
    // through caption().
    if (ref == mainWindow() && exists(ref))
        titles_.push_back(caption(ref));
}

MessageAnswer RecordingToolkit::messageBox(std::string_view text, MessageButtons buttons)
{
    // Recorded before it is answered: boxes opened while it is open follow it.
    const std::size_t index = boxes_.size();
    boxes_.push_back({std::string(text), buttons, MessageAnswer::Ok});
    const MessageAnswer answer = HeadlessToolkit::messageBox(text, buttons);
    // Found by index because boxes opened meanwhile may have made the vector reallocate; a
    // reference would dangle.
    boxes_[index].answer = answer;
    return answer;
}

MessageAnswer RecordingToolkit::answerMessageBox(std::string_view text, MessageButtons buttons)
{
    if (onMessageBox)
        return onMessageBox(std::string(text), buttons);
    return HeadlessToolkit::answerMessageBox(text, buttons);
}

MenuId RecordingToolkit::popupMenu(const std::vector<MenuEntry>& entries, Point at)
{
    ++popupsShown_;
    return HeadlessToolkit::popupMenu(entries, at);
}

MenuId RecordingToolkit::pickFromPopup(const std::vector<MenuEntry>& entries, Point at)
{
    return onPopupMenu ? onPopupMenu(entries, at) : MenuId{};
}

void RecordingToolkit::deadRefTouched(const char* operation, Ref ref) const
{
    ++deadRefTouches_;
    if (onDeadRef)
        onDeadRef(operation, ref);
}

void RecordingToolkit::setTrayIcon(std::string_view tip)
{
    if (!quitRequested())
        ++traySets_;
    HeadlessToolkit::setTrayIcon(tip);
}

void RecordingToolkit::processEvents()
{
    ++processEventsCalls_;
    HeadlessToolkit::processEvents();
}

std::string RecordingToolkit::readSetting(SettingName setting) const
{
    return settingsReadable_ ? HeadlessToolkit::readSetting(setting) : std::string();
}

bool RecordingToolkit::writeSetting(SettingName setting, std::string_view value)
{
    // When writing is off, the base class is not called, so the stored value stays and the caller
    // gets false.
    return settingsWritable_ && HeadlessToolkit::writeSetting(setting, value);
}

void RecordingToolkit::openAddress(std::string_view url)
{
    addresses_.emplace_back(url);
    HeadlessToolkit::openAddress(url);
}

void RecordingToolkit::playSound(std::span<const std::uint8_t> wav)
{
    sounds_.push_back(wav);
    HeadlessToolkit::playSound(wav);
}

}  // namespace kalvenor::testing
