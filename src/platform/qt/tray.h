#pragma once

// The notification-area icon. Its mouse actions reach the game as codes:
// 1 left click, 2 double click, 3 context request (right click). No menu is
// attached: the game opens its own popup on code 3.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

namespace kalvenor {

class Tray : public QObject {
    Q_OBJECT

public:
    explicit Tray(const QIcon& icon);

    // Sets the tip and shows the icon. Deleting the tray removes the icon.
    void show(const QString& tip);
    QString tip() const { return icon_.toolTip(); }
    bool isVisible() const { return icon_.isVisible(); }

    // The code of an activation reason; 0 for reasons the game ignores.
    static int codeOf(QSystemTrayIcon::ActivationReason reason);

signals:
    void activated(int code);

private:
    QSystemTrayIcon icon_;
};

}  // namespace kalvenor
