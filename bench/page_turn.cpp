// Page turns of a real viewer on the xcb platform: a second X connection
// presses and releases Next and Back through XTest and watches the screen
// for the first and the last strip of the new page; inside the process, the
// yields of each wipe are timed and its allocations counted. Then one pass of
// the wipe is split into its copy, repaint and yield. With --full-screen, all
// of it with the viewer full screen, as F11 makes it, once the buttons are
// drawn at the screen's size, and the turns once more with no one looking at
// the screen, as the floor it is held against runs. The marked pages are
// plain pictures, drawn at no size and kept: those turns time the wipe, not
// the pages. Before the pages are marked, full screen also turns the real
// pages, Next to the last and Back to the first, with no one watching, and
// times from each release to the end of the wipe's first pass in process,
// which covers whatever the turn decodes before it wipes.
//
// It builds against the program before pictures were drawn at the screen's
// size too, so that bench/run.sh times both with the same code.
//
// Usage: quilox_bench_turn RUNS                prints figures as "name value" lines
//        quilox_bench_turn --full-screen RUNS  the same, full screen
//        quilox_bench_turn --points            prints the client points of the buttons

#include "app/program.h"
#include "formkit/decode_picture.h"
#if __has_include("formkit/picture_drawer.h")
#define QUILOX_BENCH_DRAWS_PICTURES 1
#endif
#include "screen_definitions.h"

#include "bench/figures.h"

#include "formkit/form_window.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <vector>

// Allocation counter. malloc has no context to hang it on, so it is the one
// global of the bench; only the thread that runs the program counts.
namespace {
std::atomic<std::uint64_t> allocations{0};
thread_local bool countHere = false;

void noteAllocation()
{
    if (countHere)
        allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *ptr, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);

void *malloc(std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc(count, size);
}
void *realloc(void *ptr, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc(ptr, size);
}
void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}
void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    void *ptr = __libc_memalign(alignment, size);
    if (!ptr)
        return ENOMEM;
    *out = ptr;
    return 0;
}
}

namespace {

using quilox::bench::Clock;
using quilox::bench::median;
using quilox::bench::ms;
using quilox::defs::ViewerButton;

constexpr int StripsPerWipe = quilox::defs::ClientWidthPx / quilox::PageViewer::StripWidthPx;
constexpr int YieldsBeforeStrips = 2; // LoadPage yields twice before the wipe
constexpr int ScreenTolerance = 8;
constexpr int ProbesPerStrip = 4;
constexpr int ProbeRowStepPx = 7;
constexpr int MinProbeContrast = 60;
constexpr auto SettlePause = std::chrono::milliseconds(120);
constexpr auto WatchTimeout = std::chrono::seconds(10);
// Going full screen decodes every picture again at the new scale.
constexpr int FullScreenTimeoutMs = 10000;
// Time enough for a wipe that no one watches end, full screen included.
constexpr auto UnwatchedWipePause = std::chrono::milliseconds(500);
// Time enough for a turn of the real pages to decode, wipe and take the
// drawings it ordered, full screen, on a loaded machine.
constexpr auto RealTurnPause = std::chrono::milliseconds(1500);
// Between two looks at the screen: leaves the server and the program the cores.
constexpr auto PollPause = std::chrono::microseconds(100);

struct Probe {
    int x; // root window
    int y;
    unsigned long rgb;
};

struct Turn {
    ViewerButton button;
    QPoint buttonCentre; // root window
    std::vector<Probe> firstStrip;
    std::vector<Probe> lastStrip;
};

struct Watched {
    Clock::time_point release;
    Clock::time_point firstStrip;
    Clock::time_point lastStrip;
};

// A logical point of the window as a device pixel of the pages and of the
// root window (the window's origin given in device pixels).
QPoint toDevice(QPoint logical, qreal ratio)
{
    return {qRound(logical.x() * ratio), qRound(logical.y() * ratio)};
}

// Points of strip x..x+7 where the new page differs clearly from the old.
std::vector<Probe> stripProbes(const QImage &from, const QImage &to, int stripX, QPoint origin)
{
    std::vector<Probe> probes;
    const qreal ratio = to.devicePixelRatio();
    const int barTop = quilox::defs::viewerButton(ViewerButton::Menu).loadPosPx.y();
    for (int y = 0; y < barTop && int(probes.size()) < ProbesPerStrip; y += ProbeRowStepPx) {
        const QPoint at = toDevice({stripX + quilox::PageViewer::StripWidthPx / 2, y}, ratio);
        const QRgb a = from.pixel(at);
        const QRgb b = to.pixel(at);
        const int contrast = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b));
        if (contrast >= MinProbeContrast)
            probes.push_back({origin.x() + at.x(), origin.y() + at.y(), b & 0xffffffu});
    }
    return probes;
}

// One request for all probes, so that a look at the screen costs one round trip.
bool shows(Display *display, const std::vector<Probe> &probes)
{
    QRect box;
    for (const Probe &p : probes)
        box |= QRect(p.x, p.y, 1, 1);
    XImage *image = XGetImage(display, DefaultRootWindow(display), box.x(), box.y(),
                              unsigned(box.width()), unsigned(box.height()), AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool all = true;
    for (const Probe &p : probes) {
        const unsigned long pixel = XGetPixel(image, p.x - box.x(), p.y - box.y()) & 0xffffffUL;
        for (int shift : {0, 8, 16}) {
            const int d = int((pixel >> shift) & 0xff) - int((p.rgb >> shift) & 0xff);
            if (std::abs(d) > ScreenTolerance)
                all = false;
        }
    }
    XDestroyImage(image);
    return all;
}

bool waitUntilShown(Display *display, const std::vector<Probe> &probes, Clock::time_point &at)
{
    const auto deadline = Clock::now() + WatchTimeout;
    while (!shows(display, probes)) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(PollPause);
    }
    at = Clock::now();
    return true;
}

// Presses and releases the turn's button; returns when it let go.
Clock::time_point click(Display *display, const Turn &turn)
{
    XTestFakeMotionEvent(display, -1, turn.buttonCentre.x(), turn.buttonCentre.y(), 0);
    XSync(display, False);
    std::this_thread::sleep_for(SettlePause);
    XTestFakeButtonEvent(display, Button1, True, 0);
    XSync(display, False);
    std::this_thread::sleep_for(SettlePause);
    const auto release = Clock::now();
    XTestFakeButtonEvent(display, Button1, False, 0);
    XFlush(display);
    return release;
}

// The user's side: a second connection that clicks and looks at the screen;
// then, if asked, the same turns again without looking.
bool watchTurns(const std::vector<Turn> &turns, bool unwatchedToo, std::vector<Watched> &watched,
                bool &prompt)
{
    // On a machine with few cores the wipe keeps them busy; a real-time
    // watcher looks as soon as its pause ends instead of at its next slice.
    sched_param realtime{};
    realtime.sched_priority = 1;
    prompt = pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime) == 0;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool ok = true;
    for (const Turn &turn : turns) {
        Watched w{};
        w.release = click(display, turn);
        if (!waitUntilShown(display, turn.firstStrip, w.firstStrip) ||
            !waitUntilShown(display, turn.lastStrip, w.lastStrip)) {
            ok = false;
            break;
        }
        watched.push_back(w);
        std::this_thread::sleep_for(SettlePause);
    }
    for (std::size_t t = 0; ok && unwatchedToo && t < turns.size(); ++t) {
        click(display, turns[t]);
        std::this_thread::sleep_for(UnwatchedWipePause);
    }
    XCloseDisplay(display);
    return ok;
}

// Clicks the turns with no one watching the screen, each given its pause.
void clickTurns(const std::vector<Turn> &turns, std::chrono::milliseconds pause)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    for (const Turn &turn : turns) {
        click(display, turn);
        std::this_thread::sleep_for(pause);
    }
    XCloseDisplay(display);
}

struct Yield {
    Clock::time_point at;
    std::uint64_t allocations;
};

// Notes, on the program's thread, when the viewer receives a release.
class ReleaseNotes : public QObject {
public:
    explicit ReleaseNotes(const std::vector<Yield> &yields) : yields_(yields)
    {
        releases.reserve(1024);
        releasedAt.reserve(1024);
    }
    std::vector<std::size_t> releases; // index of the next yield
    std::vector<Clock::time_point> releasedAt;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            releasedAt.push_back(Clock::now());
            releases.push_back(yields_.size());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const std::vector<Yield> &yields_;
};

// Full screen as F11 makes it, once the window manager has given the
// window the screen and the window has painted at that size.
bool goFullScreen(quilox::Form &form)
{
    form.view().setFullScreen(true);
    const QWidget &window = form.window();
    const bool sized = QTest::qWaitFor(
        [&] { return window.screen() && window.size() == window.screen()->geometry().size(); },
        FullScreenTimeoutMs);
    QTest::qWait(int(std::chrono::milliseconds(SettlePause).count()));
    return sized;
}

int printPoints()
{
    using namespace quilox::defs;
    const auto print = [](const char *name, QPoint p) {
        std::printf("%s %d %d\n", name, p.x(), p.y());
    };
    print("client_size", QPoint(ClientWidthPx, ClientHeightPx));
    print("splash", QPoint(ClientWidthPx / 2, ClientHeightPx / 2));
    print("menu_character", menuButton(MenuButton::Character).rect().center());
    print("menu_system", menuButton(MenuButton::System).rect().center());
    print("viewer_menu", viewerButton(ViewerButton::Menu).rect().center());
    print("viewer_back", viewerButton(ViewerButton::Back).rect().center());
    print("viewer_next", viewerButton(ViewerButton::Next).rect().center());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--points") == 0)
        return printPoints();
    const bool fullScreen = argc == 3 && std::strcmp(argv[1], "--full-screen") == 0;
    const int runs = argc == 2 || fullScreen ? std::atoi(argv[argc - 1]) : 0;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--full-screen] RUNS | --points\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    quilox::Program program;
    quilox::PageViewer &viewer = program.Form2;
    program.runtime.setScreenMousePointer(quilox::MousePointer::Hourglass);
    viewer.Show();
    if (!QTest::qWaitForWindowExposed(&viewer.window()))
        return 1;
    if (fullScreen && !goFullScreen(viewer)) {
        std::fprintf(stderr, "the window manager did not give the viewer the screen\n");
        return 1;
    }
#ifdef QUILOX_BENCH_DRAWS_PICTURES
    // Full screen draws what shows at the screen's size, the buttons last:
    // once they are taken, no drawing repaints the window in a turn.
    const auto buttonsSettled = [&] {
        if (program.runtime.pictureDrawer().failed())
            return true;
        for (const quilox::PictureControl &button : viewer.Picture2)
            if (button.visible() && !button.isDrawn())
                return false;
        return true;
    };
    if (fullScreen && !QTest::qWaitFor(buttonsSettled, FullScreenTimeoutMs)) {
        std::fprintf(stderr, "the buttons were not drawn at the screen's size in time\n");
        return 1;
    }
#endif
    const qreal ratio = viewer.devicePixelRatio();
    const QPointF pictureAt =
        QPointF(viewer.window().mapToGlobal(QPoint(0, 0))) + viewer.pictureOrigin();
    const qreal windowRatio = viewer.window().devicePixelRatio();
    const QPoint origin(qRound(pictureAt.x() * windowRatio), qRound(pictureAt.y() * windowRatio));
    const auto onRoot = [&](ViewerButton b) {
        return origin + toDevice(quilox::defs::viewerButton(b).rect().center(), ratio);
    };

    // The real pages, full screen: release to the end of the first pass, for
    // Next and for Back.
    std::vector<double> realNext, realBack;
    if (fullScreen) {
        std::vector<Turn> realTurns;
        for (int run = 0; run < runs; ++run) {
            for (int to = 2; to <= quilox::PageViewer::LastPage; ++to)
                realTurns.push_back({ViewerButton::Next, onRoot(ViewerButton::Next), {}, {}});
            for (int to = quilox::PageViewer::LastPage - 1; to >= 1; --to)
                realTurns.push_back({ViewerButton::Back, onRoot(ViewerButton::Back), {}, {}});
        }
        std::vector<Yield> realYields;
        realYields.reserve(realTurns.size() * (StripsPerWipe + YieldsBeforeStrips) + 64);
        ReleaseNotes realNotes(realYields);
        viewer.window().installEventFilter(&realNotes);
        program.runtime.setYieldObserver([&realYields] {
            realYields.push_back({Clock::now(), 0});
        });
        std::thread user([&] {
            clickTurns(realTurns, RealTurnPause);
            QMetaObject::invokeMethod(
                &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        });
        app.exec();
        user.join();
        program.runtime.setYieldObserver({});
        viewer.window().removeEventFilter(&realNotes);
        if (realNotes.releases.size() != realTurns.size() || viewer.currentPage() != 1) {
            std::fprintf(stderr, "the turns of the real pages did not all happen\n");
            return 1;
        }
        for (std::size_t t = 0; t < realTurns.size(); ++t) {
            const std::size_t first = realNotes.releases[t] + YieldsBeforeStrips;
            const std::size_t next =
                t + 1 < realTurns.size() ? realNotes.releases[t + 1] : realYields.size();
            if (first + StripsPerWipe > next) {
                std::fprintf(stderr, "a turn of the real pages outlasted its pause\n");
                return 1;
            }
            const double toFirstPass = ms(realYields[first].at - realNotes.releasedAt[t]);
            (realTurns[t].button == ViewerButton::Next ? realNext : realBack)
                .push_back(toFirstPass);
        }
    }

    // The pages share their border, so the edge strips of each page get a
    // colour of their own for the watcher to see; size and format stay, and
    // with them the cost of a turn.
    const std::array<QColor, quilox::PageViewer::LastPage> marks{
        QColor(0xd0, 0x20, 0x20), QColor(0x20, 0xd0, 0x20), QColor(0x20, 0x20, 0xd0),
        QColor(0xd0, 0xd0, 0x20)};
    const int lastX = quilox::defs::ClientWidthPx - quilox::PageViewer::StripWidthPx;
    for (std::int16_t i = 0; i < viewer.Picture3.count(); ++i) {
        // A hidden page waits to be decoded at a new scale, such as full screen's.
        const quilox::PictureControl &pageControl = viewer.Picture3[i];
        QImage marked =
            pageControl.picture().isNull()
                ? quilox::decodePicture(pageControl.definition().picture, viewer.devicePixelRatio())
                : pageControl.picture().copy();
        {
            QPainter painter(&marked);
            for (int x : {0, lastX})
                painter.fillRect(x, 0, quilox::PageViewer::StripWidthPx,
                                 quilox::defs::ClientHeightPx, marks.at(std::size_t(i)));
        }
        viewer.Picture3[i].setPicture(marked);
    }

    // The tour of one run: Next to the last page, then Back to the first. The
    // watcher works in the X server's pixels, which are device pixels: those
    // of the window, and those of the pages, which full screen scales.
    const auto page = [&](int n) { return viewer.Picture3[std::int16_t(n - 1)].picture(); };
    std::vector<Turn> turns;
    for (int run = 0; run < runs; ++run) {
        for (int to = 2; to <= quilox::PageViewer::LastPage; ++to)
            turns.push_back({ViewerButton::Next, onRoot(ViewerButton::Next),
                             stripProbes(page(to - 1), page(to), lastX, origin),
                             stripProbes(page(to - 1), page(to), 0, origin)});
        for (int to = quilox::PageViewer::LastPage - 1; to >= 1; --to)
            turns.push_back({ViewerButton::Back, onRoot(ViewerButton::Back),
                             stripProbes(page(to + 1), page(to), 0, origin),
                             stripProbes(page(to + 1), page(to), lastX, origin)});
    }
    for (const Turn &turn : turns)
        if (turn.firstStrip.empty() || turn.lastStrip.empty()) {
            std::fprintf(stderr, "two pages look alike at a strip\n");
            return 1;
        }

    std::vector<Yield> yields;
    yields.reserve(turns.size() * (StripsPerWipe + YieldsBeforeStrips) + 64);
    ReleaseNotes notes(yields);
    viewer.window().installEventFilter(&notes);
    program.runtime.setYieldObserver([&yields] {
        yields.push_back({Clock::now(), allocations.load()});
    });

    countHere = true;
    std::vector<Watched> watched;
    bool watchedAll = false;
    bool promptWatcher = false;
    std::thread user([&] {
        watchedAll = watchTurns(turns, fullScreen, watched, promptWatcher);
        // Not quit(): that would close the windows, and closing a viewer leaves it.
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    app.exec();
    user.join();
    program.runtime.setYieldObserver({});
    const std::size_t unwatchedTurns = fullScreen ? turns.size() : 0;
    if (!watchedAll || notes.releases.size() != turns.size() + unwatchedTurns) {
        std::fprintf(stderr, "the turns did not all show (%zu releases, %zu turns)\n",
                     notes.releases.size(), turns.size() + unwatchedTurns);
        return 1;
    }
    // The yield that ends the pass of turn t's first strip, if the whole
    // wipe yielded before the next release.
    const auto firstStripYield = [&](std::size_t t) -> std::optional<std::size_t> {
        const std::size_t first = notes.releases[t] + YieldsBeforeStrips;
        const std::size_t next =
            t + 1 < notes.releases.size() ? notes.releases[t + 1] : yields.size();
        if (first + StripsPerWipe > next)
            return std::nullopt;
        return first;
    };

    std::vector<double> toFirst, toLast, wipe, pass, delivered, toFirstYield;
    std::uint64_t passAllocations = 0;
    std::uint64_t maxPassAllocations = 0;
    std::uint64_t firstPassAllocations = 0;
    for (std::size_t t = 0; t < turns.size(); ++t) {
        toFirst.push_back(ms(watched[t].firstStrip - watched[t].release));
        toLast.push_back(ms(watched[t].lastStrip - watched[t].release));
        const std::optional<std::size_t> firstYield = firstStripYield(t);
        if (!firstYield)
            return 1;
        const std::size_t first = *firstYield;
        delivered.push_back(ms(notes.releasedAt[t] - watched[t].release));
        toFirstYield.push_back(ms(yields[first].at - notes.releasedAt[t]));
        wipe.push_back(ms(yields[first + StripsPerWipe - 1].at - yields[first - 1].at));
        // The first pass also carries the turn's start: buttons, hourglass.
        firstPassAllocations = std::max(firstPassAllocations,
                                        yields[first].allocations - yields[first - 1].allocations);
        for (std::size_t i = first + 1; i < first + StripsPerWipe; ++i) {
            pass.push_back(ms(yields[i].at - yields[i - 1].at));
            const std::uint64_t n = yields[i].allocations - yields[i - 1].allocations;
            passAllocations += n;
            maxPassAllocations = std::max(maxPassAllocations, n);
        }
    }
    std::vector<double> unwatchedWipe, unwatchedPass;
    for (std::size_t t = turns.size(); t < notes.releases.size(); ++t) {
        const std::optional<std::size_t> first = firstStripYield(t);
        if (!first) {
            std::fprintf(stderr, "a wipe that no one watched outlasted its pause\n");
            return 1;
        }
        unwatchedWipe.push_back(ms(yields[*first + StripsPerWipe - 1].at - yields[*first - 1].at));
        for (std::size_t i = *first + 1; i < *first + StripsPerWipe; ++i)
            unwatchedPass.push_back(ms(yields[i].at - yields[i - 1].at));
    }

    // One pass split: the same copy, repaint and yield, timed one by one.
    std::vector<double> copy, repaint, yield;
    std::uint64_t copyAllocations = 0, repaintAllocations = 0, yieldAllocations = 0;
    for (int run = 0; run < runs; ++run) {
        viewer.Picture1[0].setPicture(page(run % 2 ? 1 : 2));
        for (int x = lastX; x >= 0; x -= quilox::PageViewer::StripWidthPx) {
            const std::uint64_t a0 = allocations.load();
            const auto t0 = Clock::now();
            quilox::BitBlt(viewer.hDC(), x, 0, quilox::PageViewer::StripWidthPx,
                           quilox::defs::ClientHeightPx, viewer.Picture1[0].hDC(), x, 0,
                           quilox::SRCCOPY);
            const auto t1 = Clock::now();
            const std::uint64_t a1 = allocations.load();
            viewer.Refresh();
            const auto t2 = Clock::now();
            const std::uint64_t a2 = allocations.load();
            viewer.DoEvents();
            const auto t3 = Clock::now();
            const std::uint64_t a3 = allocations.load();
            copy.push_back(ms(t1 - t0));
            repaint.push_back(ms(t2 - t1));
            yield.push_back(ms(t3 - t2));
            copyAllocations += a1 - a0;
            repaintAllocations += a2 - a1;
            yieldAllocations += a3 - a2;
        }
    }
    countHere = false;

    const double passes = double(pass.size());
    const double splitPasses = double(copy.size());
    std::printf("turns %zu\n", turns.size());
    std::printf("device_pixel_ratio %g\n", ratio);
    std::printf("view_scale %g\n", viewer.view().scale());
    std::printf("realtime_watcher %s\n", promptWatcher ? "yes" : "no");
#ifdef QUILOX_BENCH_DRAWS_PICTURES
    std::printf("drawing_thread %s\n", program.runtime.pictureDrawer().started() ? "yes" : "no");
#endif
    if (fullScreen) {
        std::printf("real_next_to_first_pass_end_ms %.3f\n", median(realNext));
        std::printf("real_back_to_first_pass_end_ms %.3f\n", median(realBack));
    }
    std::printf("release_to_first_strip_ms %.3f\n", median(toFirst));
    std::printf("release_to_last_strip_ms %.3f\n", median(toLast));
    std::printf("release_delivered_ms %.3f\n", median(delivered));
    std::printf("delivered_to_first_pass_end_ms %.3f\n", median(toFirstYield));
    std::printf("wipe_ms %.3f\n", median(wipe));
    std::printf("pass_ms %.4f\n", median(pass));
    if (unwatchedTurns > 0) {
        std::printf("unwatched_wipe_ms %.3f\n", median(unwatchedWipe));
        std::printf("unwatched_pass_ms %.4f\n", median(unwatchedPass));
    }
    std::printf("pass_allocations_mean %.2f\n", double(passAllocations) / passes);
    std::printf("pass_allocations_max %llu\n", static_cast<unsigned long long>(maxPassAllocations));
    std::printf("first_pass_allocations_max %llu\n",
                static_cast<unsigned long long>(firstPassAllocations));
    std::printf("strip_px %dx%d\n", quilox::PageViewer::StripWidthPx, quilox::defs::ClientHeightPx);
    const QSize stripDevice =
        quilox::toDevicePixels(
            QRect(lastX, 0, quilox::PageViewer::StripWidthPx, quilox::defs::ClientHeightPx), ratio)
            .size();
    std::printf("strip_device_px %dx%d\n", stripDevice.width(), stripDevice.height());
    std::printf("copy_ms %.4f\n", median(copy));
    std::printf("repaint_ms %.4f\n", median(repaint));
    std::printf("yield_ms %.4f\n", median(yield));
    std::printf("copy_allocations_mean %.2f\n", double(copyAllocations) / splitPasses);
    std::printf("repaint_allocations_mean %.2f\n", double(repaintAllocations) / splitPasses);
    std::printf("yield_allocations_mean %.2f\n", double(yieldAllocations) / splitPasses);
    return 0;
}
