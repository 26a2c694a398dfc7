// Watches regions of the X server's screen across one key press: reads them
// as they are before the key, presses it through XTest, then reads them as
// fast as the server gives them until they have not changed for SETTLE_MS.
// Each region of each frame read must show what it showed before the key or
// what it shows once settled. Without a compositor the X server itself shows
// a window's old content where the window manager moves it, until the
// program has painted: a frame where one region shows what another showed
// before the key is such a moved frame. Any other picture is a wrong frame.
// Prints one line per change ("T_MS before|after|mixed|moved|wrong DIFF..."
// with the share of each region's pixels that differ from before and from
// after, per mille), then "wrong N MS" and "moved N MS": how many frames of
// each kind showed, and for how long in all.
//
// Usage: quilox_bench_frames [--steady MS] [--save DIR] KEYSYM SETTLE_MS X,Y,W,H...
//   --steady MS waits, before the key, until the regions have not changed
//   for MS (a page turn's wipe, say, has ended); --save DIR writes each
//   wrong frame's regions as DIR/wrong_T_R.ppm.

#include "bench/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using quilox::bench::nowMs;

// A pixel differs when one of its channels does by more than this; a region
// matches a picture when at most MatchPerMille of its pixels differ, which
// lets a picture drawn at the screen's size pass for its scaled stand-in,
// and no picture of another size or place pass for either.
constexpr int ChannelTolerance = 40;
constexpr int MatchPerMille = 100;
constexpr double TimeoutMs = 20000.0;
constexpr long PollPauseNs = 500'000; // leaves the cores to the server and the program

struct Area {
    int x;
    int y;
    int w;
    int h;
};

using Pixels = std::vector<std::uint32_t>;

// Reads a region of the root window, through shared memory where the
// server offers it.
class AreaReader {
public:
    AreaReader(Display *display, const Area &region) : display_(display), region_(region)
    {
        const int screen = DefaultScreen(display);
        if (!XShmQueryExtension(display))
            return;
        image_ = XShmCreateImage(display, DefaultVisual(display, screen),
                                 unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &shm_,
                                 unsigned(region.w), unsigned(region.h));
        if (!image_)
            return;
        shm_.shmid = shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * unsigned(region.h),
                            IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char *>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        attached_ = XShmAttach(display, &shm_);
        XSync(display, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    AreaReader(const AreaReader &) = delete;
    AreaReader &operator=(const AreaReader &) = delete;
    ~AreaReader()
    {
        if (!image_)
            return;
        if (attached_)
            XShmDetach(display_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    }

    bool read(Pixels &out)
    {
        const Window root = DefaultRootWindow(display_);
        XImage *image = image_;
        if (attached_) {
            if (!XShmGetImage(display_, root, image_, region_.x, region_.y, AllPlanes))
                return false;
        } else {
            image = XGetImage(display_, root, region_.x, region_.y, unsigned(region_.w),
                              unsigned(region_.h), AllPlanes, ZPixmap);
            if (!image)
                return false;
        }
        out.resize(std::size_t(region_.w) * unsigned(region_.h));
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < region_.h; ++y) {
            std::uint32_t *row = out.data() + std::size_t(y) * unsigned(region_.w);
            if (direct) {
                std::memcpy(row, image->data + std::size_t(y) * unsigned(image->bytes_per_line),
                            std::size_t(region_.w) * sizeof *row);
                for (int x = 0; x < region_.w; ++x)
                    row[x] &= 0xffffffU;
                continue;
            }
            for (int x = 0; x < region_.w; ++x)
                row[x] = std::uint32_t(XGetPixel(image, x, y) & 0xffffffUL);
        }
        if (image != image_)
            XDestroyImage(image);
        return true;
    }

private:
    Display *display_;
    Area region_;
    XShmSegmentInfo shm_{};
    XImage *image_ = nullptr;
    bool attached_ = false;
};

int perMilleDiffering(const Pixels &a, const Pixels &b)
{
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint32_t p = a[i];
        const std::uint32_t q = b[i];
        if (p == q)
            continue;
        for (int shift : {0, 8, 16}) {
            const int d = int((p >> shift) & 0xff) - int((q >> shift) & 0xff);
            if (std::abs(d) > ChannelTolerance) {
                ++differing;
                break;
            }
        }
    }
    return int(differing * 1000 / std::max<std::size_t>(a.size(), 1));
}

using Frame = std::vector<Pixels>;

struct Shown {
    double atMs;
    Frame frame;
};

bool readFrame(std::vector<std::unique_ptr<AreaReader>> &readers, Frame &frame)
{
    frame.resize(readers.size());
    for (std::size_t i = 0; i < readers.size(); ++i)
        if (!readers[i]->read(frame[i]))
            return false;
    return true;
}

void savePpm(const std::string &path, const Area &region, const Pixels &pixels)
{
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return;
    std::fprintf(out, "P6\n%d %d\n255\n", region.w, region.h);
    for (const std::uint32_t p : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                      static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, sizeof rgb, out);
    }
    std::fclose(out);
}

int usage(const char *program)
{
    std::fprintf(stderr, "usage: %s [--save DIR] KEYSYM SETTLE_MS X,Y,W,H...\n", program);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int arg = 1;
    std::string saveDir;
    double steadyMs = 0;
    for (; arg + 1 < argc; arg += 2) {
        if (std::strcmp(argv[arg], "--save") == 0)
            saveDir = argv[arg + 1];
        else if (std::strcmp(argv[arg], "--steady") == 0)
            steadyMs = std::atof(argv[arg + 1]);
        else
            break;
    }
    if (argc - arg < 3)
        return usage(argv[0]);
    const char *keysym = argv[arg];
    const double settleMs = std::atof(argv[arg + 1]);
    std::vector<Area> regions;
    for (int i = arg + 2; i < argc; ++i) {
        Area r{};
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4 || r.w <= 0 ||
            r.h <= 0)
            return usage(argv[0]);
        regions.push_back(r);
    }
    if (settleMs <= 0)
        return usage(argv[0]);

    // Closed after the readers, which detach from it.
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> connection(XOpenDisplay(nullptr),
                                                                        &XCloseDisplay);
    Display *display = connection.get();
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const KeyCode key = quilox::bench::testKey(display, keysym);
    if (key == 0)
        return 1;
    std::vector<std::unique_ptr<AreaReader>> readers;
    for (const Area &r : regions)
        readers.push_back(std::make_unique<AreaReader>(display, r));

    Frame before;
    if (!readFrame(readers, before)) {
        std::fprintf(stderr, "cannot read the screen\n");
        return 1;
    }
    const timespec pause{0, PollPauseNs};
    Frame frame;
    const double waitFrom = nowMs();
    for (double steadySince = waitFrom; nowMs() - steadySince < steadyMs;) {
        if (!readFrame(readers, frame)) {
            std::fprintf(stderr, "cannot read the screen\n");
            return 1;
        }
        if (frame != before) {
            std::swap(frame, before);
            steadySince = nowMs();
        }
        if (nowMs() - waitFrom > TimeoutMs) {
            std::fprintf(stderr, "the screen did not settle before %s\n", keysym);
            return 1;
        }
        nanosleep(&pause, nullptr);
    }
    // Only the changes are kept: a burst of a second or two holds a handful.
    std::vector<Shown> shown;
    const double start = nowMs();
    quilox::bench::pressKey(display, key);
    double changedAt = start;
    for (;;) {
        if (!readFrame(readers, frame)) {
            std::fprintf(stderr, "cannot read the screen\n");
            return 1;
        }
        const double now = nowMs();
        const Frame &last = shown.empty() ? before : shown.back().frame;
        if (frame != last) {
            shown.push_back({now - start, frame});
            changedAt = now;
        } else if (!shown.empty() && now - changedAt >= settleMs) {
            break;
        }
        if (now - start > TimeoutMs) {
            std::fprintf(stderr, "the screen did not settle after %s\n", keysym);
            return 1;
        }
        nanosleep(&pause, nullptr);
    }
    const double endMs = nowMs() - start;
    if (shown.empty()) {
        std::fprintf(stderr, "%s changed nothing in the regions\n", keysym);
        return 1;
    }

    const Frame &after = shown.back().frame;
    // Whether a region shows what another region showed before the key; the
    // rest of such a frame may show anything, and goes on showing it (as
    // stale) until the program paints there.
    std::vector<const Pixels *> stale(regions.size(), nullptr);
    const auto moved = [&](const Frame &frame) {
        bool found = false;
        for (std::size_t r = 0; r < regions.size(); ++r)
            for (std::size_t from = 0; from < regions.size(); ++from)
                if (from != r && regions[from].w == regions[r].w &&
                    regions[from].h == regions[r].h &&
                    perMilleDiffering(frame[r], before[from]) <= MatchPerMille)
                    found = true;
        if (found) {
            for (std::size_t r = 0; r < regions.size(); ++r)
                stale[r] = &frame[r];
            return true;
        }
        for (std::size_t r = 0; r < regions.size(); ++r)
            if (perMilleDiffering(frame[r], after[r]) > MatchPerMille &&
                perMilleDiffering(frame[r], before[r]) > MatchPerMille &&
                (!stale[r] || perMilleDiffering(frame[r], *stale[r]) > MatchPerMille))
                return false;
        return std::any_of(stale.begin(), stale.end(), [](const Pixels *p) { return p; });
    };
    int wrong = 0;
    double wrongMs = 0;
    int movedFrames = 0;
    double movedMs = 0;
    for (std::size_t f = 0; f < shown.size(); ++f) {
        const Shown &s = shown[f];
        bool isBefore = true;
        bool isAfter = true;
        std::string figures;
        bool right = true;
        for (std::size_t r = 0; r < regions.size(); ++r) {
            const int fromBefore = perMilleDiffering(s.frame[r], before[r]);
            const int fromAfter = perMilleDiffering(s.frame[r], after[r]);
            isBefore = isBefore && fromBefore <= MatchPerMille;
            isAfter = isAfter && fromAfter <= MatchPerMille;
            right = right && (fromBefore <= MatchPerMille || fromAfter <= MatchPerMille);
            figures.append(" ").append(std::to_string(fromBefore));
            figures.append("/").append(std::to_string(fromAfter));
        }
        const double until = f + 1 < shown.size() ? shown[f + 1].atMs : endMs;
        const bool isMoved = !right && moved(s.frame);
        const char *what = isAfter    ? "after"
                           : isBefore ? "before"
                           : right    ? "mixed"
                           : isMoved  ? "moved"
                                      : "wrong";
        std::printf("%.1f %s%s\n", s.atMs, what, figures.c_str());
        if (right)
            continue;
        if (isMoved) {
            ++movedFrames;
            movedMs += until - s.atMs;
            continue;
        }
        ++wrong;
        wrongMs += until - s.atMs;
        if (!saveDir.empty())
            for (std::size_t r = 0; r < regions.size(); ++r)
                savePpm(saveDir + "/wrong_" + std::to_string(int(s.atMs)) + "_" +
                            std::to_string(r) + ".ppm",
                        regions[r], s.frame[r]);
    }
    std::printf("wrong %d %.1f\nmoved %d %.1f\n", wrong, wrongMs, movedFrames, movedMs);
    return 0;
}
