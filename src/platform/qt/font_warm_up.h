#pragma once

// The first frame of the board waits for fontconfig to read its setup and for
// the tiles' serif CJK face (a file of some 20 MB) to be matched and opened.
// This starts that work on a thread of its own as soon as the application
// object exists, so that it runs while the GUI thread connects to the display
// and builds the board; the first paint then finds the faces ready.

#include <QFont>

#include <thread>

namespace kalvenor {

class FontWarmUp {
public:
    // `guiFont`: the application's font, which the step box draws with.
    explicit FontWarmUp(const QFont& guiFont);
    // Waits for the thread: call before the application object goes.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread worker_;
};

}  // namespace kalvenor
