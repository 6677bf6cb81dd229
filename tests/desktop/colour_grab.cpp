// Catches a short-lived look on the screen for the desktop tests: grabs the
// rectangle WxH+X+Y of the root window of $DISPLAY every two milliseconds
// (through shared memory, fast enough for a look that lasts a few hundred
// milliseconds on a loaded machine) until a grab shows at least MIN_PIXELS
// pixels of colour
// R,G,B and equals the grab just before it (a picture the game has finished
// painting, not one caught between the draws of two tiles). That grab is
// written to OUT as a binary PPM picture and the program exits 0.
//
// It prints "watching" on its standard output once it has grabbed the screen
// for the first time, so that a test can start it, wait for that line, and
// only then ask the game for the look. It exits 1 when SECONDS pass without
// the look, and 2 when it cannot grab the screen.
//
// Usage: colour_grab WxH+X+Y R,G,B MIN_PIXELS SECONDS OUT

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr long kGrabIntervalNs = 2000000;

struct Rgb {
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
};

struct Arguments {
    Rect rect;
    Rgb colour;
    long minPixels = 0;
    double seconds = 0;
    const char* out = nullptr;
};

bool parseArguments(int argc, char** argv, Arguments& args)
{
    Rect& rect = args.rect;
    if (argc != 6 || std::sscanf(argv[1], "%ux%u+%d+%d", &rect.width, &rect.height, &rect.x, &rect.y) != 4 ||
        std::sscanf(argv[2], "%u,%u,%u", &args.colour.r, &args.colour.g, &args.colour.b) != 3)
        return false;
    args.minPixels = std::atol(argv[3]);
    args.seconds = std::atof(argv[4]);
    args.out = argv[5];
    return rect.width > 0 && rect.height > 0 && args.minPixels > 0 && args.seconds > 0;
}

double nowSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One 8-bit channel of a pixel, whatever the visual's masks.
unsigned channelOf(unsigned long pixel, unsigned long mask)
{
    const int shift = std::countr_zero(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const int bits = std::popcount(mask);
    return bits >= 8 ? unsigned(value >> (bits - 8)) : unsigned(value << (8 - bits));
}

// The bits of an 8-bit channel value in a pixel, whatever the visual's masks.
unsigned long channelPixel(unsigned value, unsigned long mask)
{
    const int bits = std::popcount(mask);
    const unsigned long scaled = bits >= 8 ? (unsigned long)value << (bits - 8) : value >> (8 - bits);
    return (scaled << std::countr_zero(mask)) & mask;
}

// The screen's pixels as they lie in a 32-bit-per-pixel ZPixmap grab.
class Grab {
public:
    explicit Grab(const XImage& image) : image_(image) {}

    unsigned long pixelAt(int x, int y) const
    {
        std::uint32_t pixel = 0;
        std::memcpy(
            &pixel, image_.data + std::ptrdiff_t(y) * image_.bytes_per_line + std::ptrdiff_t(x) * 4, 4);
        return pixel;
    }

    Rgb rgbAt(int x, int y) const
    {
        const unsigned long pixel = pixelAt(x, y);
        return {channelOf(pixel, image_.red_mask),
                channelOf(pixel, image_.green_mask),
                channelOf(pixel, image_.blue_mask)};
    }

    // Compares raw pixels against the colour's own pixel value: a whole
    // screen is counted in a millisecond or so.
    long countOf(const Rgb& colour) const
    {
        const unsigned long mask = image_.red_mask | image_.green_mask | image_.blue_mask;
        const unsigned long wanted = pixelOf(colour);
        long count = 0;
        for (int y = 0; y < image_.height; ++y)
            for (int x = 0; x < image_.width; ++x)
                count += (pixelAt(x, y) & mask) == wanted;
        return count;
    }

    std::size_t bytes() const { return std::size_t(image_.bytes_per_line) * std::size_t(image_.height); }

    const char* data() const { return image_.data; }

    bool writePpm(const char* path) const
    {
        std::FILE* file = std::fopen(path, "wb");
        if (!file)
            return false;
        std::fprintf(file, "P6\n%d %d\n255\n", image_.width, image_.height);
        std::vector<unsigned char> row(std::size_t(image_.width) * 3);
        for (int y = 0; y < image_.height; ++y) {
            for (int x = 0; x < image_.width; ++x) {
                const Rgb rgb = rgbAt(x, y);
                row[std::size_t(x) * 3] = static_cast<unsigned char>(rgb.r);
                row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(rgb.g);
                row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(rgb.b);
            }
            std::fwrite(row.data(), 1, row.size(), file);
        }
        return std::fclose(file) == 0;
    }

private:
    unsigned long pixelOf(const Rgb& colour) const
    {
        return channelPixel(colour.r, image_.red_mask) | channelPixel(colour.g, image_.green_mask) |
            channelPixel(colour.b, image_.blue_mask);
    }

    const XImage& image_;
};

// A rectangle of the root window grabbed into a shared-memory image.
class ScreenGrabber {
public:
    bool open(const Rect& rect)
    {
        rect_ = rect;
        display_ = XOpenDisplay(nullptr);
        if (!display_ || !XShmQueryExtension(display_))
            return false;
        const int screen = DefaultScreen(display_);
        root_ = RootWindow(display_, screen);
        image_ = XShmCreateImage(display_,
                                 DefaultVisual(display_, screen),
                                 unsigned(DefaultDepth(display_, screen)),
                                 ZPixmap,
                                 nullptr,
                                 &segment_,
                                 rect.width,
                                 rect.height);
        if (!image_ || image_->bits_per_pixel != 32)
            return false;
        segment_.shmid = shmget(
            IPC_PRIVATE, std::size_t(image_->bytes_per_line) * std::size_t(image_->height), IPC_CREAT | 0600);
        if (segment_.shmid < 0)
            return false;
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        XShmAttach(display_, &segment_);
        XSync(display_, False);
        // Gone with the last detach, whatever ends this program.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        return true;
    }

    Grab grab()
    {
        XShmGetImage(display_, root_, image_, rect_.x, rect_.y, AllPlanes);
        return Grab(*image_);
    }

private:
    Display* display_ = nullptr;
    Window root_ = 0;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    Rect rect_;
};

void pause()
{
    timespec interval{0, kGrabIntervalNs};
    nanosleep(&interval, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::fprintf(stderr, "usage: colour_grab WxH+X+Y R,G,B MIN_PIXELS SECONDS OUT\n");
        return 2;
    }
    ScreenGrabber grabber;
    if (!grabber.open(args.rect)) {
        std::fprintf(stderr, "colour_grab: no display with the shared-memory extension and 32-bit pixels\n");
        return 2;
    }

    const double end = nowSeconds() + args.seconds;
    std::vector<char> previous;
    bool previousShowed = false;
    while (nowSeconds() < end) {
        const Grab grab = grabber.grab();
        const bool shows = grab.countOf(args.colour) >= args.minPixels;
        if (shows && previousShowed && std::memcmp(previous.data(), grab.data(), grab.bytes()) == 0)
            return grab.writePpm(args.out) ? 0 : 2;
        if (previous.empty()) {
            std::printf("watching\n");
            std::fflush(stdout);
        }
        previous.assign(grab.data(), grab.data() + grab.bytes());
        previousShowed = shows;
        pause();
    }
    std::fprintf(stderr,
                 "colour_grab: no settled grab showed %u,%u,%u\n",
                 args.colour.r,
                 args.colour.g,
                 args.colour.b);
    return 1;
}
