#pragma once

// The notification-area icon. Its mouse actions reach the game as codes:
// 1 left button released, 2 left double click, 3 right button released.
// No menu is attached: the game opens its own popup on code 3.
//
// Qt reports a click on the button press, and a double click as one click
// and one double click. Where Qt draws the icon itself (the X11 notification
// area) the icon's own mouse events are read instead: a release is a click,
// so a double click gives 1, 2, 1 and toggles twice. The icon also comes as
// soon as a notification area appears, when there was none at first.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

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

    // The code of an activation reason Qt gives; 0 for reasons the game ignores.
    static int codeOf(QSystemTrayIcon::ActivationReason reason);
    // The code of a mouse event on the icon; 0 for none (presses, moves).
    static int codeOf(const QMouseEvent& event);

signals:
    void activated(int code);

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
