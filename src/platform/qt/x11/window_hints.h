#pragma once

// What a window of the game asks of the window manager beyond Qt's own
// hints: the boxes of its title bar and an empty title.
//
// - Fixed-size windows offer no maximise box, and only MainWindow a
//   minimise box. The Motif hints say so for the window managers that
//   read them. Some (openbox among them) keep the minimise box of a window
//   whatever those hints say: a window with a close box only is also marked
//   as a toolbar there, the one kind that has neither minimise nor maximise
//   and that its window manager never minimises with its owner.
// - Openbox hides a box it has disabled only where that moves no other box.
//   In its usual layout (minimise, maximise, close) MainWindow's maximise
//   box, disabled by the fixed size, stays between the other two and does
//   nothing; with maximise outside minimise it is gone.
// - Qt puts the program's name in the title bar for an empty title; the
//   game's empty titles stay empty.
//
// The hints are kept when Qt makes the native window anew.

class QWidget;

namespace kalvenor {

enum class TitleBarBoxes {
    Close,
    MinimiseAndClose,
};

// Makes the native window now, and keeps its hints from now on.
void keepWindowHints(QWidget* window, TitleBarBoxes boxes);

}  // namespace kalvenor
