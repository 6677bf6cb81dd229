/*
 * Shows a warning box without blocking the rest of the program and turns its outcome into a msgbox
 * result code. The low bits of the flags pick the buttons; run then waits in a nested event loop
 * and maps the clicked button to its code.
 */
#include "platform/qt/message_box.h"

#include <QAbstractButton>
#include <QEventLoop>

#include "platform/toolkit.h"

namespace kalvenor {

namespace {

constexpr int kButtonSetMask = 7;

// Indexed by the button-set bits of the flags.
const QMessageBox::StandardButtons kButtonSets[] = {
    QMessageBox::Ok,
    QMessageBox::Ok | QMessageBox::Cancel,
    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
    QMessageBox::Yes | QMessageBox::No,
    QMessageBox::Retry | QMessageBox::Cancel,
};
constexpr int kButtonSetCount = int(std::size(kButtonSets));

int buttonSetOf(int flags)
{
    const int set = flags & kButtonSetMask;
    // The mask lets through 0 to 7 but the table has six rows, so 6 and 7 fall back to msgbox::Ok;
    // flags of 52 give 52 & 7 = 4, Yes and No.
    return set < kButtonSetCount ? set : msgbox::Ok;
}

int answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return msgbox::ResultOk;
    case QMessageBox::Cancel: return msgbox::ResultCancel;
    case QMessageBox::Abort: return msgbox::ResultAbort;
    case QMessageBox::Retry: return msgbox::ResultRetry;
    case QMessageBox::Ignore: return msgbox::ResultIgnore;
    case QMessageBox::Yes: return msgbox::ResultYes;
    case QMessageBox::No: return msgbox::ResultNo;
    default: return msgbox::ResultCancel;
    }
}

// The game breaks its lines with CR LF; the box wants one break per line.
QString displayed(std::string_view text)
{
    QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

}  // namespace

WaitingMessageBox::WaitingMessageBox(std::string_view text, int flags)
    : box_(QMessageBox::Warning, QString(), displayed(text), kButtonSets[buttonSetOf(flags)]),
      buttonSet_(buttonSetOf(flags))
{
    box_.setTextFormat(Qt::PlainText);
    // Not modal: the main window stays usable while the box waits.
    box_.setWindowModality(Qt::NonModal);
    // Set before the box is shown, because changing a window flag hides a visible widget.
    box_.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

int WaitingMessageBox::run()
{
    QEventLoop wait;
    QObject::connect(&box_, &QDialog::finished, &wait, &QEventLoop::quit);
    box_.show();
    // The caller stays here until the box finishes, while other events, and the handlers they
    // start, still run inside this call.
    wait.exec();
    box_.hide();
    QAbstractButton* clicked = box_.clickedButton();
    return clicked ? answerOf(box_.standardButton(clicked)) : dismissedAnswer();
}

int WaitingMessageBox::dismissedAnswer() const
{
    const QMessageBox::StandardButtons set = kButtonSets[buttonSet_];
    // Yes/No alone answers No; a set with Cancel, and the sets with neither button, such as OK
    // alone, answer Cancel.
    if (!set.testFlag(QMessageBox::Cancel) && set.testFlag(QMessageBox::No))
        return msgbox::ResultNo;
    return msgbox::ResultCancel;
}

}  // namespace kalvenor
