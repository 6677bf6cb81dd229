#pragma once

// The notification-area icon. Its mouse actions reach the game as tray
// actions: left button released, left double click, right button released.
// No menu is attached: the game opens its own popup on a right release.
//
// Qt reports a click on the button press, and a double click as one click
// and one double click. Where Qt draws the icon itself (the X11 notification
// area) the icon's own mouse events are read instead: a release is a click,
// so a double click gives a release, a double click and a release, and toggles
// twice. The icon also comes as
// soon as a notification area appears, when there was none at first.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

#include "platform/toolkit.h"

class QEvent;
class QMouseEvent;
class QWidget;

namespace kalvenor {

class Tray : public QObject {
    Q_OBJECT

public:
    explicit Tray(const QIcon& icon);
    ~Tray() override;

    // Sets the tip and shows the icon (now, or when a notification area
    // appears). Deleting the tray removes the icon.
    void show(const QString& tip);
    QString tip() const { return icon_.toolTip(); }
    // Shown in a notification area.
    bool isVisible() const;

    // The action of an activation reason Qt gives; none for reasons the game
    // ignores.
    static std::optional<TrayAction> actionOf(QSystemTrayIcon::ActivationReason reason);
    // The action of a mouse event on the icon; none for presses and moves.
    static std::optional<TrayAction> actionOf(const QMouseEvent& event);

signals:
    void activated(kalvenor::TrayAction action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void notificationAreaChanged();

private:
    static bool isIconWidget(const QObject* object);

    QSystemTrayIcon icon_;
    bool wanted_ = false;
    bool readsMouseItself_ = false;
};

}  // namespace kalvenor
