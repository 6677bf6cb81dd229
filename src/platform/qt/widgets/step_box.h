#pragma once

// The step box 编辑框步骤: a read-only, selectable log with one swap a line,
// every line centred. Its text is kept as the game wrote it (CR LF line
// ends); a copied selection carries CR LF too, so a copied log replays as a
// step script.
//
// The edit control inside is built right after the box first shows, or at
// its first use: building it loads the font database, which can wait until
// the window is on the screen. Until then the box keeps the text alone.

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "platform/toolkit.h"

class QPlainTextEdit;
class QResizeEvent;
class QShowEvent;

namespace kalvenor {

// 1 Ctrl + 2 Shift + 4 Alt, each counted only when the key pressed is not
// that modifier itself.
int modifierState(int qtKey, Qt::KeyboardModifiers modifiers);
// The key combination the game reacts to that a key press makes, if any.
std::optional<KeyCombination> keyCombinationOf(int qtKey, Qt::KeyboardModifiers modifiers);

class StepBox : public QWidget {
    Q_OBJECT

public:
    explicit StepBox(QWidget* parent);

    // UTF-8, exactly as set and appended.
    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    // Adds at the end and scrolls the end into view.
    void append(std::string_view text);

    // The edit control, built now if it was not yet.
    QPlainTextEdit* editor();

signals:
    // Every press of the game's key combination in the box (auto-repeats
    // too), before the box itself handles the key.
    void keyDown(kalvenor::KeyCombination keys);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildEditor();
    void scrollToEnd();

    std::string text_;
    QPlainTextEdit* editor_ = nullptr;
};

}  // namespace kalvenor
