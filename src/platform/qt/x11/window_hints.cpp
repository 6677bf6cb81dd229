#include "platform/qt/x11/window_hints.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/qt/x11/x11_properties.h"

namespace kalvenor {

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kMotifHasFunctions = 1;
constexpr std::uint32_t kMotifHasDecorations = 2;
constexpr std::uint32_t kMotifMove = 4;
constexpr std::uint32_t kMotifMinimiseFunction = 8;
constexpr std::uint32_t kMotifClose = 32;
constexpr std::uint32_t kMotifBorder = 2;
constexpr std::uint32_t kMotifTitle = 8;
constexpr std::uint32_t kMotifMenu = 16;
constexpr std::uint32_t kMotifMinimiseBox = 32;
constexpr std::size_t kMotifFields = 5;

constexpr const char* kWindowType = "_NET_WM_WINDOW_TYPE";
constexpr const char* kToolbar = "_NET_WM_WINDOW_TYPE_TOOLBAR";

void setMotifHints(const QWidget* window, TitleBarBoxes boxes)
{
    const std::vector<std::uint32_t> given = x11::cardinals(window, "_MOTIF_WM_HINTS");
    std::vector<std::uint32_t> hints = given;
    hints.resize(kMotifFields, 0);
    const bool minimise = boxes == TitleBarBoxes::MinimiseAndClose;
    hints[0] |= kMotifHasFunctions | kMotifHasDecorations;
    hints[1] = kMotifMove | kMotifClose | (minimise ? kMotifMinimiseFunction : 0);
    hints[2] = kMotifBorder | kMotifTitle | kMotifMenu | (minimise ? kMotifMinimiseBox : 0);
    // Each change has the window manager lay out the frame anew.
    if (hints != given)
        x11::setCardinals(window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS", hints);
}

// The toolbar kind first; the kinds Qt gave follow for window managers that
// do not know it.
void markAsToolbar(const QWidget* window)
{
    QByteArrayList kinds = x11::atomNames(window, kWindowType);
    if (!kinds.isEmpty() && kinds.front() == kToolbar)
        return;
    kinds.prepend(kToolbar);
    x11::setAtoms(window, kWindowType, kinds);
}

void keepTitleEmpty(const QWidget* window)
{
    if (!window->windowTitle().isEmpty())
        return;
    x11::setText(window, "_NET_WM_NAME", "UTF8_STRING", {});
    x11::setText(window, "WM_NAME", "STRING", {});
}

class HintKeeper : public QObject {
public:
    HintKeeper(QWidget* window, TitleBarBoxes boxes) : QObject(window), window_(window), boxes_(boxes)
    {
        window->installEventFilter(this);
    }

    void apply() const
    {
        if (!created())
            return;
        setMotifHints(window_, boxes_);
        if (boxes_ == TitleBarBoxes::Close)
            markAsToolbar(window_);
        keepTitleEmpty(window_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            switch (event->type()) {
            // A new native window, the last moment before it is mapped, a
            // new title (Qt has written its own by then).
            case QEvent::WinIdChange:
            case QEvent::Show: apply(); break;
            case QEvent::WindowTitleChange:
                if (created())
                    keepTitleEmpty(window_);
                break;
            default: break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool created() const { return x11::available() && window_->testAttribute(Qt::WA_WState_Created); }

    QWidget* window_;
    TitleBarBoxes boxes_;
};

}  // namespace

void keepWindowHints(QWidget* window, TitleBarBoxes boxes)
{
    auto* keeper = new HintKeeper(window, boxes);
    if (!x11::available())
        return;
    // Not winId(): that would make every child a native window too.
    if (!window->testAttribute(Qt::WA_WState_Created))
        window->createWinId();
    keeper->apply();
}

}  // namespace kalvenor
