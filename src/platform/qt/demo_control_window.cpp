#include "platform/qt/demo_control_window.h"

#include <QCloseEvent>
#include <QPushButton>

#include "platform/qt/window_hints.h"

namespace kalvenor {

namespace {

// The form was laid out as 343 × 63 outer pixels with a narrow tool title
// bar; its client area is the buttons' row with an 8-pixel margin all round.
constexpr int kClientWidth = 336;
constexpr int kClientHeight = 40;

struct ButtonForm {
    DemoButton which;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
};

// Left to right: stop, pause/continue, exit.
constexpr ButtonForm kButtons[] = {
    {DemoButton::Stop, "终止演示", 8, 8, 96, 24},
    {DemoButton::PauseContinue, "暂停演示", 112, 8, 96, 24},
    {DemoButton::ExitProgram, "退出程序", 216, 8, 112, 24},
};

}  // namespace

DemoControlWindow::DemoControlWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString());
    setFixedSize(kClientWidth, kClientHeight);
    for (const ButtonForm& form : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(form.caption), this);
        button->setGeometry(form.left, form.top, form.width, form.height);
        button->setAutoDefault(false);
        const DemoButton which = form.which;
        connect(button, &QPushButton::clicked, this, [this, which] { emit buttonClicked(which); });
        buttons_[static_cast<std::size_t>(form.which)] = button;
    }
    keepWindowHints(this, TitleBarBoxes::Close);
    hide();
}

QPushButton* DemoControlWindow::button(DemoButton which) const
{
    return buttons_[static_cast<std::size_t>(which)];
}

void DemoControlWindow::closeEvent(QCloseEvent* event)
{
    // Only the demonstration's end destroys this window.
    event->ignore();
}

}  // namespace kalvenor
