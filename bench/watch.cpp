// Starts a program and watches the X server's screen from outside it: prints
// the milliseconds from just before exec until every probe pixel shows its
// expected colour, then ends the program. With --key, it starts nothing: it
// presses and releases a key through XTest, as a user's keyboard would reach
// the focused window, and prints the milliseconds from the press until every
// probe shows.
//
// Usage: quilox_bench_watch ORIGIN_X,ORIGIN_Y PROBES -- PROGRAM ARGS...
//        quilox_bench_watch --key KEYSYM ORIGIN_X,ORIGIN_Y PROBES
//   PROBES: comma-separated x,y,RRGGBB triples, one argument each, relative
//   to the origin on the root window; x,y,RRGGBB/RRGGBB accepts either
//   colour (the second is counted on stderr when it showed). KEYSYM: an X
//   keysym name, such as F11.

#include "bench/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using quilox::bench::nowMs;

constexpr int ChannelTolerance = 24; // decoders may round differently
constexpr double TimeoutMs = 20000.0;
constexpr long PollPauseNs = 100'000; // leaves the cores to the server and the program
// A peer that has not ended this long after SIGTERM is killed (feh was once
// seen to sleep through it, which held the whole table).
constexpr double EndGraceMs = 3000.0;

struct Probe {
    int x;
    int y;
    unsigned long rgb;
    bool hasOther;
    unsigned long other;
};

bool close(unsigned long a, unsigned long b)
{
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
        if (d > ChannelTolerance || d < -ChannelTolerance)
            return false;
    }
    return true;
}

// Whether every probe shows one of its colours; counts those that showed
// their second.
bool allShow(Display *display, Window root, const std::vector<Probe> &probes, int *others = nullptr)
{
    int second = 0;
    for (const Probe &p : probes) {
        XImage *image = XGetImage(display, root, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return false;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffffUL;
        XDestroyImage(image);
        if (close(pixel, p.rgb))
            continue;
        if (!p.hasOther || !close(pixel, p.other))
            return false;
        ++second;
    }
    if (others)
        *others = second;
    return true;
}

void noteOthers(int others, std::size_t probes)
{
    if (others > 0)
        std::fprintf(stderr, "%d of %zu probes showed their second colour\n", others, probes);
}

bool parseProbes(char *args[], int count, int ox, int oy, std::vector<Probe> &probes)
{
    for (int i = 0; i < count; ++i) {
        Probe p{};
        const int fields = std::sscanf(args[i], "%d,%d,%lx/%lx", &p.x, &p.y, &p.rgb, &p.other);
        if (fields < 3)
            return false;
        p.hasOther = fields == 4;
        p.x += ox;
        p.y += oy;
        probes.push_back(p);
    }
    return !probes.empty();
}

int watchKey(const char *keysym, const std::vector<Probe> &probes)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const KeyCode key = quilox::bench::testKey(display, keysym);
    if (key == 0)
        return 1;
    const Window root = DefaultRootWindow(display);
    if (allShow(display, root, probes)) {
        std::fprintf(stderr, "the probes already show before the key\n");
        return 1;
    }
    const double start = nowMs();
    quilox::bench::pressKey(display, key);
    const timespec pause{0, PollPauseNs};
    int others = 0;
    while (!allShow(display, root, probes, &others)) {
        if (nowMs() - start > TimeoutMs) {
            std::fprintf(stderr, "%s showed nothing in time\n", keysym);
            return 1;
        }
        nanosleep(&pause, nullptr);
    }
    const double shown = nowMs() - start;
    XCloseDisplay(display);
    noteOthers(others, probes.size());
    std::printf("%.2f\n", shown);
    return 0;
}

void endChild(pid_t child)
{
    kill(child, SIGTERM);
    const double asked = nowMs();
    const timespec pause{0, PollPauseNs};
    while (waitpid(child, nullptr, WNOHANG) != child) {
        if (nowMs() - asked > EndGraceMs) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return;
        }
        nanosleep(&pause, nullptr);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    int ox = 0;
    int oy = 0;
    if (argc >= 2 && std::strcmp(argv[1], "--key") == 0) {
        std::vector<Probe> probes;
        if (argc < 5 || std::sscanf(argv[3], "%d,%d", &ox, &oy) != 2 ||
            !parseProbes(argv + 4, argc - 4, ox, oy, probes)) {
            std::fprintf(stderr, "usage: %s --key KEYSYM X,Y x,y,RRGGBB...\n", argv[0]);
            return 2;
        }
        return watchKey(argv[2], probes);
    }
    int sep = 1;
    while (sep < argc && std::strcmp(argv[sep], "--") != 0)
        ++sep;
    if (argc < 4 || sep >= argc - 1 || std::sscanf(argv[1], "%d,%d", &ox, &oy) != 2) {
        std::fprintf(stderr, "usage: %s X,Y x,y,RRGGBB... -- PROGRAM ARGS...\n", argv[0]);
        return 2;
    }
    std::vector<Probe> probes;
    if (!parseProbes(argv + 2, sep - 2, ox, oy, probes))
        return 2;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    if (allShow(display, root, probes)) {
        std::fprintf(stderr, "the probes already show before the start\n");
        return 1;
    }
    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        execvp(argv[sep + 1], argv + sep + 1);
        _exit(127);
    }
    const timespec pause{0, PollPauseNs};
    int others = 0;
    while (!allShow(display, root, probes, &others)) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before it showed\n", argv[sep + 1]);
            return 1;
        }
        if (nowMs() - start > TimeoutMs) {
            endChild(child);
            std::fprintf(stderr, "%s showed nothing in time\n", argv[sep + 1]);
            return 1;
        }
        nanosleep(&pause, nullptr);
    }
    const double shown = nowMs() - start;
    endChild(child);
    noteOthers(others, probes.size());
    // Wait until the screen is back as it was, so that the next run starts clean.
    while (allShow(display, root, probes))
        nanosleep(&pause, nullptr);
    XCloseDisplay(display);
    std::printf("%.2f\n", shown);
    return 0;
}
