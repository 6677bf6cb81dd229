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
class QShowEvent;

namespace kalvenor {

// The program's icon, the picture the desktop shows in its menus: a
// yellow-white-yellow tile with a magenta 99, from 16 to 256 pixels. The
// window and the notification area both show it.
QIcon programIcon();

class MainWindowWidget : public QWidget {
    Q_OBJECT

public:
    MainWindowWidget();

    // The window's icon, loaded on first use, right after the window first
    // shows.
    const QIcon& icon();
    // True once the window's first frame is on the screen.
    bool hasShownFirstFrame() const { return firstFrameShown_; }

    // True where the window's own surface shows: no child there, or only a
    // disabled tile (which takes no mouse input).
    bool isFreeSurface(const QPoint& pos) const;

signals:
    void rightReleasedOnSurface();
    // The close box, or Esc with no modifier while the window or one of its
    // controls has the focus.
    void closeRequested();
    // Once, right after the window's first frame is on the screen: what the
    // player does not see at once (the notification-area icon) is made then.
    void firstFrameShown();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void forgetWhereTheTilesCover();

    QIcon icon_;
    bool firstFrameShown_ = false;
    bool firstFramePending_ = false;
};

}  // namespace kalvenor
