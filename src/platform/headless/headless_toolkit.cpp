/*
 * Holds a whole user interface in memory: windows and controls are records in controls_, and the
 * setters change a record instead of drawing. Property calls on a ref go through live, which
 * yields null for a dead one, so getters fall back to a default and setters do nothing. Time and
 * events come from queue_, and questions to the player are answered by answerMessageBox and
 * pickFromPopup. Destroying the main window sets quit_, after which new windows, boxes, popups and
 * tray icons are turned away.
 */
#include "platform/headless/headless_toolkit.h"

#include <algorithm>

#include "platform/leading_integer.h"

namespace kalvenor {

namespace {

constexpr GradientStops kTemplateStops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}};

}  // namespace

// The window comes first because the step box and the template need its number. The template tile
// is hidden, and so is a fresh copy of it until setVisible shows it.
HeadlessToolkit::HeadlessToolkit()
{
    Control window;
    window.kind = Kind::Window;
    window.rect = {50, 50, 627, 424};
    window.visible = true;
    main_ = addWindow(window);

    Control stepBox;
    stepBox.kind = Kind::Edit;
    stepBox.rect = {472, 0, 64, 360};
    stepBox_ = addControl(main_.window, stepBox);

    Control tile;
    tile.kind = Kind::Label;
    tile.caption = "99";
    tile.rect = {200, 120, 50, 50};
    tile.visible = false;
    tile.stops = kTemplateStops;
    template_ = addControl(main_.window, tile);
}

Ref HeadlessToolkit::addWindow(Control control)
{
    control.created = nextCreated_++;
    control.z = nextZ_++;
    return controls_.addWindow(std::move(control));
}

Ref HeadlessToolkit::addControl(std::uint32_t window, Control control)
{
    // A record passed on by copyControl still carries its source's numbers; fresh ones make the
    // copy the newest and give it the highest z so far. Windows share both counters.
    control.created = nextCreated_++;
    control.z = nextZ_++;
    return controls_.addControl(window, std::move(control));
}

void HeadlessToolkit::deadRefTouched(const char*, Ref) const {}

HeadlessToolkit::Control* HeadlessToolkit::live(Ref ref, const char* operation)
{
    Control* control = controls_.find(ref);
    if (!control)
        deadRefTouched(operation, ref);
    return control;
}

const HeadlessToolkit::Control* HeadlessToolkit::live(Ref ref, const char* operation) const
{
    const Control* control = controls_.find(ref);
    if (!control)
        deadRefTouched(operation, ref);
    return control;
}

// Looks up without reporting a dead ref, for callers such as exists to which a dead ref is an
// ordinary answer.
const HeadlessToolkit::Control* HeadlessToolkit::find(Ref ref) const
{
    return controls_.find(ref);
}

Ref HeadlessToolkit::copyControl(Ref templ)
{
    const Control* source = live(templ, "copyControl");
    if (!source)
        return {};
    // The whole record is copied into addControl's argument before the store changes, so caption,
    // tag, look and visibility come along, and the copy lands in the template's own window.
    return addControl(templ.window, *source);
}

bool HeadlessToolkit::exists(Ref ref) const
{
    return find(ref) != nullptr;
}

void HeadlessToolkit::destroyWindow(std::uint32_t window)
{
    controls_.eraseWindow(window);
    windowButtons_.erase(window);
}

void HeadlessToolkit::destroy(Ref ref)
{
    if (!live(ref, "destroy"))
        return;
    // A non-zero control number names a single control; zero names the window itself, which goes
    // together with its button list.
    if (ref.control != 0) {
        controls_.erase(ref);
        return;
    }
    if (ref == main_) {
        // The main window owns every other window: the program ends.
        for (const std::uint32_t window : controls_.windows())
            destroyWindow(window);
        trayPresent_ = false;
        quit_ = true;
        return;
    }
    destroyWindow(ref.window);
}

std::vector<Ref> HeadlessToolkit::findControls(Ref window, int lo, int hi) const
{
    // Only a live window has controls; a control's ref or a dead one finds none.
    if (window.control != 0 || !find(window))
        return {};
    return controls_.controlsWhere(window.window, [lo, hi](const Control& control) {
        return control.tagValue >= lo && control.tagValue <= hi;
    });
}

std::string HeadlessToolkit::caption(Ref ref) const
{
    const Control* c = live(ref, "caption");
    return c ? c->caption : std::string();
}

void HeadlessToolkit::setCaption(Ref ref, std::string_view text)
{
    if (Control* c = live(ref, "setCaption"))
        c->caption = std::string(text);
}

std::string HeadlessToolkit::tag(Ref ref) const
{
    const Control* c = live(ref, "tag");
    return c ? c->tag : std::string();
}

void HeadlessToolkit::setTag(Ref ref, std::string_view text)
{
    if (Control* c = live(ref, "setTag")) {
        c->tag = std::string(text);
        // Kept beside the text so that findControls can compare numbers without parsing; a tag of
        // "07" counts as 7.
        c->tagValue = leadingInteger(text);
    }
}

Rect HeadlessToolkit::geometry(Ref ref) const
{
    const Control* c = live(ref, "geometry");
    return c ? c->rect : Rect{};
}

void HeadlessToolkit::move(Ref ref, int left, int top)
{
    if (Control* c = live(ref, "move")) {
        c->rect.left = left;
        c->rect.top = top;
    }
}

void HeadlessToolkit::resize(Ref ref, int width, int height)
{
    if (Control* c = live(ref, "resize")) {
        c->rect.width = width;
        c->rect.height = height;
    }
}

Size HeadlessToolkit::clientSize(Ref window) const
{
    const Control* c = live(window, "clientSize");
    if (!c)
        return {};
    if (window == main_)
        return {c->rect.width - frame_.width, c->rect.height - frame_.height};
    return {c->rect.width, c->rect.height};
}

bool HeadlessToolkit::visible(Ref ref) const
{
    const Control* c = live(ref, "visible");
    return c && c->visible;
}

void HeadlessToolkit::setVisible(Ref ref, bool visible)
{
    if (Control* c = live(ref, "setVisible"))
        c->visible = visible;
}

bool HeadlessToolkit::enabled(Ref ref) const
{
    const Control* c = live(ref, "enabled");
    return c && c->enabled;
}

void HeadlessToolkit::setEnabled(Ref ref, bool enabled)
{
    if (Control* c = live(ref, "setEnabled"))
        c->enabled = enabled;
}

BorderStyle HeadlessToolkit::border(Ref tile) const
{
    const Control* c = live(tile, "border");
    return c ? c->border : BorderStyle::ThinSunken;
}

void HeadlessToolkit::setBorder(Ref tile, BorderStyle style)
{
    if (Control* c = live(tile, "setBorder"))
        c->border = style;
}

GradientStops HeadlessToolkit::stops(Ref tile) const
{
    const Control* c = live(tile, "stops");
    return c ? c->stops : GradientStops{};
}

void HeadlessToolkit::setStops(Ref tile, const GradientStops& stops)
{
    if (Control* c = live(tile, "setStops"))
        c->stops = stops;
}

Colour HeadlessToolkit::captionColour(Ref tile) const
{
    const Control* c = live(tile, "captionColour");
    return c ? c->captionColour : Colour{};
}

void HeadlessToolkit::setCaptionColour(Ref tile, Colour colour)
{
    if (Control* c = live(tile, "setCaptionColour"))
        c->captionColour = colour;
}

void HeadlessToolkit::raise(Ref control)
{
    // Taking the next z puts the control above everything added or raised before it; the others
    // keep their numbers, so their order among themselves stands.
    if (Control* c = live(control, "raise"))
        c->z = nextZ_++;
}

bool HeadlessToolkit::alwaysOnTop(Ref window) const
{
    const Control* c = live(window, "alwaysOnTop");
    return c && c->alwaysOnTop;
}

void HeadlessToolkit::setAlwaysOnTop(Ref window, bool onTop)
{
    if (Control* c = live(window, "setAlwaysOnTop"))
        c->alwaysOnTop = onTop;
}

Ref HeadlessToolkit::createWindow(const WindowForm& form)
{
    if (quit_)
        return {};
    Control window;
    window.kind = Kind::Window;
    window.caption = form.title;
    window.rect = {0, 0, form.outerSize.width, form.outerSize.height};
    window.visible = false;
    const Ref ref = addWindow(window);
    for (const ButtonForm& b : form.buttons) {
        Control button;
        button.kind = Kind::Button;
        button.caption = b.caption;
        button.rect = b.place;
        windowButtons_[ref.window].push_back({b.id, addControl(ref.window, button)});
    }
    return ref;
}

Ref HeadlessToolkit::windowButton(Ref window, ButtonId id) const
{
    auto it = windowButtons_.find(window.window);
    // A control's ref carries its window's number too, so without the control check it would find
    // that window's buttons.
    if (window.control != 0 || it == windowButtons_.end())
        return {};
    for (const auto& [buttonId, button] : it->second)
        if (buttonId == id)
            return button;
    return {};
}

std::string HeadlessToolkit::stepText() const
{
    return caption(stepBox_);
}

void HeadlessToolkit::setStepText(std::string_view text)
{
    setCaption(stepBox_, text);
}

void HeadlessToolkit::appendStepText(std::string_view text)
{
    if (Control* c = live(stepBox_, "appendStepText"))
        c->caption.append(text);
}

MessageAnswer HeadlessToolkit::messageBox(std::string_view text, MessageButtons buttons)
{
    const bool yesNo = buttons == MessageButtons::YesNo;
    // Once the program is ending the box does not open and the answer declines: No for a YesNo
    // box, Cancel for the others, even one with Ok alone.
    if (quit_)
        return yesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    // Open while the player answers it: boxes raised meanwhile find it.
    openBoxes_.emplace_back(text);
    // Boxes raised while this one is answered are added behind it and removed before their own
    // calls return, so the index still names this box afterwards.
    const std::size_t index = openBoxes_.size() - 1;
    const MessageAnswer answer = answerMessageBox(text, buttons);
    openBoxes_.erase(openBoxes_.begin() + static_cast<std::ptrdiff_t>(index));
    return answer;
}

// Matches on the full text. A match is counted, not answered: the messageBox call still open
// further out returns the answer, which is why confirmNewGame can stop on true.
bool HeadlessToolkit::raiseMessageBox(std::string_view text)
{
    if (std::find(openBoxes_.begin(), openBoxes_.end(), text) == openBoxes_.end())
        return false;
    ++boxRaises_;
    return true;
}

// Agrees to everything: Yes to a YesNo box, Ok to the rest, so an OkCancel question such as
// confirmNewGame's goes ahead.
MessageAnswer HeadlessToolkit::answerMessageBox(std::string_view, MessageButtons buttons)
{
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

MenuId HeadlessToolkit::popupMenu(const std::vector<MenuEntry>& entries, Point at)
{
    if (quit_)
        return MenuId{};
    return menus_.answerFor(pickFromPopup(entries, at));
}

// Picks no entry and gives the same default MenuId that popupMenu returns once the program is
// ending.
MenuId HeadlessToolkit::pickFromPopup(const std::vector<MenuEntry>&, Point)
{
    return MenuId{};
}

bool HeadlessToolkit::menuChecked(MenuId item) const
{
    return menus_.checked(item);
}

void HeadlessToolkit::setMenuChecked(MenuId item, bool checked)
{
    menus_.setChecked(item, checked);
}

bool HeadlessToolkit::menuDisabled(MenuId item) const
{
    return menus_.disabled(item);
}

void HeadlessToolkit::setMenuDisabled(MenuId item, bool disabled)
{
    menus_.setDisabled(item, disabled);
}

void HeadlessToolkit::setTrayIcon(std::string_view tip)
{
    // destroy took the icon away with the main window; a late call must not put it back.
    if (quit_)
        return;
    trayTip_ = std::string(tip);
    trayPresent_ = true;
}

// Does not itself move the clock: an event posted for 50 ms ahead stays queued until the clock has
// come that far.
void HeadlessToolkit::processEvents()
{
    queue_.runDue();
}

void HeadlessToolkit::drainEvents()
{
    // Each pass jumps the clock to the next event and runs whatever is due by then: with the clock
    // at 0 and events at 10 and 30, it stops at 10, then at 30. Handlers that keep posting keep
    // the loop going.
    while (queue_.pending() > 0) {
        queue_.skipToNext();
        processEvents();
    }
}

std::string HeadlessToolkit::readSetting(SettingName setting) const
{
    auto it = settings_.find(settingKey(setting));
    return it == settings_.end() ? std::string() : it->second;
}

bool HeadlessToolkit::writeSetting(SettingName setting, std::string_view value)
{
    // A setting needs both a key and a name; if either is empty nothing is stored and the caller
    // learns it from false.
    if (setting.key.empty() || setting.name.empty())
        return false;
    settings_[settingKey(setting)] = std::string(value);
    return true;
}

// Nothing outside the memory to reach: an address opens nowhere and a clip
// sounds nowhere.
void HeadlessToolkit::openAddress(std::string_view) {}

void HeadlessToolkit::playSound(std::span<const std::uint8_t>) {}

}  // namespace kalvenor
