#include "platform/qt/session_bus_warm_up.h"

#include <QDBusConnection>

namespace kalvenor {

SessionBusWarmUp::SessionBusWarmUp()
{
    // Qt keeps the session bus connection, made or failed, for the whole
    // program; the first caller pays for it.
    worker_ = std::thread([] { QDBusConnection::sessionBus(); });
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (worker_.joinable())
        worker_.join();
}

}  // namespace kalvenor
