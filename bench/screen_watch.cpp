// Watches what the screen shows, for the start-up benchmark: grabs the whole
// root window of $DISPLAY every few milliseconds (through shared memory) and
// prints one line each time the picture changes:
//
//   <CLOCK_REALTIME in microseconds> <hash of the picture>
//
// The first line is the picture at the start. It runs until SIGTERM or SIGINT,
// or for the seconds given as its argument. A program's window is visually
// complete at the first line whose hash is that of the last line.
//
// With SETTLE_SECONDS it also watches for the first top-level window to be
// mapped, prints
//
//   map <CLOCK_REALTIME in microseconds>
//
// when the server reports it, and stops SETTLE_SECONDS later. The launcher
// then only waits for this program to end: nothing else of the benchmark
// wakes up while the program under test starts.
//
// Usage: screen_watch [SECONDS] [INTERVAL_MS] [SETTLE_SECONDS]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

std::int64_t nowMicroseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// FNV-1a over 64-bit words: fast enough to hash a 1024 x 768 picture per grab.
std::uint64_t hashOf(const XImage& image)
{
    std::uint64_t hash = 1469598103934665603ull;
    const auto* words = reinterpret_cast<const std::uint64_t*>(image.data);
    const std::size_t count = std::size_t(image.bytes_per_line) * std::size_t(image.height) / 8;
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= words[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Waits up to timeoutUs for the server's next event; true when the first
// top-level window has been mapped by then.
bool waitForMap(Display* display, long timeoutUs)
{
    if (XPending(display) == 0) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, int(timeoutUs / 1000));
    }
    bool mapped = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        mapped = mapped || event.type == MapNotify;
    }
    return mapped;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3600.0;
    const long intervalUs = (argc > 2 ? std::atol(argv[2]) : 2) * 1000;
    const double settleSeconds = argc > 3 ? std::atof(argv[3]) : -1.0;
    const bool watchMap = settleSeconds >= 0;

    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "screen_watch: no display with the shared-memory extension\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);

    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display,
                                    DefaultVisual(display, screen),
                                    unsigned(DefaultDepth(display, screen)),
                                    ZPixmap,
                                    nullptr,
                                    &segment,
                                    unsigned(width),
                                    unsigned(height));
    segment.shmid = shmget(
        IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(image->height), IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    if (watchMap)
        XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    // Gone with the last detach, whatever ends this program.
    shmctl(segment.shmid, IPC_RMID, nullptr);

    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::int64_t end = nowMicroseconds(CLOCK_MONOTONIC) + std::int64_t(seconds * 1e6);
    std::uint64_t last = 0;
    bool first = true;
    bool mapSeen = false;
    while (!stopRequested && nowMicroseconds(CLOCK_MONOTONIC) < end) {
        // The grab's time is taken after it: the picture was there by then.
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        const std::int64_t grabbedAt = nowMicroseconds(CLOCK_REALTIME);
        const std::uint64_t hash = hashOf(*image);
        if (first || hash != last) {
            std::printf(
                "%lld %016llx\n", static_cast<long long>(grabbedAt), static_cast<unsigned long long>(hash));
            last = hash;
            first = false;
        }
        if (!watchMap || mapSeen) {
            timespec pause{0, intervalUs * 1000};
            nanosleep(&pause, nullptr);
        } else if (waitForMap(display, intervalUs)) {
            mapSeen = true;
            std::printf("map %lld\n", static_cast<long long>(nowMicroseconds(CLOCK_REALTIME)));
            end = std::min(end, nowMicroseconds(CLOCK_MONOTONIC) + std::int64_t(settleSeconds * 1e6));
        }
    }

    XShmDetach(display, &segment);
    shmdt(segment.shmaddr);
    XCloseDisplay(display);
    return 0;
}
