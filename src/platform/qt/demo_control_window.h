#pragma once

// The demonstration's control window: a small tool window under MainWindow
// with three buttons (stop, pause/continue, exit). It refuses every close
// request; only the game destroys it.

#include <array>

#include <QWidget>

#include "platform/toolkit.h"

class QCloseEvent;
class QPushButton;

namespace kalvenor {

class DemoControlWindow : public QWidget {
    Q_OBJECT

public:
    // Owned by (and kept above) `owner`; created hidden.
    explicit DemoControlWindow(QWidget* owner);

    QPushButton* button(DemoButton which) const;

signals:
    void buttonClicked(DemoButton which);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<QPushButton*, 3> buttons_{};
};

}  // namespace kalvenor
