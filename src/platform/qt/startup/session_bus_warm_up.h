#pragma once

// Qt's accessibility bridge connects to the desktop's session bus when the
// first window shows, and the GUI thread waits for it: with no bus address
// in the environment the bus library even tries to start a bus first. This
// makes that connection on a thread of its own as soon as the application
// object exists; the bridge then finds it made (or found missing) and the
// window shows without the wait.

#include <thread>

namespace kalvenor {

// Starts the connection; the thread is joined when the result goes, which
// must happen before the application object goes.
[[nodiscard]] std::jthread warmUpSessionBus();

}  // namespace kalvenor
