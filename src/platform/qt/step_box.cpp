/*
 * A narrow text box keeps its whole text in text_ and builds the edit control only when it is
 * needed, through editor() or just after the box is shown. Until then setText and append change
 * the string alone; afterwards they update the control too and scroll to its end. Key presses in
 * the control are turned into numeric codes and emitted as keyDown before the control handles
 * them.
 */
#include "platform/qt/step_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <functional>

namespace kalvenor {

namespace {

constexpr int kLeft = 472;
constexpr int kTop = 0;
constexpr int kWidth = 64;
constexpr int kHeight = 360;

// Separate bits that modifierState adds up: Ctrl with Alt gives 1 + 4 = 5.
constexpr int kModifierCtrl = 1;
constexpr int kModifierShift = 2;
constexpr int kModifierAlt = 4;

const QString kCrLf = QStringLiteral("\r\n");

struct KeyCode {
    int qtKey;
    int virtualKey;
};

// Codes for keys outside the letter, digit and function key ranges. Some Qt keys share one: Return
// and Enter both give 13, Tab and Backtab both 9.
constexpr KeyCode kNamedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},         {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},      {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},     {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
};

// What the box shows: one block per line.
QString displayed(std::string_view text)
{
    QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // The pair goes first: replacing single CRs before it would turn each CR LF into two line
    // breaks and show an empty line between steps.
    shown.replace(kCrLf, QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The edit control: read-only but selectable; tells of every key before
// handling it; copies with CR LF line ends.
class LogEditor final : public QPlainTextEdit {
public:
    LogEditor(QWidget* parent, std::function<void(const QKeyEvent&)> onKey)
        : QPlainTextEdit(parent), onKey_(std::move(onKey))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The handler may run a whole demonstration; the box takes the key
        // after it.
        onKey_(*event);
        QPlainTextEdit::keyPressEvent(event);
    }

    QMimeData* createMimeDataFromSelection() const override
    {
        QString selected = textCursor().selectedText();
        // selectedText() separates blocks with U+2029 instead of a newline, so without this the
        // copied lines would not be split by ordinary line ends.
        selected.replace(QChar::ParagraphSeparator, kCrLf);
        selected.replace(QChar::LineSeparator, kCrLf);
        auto* data = new QMimeData;
        data->setText(selected);
        return data;
    }

private:
    std::function<void(const QKeyEvent&)> onKey_;
};

}  // namespace

int virtualKeyCode(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;  // the same codes
    // The function keys are consecutive in both numberings: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    for (const KeyCode& k : kNamedKeys)
        if (k.qtKey == qtKey)
            return k.virtualKey;
    return 0;
}

int modifierState(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int state = 0;
    // A modifier key does not count itself: pressing Shift alone gives 0, and pressing Shift while
    // Ctrl is held gives 1.
    if (modifiers.testFlag(Qt::ControlModifier) && qtKey != Qt::Key_Control)
        state += kModifierCtrl;
    if (modifiers.testFlag(Qt::ShiftModifier) && qtKey != Qt::Key_Shift)
        state += kModifierShift;
    if (modifiers.testFlag(Qt::AltModifier) && qtKey != Qt::Key_Alt)
        state += kModifierAlt;
    return state;
}

StepBox::StepBox(QWidget* parent) : QWidget(parent)
{
    setGeometry(kLeft, kTop, kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    // Right clicks here belong to the box, never to the window behind it.
    setAttribute(Qt::WA_NoMousePropagation);
}

QPlainTextEdit* StepBox::editor()
{
    if (!editor_)
        buildEditor();
    return editor_;
}

void StepBox::buildEditor()
{
    auto* edit = new LogEditor(this, [this](const QKeyEvent& key) {
        emit keyDown(virtualKeyCode(key.key()), modifierState(key.key(), key.modifiers()));
    });
    edit->setReadOnly(true);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One step a line: "100,90" is wider than the box, and is never broken.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setAttribute(Qt::WA_NoMousePropagation);

    // The alignment is the document's default and not a format of single blocks, so text added
    // later needs no formatting of its own.
    QTextOption centred = edit->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    edit->document()->setDefaultTextOption(centred);

    // Black on white; the selection shows only while the box has the focus.
    // The font is the application's, which is the desktop's GUI font.
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    edit->setPalette(colours);

    edit->setGeometry(rect());
    edit->setPlainText(displayed(text_));
    // Must be set before scrollToEnd, which uses editor_ without a null check.
    editor_ = edit;
    setFocusProxy(edit);
    edit->show();
    scrollToEnd();
}

void StepBox::setText(std::string_view text)
{
    text_.assign(text);
    if (!editor_)
        return;
    editor_->setPlainText(displayed(text));
    scrollToEnd();
}

void StepBox::append(std::string_view text)
{
    text_.append(text);
    if (!editor_)
        return;
    // A cursor of its own inserts at the end wherever the visible one stands. No line break is
    // added: appending "10" and then "0" shows "100" on one line.
    QTextCursor end(editor_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(displayed(text));
    scrollToEnd();
}

void StepBox::scrollToEnd()
{
    // Moving the cursor also clears the selection, so new text drops whatever the user had
    // selected.
    editor_->moveCursor(QTextCursor::End);
    editor_->ensureCursorVisible();
    editor_->verticalScrollBar()->setValue(editor_->verticalScrollBar()->maximum());
}

void StepBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The zero timer lets the show event finish before the control is built. With the box as
    // context the call is dropped if the box goes first, and editor() checks again, so a control
    // built in the meantime is kept.
    if (!editor_)
        QTimer::singleShot(0, this, [this] { editor(); });
}

void StepBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the control, so it has to follow the box's size here.
    if (editor_)
        editor_->setGeometry(rect());
}

}  // namespace kalvenor
