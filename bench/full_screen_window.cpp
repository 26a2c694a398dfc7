// The toolkit's floor in full screen. A Qt Widgets window shows page 1 of
// the first section at its layout size; F11 decodes the page's 2x artwork,
// scales it smoothly to the largest size that fits the screen and shows it
// centred on black, as the program's presentation mode does. With --probes
// it prints where, and in what colour, points of that full-screen page show
// on a screen of the given size, scaled or, where the program's drawing at
// the screen's size differs, either; with --probes-drawn, points where only
// that drawing shows its colours; with --strip-floor it times, full screen,
// a wipe done the plain way: each strip drawn scaled from the 2x artwork
// with QPainter::drawImage, at the painter's default (unfiltered) quality,
// the cheapest scaled draw there is, and repainted, then a yield.
//
// Usage: quilox_bench_full_screen                        shows the page; F11 for full screen
//        quilox_bench_full_screen --probes WxH x,y...     prints X,Y,RRGGBB[/RRGGBB] root pixels
//        quilox_bench_full_screen --probes-drawn WxH      prints X,Y,RRGGBB root pixels
//        quilox_bench_full_screen --strip-floor RUNS WxH  times wipes of WxH-pixel strips,
//                                                         prints "name value" lines

#include "screen_definitions.h"
#include "artwork/drawing.h"

#include "bench/figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

namespace {

using quilox::bench::Clock;
using quilox::bench::median;
using quilox::bench::ms;
using quilox::defs::ClientSizePx;

const char *const Page = quilox::defs::sectionDef(quilox::defs::Section::Character).pages[0];
const QColor Surround{Qt::black};
constexpr int FullScreenTimeoutMs = 10000;
// After the window has the screen: its first paints and the window manager's last words.
constexpr int SettleMs = 300;
// The watcher's tolerance per channel (quilox_bench_watch), and the least
// difference in one channel at which a point tells the drawing from the
// scaled picture: well beyond the tolerance on either side.
constexpr int WatchTolerance = 24;
constexpr int MinDrawnContrast = 64;
// Where --probes-drawn looks: one point in each cell of a grid over the page
// above the buttons.
constexpr int DrawnGridColumns = 3;
constexpr int DrawnGridRows = 2;

QSize times(QSize size, qreal scale)
{
    return {qRound(size.width() * scale), qRound(size.height() * scale)};
}

// Device pixels per layout pixel at the largest size that fits the screen.
qreal fitScale(QSize screenPx)
{
    return std::min(qreal(screenPx.width()) / ClientSizePx.width(),
                    qreal(screenPx.height()) / ClientSizePx.height());
}

// The page centred on a screen of that size; the program rounds the same way.
QPoint fittedOrigin(QSize screenPx, qreal scale)
{
    const QSize spare = screenPx - times(ClientSizePx, scale);
    return {spare.width() / 2, spare.height() / 2};
}

QImage decode2x()
{
    QImage art(quilox::defs::resource2x(Page));
    art.setDevicePixelRatio(1);
    return art.convertToFormat(QImage::Format_RGB32);
}

// The 2x artwork smoothly scaled to the layout at the scale, in device pixels.
QImage fittedPage(qreal scale)
{
    const QImage art = decode2x();
    if (art.isNull())
        return art;
    const QSize artwork = art.size() / quilox::defs::ArtworkScale2x;
    return art.scaled(times(artwork, scale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QSize screenDevicePx(const QWidget &window)
{
    return times(window.screen()->geometry().size(), window.devicePixelRatio());
}

class PageWindow : public QWidget {
public:
    explicit PageWindow(QImage page) : page_(std::move(page))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // No fixed size: a window manager will not give the screen to one.
        resize(ClientSizePx);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_F11 || event->isAutoRepeat()) {
            QWidget::keyPressEvent(event);
            return;
        }
        if (!isFullScreen() && fitted_.isNull()) {
            // Decoded once, for the screen, before the window manager resizes the window.
            fitted_ = fittedPage(fitScale(screenDevicePx(*this)));
            fitted_.setDevicePixelRatio(devicePixelRatio());
        }
        setWindowState(windowState() ^ Qt::WindowFullScreen);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (!isFullScreen() || fitted_.isNull()) {
            painter.drawImage(0, 0, page_);
            return;
        }
        const qreal ratio = devicePixelRatio();
        const QSize windowPx = times(size(), ratio);
        const QPointF at = QPointF(fittedOrigin(windowPx, fitScale(windowPx))) / ratio;
        const QRectF picture(at, fitted_.deviceIndependentSize());
        for (const QRect &r : QRegion(event->rect()) - QRegion(picture.toAlignedRect()))
            painter.fillRect(r, Surround);
        painter.drawImage(at, fitted_);
    }

private:
    QImage page_;
    QImage fitted_;
};

// A full-screen window that draws one strip of the page at a time, scaled
// from the 2x artwork as it paints; black elsewhere.
class StripWindow : public QWidget {
public:
    explicit StripWindow(QImage art) : art_(std::move(art))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The strip at layout column x, strip in layout pixels; returns what to repaint.
    QRect setStrip(int x, QSize strip)
    {
        const qreal ratio = devicePixelRatio();
        const QSize screenPx = times(size(), ratio);
        const qreal scale = fitScale(screenPx);
        const QPoint origin = fittedOrigin(screenPx, scale);
        const QPoint topLeft(qRound(x * scale), 0);
        const QPoint end(qRound((x + strip.width()) * scale), qRound(strip.height() * scale));
        const QRectF device(QPointF(origin + topLeft),
                            QSizeF(QSize(end.x() - topLeft.x(), end.y())));
        target_ = QRectF(device.topLeft() / ratio, device.size() / ratio);
        const qreal art = quilox::defs::ArtworkScale2x;
        source_ = QRectF(x * art, 0, strip.width() * art, strip.height() * art);
        return target_.toAlignedRect();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (!target_.contains(QRectF(event->rect())))
            painter.fillRect(event->rect(), Surround);
        if (target_.isEmpty())
            return;
        painter.drawImage(target_, art_, source_);
    }

private:
    QImage art_;
    QRectF target_;
    QRectF source_;
};

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The program's drawing of the page at the screen's size, as it replaces
// the scaled picture once drawn; null (with a line on stderr) if it cannot.
QImage drawnPage(qreal scale)
{
    try {
        return quilox::artwork::drawPicture(Page, scale);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the page cannot be drawn: %s\n", e.what());
        return {};
    }
}

bool parseScreen(const char *arg, QSize &screenPx)
{
    int w = 0;
    int h = 0;
    if (std::sscanf(arg, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
        return false;
    screenPx = QSize(w, h);
    return true;
}

// The black on either side (or above and below), halfway out.
void printSurround(QSize screenPx, QPoint origin)
{
    const QRgb black = Surround.rgb() & 0xffffffu;
    const int w = screenPx.width();
    const int h = screenPx.height();
    if (origin.x() > 0)
        std::printf("%d,%d,%06x\n%d,%d,%06x\n", origin.x() / 2, h / 2, black,
                    w - 1 - origin.x() / 2, h / 2, black);
    if (origin.y() > 0)
        std::printf("%d,%d,%06x\n%d,%d,%06x\n", w / 2, origin.y() / 2, black, w / 2,
                    h - 1 - origin.y() / 2, black);
}

// The page scaled and drawn for a screen, and where it shows on it.
struct PagesOnScreen {
    qreal scale;
    QImage scaled;
    QImage drawn;
    QPoint origin;
};

std::optional<PagesOnScreen> pagesOnScreen(QSize screenPx)
{
    const qreal scale = fitScale(screenPx);
    PagesOnScreen pages{scale, fittedPage(scale), drawnPage(scale), fittedOrigin(screenPx, scale)};
    if (pages.scaled.isNull() || pages.drawn.isNull() || pages.drawn.size() != pages.scaled.size())
        return std::nullopt;
    return pages;
}

// The first frame may be the scaled picture or, should the drawing come
// first, the drawn one: where the two differ beyond the watcher's
// tolerance, the probe accepts either.
int printProbes(int argc, char *argv[])
{
    QSize screenPx;
    if (argc < 4 || !parseScreen(argv[2], screenPx))
        return 2;
    QGuiApplication app(argc, argv);
    const auto pages = pagesOnScreen(screenPx);
    if (!pages)
        return 1;
    const auto &[scale, page, drawn, origin] = *pages;
    for (int i = 3; i < argc; ++i) {
        int x = 0;
        int y = 0;
        if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2)
            return 2;
        // The middle of the layout pixel, clear of the edges that the scale blends.
        const QPoint at(int((x + 0.5) * scale), int((y + 0.5) * scale));
        if (!page.valid(at))
            return 1;
        const QRgb scaled = page.pixel(at);
        std::printf("%d,%d,%06x", origin.x() + at.x(), origin.y() + at.y(), scaled & 0xffffffu);
        if (channelDifference(scaled, drawn.pixel(at)) > WatchTolerance)
            std::printf("/%06x", drawn.pixel(at) & 0xffffffu);
        std::printf("\n");
    }
    printSurround(screenPx, origin);
    return 0;
}

// Points where the drawn page shows and the scaled one cannot pass for it:
// in each cell of a grid over the page above the buttons, the point where
// they differ most, among those whose eight neighbours are of the drawing's
// colour too (so that a device pixel's shift of the page would not matter),
// or, where a cell has none, among all.
int printDrawnProbes(int argc, char *argv[])
{
    QSize screenPx;
    if (argc != 3 || !parseScreen(argv[2], screenPx))
        return 2;
    QGuiApplication app(argc, argv);
    const auto pages = pagesOnScreen(screenPx);
    if (!pages)
        return 1;
    const auto &[scale, page, drawn, origin] = *pages;
    const int barTop =
        qRound(quilox::defs::viewerButton(quilox::defs::ViewerButton::Menu).loadPosPx.y() * scale);
    const int cellW = drawn.width() / DrawnGridColumns;
    const int cellH = barTop / DrawnGridRows;
    const auto flat = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (channelDifference(drawn.pixel(x + dx, y + dy), drawn.pixel(x, y)) >
                    WatchTolerance / 2)
                    return false;
        return true;
    };
    for (int row = 0; row < DrawnGridRows; ++row)
        for (int column = 0; column < DrawnGridColumns; ++column) {
            QPoint best[2];
            int bestDifference[2] = {0, 0}; // flat, any
            for (int y = std::max(1, row * cellH); y < std::min(barTop, (row + 1) * cellH) - 1; ++y)
                for (int x = std::max(1, column * cellW);
                     x < std::min(drawn.width(), (column + 1) * cellW) - 1; ++x) {
                    const int d = channelDifference(drawn.pixel(x, y), page.pixel(x, y));
                    if (d > bestDifference[1]) {
                        bestDifference[1] = d;
                        best[1] = QPoint(x, y);
                    }
                    if (d > bestDifference[0] && flat(x, y)) {
                        bestDifference[0] = d;
                        best[0] = QPoint(x, y);
                    }
                }
            const int pick = bestDifference[0] >= MinDrawnContrast ? 0 : 1;
            if (bestDifference[pick] < MinDrawnContrast) {
                std::fprintf(stderr, "the drawn page and the scaled one look alike in a cell\n");
                return 1;
            }
            const QPoint at = best[pick];
            std::printf("%d,%d,%06x\n", origin.x() + at.x(), origin.y() + at.y(),
                        drawn.pixel(at) & 0xffffffu);
        }
    printSurround(screenPx, origin);
    return 0;
}

// Processes events until the condition holds or the time is up.
template <typename Condition> bool processUntil(Condition condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int stripFloor(int argc, char *argv[])
{
    const int runs = std::atoi(argv[2]);
    int sw = 0;
    int sh = 0;
    if (runs <= 0 || std::sscanf(argv[3], "%dx%d", &sw, &sh) != 2 || sw <= 0 || sh <= 0 ||
        ClientSizePx.width() % sw != 0) {
        std::fprintf(stderr, "usage: %s --strip-floor RUNS WxH\n", argv[0]);
        return 2;
    }
    const QSize strip(sw, sh);
    QApplication app(argc, argv);
    StripWindow window(decode2x());
    window.showFullScreen();
    if (!processUntil([&] { return window.size() == window.screen()->geometry().size(); },
                      FullScreenTimeoutMs))
        return 1;
    processUntil([] { return false; }, SettleMs);

    // Right to left, as Next turns the page.
    std::vector<double> pass;
    std::vector<double> wipe;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        auto before = start;
        for (int x = ClientSizePx.width() - strip.width(); x >= 0; x -= strip.width()) {
            window.repaint(window.setStrip(x, strip));
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const auto after = Clock::now();
            if (before != start)
                pass.push_back(ms(after - before));
            before = after;
        }
        wipe.push_back(ms(before - start));
    }
    const QRect first = window.setStrip(ClientSizePx.width() - strip.width(), strip);
    std::printf("floor_pass_ms %.4f\n", median(pass));
    std::printf("floor_wipe_ms %.3f\n", median(wipe));
    std::printf("floor_strip_px %dx%d\n", first.width(), first.height());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--probes") == 0)
        return printProbes(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--probes-drawn") == 0)
        return printDrawnProbes(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--strip-floor") == 0)
        return stripFloor(argc, argv);
    if (argc != 1) {
        std::fprintf(
            stderr,
            "usage: %s [--probes WxH x,y... | --probes-drawn WxH | --strip-floor RUNS WxH]\n",
            argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QImage page(QString::fromLatin1(Page));
    if (page.isNull())
        return 1;
    PageWindow window(page.convertToFormat(QImage::Format_RGB32));
    window.show();
    return app.exec();
}
