#include "platform/qt/startup/session_bus_warm_up.h"

#include <QDBusConnection>

namespace kalvenor {

std::jthread warmUpSessionBus()
{
    // Qt keeps the session bus connection, made or failed, for the whole
    // program; the first caller pays for it.
    return std::jthread([] { QDBusConnection::sessionBus(); });
}

}  // namespace kalvenor
