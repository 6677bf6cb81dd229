#pragma once

// Start-up timing for the benchmark. With KALVENOR_REPORT_MAPPED=1 in the
// environment, the program prints one line on stdout when its first window is
// first exposed (mapped and shown by the display server):
//
//   mapped realtime_us=<CLOCK_REALTIME in microseconds> since_start_ms=<ms>
//
// realtime_us lets a launcher that noted the wall clock just before starting
// the program compute the start-up time to the microsecond; since_start_ms is
// the same span measured from the kernel's record of the process start (only
// as fine as the kernel's clock tick, usually 10 ms).
//
// Without the variable nothing is installed and nothing is printed.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <ctime>
#include <unistd.h>

namespace kalvenor::bench {

inline std::int64_t realtimeMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Milliseconds since this process was started, or -1 when /proc cannot tell.
inline double millisecondsSinceProcessStart()
{
    std::ifstream statFile("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold blanks; the fields after it start
    // with the state (field 3). The start time is field 22, in clock ticks
    // since boot.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        if (number != 22)
            continue;
        timespec boot{};
        clock_gettime(CLOCK_BOOTTIME, &boot);
        const double startMs = std::stod(field) * 1000.0 / double(sysconf(_SC_CLK_TCK));
        const double nowMs = double(boot.tv_sec) * 1000.0 + double(boot.tv_nsec) / 1e6;
        return nowMs - startMs;
    }
    return -1;
}

// Watches every event of the application until the first Expose of a window
// that is now exposed, reports it once and steps aside.
class MappedReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!reported_ && event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                reported_ = true;
                std::printf("mapped realtime_us=%lld since_start_ms=%.1f\n",
                            static_cast<long long>(realtimeMicroseconds()),
                            millisecondsSinceProcessStart());
                std::fflush(stdout);
                QCoreApplication::instance()->removeEventFilter(this);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

// Call once, right after the application object is made.
inline void reportMappedIfAsked()
{
    auto* app = QCoreApplication::instance();
    if (!app || qEnvironmentVariable("KALVENOR_REPORT_MAPPED") != QLatin1String("1"))
        return;
    app->installEventFilter(new MappedReporter(app));
}

}  // namespace kalvenor::bench
