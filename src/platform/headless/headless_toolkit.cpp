#include "platform/headless/headless_toolkit.h"

#include <algorithm>

#include "platform/leading_integer.h"

namespace kalvenor {

namespace {

std::uint64_t keyOf(Ref ref)
{
    return (std::uint64_t{ref.window} << 32) | ref.control;
}

Ref refOf(std::uint64_t key)
{
    return Ref{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xFFFFFFFFu)};
}

constexpr GradientStops kTemplateStops{{255, 255, 0}, {255, 255, 255}, {255, 255, 0}};

}  // namespace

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
    const Ref ref{nextWindowId_++, 0};
    control.created = nextCreated_++;
    control.z = nextZ_++;
    controls_[keyOf(ref)] = std::move(control);
    return ref;
}

Ref HeadlessToolkit::addControl(std::uint32_t window, Control control)
{
    const Ref ref{window, nextControlId_++};
    control.created = nextCreated_++;
    control.z = nextZ_++;
    controls_[keyOf(ref)] = std::move(control);
    return ref;
}

void HeadlessToolkit::reportDead(const char* operation, Ref ref) const
{
    ++deadRefTouches_;
    if (onDeadRef)
        onDeadRef(operation, ref);
}

HeadlessToolkit::Control* HeadlessToolkit::live(Ref ref, const char* operation)
{
    auto it = controls_.find(keyOf(ref));
    if (ref.isNull() || it == controls_.end()) {
        reportDead(operation, ref);
        return nullptr;
    }
    return &it->second;
}

const HeadlessToolkit::Control* HeadlessToolkit::live(Ref ref, const char* operation) const
{
    auto it = controls_.find(keyOf(ref));
    if (ref.isNull() || it == controls_.end()) {
        reportDead(operation, ref);
        return nullptr;
    }
    return &it->second;
}

const HeadlessToolkit::Control* HeadlessToolkit::find(Ref ref) const
{
    auto it = controls_.find(keyOf(ref));
    return (ref.isNull() || it == controls_.end()) ? nullptr : &it->second;
}

void HeadlessToolkit::dispatchFrom(Ref source, const std::function<void()>& handler)
{
    sourceStack_.push_back(source);
    handler();
    sourceStack_.pop_back();
}

Ref HeadlessToolkit::eventSource() const
{
    return sourceStack_.empty() ? Ref{} : sourceStack_.back();
}

Ref HeadlessToolkit::copyControl(Ref templ)
{
    const Control* source = live(templ, "copyControl");
    if (!source)
        return {};
    return addControl(templ.window, *source);
}

bool HeadlessToolkit::exists(Ref ref) const
{
    return find(ref) != nullptr;
}

void HeadlessToolkit::destroyWindow(std::uint32_t window)
{
    auto first = controls_.lower_bound(std::uint64_t{window} << 32);
    auto last = controls_.lower_bound((std::uint64_t{window} + 1) << 32);
    controls_.erase(first, last);
    demoButtons_.erase(window);
}

void HeadlessToolkit::destroy(Ref ref)
{
    if (!live(ref, "destroy"))
        return;
    if (ref.control != 0) {
        controls_.erase(keyOf(ref));
        return;
    }
    if (ref == main_) {
        // The main window owns every other window: the program ends.
        std::vector<std::uint32_t> windows;
        for (const auto& [key, control] : controls_)
            if ((key & 0xFFFFFFFFu) == 0)
                windows.push_back(static_cast<std::uint32_t>(key >> 32));
        for (auto window : windows)
            destroyWindow(window);
        trayPresent_ = false;
        quit_ = true;
        return;
    }
    destroyWindow(ref.window);
}

std::vector<Ref> HeadlessToolkit::findControls(Ref window, int lo, int hi) const
{
    std::vector<Ref> found;
    // Only a live window has controls; a control's ref or a dead one finds none.
    if (window.control != 0 || !find(window))
        return found;
    auto first = controls_.lower_bound((std::uint64_t{window.window} << 32) | 1u);
    auto last = controls_.lower_bound((std::uint64_t{window.window} + 1) << 32);
    for (auto it = first; it != last; ++it) {
        const int value = leadingInteger(it->second.tag);
        if (value >= lo && value <= hi)
            found.push_back(refOf(it->first));
    }
    return found;
}

std::string HeadlessToolkit::caption(Ref ref) const
{
    const Control* c = live(ref, "caption");
    return c ? c->caption : std::string();
}

void HeadlessToolkit::setCaption(Ref ref, std::string_view text)
{
    if (Control* c = live(ref, "setCaption")) {
        c->caption = std::string(text);
        if (ref == main_)
            titles_.push_back(c->caption);
    }
}

std::string HeadlessToolkit::tag(Ref ref) const
{
    const Control* c = live(ref, "tag");
    return c ? c->tag : std::string();
}

void HeadlessToolkit::setTag(Ref ref, std::string_view text)
{
    if (Control* c = live(ref, "setTag"))
        c->tag = std::string(text);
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

Ref HeadlessToolkit::createWindow(Form form)
{
    (void)form;  // one form: the demonstration's control window
    if (quit_)
        return {};
    Control window;
    window.kind = Kind::Window;
    window.rect = {0, 0, 343, 63};
    window.visible = false;
    const Ref ref = addWindow(window);
    const struct {
        const char* caption;
        Rect rect;
    } buttons[] = {
        {"终止演示", {8, 8, 96, 24}},
        {"暂停演示", {112, 8, 96, 24}},
        {"退出程序", {216, 8, 112, 24}},
    };
    for (const auto& b : buttons) {
        Control button;
        button.kind = Kind::Button;
        button.caption = b.caption;
        button.rect = b.rect;
        demoButtons_[ref.window].push_back(addControl(ref.window, button));
    }
    return ref;
}

Ref HeadlessToolkit::demoButton(Ref window, DemoButton button) const
{
    auto it = demoButtons_.find(window.window);
    if (window.control != 0 || it == demoButtons_.end())
        return {};
    return it->second[static_cast<std::size_t>(button)];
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
    RecordedBox box{std::string(text), buttons, MessageAnswer::Ok};
    const std::size_t index = boxes_.size();
    boxes_.push_back(box);
    const bool yesNo = buttons == MessageButtons::YesNo;
    MessageAnswer answer = yesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    if (quit_)
        answer = yesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    else if (onMessageBox)
        answer = onMessageBox(box.text, buttons);
    boxes_[index].answer = answer;
    return answer;
}

MenuId HeadlessToolkit::popupMenu(const std::vector<MenuEntry>& entries, Point at)
{
    ++popupsShown_;
    if (quit_ || !onPopupMenu)
        return MenuId::None;
    const MenuId picked = onPopupMenu(entries, at);
    if (picked == MenuId::Separator || menuDisabled(picked))
        return MenuId::None;
    return picked;
}

bool HeadlessToolkit::menuChecked(MenuId item) const
{
    auto it = checked_.find(item);
    return it != checked_.end() && it->second;
}

void HeadlessToolkit::setMenuChecked(MenuId item, bool checked)
{
    checked_[item] = checked;
}

bool HeadlessToolkit::menuDisabled(MenuId item) const
{
    auto it = disabled_.find(item);
    return it != disabled_.end() && it->second;
}

void HeadlessToolkit::setMenuDisabled(MenuId item, bool disabled)
{
    disabled_[item] = disabled;
}

void HeadlessToolkit::setTrayIcon(std::string_view tip)
{
    if (quit_)
        return;
    trayTip_ = std::string(tip);
    trayPresent_ = true;
    ++traySets_;
}

void HeadlessToolkit::sleepMs(int ms)
{
    if (ms > 0)
        now_ += ms;
}

void HeadlessToolkit::postAt(std::int64_t at, std::function<void()> action)
{
    Posted posted{at, nextPostOrder_++, std::move(action)};
    auto pos = std::upper_bound(queue_.begin(), queue_.end(), posted, [](const Posted& a, const Posted& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    queue_.insert(pos, std::move(posted));
}

void HeadlessToolkit::processEvents()
{
    ++processEventsCalls_;
    // Only the events due now; events that handlers post meanwhile for the
    // same moment run too, as a real queue would deliver them.
    while (!queue_.empty() && queue_.front().at <= now_) {
        auto action = std::move(queue_.front().action);
        queue_.pop_front();
        action();
    }
}

void HeadlessToolkit::drainEvents()
{
    while (!queue_.empty()) {
        if (queue_.front().at > now_)
            now_ = queue_.front().at;
        processEvents();
    }
}

void HeadlessToolkit::reseedRandom()
{
    // The clock plus a count, so two reseeds in one millisecond differ. The
    // generator takes 32 bits of it: a clock weeks further on can bring one round again,
    // so a seed already used steps on to the next unused one.
    ++reseeds_;
    auto seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now_) * 1000003u + reseeds_);
    while (!usedSeeds_.insert(seed).second)
        ++seed;
    random_.seed(seed);
}

int HeadlessToolkit::randomInt(int lo, int hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(random_);
}

std::string HeadlessToolkit::readSetting(SettingName setting) const
{
    if (!settingsReadable_)
        return {};
    auto it = settings_.find(settingKey(setting));
    return it == settings_.end() ? std::string() : it->second;
}

bool HeadlessToolkit::writeSetting(SettingName setting, std::string_view value)
{
    if (!settingsWritable_ || setting.key.empty() || setting.name.empty())
        return false;
    settings_[settingKey(setting)] = std::string(value);
    return true;
}

void HeadlessToolkit::openAddress(std::string_view url)
{
    addresses_.emplace_back(url);
}

void HeadlessToolkit::playSound(std::span<const std::uint8_t> wav)
{
    sounds_.push_back(wav);
}

}  // namespace kalvenor
