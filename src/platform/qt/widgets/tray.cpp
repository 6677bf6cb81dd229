#include "platform/qt/widgets/tray.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QWidget>

namespace kalvenor {

namespace {

// The widget Qt draws the icon with in an X11 notification area.
constexpr const char* kX11IconWidgetClass = "QSystemTrayIconSys";

bool isMouseButtonEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return true;
    default: return false;
    }
}

}  // namespace

Tray::Tray(const QIcon& icon) : icon_(icon)
{
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (readsMouseItself_)
            return;
        if (const auto action = actionOf(reason))
            emit activated(*action);
    });
    qApp->installEventFilter(this);
    // The X11 platform tells when a notification area comes or goes. Its
    // native interface is a QObject (its one base) whose header Qt keeps
    // private.
    if (auto* native = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface())) {
        const int signal = native->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)");
        const int slot = metaObject()->indexOfSlot("notificationAreaChanged()");
        if (signal >= 0 && slot >= 0)
            connect(native, native->metaObject()->method(signal), this, metaObject()->method(slot));
    }
}

Tray::~Tray()
{
    qApp->removeEventFilter(this);
}

void Tray::show(const QString& tip)
{
    wanted_ = true;
    icon_.setToolTip(tip);
    // Away from X11 (on Wayland), Qt falls back to an X11 icon when the desktop
    // has no notification area, which only complains on the terminal: there
    // the icon comes only with a notification area.
    if (!QSystemTrayIcon::isSystemTrayAvailable() && QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    icon_.show();
}

bool Tray::isVisible() const
{
    return icon_.isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void Tray::notificationAreaChanged()
{
    // Qt places the icon only when it is shown: show it again in the new area.
    if (!wanted_ || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icon_.hide();
    icon_.show();
}

std::optional<TrayAction> Tray::actionOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayAction::LeftRelease;
    case QSystemTrayIcon::DoubleClick: return TrayAction::LeftDoubleClick;
    case QSystemTrayIcon::Context: return TrayAction::RightRelease;
    default: return std::nullopt;
    }
}

std::optional<TrayAction> Tray::actionOf(const QMouseEvent& event)
{
    if (event.type() == QEvent::MouseButtonDblClick) {
        if (event.button() == Qt::LeftButton)
            return TrayAction::LeftDoubleClick;
        return std::nullopt;
    }
    if (event.type() != QEvent::MouseButtonRelease)
        return std::nullopt;
    if (event.button() == Qt::LeftButton)
        return TrayAction::LeftRelease;
    if (event.button() == Qt::RightButton)
        return TrayAction::RightRelease;
    return std::nullopt;
}

bool Tray::isIconWidget(const QObject* object)
{
    // The program has one icon, so the one such widget is its own.
    return object->isWidgetType() && qstrcmp(object->metaObject()->className(), kX11IconWidgetClass) == 0;
}

bool Tray::eventFilter(QObject* watched, QEvent* event)
{
    if (!isMouseButtonEvent(event) || !isIconWidget(watched))
        return false;
    readsMouseItself_ = true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A release away from the icon is no click.
    const auto* widget = static_cast<const QWidget*>(watched);
    const bool onIcon = widget->rect().contains(mouse->position().toPoint());
    if (const auto action = actionOf(*mouse); action && onIcon)
        emit activated(*action);
    // The icon's own handling (a click on the press) is replaced.
    return true;
}

}  // namespace kalvenor
