#pragma once

// A second window built from the game's form: a small tool window under the
// main window with the form's buttons. It refuses every close request; only
// the game destroys it.

#include <utility>
#include <vector>

#include <QWidget>

#include "platform/toolkit.h"

class QCloseEvent;
class QPushButton;

namespace kalvenor {

class FormWindow : public QWidget {
    Q_OBJECT

public:
    // Owned by (and kept above) `owner`; created hidden.
    FormWindow(const WindowForm& form, QWidget* owner);

    // The button the form gave `id`, in the form's order; null for none.
    QPushButton* button(ButtonId id) const;
    const std::vector<std::pair<ButtonId, QPushButton*>>& buttons() const { return buttons_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<std::pair<ButtonId, QPushButton*>> buttons_;
};

}  // namespace kalvenor
