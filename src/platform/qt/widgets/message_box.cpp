#include "platform/qt/widgets/message_box.h"

#include <algorithm>

#include <QAbstractButton>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "platform/qt/qt_text.h"
#include "platform/qt/x11/window_hints.h"
#include "platform/toolkit.h"

namespace kalvenor {

namespace {

QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

MessageAnswer answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
    }
}

constexpr qsizetype kMostShownChars = 4000;
constexpr auto kCutShort = "…";

// The game breaks its lines with CR LF; the box wants one break per line.
// Past a few thousand characters (more than any of the game's own texts) the
// text is cut: the box lays out all it is given.
QString displayed(std::string_view text)
{
    // Four bytes and one character more than is shown: a character cut
    // apart at the end of the bytes taken is never shown.
    const std::size_t taken = std::min<std::size_t>(text.size(), std::size_t(kMostShownChars) * 4 + 4);
    QString shown = toQString(text.substr(0, taken));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.size() > kMostShownChars)
        shown = shown.left(kMostShownChars) + toQString(kCutShort);
    return shown;
}

// Room the box takes beyond its text: icon margin, buttons, frame, title.
constexpr int kBoxChromeHeight = 160;
constexpr int kBoxChromeWidth = 120;
// The game's own texts are shorter than this and are laid out by the box
// itself; a longer text (a clipboard's, say) is laid out here.
constexpr qsizetype kFitsAsItIs = 1000;

QSize availableScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

// Breaks every line into rows no wider than `width`, and keeps no more rows
// than `rows`; a cut text ends with an ellipsis. A line with no blank in it
// would otherwise make the box as wide as the line.
QString inRows(const QString& text, const QFontMetrics& metrics, int width, int rows)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    for (const QString& line : lines) {
        QString row;
        int rowWidth = 0;
        for (const QChar c : line) {
            // As a text, so that a character the font lacks is measured in
            // the font that draws it.
            const int advance = metrics.horizontalAdvance(QString(c));
            if (rowWidth + advance > width && !row.isEmpty()) {
                kept.push_back(row);
                row.clear();
                rowWidth = 0;
            }
            row += c;
            rowWidth += advance;
        }
        kept.push_back(row);
        if (kept.size() > rows)
            break;
    }
    const bool cut = kept.size() > rows;
    if (cut)
        kept.resize(rows);
    QString fitted = kept.join(QLatin1Char('\n'));
    if (cut)
        fitted += toQString(kCutShort);
    return fitted;
}

// The box wraps a text only where a line may break; a long run of Latin
// letters, digits or signs gets a zero-width break opportunity every few dozen
// characters.
QString breakableRuns(const QString& text)
{
    constexpr int kLongestRun = 40;
    constexpr char16_t kFirstWideScript = 0x1100;
    QString out;
    int run = 0;
    for (const QChar c : text) {
        // Chinese text may break between any two characters; blanks break.
        const bool holdsTogether = !c.isSpace() && c.unicode() < kFirstWideScript;
        run = holdsTogether ? run + 1 : 0;
        if (run > kLongestRun) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

// The box's text laid out to stand on the screen: as wide as the box lets a
// text be before it wraps it (half the screen, at most 500 pixels, less the
// icon and the margins), and no
// taller than the screen leaves room for beside the buttons.
void fitOnScreen(QMessageBox& box)
{
    const QSize screen = availableScreenSize();
    if (screen.isEmpty())
        return;
    if (box.text().size() <= kFitsAsItIs) {
        box.setText(breakableRuns(box.text()));
        return;
    }
    const QFontMetrics metrics(box.font());
    const int width = std::max(100, std::min(screen.width() / 2, 500) - kBoxChromeWidth);
    // Rows of Chinese characters stand taller than rows of Latin ones.
    const int rowHeight =
        std::max(metrics.lineSpacing(), metrics.boundingRect(QStringLiteral("第国")).height());
    const int rows = std::max(1, (screen.height() - kBoxChromeHeight) / std::max(1, rowHeight));
    box.setText(inRows(box.text(), metrics, width, rows));
}

}  // namespace

WaitingMessageBox::WaitingMessageBox(std::string_view text, MessageButtons buttons)
    : box_(QMessageBox::Warning, QString(), displayed(text), standardButtons(buttons)), buttons_(buttons)
{
    box_.setTextFormat(Qt::PlainText);
    // Not modal: the main window stays usable while the box waits.
    box_.setWindowModality(Qt::NonModal);
    box_.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    keepWindowHints(&box_, TitleBarBoxes::Close);
    fitOnScreen(box_);
}

MessageAnswer WaitingMessageBox::run()
{
    QEventLoop wait;
    QObject::connect(&box_, &QDialog::finished, &wait, &QEventLoop::quit);
    box_.show();
    // The box takes the keyboard, as it would as a dialog: a window
    // manager gives none to a window of the toolbar kind by itself.
    box_.activateWindow();
    wait.exec();
    box_.hide();
    QAbstractButton* clicked = box_.clickedButton();
    return clicked ? answerOf(box_.standardButton(clicked)) : dismissedAnswer();
}

void WaitingMessageBox::bringToFront()
{
    if (!box_.isVisible())
        return;
    if (box_.isMinimized())
        box_.showNormal();
    box_.raise();
    box_.activateWindow();
}

MessageAnswer WaitingMessageBox::dismissedAnswer() const
{
    return buttons_ == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

}  // namespace kalvenor
