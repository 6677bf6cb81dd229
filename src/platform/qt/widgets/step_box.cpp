#include "platform/qt/widgets/step_box.h"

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

#include "platform/qt/qt_text.h"
#include "platform/qt/x11/desktop_codes.h"

namespace kalvenor {

namespace {

constexpr int kLeft = 472;
constexpr int kTop = 0;
constexpr int kWidth = 64;
constexpr int kHeight = 360;

const QString kCrLf = QStringLiteral("\r\n");

// What the box shows: one block per line.
QString displayed(std::string_view text)
{
    QString shown = toQString(text);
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

int modifierState(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int state = 0;
    if (modifiers.testFlag(Qt::ControlModifier) && qtKey != Qt::Key_Control)
        state += desktop::kModifierCtrl;
    if (modifiers.testFlag(Qt::ShiftModifier) && qtKey != Qt::Key_Shift)
        state += desktop::kModifierShift;
    if (modifiers.testFlag(Qt::AltModifier) && qtKey != Qt::Key_Alt)
        state += desktop::kModifierAlt;
    return state;
}

std::optional<KeyCombination> keyCombinationOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Qt gives a letter key the desktop's code: its upper-case character.
    const bool letter = qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
    const desktop::KeyCode pressed{letter ? qtKey : 0, modifierState(qtKey, modifiers)};
    if (pressed == desktop::keyCode(KeyCombination::CtrlB))
        return KeyCombination::CtrlB;
    return std::nullopt;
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
        if (const auto keys = keyCombinationOf(key.key(), key.modifiers()))
            emit keyDown(*keys);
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
    QTextCursor end(editor_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(displayed(text));
    scrollToEnd();
}

void StepBox::scrollToEnd()
{
    editor_->moveCursor(QTextCursor::End);
    editor_->ensureCursorVisible();
    editor_->verticalScrollBar()->setValue(editor_->verticalScrollBar()->maximum());
}

void StepBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!editor_)
        QTimer::singleShot(0, this, [this] { editor(); });
}

void StepBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (editor_)
        editor_->setGeometry(rect());
}

}  // namespace kalvenor
