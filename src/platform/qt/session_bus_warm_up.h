#pragma once

// Qt's accessibility bridge connects to the desktop's session bus when the
// first window shows, and the GUI thread waits for it: with no bus address
// in the environment the bus library even tries to start a bus first. This
// makes that connection on a thread of its own as soon as the application
// object exists; the bridge then finds it made (or found missing) and the
// window shows without the wait.

#include <thread>

namespace kalvenor {

class SessionBusWarmUp {
public:
    SessionBusWarmUp();
    // Waits for the thread: call before the application object goes.
    ~SessionBusWarmUp();
    SessionBusWarmUp(const SessionBusWarmUp&) = delete;
    SessionBusWarmUp& operator=(const SessionBusWarmUp&) = delete;

private:
    std::thread worker_;
};

}  // namespace kalvenor
