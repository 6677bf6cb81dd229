#pragma once

// MainWindow: a fixed-size white window with a title bar (close and minimise
// boxes, no maximise box) holding the board, the step box and the hidden
// template 数. It reports what the game handles on the window itself: a
// right click on its free surface, a close request and Esc.

#include <QIcon>
#include <QWidget>

class QCloseEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

namespace kalvenor {

// The program's icon, the picture the desktop shows in its menus: a
// yellow-white-yellow tile with a magenta 99, from 16 to 256 pixels. The
// window and the notification area both show it.
QIcon programIcon();

class MainWindowWidget : public QWidget {
    Q_OBJECT

public:
    MainWindowWidget();

    // The window's icon, loaded on first use: right after the window's first
    // frame, or earlier when the notification area asks for it first.
    const QIcon& icon();
    // True once the window's first frame is on the screen.
    bool hasShownFirstFrame() const { return firstFrame_ == FirstFrame::Shown; }

    // True where the window's own surface shows: no child there, or only a
    // disabled tile (which takes no mouse input).
    bool isFreeSurface(const QPoint& pos) const;

signals:
    void rightReleasedOnSurface();
    // The close box, or Esc with no modifier while the window or one of its
    // controls has the focus.
    void closeRequested();
    // Once, right after the window's first frame is on the screen: what the
    // player does not see at once (the icons) is made then.
    void firstFrameShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The first frame: not painted yet, painted and on its way to the
    // screen, on the screen.
    enum class FirstFrame { NotYet, Painted, Shown };

    void forgetWhereTheTilesCover();
    void firstFrameReachedScreen();

    QIcon icon_;
    FirstFrame firstFrame_ = FirstFrame::NotYet;
};

}  // namespace kalvenor
