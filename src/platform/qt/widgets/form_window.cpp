/*
 * Builds a fixed-size tool window from a form's title, client size and button list, and finds its
 * buttons again by id.
 */
#include "platform/qt/widgets/form_window.h"

#include <QCloseEvent>
#include <QPushButton>

#include "platform/qt/x11/window_hints.h"

namespace kalvenor {

FormWindow::FormWindow(const WindowForm& form, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(form.title.empty() ? QString() : QString::fromStdString(form.title));
    setFixedSize(form.clientSize.width, form.clientSize.height);
    for (const ButtonForm& b : form.buttons) {
        // The window is the button's parent and deletes it with itself; buttons_ only borrows the
        // pointer.
        auto* button = new QPushButton(QString::fromStdString(b.caption), this);
        button->setGeometry(b.place.left, b.place.top, b.place.width, b.place.height);
        button->setAutoDefault(false);
        buttons_.emplace_back(b.id, button);
    }
    keepWindowHints(this, TitleBarBoxes::Close);
    hide();
}

QPushButton* FormWindow::button(ButtonId id) const
{
    // Searches in the order the form listed the buttons, so if an id occurs twice the first one is
    // returned.
    for (const auto& [buttonId, button] : buttons_)
        if (buttonId == id)
            return button;
    return nullptr;
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // Only the game destroys this window.
    event->ignore();
}

}  // namespace kalvenor
