// Full screen, zoom and the key list, on a large screen: the suite runs once
// on a 1920 × 1080 screen and once on a 3840 × 2160 one.

#include "app/program.h"
#include "formkit/decode_picture.h"
#include "formkit/surface.h"
#include "artwork/drawing.h"
#include "test_support.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QBackingStore>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QAccessible>
#include <QListWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

const QColor Black{Qt::black};

QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The scale of the layout in full screen, worked out from the screen alone.
qreal fullScreenScale()
{
    const QSize screen = screenSize();
    return std::min(qreal(screen.width()) / defs::ClientWidthPx,
                    qreal(screen.height()) / defs::ClientHeightPx);
}

// The picture's device rectangle in a full-screen window: centred.
QRect pictureOnScreen()
{
    const qreal scale = fullScreenScale();
    const QSize picture(qRound(defs::ClientWidthPx * scale), qRound(defs::ClientHeightPx * scale));
    const QSize screen = screenSize();
    return {
        QPoint((screen.width() - picture.width()) / 2, (screen.height() - picture.height()) / 2),
        picture};
}

// Where a layout pixel's column or row begins on the screen.
int edgePx(int layout, int originPx)
{
    return qRound(layout * fullScreenScale()) + originPx;
}

void key(Form &form, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&form.window(), k, modifiers);
}

void goFullScreen(Form &form)
{
    key(form, Qt::Key_F11);
    QTRY_VERIFY(form.window().isFullScreen());
    QTRY_COMPARE(form.window().size(), screenSize());
}

bool showsHand(Form &form)
{
    return form.window().cursor().shape() == Qt::BitmapCursor;
}

// The 2x artwork scaled by a factor of the layout with a smooth filter, as
// an image viewer would: what the picture must look like.
QImage artworkAt(const char *resource, qreal scale)
{
    QImage art(defs::resource2x(resource));
    art.setDevicePixelRatio(1);
    const QSize size(qRound(art.width() / 2 * scale), qRound(art.height() / 2 * scale));
    return art.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

int differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

// Pixels of the image outside rect that are not black.
int litOutside(const QImage &image, const QRect &rect)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (!rect.contains(x, y) && image.pixel(x, y) != Black.rgb())
                ++count;
    return count;
}

// A still pointer in full screen hides after 2 s: not before 1.9 s, since
// Qt's coarse timers may fire up to 5 % early, and at most a second late on
// a loaded machine.
constexpr int HidesAfterMs = 2000;
constexpr int HidesNotBeforeMs = 1875;
constexpr int HidesNotAfterMs = 3000;

// When the window's pointer turns blank, on the given clock: the moment its
// shape changes, not when a poll next looks.
class PointerHideClock : public QObject {
public:
    PointerHideClock(QWidget &window, const QElapsedTimer &clock) : window_(window), clock_(clock)
    {
        window_.installEventFilter(this);
    }

    qint64 hiddenAtMs = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::CursorChange && hiddenAtMs < 0 &&
            window_.cursor().shape() == Qt::BlankCursor)
            hiddenAtMs = clock_.elapsed();
        return false;
    }

private:
    QWidget &window_;
    const QElapsedTimer &clock_;
};

// Each paint a window gets, as it leaves the window: the window's size then,
// what the paint covered, and the window's pixels right after it.
class PaintRecorder : public QObject {
public:
    struct Paint {
        QSize size;
        QRect rect;
        QImage shown;
    };

    explicit PaintRecorder(Form &form) : form_(form) { form.window().installEventFilter(this); }

    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || painting_)
            return false;
        painting_ = true;
        const QRect rect = static_cast<QPaintEvent *>(event)->rect();
        QCoreApplication::sendEvent(watched, event);
        painting_ = false;
        // The backing store as this paint left it (a grab would paint again).
        QBackingStore *store = form_.window().backingStore();
        const auto *image = store ? dynamic_cast<const QImage *>(store->paintDevice()) : nullptr;
        QImage shown = image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
        shown.setDevicePixelRatio(1);
        paints.push_back({form_.window().size(), rect, shown});
        return true;
    }

private:
    Form &form_;
    bool painting_ = false;
};

// Drawing a 4K page takes a fraction of a second, the first one of a run
// longer (its fonts load), several times that under the sanitizers.
constexpr int DrawnWithinMs = 30000;

const char *pageOf(defs::Section section, int page)
{
    return defs::sectionDef(section).pages[page - 1];
}

// The device rectangle of the picture in the window, and what it shows there.
QImage pictureShown(Form &form)
{
    const qreal ratio = form.devicePixelRatio();
    const QPointF origin = form.pictureOrigin() * form.window().devicePixelRatio();
    return onScreen(form).copy(QRect(QPoint(qRound(origin.x()), qRound(origin.y())),
                                     toDevicePixels(defs::ClientSizePx, ratio)));
}

// Whether the form shows the embedded picture scaled to its ratio, as it
// does until its drawing comes: the contents side, away from the buttons.
bool showsScaled(Form &form, const char *resource)
{
    const qreal ratio = form.devicePixelRatio();
    const QRect left(QPoint(0, 0), toDevicePixels(QSize(defs::ClientWidthPx / 2, 360), ratio));
    QImage scaled = decodePicture(resource, ratio);
    scaled.setDevicePixelRatio(1);
    return pictureShown(form).copy(left) == scaled.copy(left);
}

// Rows of the page above its buttons, in device pixels.
QImage pageRows(QImage image, qreal ratio)
{
    image.setDevicePixelRatio(1);
    return image.copy(0, 0, image.width(), qRound(360 * ratio));
}

// Whether, and how, the menu asks whether to quit while its drawings come.
enum class QuitAsked : std::uint8_t { Not, ByQuitButton, ByCloseBox };

QStringList keyNames(const std::vector<KeyListRow> &rows)
{
    QStringList names;
    for (const KeyListRow &row : rows)
        names << row.keys.split(u' ');
    return names;
}

// Counts the times the program tells that full screen came or went, as a
// screen reader hears it: once for each change.
class FullScreenChanges {
public:
    explicit FullScreenChanges(Runtime &runtime) : runtime_(runtime)
    {
        runtime_.setAccessibilityObserver([this](QAccessibleEvent &event) {
            const QAccessibleInterface *target = event.accessibleInterface();
            if (event.type() == QAccessible::ObjectShow && target &&
                target->role() == QAccessible::Notification)
                ++count;
        });
    }
    ~FullScreenChanges() { runtime_.setAccessibilityObserver({}); }
    FullScreenChanges(const FullScreenChanges &) = delete;
    FullScreenChanges &operator=(const FullScreenChanges &) = delete;

    int count = 0;

private:
    Runtime &runtime_;
};

QSize zoomedLayout(int percent)
{
    return defs::ClientSizePx * percent / 100;
}

// Where the layout lies in a window: a window pixel is origin + layout × scale.
struct Placement {
    QPoint origin;
    qreal scale = 1;

    QPoint toWindow(QPointF layout) const
    {
        return origin + QPoint(qFloor(layout.x() * scale), qFloor(layout.y() * scale));
    }
    QPointF toLayout(QPoint window) const { return QPointF(window - origin) / scale; }
};

// The layout at a scale, centred in a window of a size.
Placement centred(QSize window, qreal scale)
{
    const QSize layout(qRound(defs::ClientWidthPx * scale), qRound(defs::ClientHeightPx * scale));
    return {QPoint((window.width() - layout.width()) / 2, (window.height() - layout.height()) / 2),
            scale};
}

std::vector<QRect> visibleButtons(int page)
{
    std::vector<QRect> rects;
    if (page == 0) {
        for (const MenuButton b : {MenuButton::Character, MenuButton::System, MenuButton::Quit})
            rects.push_back(defs::menuButton(b).rect());
    } else {
        for (const ViewerButton b :
             {ViewerButton::Menu, ViewerButton::Back, ViewerButton::Next, ViewerButton::Quit})
            rects.push_back(defs::viewerButton(b).rect());
    }
    return rects;
}

// A point of the window that the picture as placed before shows bare, a
// pixel away from any button, and the picture as placed after shows on the
// button, inside its edges; the one nearest the button's centre. None where
// no such point lies in the window.
std::optional<QPoint> bareBeforeOnButtonAfter(int page, QRect button, QSize window,
                                              Placement before, Placement after)
{
    std::optional<QPoint> best;
    qreal bestDistance = 0;
    const QRect inside = button.adjusted(1, 1, -2, -2);
    const std::vector<QRect> shown = visibleButtons(page);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QPoint at = after.toWindow(QPointF(x + 0.5, y + 0.5));
            if (!QRect(QPoint(0, 0), window).contains(at))
                continue;
            const QPointF was = before.toLayout(at);
            const bool bare = std::none_of(shown.begin(), shown.end(), [&](const QRect &r) {
                return QRectF(r.adjusted(-1, -1, 1, 1)).contains(was);
            });
            const qreal distance = QLineF(QPointF(x, y), QPointF(button.center())).length();
            if (bare && (!best || distance < bestDistance)) {
                best = at;
                bestDistance = distance;
            }
        }
    return best;
}

// A key as the platform reports it, a repeat of a held key marked so.
void sendKey(QWidget &window, QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers modifiers = {},
             bool autoRepeat = false)
{
    QKeyEvent event(type, k, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(&window, &event);
}

} // namespace

class TestPresentation : public QObject {
    Q_OBJECT

private slots:
    void fullScreenShowsTheLayoutScaledOnBlack();
    void buttonEdgesHitThroughTheScale_data();
    void buttonEdgesHitThroughTheScale();
    void wipeStripsTileTheScaledPicture();
    void scaleChangeDecodesWhatShows();
    void faceStandInHasItsDrawingsEdges_data();
    void faceStandInHasItsDrawingsEdges();
    void changeOfStatePaintsWholeAtTheNewSize_data();
    void changeOfStatePaintsWholeAtTheNewSize();
    void escapeFirstLeavesFullScreen();
    void desktopsFullScreenCounts();
    void viewKeysActOncePerPress();
    void fullScreenCarriesOverHandOvers();
    void doubleClickWhereNoButtonIs_data();
    void doubleClickWhereNoButtonIs();
    void doubleClickSkipsTheSplash();
    void doubleClickThatChangesTheScaleHitsNoButton_data();
    void doubleClickThatChangesTheScaleHitsNoButton();
    void viewKeysDuringAWipeActAfterIt_data();
    void viewKeysDuringAWipeActAfterIt();
    void viewKeysDuringAHandOverActInTheNextWindow_data();
    void viewKeysDuringAHandOverActInTheNextWindow();
    void stillPointerHides();
    void zoomSteps();
    void zoomedWindowShowsTheLayoutScaled();
    void keyListListsTheScreensKeys();
    void settledWindowShowsTheDrawing_data();
    void settledWindowShowsTheDrawing();
    void drawingWaitsForTheWipe();
    void turnsWipeInThePageDrawnAhead();
    void viewerKeepsThePageAheadAlone();
    void handOverGivesPicturesBack();
    void dropLeavesAnotherFormsDrawings();
    void closedFormsOrdersGo();
    void changeOfScaleDropsTheOldScalesOrders();
    void failedDrawingKeepsTheScaledPictures();
    void formThatStaysMakesItsPicturesAgain();
};

void TestPresentation::fullScreenShowsTheLayoutScaledOnBlack()
{
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    goFullScreen(menu);
    const QRect picture = pictureOnScreen();
    QImage shown;
    QTRY_VERIFY((shown = onScreen(menu)).size() == screenSize() &&
                shown.pixel(picture.center()) != Black.rgb());
    QCOMPARE(litOutside(shown, picture), 0);
    // The contents side away from the buttons: the 2x artwork, smoothly scaled.
    const QRect left(picture.topLeft(), QSize(picture.width() / 2, picture.height()));
    QCOMPARE(differing(shown.copy(left), artworkAt(defs::MenuArtwork, fullScreenScale())
                                             .copy(QRect(QPoint(0, 0), left.size()))),
             0);
    // Not the 1x artwork blown up, nor the picture shown smaller.
    QVERIFY(picture.height() == screenSize().height() || picture.width() == screenSize().width());
}

void TestPresentation::buttonEdgesHitThroughTheScale_data()
{
    QTest::addColumn<int>("page"); // 0: the menu
    QTest::addColumn<QRect>("button");
    for (const MenuButton b : {MenuButton::Character, MenuButton::System, MenuButton::Quit})
        QTest::addRow("menu %d", int(b)) << 0 << defs::menuButton(b).rect();
    for (const ViewerButton b :
         {ViewerButton::Menu, ViewerButton::Back, ViewerButton::Next, ViewerButton::Quit})
        QTest::addRow("page 2 %d", int(b)) << 2 << defs::viewerButton(b).rect();
}

// Each button takes the pointer exactly on the device pixels that draw its
// layout pixels: its first and last column and row, and not one beyond.
void TestPresentation::buttonEdgesHitThroughTheScale()
{
    QFETCH(int, page);
    QFETCH(QRect, button);
    ProgramWithScaledPictures p;
    Form &form = showScreen(p, page);
    goFullScreen(form);
    const QPoint origin = pictureOnScreen().topLeft();
    const int left = edgePx(button.left(), origin.x());
    const int right = edgePx(button.left() + button.width(), origin.x()) - 1;
    const int top = edgePx(button.top(), origin.y());
    const int bottom = edgePx(button.top() + button.height(), origin.y()) - 1;
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    const struct {
        QPoint at;
        bool hand;
    } probes[] = {
        {{left, midY}, true},       {{left - 1, midY}, false},   {{right, midY}, true},
        {{right + 1, midY}, false}, {{midX, top}, true},         {{midX, top - 1}, false},
        {{midX, bottom}, true},     {{midX, bottom + 1}, false},
    };
    for (const auto &probe : probes) {
        moveTo(form, probe.at);
        QVERIFY2(showsHand(form) == probe.hand,
                 qPrintable(QStringLiteral("at %1,%2").arg(probe.at.x()).arg(probe.at.y())));
    }
}

void TestPresentation::wipeStripsTileTheScaledPicture()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goFullScreen(viewer);
    const QRect picture = pictureOnScreen();
    QImage before;
    QTRY_VERIFY((before = onScreen(viewer)).size() == screenSize() &&
                before.pixel(picture.center()) != Black.rgb());
    // Rows above the buttons, where only the page shows.
    const int rows = edgePx(360, 0);
    int pass = 0;
    QStringList faults;
    p.runtime.setYieldObserver([&] {
        if (!viewer.isLoaded() || viewer.mousePointer() != MousePointer::Hourglass)
            return;
        const QImage now = onScreen(viewer);
        // Turning to the next page reveals from the right.
        const int stripRight = defs::ClientWidthPx - pass * PageViewer::StripWidthPx;
        const int from = edgePx(stripRight - PageViewer::StripWidthPx, picture.left());
        const int to = edgePx(stripRight, picture.left());
        for (int x = picture.left(); x <= picture.right(); ++x)
            for (int y = picture.top(); y < picture.top() + rows; y += 7)
                if (now.pixel(x, y) != before.pixel(x, y) && (x < from || x >= to)) {
                    faults << QStringLiteral("pass %1 wrote column %2").arg(pass).arg(x);
                    y = picture.bottom();
                }
        before = now;
        ++pass;
    });
    key(viewer, Qt::Key_Right);
    QTRY_COMPARE(viewer.currentPage(), std::int16_t(2));
    QTRY_VERIFY(viewer.mousePointer() != MousePointer::Hourglass);
    p.runtime.setYieldObserver({});
    QCOMPARE(pass, StripsPerWipe);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join(u'\n')));
    // No strip left out: the whole page is the new one, as a fresh window shows it.
    const QImage turned =
        onScreen(viewer).copy(QRect(picture.topLeft(), QSize(picture.width(), rows)));
    ProgramWithScaledPictures fresh;
    PageViewer &other = openSection(fresh, defs::Section::Character);
    goToPage(other, 2);
    goFullScreen(other);
    QImage expected;
    QTRY_VERIFY((expected = onScreen(other)).size() == screenSize());
    QCOMPARE(
        differing(turned, expected.copy(QRect(picture.topLeft(), QSize(picture.width(), rows)))),
        0);
}

// F11 on a page decodes that page once, for the buffer and the page alike;
// the hidden pages wait until they are turned to.
void TestPresentation::faceStandInHasItsDrawingsEdges_data()
{
    QTest::addColumn<const void *>("face");
    QTest::addColumn<qreal>("ratio");
    // Zoom 200 % at scale 2, and full screen on a 3840 × 2160 monitor: the
    // 2x faces scaled up twice and more.
    constexpr qreal Zoomed = 4;
    constexpr qreal FullScreen2160 = 2160.0 / defs::ClientHeightPx;
    for (const qreal ratio : {Zoomed, FullScreen2160})
        for (const auto *buttons : {&defs::MenuButtons, &defs::ViewerButtons})
            for (const defs::ControlDef &face : *buttons)
                if (face.picture)
                    QTest::addRow("%s at %g", face.picture, ratio)
                        << static_cast<const void *>(&face) << ratio;
}

// Until its drawing comes, a button shows its 2x face scaled: along its
// edges (its frame, bevel and hairline) it looks like the drawing, with no
// soft dark band where the frame was spread by the scaling.
void TestPresentation::faceStandInHasItsDrawingsEdges()
{
    QFETCH(const void *, face);
    QFETCH(qreal, ratio);
    const auto &def = *static_cast<const defs::ControlDef *>(face);
    QCOMPARE(def.pictureKind, defs::PictureKind::ButtonFace);
    QImage standIn = decodePicture(def.picture, ratio, def.loadPosPx, def.pictureKind);
    QImage drawn = artwork::drawRaisedButton(def.picture, def.rect(), ratio);
    QCOMPARE(standIn.size(), drawn.size());
    standIn.setDevicePixelRatio(1);
    drawn.setDevicePixelRatio(1);
    // The band along the edges, a layout pixel wider than an entry's frame
    // and bevel; scaled in one step, an entry's differs from the drawing by
    // 8.6 levels on average at 3840 x 2160 full screen, repeated first by 4.3.
    constexpr int EdgeBandLayoutPx = 4;
    constexpr double MaxBandDifference = 5;
    const int band = qRound(EdgeBandLayoutPx * ratio);
    const QRect inner = standIn.rect().adjusted(band, band, -band, -band);
    qint64 sum = 0;
    qint64 count = 0;
    for (int y = 0; y < standIn.height(); ++y)
        for (int x = 0; x < standIn.width(); ++x) {
            if (inner.contains(x, y))
                continue;
            const QRgb a = standIn.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            sum += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
            ++count;
        }
    const double mean = double(sum) / double(count);
    QVERIFY2(mean <= MaxBandDifference,
             qPrintable(QStringLiteral("along its edges the stand-in differs from the drawing "
                                       "by %1 levels on average")
                            .arg(mean)));
}

void TestPresentation::scaleChangeDecodesWhatShows()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goFullScreen(viewer);
    const PictureControl &buffer = viewer.Picture1[0];
    const auto sharesPage = [&](std::int16_t page) {
        const QImage &pixels = viewer.Picture3[std::int16_t(page - 1)].picture();
        return pixels.devicePixelRatio() == fullScreenScale() &&
               buffer.picture().constBits() == pixels.constBits();
    };
    QVERIFY(sharesPage(1));
    for (const std::int16_t hidden : {2, 3, 4}) {
        QVERIFY(viewer.Picture3[std::int16_t(hidden - 1)].picture().isNull());
        QVERIFY(viewer.Picture3[std::int16_t(hidden - 1)].hasPicture());
    }
    key(viewer, Qt::Key_End);
    QTRY_COMPARE(viewer.currentPage(), std::int16_t(4));
    QTRY_VERIFY(viewer.mousePointer() != MousePointer::Hourglass);
    QVERIFY(sharesPage(4));
    QVERIFY(viewer.Picture3[1].picture().isNull());
    // Back in a window, the shown page is decoded at 100 % and shown whole.
    key(viewer, Qt::Key_Escape);
    QTRY_VERIFY(!viewer.window().isFullScreen());
    QTRY_COMPARE(viewer.window().size(), defs::ClientSizePx);
    QCOMPARE(buffer.picture().devicePixelRatio(), 1.0);
    QVERIFY(buffer.picture().constBits() == viewer.Picture3[3].picture().constBits());
    QImage shown;
    QTRY_VERIFY((shown = onScreen(viewer)).size() == defs::ClientSizePx);
    const QImage page = viewer.Picture3[3].picture();
    QCOMPARE(differing(shown.copy(0, 0, defs::ClientWidthPx, 360),
                       page.copy(0, 0, defs::ClientWidthPx, 360)),
             0);
    // Two controls that copied each other come to a new scale as well.
    viewer.Picture3[3].setPicture(viewer.Picture1[0]);
    goFullScreen(viewer);
    QVERIFY(sharesPage(4));
}

void TestPresentation::changeOfStatePaintsWholeAtTheNewSize_data()
{
    QTest::addColumn<Qt::Key>("leaveKey");
    QTest::newRow("left by Escape") << Qt::Key_Escape;
    QTest::newRow("left by F11") << Qt::Key_F11;
}

// Going full screen and back, the window's first paint covers the whole
// window at the size it has, and shows the page at that size's scale: no
// frame of the other state's picture, cropped or at the wrong place.
void TestPresentation::changeOfStatePaintsWholeAtTheNewSize()
{
    QFETCH(Qt::Key, leaveKey);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QTRY_VERIFY(viewer.takesKeys());
    const char *page = pageOf(defs::Section::Character, 1);
    const auto pageAt = [&](qreal scale) { return pageRows(decodePicture(page, scale), scale); };
    {
        PaintRecorder recorder(viewer);
        key(viewer, Qt::Key_F11);
        QTRY_COMPARE(viewer.window().size(), screenSize());
        QTRY_VERIFY(!recorder.paints.empty());
        for (const PaintRecorder::Paint &paint : recorder.paints)
            QCOMPARE(paint.size, screenSize());
        const PaintRecorder::Paint &first = recorder.paints.front();
        QCOMPARE(first.rect, QRect(QPoint(0, 0), screenSize()));
        QCOMPARE(litOutside(first.shown, pictureOnScreen()), 0);
        QCOMPARE(pageRows(first.shown.copy(pictureOnScreen()), fullScreenScale()),
                 pageAt(fullScreenScale()));
    }
    PaintRecorder recorder(viewer);
    key(viewer, leaveKey);
    QTRY_COMPARE(viewer.window().size(), defs::ClientSizePx);
    QTRY_VERIFY(!recorder.paints.empty());
    for (const PaintRecorder::Paint &paint : recorder.paints)
        QCOMPARE(paint.size, defs::ClientSizePx);
    const PaintRecorder::Paint &first = recorder.paints.front();
    QCOMPARE(first.rect, QRect(QPoint(0, 0), defs::ClientSizePx));
    QCOMPARE(pageRows(first.shown, 1), pageAt(1));
    QCOMPARE(where(p), QStringLiteral("character page 1"));
}

void TestPresentation::escapeFirstLeavesFullScreen()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goFullScreen(viewer);
    key(viewer, Qt::Key_Escape);
    QTRY_VERIFY(!viewer.window().isFullScreen());
    QCOMPARE(where(p), QStringLiteral("character page 1"));
    QCOMPARE(viewer.window().size(), defs::ClientSizePx);
    key(viewer, Qt::Key_Escape);
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    // On the menu, the same: full screen goes first, then the question.
    goFullScreen(p.Form1);
    key(p.Form1, Qt::Key_Escape);
    QTRY_VERIFY(!p.Form1.window().isFullScreen());
    QVERIFY(!QApplication::activeModalWidget());
    QuestionAnswerer no(QMessageBox::No);
    key(p.Form1, Qt::Key_Escape);
    QTRY_COMPARE(no.answered(), 1);
}

// The desktop's own full-screen request (a window manager's key) does what
// F11 does, for the next window too; so does its leaving full screen.
void TestPresentation::desktopsFullScreenCounts()
{
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    menu.window().setWindowState(Qt::WindowFullScreen);
    QTRY_COMPARE(menu.window().size(), screenSize());
    const QPoint origin = pictureOnScreen().topLeft();
    const QPoint entry = on(MenuButton::Character);
    click(menu, {edgePx(entry.x(), origin.x()), edgePx(entry.y(), origin.y())});
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QVERIFY(viewer.window().isFullScreen());
    viewer.window().setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(viewer.window().size(), defs::ClientSizePx);
    key(viewer, Qt::Key_Escape);
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    QCOMPARE(p.Form1.window().size(), defs::ClientSizePx);
}

// A held F11 toggles once; a held Escape that left full screen goes no
// further, though its repeats arrive as presses.
void TestPresentation::viewKeysActOncePerPress()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QWidget &window = viewer.window();
    const auto send = [&](QEvent::Type type, Qt::Key k, bool autoRepeat) {
        QKeyEvent event(type, k, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&window, &event);
    };
    send(QEvent::KeyPress, Qt::Key_F11, false);
    for (int i = 0; i < 5; ++i)
        send(QEvent::KeyPress, Qt::Key_F11, true);
    send(QEvent::KeyRelease, Qt::Key_F11, false);
    QTRY_VERIFY(viewer.window().isFullScreen());
    send(QEvent::KeyPress, Qt::Key_Escape, false);
    for (int i = 0; i < 5; ++i) {
        send(QEvent::KeyRelease, Qt::Key_Escape, true);
        send(QEvent::KeyPress, Qt::Key_Escape, true);
    }
    send(QEvent::KeyRelease, Qt::Key_Escape, false);
    QTRY_VERIFY(!viewer.window().isFullScreen());
    QCOMPARE(where(p), QStringLiteral("character page 1"));
}

void TestPresentation::doubleClickWhereNoButtonIs_data()
{
    QTest::addColumn<int>("page"); // 0: the menu
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("togglesFullScreen");
    QTest::addColumn<QString>("whereAfter");

    // Away from every button: the menu's summary, a page's text.
    QTest::addRow("menu, on its summary")
        << 0 << QPoint(150, 200) << true << QStringLiteral("menu");
    QTest::addRow("page, on its text")
        << 1 << QPoint(300, 200) << true << QStringLiteral("character page 1");
    QTest::addRow("page 4, on its text")
        << 4 << QPoint(300, 200) << true << QStringLiteral("character page 4");
    // On a button, two clicks as ever: two page turns.
    QTest::addRow("page, on 次へ")
        << 1 << on(ViewerButton::Next) << false << QStringLiteral("character page 3");
    QTest::addRow("menu, on キャラクター紹介")
        << 0 << on(MenuButton::Character) << false << QStringLiteral("character page 1");
    // The first click's page turn hides the button, so the second press
    // finds none there: still no double click where no button is.
    QTest::addRow("page 3, on 次へ")
        << 3 << on(ViewerButton::Next) << false << QStringLiteral("character page 4");
    QTest::addRow("page 2, on 戻る")
        << 2 << on(ViewerButton::Back) << false << QStringLiteral("character page 1");
}

// Where no button is, a double click does what F11 does, and a second one
// takes it back; on a button it is two clicks.
void TestPresentation::doubleClickWhereNoButtonIs()
{
    QFETCH(int, page);
    QFETCH(QPoint, at);
    QFETCH(bool, togglesFullScreen);
    QFETCH(QString, whereAfter);
    ProgramWithScaledPictures p;
    Form &form = showScreen(p, page);
    QTRY_VERIFY(form.isVisible() && form.takesKeys());
    doubleClick(form, at);
    QTRY_COMPARE(where(p), whereAfter);
    Form &now = p.Form1.isLoaded() ? static_cast<Form &>(p.Form1) : p.Form2;
    QTRY_VERIFY(now.takesKeys());
    if (!togglesFullScreen) {
        QVERIFY(!now.window().isFullScreen());
        QCOMPARE(now.window().size(), defs::ClientSizePx);
        return;
    }
    QTRY_VERIFY(now.window().isFullScreen());
    QTRY_COMPARE(now.window().size(), screenSize());
    // At the same place of the picture, now scaled on the screen.
    const QPoint origin = pictureOnScreen().topLeft();
    doubleClick(now, {edgePx(at.x(), origin.x()), edgePx(at.y(), origin.y())});
    QTRY_VERIFY(!now.window().isFullScreen());
    QTRY_COMPARE(now.window().size(), defs::ClientSizePx);
    QCOMPARE(where(p), whereAfter);
}

// On the splash a double click skips it, as one click does, and the menu
// follows windowed.
void TestPresentation::doubleClickSkipsTheSplash()
{
    ProgramWithScaledPictures p;
    QObject context;
    whenTrue(
        &context, [&] { return p.Form0.isVisible() && p.Form0.acceptsInput(); },
        [&] { doubleClick(p.Form0, BareSplash); });
    p.Main();
    QTRY_VERIFY(p.Form1.isVisible());
    QVERIFY(p.Form0.countdown() > Splash::TicksBeforeClose - 10);
    QVERIFY(!p.Form1.window().isFullScreen());
    QCOMPARE(p.Form1.window().size(), defs::ClientSizePx);
}

void TestPresentation::doubleClickThatChangesTheScaleHitsNoButton_data()
{
    QTest::addColumn<int>("page"); // 0: the menu
    QTest::addColumn<int>("zoomPercent");
    QTest::addColumn<bool>("fromFullScreen");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("twoClicks"); // on a button at the scale it shows at
    QTest::addColumn<QString>("whereAfter");

    // The double click's own press lands where the picture lies at the new
    // scale in the window as it is then: going full screen, the window still
    // has its old size; leaving it, this platform gives the window its size
    // at once (an X11 window keeps the screen's until the window manager
    // answers). Points that the picture shows bare at the old scale and on a
    // button at the new one.
    const QSize screen = screenSize();
    const qreal full = fullScreenScale();
    const struct {
        const char *name;
        int page;
        QRect button;
    } buttons[] = {
        {"キャラクター紹介", 0, defs::menuButton(MenuButton::Character).rect()},
        {"システム解説", 0, defs::menuButton(MenuButton::System).rect()},
        {"メニュー", 2, defs::viewerButton(ViewerButton::Menu).rect()},
        {"戻る", 2, defs::viewerButton(ViewerButton::Back).rect()},
        {"次へ", 2, defs::viewerButton(ViewerButton::Next).rect()},
    };
    const QString pageName[] = {QStringLiteral("menu"), {}, QStringLiteral("character page 2")};
    for (const auto &b : buttons)
        for (const int zoom : {100, 150}) {
            const QSize window = zoomedLayout(zoom);
            const Placement windowed{{0, 0}, zoom / 100.0};
            if (const auto at = bareBeforeOnButtonAfter(b.page, b.button, window, windowed,
                                                        centred(window, full)))
                QTest::addRow("%d %%, into full screen, on %s", zoom, b.name)
                    << b.page << zoom << false << b.button << *at << false << pageName[b.page];
            if (const auto at = bareBeforeOnButtonAfter(b.page, b.button, screen,
                                                        centred(screen, full), windowed))
                QTest::addRow("%d %%, out of full screen, on %s", zoom, b.name)
                    << b.page << zoom << true << b.button << *at << false << pageName[b.page];
        }
    // On a button, two clicks as ever, whatever the scale: two page turns.
    QTest::addRow("full screen, page 1, on 次へ")
        << 1 << 100 << true << defs::viewerButton(ViewerButton::Next).rect()
        << centred(screen, full).toWindow(on(ViewerButton::Next)) << true
        << QStringLiteral("character page 3");
    QTest::addRow("150 %%, page 1, on 次へ")
        << 1 << 150 << false << defs::viewerButton(ViewerButton::Next).rect()
        << on(ViewerButton::Next) * 3 / 2 << true << QStringLiteral("character page 3");
}

// A double click that changes full screen changes the scale under its own
// press: that press, its move and its release were aimed at the picture as
// it lay, and reach no button of the new scale. Full screen changes once,
// nothing opens, no page turns, no button stays down.
void TestPresentation::doubleClickThatChangesTheScaleHitsNoButton()
{
    QFETCH(int, page);
    QFETCH(int, zoomPercent);
    QFETCH(bool, fromFullScreen);
    QFETCH(QRect, button);
    QFETCH(QPoint, at);
    QFETCH(bool, twoClicks);
    QFETCH(QString, whereAfter);
    ProgramWithScaledPictures p;
    Form &form = showScreen(p, page);
    QTRY_VERIFY(form.isVisible() && form.takesKeys());
    for (int percent = 100; percent < zoomPercent; percent += 50)
        key(form, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(form.window().size(), zoomedLayout(zoomPercent));
    if (fromFullScreen)
        goFullScreen(form);
    // Where the first press lands, there is a button only for two clicks.
    moveTo(form, at);
    QCOMPARE(showsHand(form), twoClicks);
    FullScreenChanges changes(p.runtime);
    // When the last release comes the window places the picture at its new
    // scale: the point lies on the button there.
    int releases = 0;
    bool onButton = false;
    const QPoint releaseAt = at + QPoint(1, 0);
    OnEvent lastRelease(form.window(), QEvent::MouseButtonRelease, [&] {
        if (++releases == 2)
            onButton = form.pictureToWindow(button).contains(releaseAt);
    });
    doubleClick(form, at, releaseAt);
    QVERIFY(onButton);
    QTRY_COMPARE(where(p), whereAfter);
    const bool fullScreenAfter = fromFullScreen == twoClicks;
    QTRY_COMPARE(form.window().size(), fullScreenAfter ? screenSize() : zoomedLayout(zoomPercent));
    QTRY_VERIFY(form.takesKeys());
    QCOMPARE(form.window().isFullScreen(), fullScreenAfter);
    QCOMPARE(changes.count, twoClicks ? 0 : 1);
    QVERIFY(!form.captureHolder());
    for (const ButtonRef b : form.buttons())
        QVERIFY(!form.isDown(b) && b.control().visible());
}

void TestPresentation::viewKeysDuringAWipeActAfterIt_data()
{
    QTest::addColumn<bool>("fromFullScreen");
    QTest::addColumn<QList<int>>("keys"); // with Ctrl for a zoom key
    QTest::addColumn<int>("repeats");     // of each key while it is held
    QTest::addColumn<bool>("fullScreenAfter");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("zoomAfter");

    const int zoomIn = (Qt::CTRL | Qt::Key_Plus).toCombined();
    const int zoomInEqual = (Qt::CTRL | Qt::Key_Equal).toCombined();
    const int zoomOut = (Qt::CTRL | Qt::Key_Minus).toCombined();
    const int zoomReset = (Qt::CTRL | Qt::Key_0).toCombined();
    QTest::addRow("F11") << false << QList<int>{Qt::Key_F11} << 0 << true << 1 << 100;
    // A held key repeats; only its press counts.
    QTest::addRow("F11 held") << false << QList<int>{Qt::Key_F11} << 5 << true << 1 << 100;
    QTest::addRow("Ctrl+plus held") << false << QList<int>{zoomIn} << 5 << false << 0 << 150;
    QTest::addRow("Escape in full screen")
        << true << QList<int>{Qt::Key_Escape} << 0 << false << 1 << 100;
    // In a window Escape is the screen's key, dropped in a wipe as ever.
    QTest::addRow("Escape in a window, then F11")
        << false << QList<int>{Qt::Key_Escape, Qt::Key_F11} << 0 << true << 1 << 100;
    QTest::addRow("F11, then Escape, in a window")
        << false << QList<int>{Qt::Key_F11, Qt::Key_Escape} << 0 << true << 1 << 100;
    // In the order pressed, each as it was meant: Escape pressed in full
    // screen leaves it, pressed after F11 it meant the same.
    QTest::addRow("Escape, then F11, in full screen")
        << true << QList<int>{Qt::Key_Escape, Qt::Key_F11} << 0 << true << 2 << 100;
    QTest::addRow("F11, then Escape, in full screen")
        << true << QList<int>{Qt::Key_F11, Qt::Key_Escape} << 0 << false << 1 << 100;
    QTest::addRow("Ctrl+plus") << false << QList<int>{zoomIn} << 0 << false << 0 << 150;
    QTest::addRow("Ctrl+plus, Ctrl+equal, Ctrl+minus")
        << false << QList<int>{zoomIn, zoomInEqual, zoomOut} << 0 << false << 0 << 150;
    QTest::addRow("Ctrl+plus, Ctrl+0")
        << false << QList<int>{zoomIn, zoomReset} << 0 << false << 0 << 100;
    // Zoom is a window's: in full screen its keys do nothing.
    QTest::addRow("F11, then Ctrl+plus")
        << false << QList<int>{Qt::Key_F11, zoomIn} << 0 << true << 1 << 100;
    QTest::addRow("Ctrl+plus, then F11")
        << false << QList<int>{zoomIn, Qt::Key_F11} << 0 << true << 1 << 150;
}

// F11, Escape in full screen and the zoom keys pressed during a wipe wait:
// every strip is copied at the scale the wipe began at, then they act.
void TestPresentation::viewKeysDuringAWipeActAfterIt()
{
    QFETCH(bool, fromFullScreen);
    QFETCH(QList<int>, keys);
    QFETCH(int, repeats);
    QFETCH(bool, fullScreenAfter);
    QFETCH(int, changes);
    QFETCH(int, zoomAfter);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QTRY_VERIFY(viewer.takesKeys());
    if (fromFullScreen)
        goFullScreen(viewer);
    QWidget &window = viewer.window();
    const qreal scale = viewer.view().scale();
    FullScreenChanges stateChanges(p.runtime);
    int pass = 0;
    int atOldScale = 0;
    p.runtime.setYieldObserver([&] {
        if (!viewer.isLoaded() || viewer.mousePointer() != MousePointer::Hourglass)
            return;
        if (viewer.view().scale() == scale && window.isFullScreen() == fromFullScreen &&
            stateChanges.count == 0)
            ++atOldScale;
        if (pass++ == StripsPerWipe / 4)
            for (const int k : keys) {
                const Qt::Key key = QKeyCombination::fromCombined(k).key();
                const Qt::KeyboardModifiers modifiers =
                    QKeyCombination::fromCombined(k).keyboardModifiers();
                sendKey(window, QEvent::KeyPress, key, modifiers);
                for (int i = 0; i < repeats; ++i) {
                    sendKey(window, QEvent::KeyRelease, key, modifiers, true);
                    sendKey(window, QEvent::KeyPress, key, modifiers, true);
                }
                sendKey(window, QEvent::KeyRelease, key, modifiers);
            }
    });
    key(viewer, Qt::Key_Right);
    QTRY_COMPARE(viewer.currentPage(), std::int16_t(2));
    QTRY_VERIFY(viewer.mousePointer() != MousePointer::Hourglass);
    p.runtime.setYieldObserver({});
    QCOMPARE(pass, StripsPerWipe);
    QCOMPARE(atOldScale, StripsPerWipe);
    QTRY_COMPARE(window.size(), fullScreenAfter ? screenSize() : zoomedLayout(zoomAfter));
    QCOMPARE(window.isFullScreen(), fullScreenAfter);
    QCOMPARE(stateChanges.count, changes);
    QCOMPARE(p.runtime.presentation().zoomPercent(), zoomAfter);
    QCOMPARE(where(p), QStringLiteral("character page 2"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPresentation::viewKeysDuringAHandOverActInTheNextWindow_data()
{
    QTest::addColumn<int>("keyPressed"); // with Ctrl for a zoom key
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("fullScreenAfter");
    QTest::addColumn<int>("zoomAfter");

    QTest::addRow("Ctrl+plus") << (Qt::CTRL | Qt::Key_Plus).toCombined() << 0 << false << 150;
    QTest::addRow("F11") << int(Qt::Key_F11) << 0 << true << 100;
    // A held key repeats; only its press counts.
    QTest::addRow("F11 held") << int(Qt::Key_F11) << 5 << true << 100;
    QTest::addRow("Ctrl+plus held") << (Qt::CTRL | Qt::Key_Plus).toCombined() << 5 << false << 150;
    // F1's key list is the window's own: it does not wait.
    QTest::addRow("F1") << int(Qt::Key_F1) << 0 << false << 100;
}

// A view key pressed in the menu's window while it hands over to a viewer
// acts once the viewer is up: full screen and zoom are the program's.
void TestPresentation::viewKeysDuringAHandOverActInTheNextWindow()
{
    QFETCH(int, keyPressed);
    QFETCH(int, repeats);
    QFETCH(bool, fullScreenAfter);
    QFETCH(int, zoomAfter);
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.takesKeys());
    const QKeyCombination combination = QKeyCombination::fromCombined(keyPressed);
    bool sent = false;
    p.runtime.setYieldObserver([&] {
        if (sent || !menu.isUnloading())
            return;
        sent = true;
        QWidget &window = menu.window();
        const Qt::Key k = combination.key();
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        sendKey(window, QEvent::KeyPress, k, modifiers);
        for (int i = 0; i < repeats; ++i) {
            sendKey(window, QEvent::KeyRelease, k, modifiers, true);
            sendKey(window, QEvent::KeyPress, k, modifiers, true);
        }
        sendKey(window, QEvent::KeyRelease, k, modifiers);
    });
    click(menu, on(MenuButton::Character));
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    p.runtime.setYieldObserver({});
    QVERIFY(sent);
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QTRY_COMPARE(viewer.window().size(), fullScreenAfter ? screenSize() : zoomedLayout(zoomAfter));
    QCOMPARE(viewer.window().isFullScreen(), fullScreenAfter);
    QCOMPARE(p.runtime.presentation().zoomPercent(), zoomAfter);
    QVERIFY(!viewer.keyList() && !menu.keyList());
    QTRY_VERIFY(viewer.takesKeys());
    // Nothing waits any more: the next screen opens as this one is.
    click(viewer, fullScreenAfter
                      ? centred(screenSize(), fullScreenScale()).toWindow(on(ViewerButton::Menu))
                      : on(ViewerButton::Menu) * zoomAfter / 100);
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    QTRY_COMPARE(menu.window().size(), fullScreenAfter ? screenSize() : zoomedLayout(zoomAfter));
}

void TestPresentation::fullScreenCarriesOverHandOvers()
{
    ProgramWithScaledPictures p;
    QObject context;
    // F11 on the splash, as soon as it shows; the menu follows in full screen.
    whenTrue(
        &context, [&] { return p.Form0.isVisible() && p.Form0.acceptsInput(); },
        [&] {
            key(p.Form0, Qt::Key_F11);
            key(p.Form0, Qt::Key_Return);
        });
    // Between the splash and the menu, the splash stays up: no desktop shows.
    bool gap = false;
    p.runtime.setYieldObserver([&] {
        if (!p.Form0.isLoaded() && !p.Form1.isVisible() && !p.Form0.window().isVisible())
            gap = true;
    });
    p.Main();
    p.runtime.setYieldObserver({});
    QVERIFY(!gap);
    QTRY_VERIFY(p.Form1.isVisible());
    QVERIFY(!p.Form0.window().isVisible());
    QVERIFY(p.Form1.window().isFullScreen());
    QTRY_VERIFY(p.Form1.window().isActiveWindow());
    QTRY_COMPARE(p.Form1.window().size(), screenSize());
    // An entry clicked at its place on the screen opens its section, full screen too.
    const QPoint origin = pictureOnScreen().topLeft();
    const QPoint entry = on(MenuButton::System);
    click(p.Form1, {edgePx(entry.x(), origin.x()), edgePx(entry.y(), origin.y())});
    QTRY_COMPARE(where(p), QStringLiteral("system page 1"));
    QVERIFY(p.Form3.window().isFullScreen());
    key(p.Form3, Qt::Key_Right);
    QTRY_COMPARE(p.Form3.currentPage(), std::int16_t(2));
    const QPoint menuButton = on(ViewerButton::Menu);
    QTRY_VERIFY(p.Form3.acceptsInput() && p.Form3.mousePointer() == MousePointer::Default);
    click(p.Form3, {edgePx(menuButton.x(), origin.x()), edgePx(menuButton.y(), origin.y())});
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    QVERIFY(p.Form1.window().isFullScreen());
    // Over the window that came, a still pointer hides too, with no move.
    QTRY_VERIFY_WITH_TIMEOUT(p.Form1.mouseInput().pointerHidden(),
                             MouseInput::IdlePointerHideMs * 3);
    // The question opens over it at its own size.
    QuestionAnswerer no(QMessageBox::No);
    const QPoint quit = on(MenuButton::Quit);
    click(p.Form1, {edgePx(quit.x(), origin.x()), edgePx(quit.y(), origin.y())});
    QTRY_COMPARE(no.answered(), 1);
    QVERIFY(no.seen().geometry.width() < screenSize().width() / 2);
}

void TestPresentation::stillPointerHides()
{
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    goFullScreen(menu);
    QElapsedTimer sinceMove;
    PointerHideClock hide(menu.window(), sinceMove);
    sinceMove.start();
    moveTo(menu, pictureOnScreen().center());
    QVERIFY(menu.window().cursor().shape() != Qt::BlankCursor);
    // A move within the wait starts it again: timed from the last move.
    QTest::qWait(HidesAfterMs / 2);
    hide.hiddenAtMs = -1;
    sinceMove.start();
    moveTo(menu, pictureOnScreen().center() + QPoint(1, 0));
    QVERIFY(menu.window().cursor().shape() != Qt::BlankCursor);
    QTRY_VERIFY_WITH_TIMEOUT(hide.hiddenAtMs >= 0, HidesNotAfterMs * 2);
    QVERIFY2(hide.hiddenAtMs >= HidesNotBeforeMs && hide.hiddenAtMs <= HidesNotAfterMs,
             qPrintable(QStringLiteral("hid %1 ms after the last move").arg(hide.hiddenAtMs)));
    QVERIFY(menu.mouseInput().pointerHidden());
    moveTo(menu, pictureOnScreen().center());
    QVERIFY(menu.window().cursor().shape() != Qt::BlankCursor);
    // Not while the question is open over it: the window shows the arrow
    // however long the pointer stands still.
    QObject context;
    bool hidden = true;
    Qt::CursorShape shape = Qt::BlankCursor;
    whenTrue(
        &context, [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
        [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QTest::qWait(MouseInput::IdlePointerHideMs + 500);
            hidden = menu.mouseInput().pointerHidden();
            shape = menu.window().cursor().shape();
            box->button(QMessageBox::No)->click();
        });
    const QPoint origin = pictureOnScreen().topLeft();
    const QPoint quit = on(MenuButton::Quit);
    click(menu, {edgePx(quit.x(), origin.x()), edgePx(quit.y(), origin.y())});
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!hidden);
    QCOMPARE(shape, Qt::ArrowCursor);
    // In a window it never hides.
    key(menu, Qt::Key_F11);
    QTRY_VERIFY(!menu.window().isFullScreen());
    moveTo(menu, {10, 10});
    QTest::qWait(MouseInput::IdlePointerHideMs + 500);
    QVERIFY(!menu.mouseInput().pointerHidden());
}

void TestPresentation::zoomSteps()
{
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    QWidget &window = menu.window();
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize frame = window.frameGeometry().size() - window.size();
    const auto zoomed = [](int percent) {
        return QSize(defs::ClientWidthPx * percent / 100, defs::ClientHeightPx * percent / 100);
    };
    const auto centred = [&] {
        const QPoint off =
            window.frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
        return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
    };
    int expected = 100;
    for (const int percent : {150, 200, 250, 300, 300}) {
        key(menu, Qt::Key_Plus, Qt::ControlModifier);
        const QSize framed = zoomed(percent) + frame;
        if (framed.width() <= available.width() && framed.height() <= available.height())
            expected = percent;
        QTRY_COMPARE(window.size(), zoomed(expected));
        QVERIFY2(centred(), qPrintable(QString::number(percent)));
    }
    QVERIFY(expected >= 250); // both screens take 250 %
    key(menu, Qt::Key_Minus, Qt::ControlModifier);
    QTRY_COMPARE(window.size(), zoomed(expected - 50));
    key(menu, Qt::Key_0, Qt::ControlModifier);
    QTRY_COMPARE(window.size(), defs::ClientSizePx);
    key(menu, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(window.size(), defs::ClientSizePx);
    // Ctrl with the wheel: a notch up zooms in, as Ctrl+plus.
    QWheelEvent up(QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)), QPoint(),
                   QPoint(0, WheelNotch), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(&window, &up);
    QTRY_COMPARE(window.size(), zoomed(150));
    QVERIFY(centred());
    // Every later window opens at the same zoom; full screen leaves it be.
    click(menu, on(MenuButton::Character) * 3 / 2);
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    QCOMPARE(viewer.window().size(), zoomed(150));
    goFullScreen(viewer);
    key(viewer, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(viewer.window().size(), screenSize());
    key(viewer, Qt::Key_F11);
    QTRY_COMPARE(viewer.window().size(), zoomed(150));
    // Plain + and - are no zoom keys, nor is Alt with them.
    key(viewer, Qt::Key_Plus);
    key(viewer, Qt::Key_Plus, Qt::AltModifier);
    QCOMPARE(viewer.window().size(), zoomed(150));
}

void TestPresentation::zoomedWindowShowsTheLayoutScaled()
{
    for (const int percent : {150, 200}) {
        ProgramWithScaledPictures p;
        Form &menu = showScreen(p, 0);
        QTRY_VERIFY(menu.isVisible());
        for (int step = 150; step <= percent; step += 50)
            key(menu, Qt::Key_Plus, Qt::ControlModifier);
        const QSize size(defs::ClientWidthPx * percent / 100, defs::ClientHeightPx * percent / 100);
        QTRY_COMPARE(menu.window().size(), size);
        QImage shown;
        QTRY_VERIFY((shown = onScreen(menu)).size() == size);
        const QRect left(0, 0, size.width() / 2, size.height());
        QCOMPARE(
            differing(shown.copy(left), artworkAt(defs::MenuArtwork, percent / 100.0).copy(left)),
            0);
    }
}

void TestPresentation::keyListListsTheScreensKeys()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QTRY_VERIFY(viewer.acceptsInput());
    QWidget &window = viewer.window();
    const auto send = [&](QWidget *to, QEvent::Type type, Qt::Key k, bool autoRepeat) {
        QKeyEvent event(type, k, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(to, &event);
    };
    send(&window, QEvent::KeyPress, Qt::Key_F1, false);
    QTRY_VERIFY(viewer.keyList());
    const KeyListWindow *list = viewer.keyList();
    QCOMPARE(list->parentWidget(), &window);
    QCOMPARE(QApplication::activeModalWidget(), list);
    // The F1 that opened it, held on, does not close it.
    QWidget *focused = list->focusWidget();
    QVERIFY(focused);
    for (int i = 0; i < 3; ++i)
        send(focused, QEvent::KeyPress, Qt::Key_F1, true);
    send(focused, QEvent::KeyRelease, Qt::Key_F1, false);
    QVERIFY(viewer.keyList());

    // Every key of the screen's tables, and no other.
    QSet<QString> expected;
    for (const std::span<const KeyBinding> table :
         {Keyboard::viewBindings(), viewer.keyBindings(), Keyboard::commonBindings()})
        for (const KeyBinding &row : table)
            expected << keyCapName(row);
    const QStringList shown = keyNames(list->rows());
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()), expected);
    const auto says = [&](const QString &name) {
        for (const KeyListRow &row : list->rows())
            if (row.keys.split(u' ').contains(name))
                return row.meaning;
        return QString();
    };
    QCOMPARE(says(QStringLiteral("→")), QStringLiteral("次へ"));
    QCOMPARE(says(QStringLiteral("Backspace")), QStringLiteral("戻る"));
    QCOMPARE(says(QStringLiteral("Home")), QStringLiteral("最初のページ"));
    QCOMPARE(says(QStringLiteral("F11")), QStringLiteral("全画面表示にする／戻す"));
    // What the window shows is the rows, in a list that screen readers read
    // as a list, each row whole.
    auto *shownList = list->findChild<QListWidget *>();
    QVERIFY(shownList);
    QCOMPARE(shownList->count(), int(list->rows().size()));
    QCOMPARE(shownList->item(0)->text(), list->rows().front().keys);
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(shownList);
    QCOMPARE(read->role(), QAccessible::List);
    QCOMPARE(read->text(QAccessible::Name), QStringLiteral("キー一覧"));
    QCOMPARE(read->childCount(), int(list->rows().size()));
    QCOMPARE(read->child(0)->role(), QAccessible::ListItem);
    QCOMPARE(read->child(0)->text(QAccessible::Name),
             list->rows().front().keys + u'\u3000' + list->rows().front().meaning);

    // A fresh F1 closes it, and the page takes keys again.
    send(focused, QEvent::KeyPress, Qt::Key_F1, false);
    QTRY_VERIFY(!viewer.keyList());
    key(viewer, Qt::Key_Right);
    QTRY_COMPARE(viewer.currentPage(), std::int16_t(2));

    // The menu's list has its number keys and no Home; ? opens it, Escape closes.
    key(viewer, Qt::Key_Escape);
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    key(p.Form1, Qt::Key_Question);
    QTRY_VERIFY(p.Form1.keyList());
    const QStringList menuKeys = keyNames(p.Form1.keyList()->rows());
    QVERIFY(menuKeys.contains(QStringLiteral("1")) && menuKeys.contains(QStringLiteral("2")));
    QVERIFY(!menuKeys.contains(QStringLiteral("Home")));
    QTest::keyClick(p.Form1.keyList()->focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!p.Form1.keyList());
    QVERIFY(p.Form1.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPresentation::settledWindowShowsTheDrawing_data()
{
    QTest::addColumn<int>("page");      // 0: the menu
    QTest::addColumn<int>("zoomSteps"); // Ctrl+plus presses; none: full screen
    QTest::addColumn<QuitAsked>("asked");
    QTest::addRow("menu, full screen") << 0 << 0 << QuitAsked::Not;
    QTest::addRow("page 2, full screen") << 2 << 0 << QuitAsked::Not;
    QTest::addRow("menu, zoom 250") << 0 << 3 << QuitAsked::Not;
    QTest::addRow("page 2, zoom 250") << 2 << 3 << QuitAsked::Not;
    // The drawings come while the question is open, and it is answered No.
    QTest::addRow("menu, full screen, 終了 asked") << 0 << 0 << QuitAsked::ByQuitButton;
    QTest::addRow("menu, zoom 250, close box asked") << 0 << 3 << QuitAsked::ByCloseBox;
}

// Once settled, full screen and zoom show the program's own drawing at the
// device size, pixel for pixel, with the buttons' raised faces drawn on
// their places; so does a menu whose drawings came while it asked whether to
// quit (in its unload) and that stays.
void TestPresentation::settledWindowShowsTheDrawing()
{
    QFETCH(int, page);
    QFETCH(int, zoomSteps);
    QFETCH(QuitAsked, asked);
    Program p;
    if (asked != QuitAsked::Not)
        p.runtime.pictureDrawer().holdBack(true);
    Form &form = showScreen(p, page);
    QTRY_VERIFY(form.isVisible());
    if (zoomSteps == 0) {
        goFullScreen(form);
    } else {
        for (int i = 0; i < zoomSteps; ++i)
            key(form, Qt::Key_Plus, Qt::ControlModifier);
        if (form.view().scale() != 2.5)
            QSKIP("the screen's free area has no room for 250 %");
    }
    const qreal ratio = form.devicePixelRatio();
    QVERIFY(isDrawnRatio(ratio));
    const QImage want = page == 0 ? drawnAtDeviceSize(defs::MenuArtwork, {&p.Form1.Picture1}, ratio)
                                  : drawnAtDeviceSize(pageOf(defs::Section::Character, page),
                                                      {&p.Form2.Picture2}, ratio);
    if (asked != QuitAsked::Not) {
        // Once it shows its scaled pictures at the new scale, settled, the
        // form has given its orders to the drawer, which holds them back
        // until the question is open.
        QTRY_VERIFY(form.takesKeys() && showsScaled(form, defs::MenuArtwork));
        int drawnUnderQuestion = 0;
        const QMetaObject::Connection counting = connect(
            &p.runtime.pictureDrawer(), &PictureDrawer::drawn, this, [&](const DrawOrder &order) {
                if (std::string_view(order.resource) == defs::MenuArtwork &&
                    QApplication::activeModalWidget())
                    ++drawnUnderQuestion;
            });
        QObject context;
        whenTrue(
            &context, [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
            [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                const auto answerNo = qScopeGuard([box] { box->button(QMessageBox::No)->click(); });
                p.runtime.pictureDrawer().holdBack(false);
                QTRY_VERIFY_WITH_TIMEOUT(drawnUnderQuestion > 0, DrawnWithinMs);
            });
        if (asked == QuitAsked::ByQuitButton)
            click(form, form.pictureToWindow(defs::menuButton(MenuButton::Quit).rect()).center());
        else
            closeBox(form);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        disconnect(counting);
        QVERIFY(drawnUnderQuestion > 0);
        QCOMPARE(where(p), QStringLiteral("menu"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(pictureShown(form) == want, DrawnWithinMs);
    // Not what the scaled pictures show.
    QVERIFY(
        pageRows(decodePicture(
                     page == 0 ? defs::MenuArtwork : pageOf(defs::Section::Character, page), ratio),
                 ratio) != pageRows(want, ratio));
}

// A page's drawing that comes in the middle of a wipe waits for its end:
// every strip of the wipe is of the scaled page, and then the drawn page
// replaces it whole.
void TestPresentation::drawingWaitsForTheWipe()
{
    // The drawing thread reads these until the program joins it: they outlive
    // the program. A failed check must not leave the thread waiting for ever,
    // nor the program's end waiting for the thread: the guard comes after.
    const char *page2 = pageOf(defs::Section::Character, 2);
    QSemaphore mayDraw;
    QSemaphore drawnPage2;
    Program p;
    const auto letDraw = qScopeGuard([&mayDraw] { mayDraw.release(1000); });
    PageViewer &viewer = openSection(p, defs::Section::Character);
    p.runtime.pictureDrawer().setDrawFunction([&](const DrawOrder &order) {
        if (order.resource == page2)
            mayDraw.acquire();
        QImage picture = drawEmbeddedPicture(order);
        if (order.resource == page2)
            drawnPage2.release();
        return picture;
    });
    goFullScreen(viewer);
    const qreal ratio = viewer.devicePixelRatio();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.showsDrawnPage(), DrawnWithinMs);
    const QImage scaled2 = pageRows(decodePicture(page2, ratio), ratio);
    int pass = 0;
    int handedOverAtPass = -1;
    QStringList faults;
    connect(&p.runtime.pictureDrawer(), &PictureDrawer::drawn, this, [&](const DrawOrder &order) {
        if (order.resource == page2 && handedOverAtPass < 0)
            handedOverAtPass = pass;
    });
    p.runtime.setYieldObserver([&] {
        if (!viewer.isLoaded() || viewer.mousePointer() != MousePointer::Hourglass)
            return;
        ++pass;
        if (viewer.Picture1[0].isDrawn())
            faults << QStringLiteral("pass %1: the buffer took the drawing").arg(pass);
        if (pass == 10) {
            mayDraw.release();
            // The drawing is done and on its way to this thread.
            if (!drawnPage2.tryAcquire(1, DrawnWithinMs))
                faults << QStringLiteral("page 2 was not drawn");
            // Handed to the drawer now, in the middle of the wipe, however
            // late the drawing thread, of low priority, gets to send it.
            const QDeadlineTimer deadline(DrawnWithinMs);
            while (handedOverAtPass < 0 && !deadline.hasExpired()) {
                QCoreApplication::sendPostedEvents(&p.runtime.pictureDrawer(), QEvent::MetaCall);
                QThread::yieldCurrentThread();
            }
        }
        if (pass == StripsPerWipe && pageRows(viewer.hDC().image(), ratio) != scaled2)
            faults << QStringLiteral("the wiped page is not the scaled page 2 whole");
    });
    key(viewer, Qt::Key_Right);
    QTRY_COMPARE(viewer.currentPage(), std::int16_t(2));
    QTRY_VERIFY(viewer.mousePointer() != MousePointer::Hourglass);
    p.runtime.setYieldObserver({});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY2(
        pass == StripsPerWipe && handedOverAtPass > 0 && handedOverAtPass < StripsPerWipe,
        qPrintable(QStringLiteral("handed over at pass %1 of %2").arg(handedOverAtPass).arg(pass)));
    QTRY_VERIFY(viewer.showsDrawnPage());
    QTRY_COMPARE_WITH_TIMEOUT(pictureShown(viewer),
                              drawnAtDeviceSize(page2, {&viewer.Picture2}, ratio), DrawnWithinMs);
}

// The page that Next will show is drawn ahead, so that Next wipes in a drawn
// page at once; Back wipes in its page scaled, and the drawing follows. Once
// settled, the surface alone holds the page that shows: of the pages, only
// the one ahead keeps pixels.
void TestPresentation::turnsWipeInThePageDrawnAhead()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goFullScreen(viewer);
    const qreal ratio = viewer.devicePixelRatio();
    bool wipedDrawn = false;
    bool wipedScaled = false;
    p.runtime.setYieldObserver([&] {
        if (viewer.mousePointer() != MousePointer::Hourglass)
            return;
        (viewer.Picture1[0].isDrawn() ? wipedDrawn : wipedScaled) = true;
    });
    const struct {
        Qt::Key key;
        int page;
        bool drawnAhead;
    } turns[] = {{Qt::Key_Right, 2, true}, {Qt::Key_Right, 3, true}, {Qt::Key_Left, 2, false},
                 {Qt::Key_Right, 3, true}, {Qt::Key_End, 4, true},   {Qt::Key_Left, 3, false}};
    for (const auto &turn : turns) {
        const QString where = QStringLiteral("turned to page %1").arg(turn.page);
        if (turn.drawnAhead)
            QTRY_VERIFY_WITH_TIMEOUT(viewer.Picture3[std::int16_t(turn.page - 1)].isDrawn(),
                                     DrawnWithinMs);
        wipedDrawn = wipedScaled = false;
        key(viewer, turn.key);
        QTRY_COMPARE(viewer.currentPage(), std::int16_t(turn.page));
        QTRY_VERIFY(viewer.mousePointer() != MousePointer::Hourglass);
        QVERIFY2(wipedDrawn == turn.drawnAhead && wipedScaled != turn.drawnAhead,
                 qPrintable(where));
        const QImage drawn = pageRows(
            artwork::drawPicture(pageOf(defs::Section::Character, turn.page), ratio), ratio);
        if (turn.drawnAhead)
            QVERIFY2(pageRows(viewer.hDC().image(), ratio) == drawn, qPrintable(where));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsDrawnPage(), DrawnWithinMs);
        QVERIFY2(pageRows(viewer.hDC().image(), ratio) == drawn, qPrintable(where));
        QVERIFY2(viewer.Picture1[0].picture().isNull(), qPrintable(where));
        for (const PictureControl &page : viewer.Picture3) {
            if (page.index() + 1 == turn.page + 1)
                QTRY_VERIFY_WITH_TIMEOUT(page.isDrawn(), DrawnWithinMs);
            else
                QVERIFY2(page.picture().isNull(),
                         qPrintable(QStringLiteral("on page %1, page %2 keeps its pixels")
                                        .arg(turn.page)
                                        .arg(page.index() + 1)));
        }
    }
    p.runtime.setYieldObserver({});
}

namespace {

// What a form holds at its device size, as the pictures' part tells it: one
// line each, "Picture3 1 drawn". Each is checked against the control's own
// pixels, so that a part that only claims to have let a picture go fails.
QStringList heldPictures(Form &form, const std::vector<ControlArray *> &arrays)
{
    QStringList held;
    for (const DevicePictures::Held &picture : form.devicePictures().held()) {
        held << picture.where +
                    (picture.drawn ? QStringLiteral(" drawn") : QStringLiteral(" scaled"));
        for (ControlArray *array : arrays)
            for (const PictureControl &control : *array)
                if (picture.where == QStringLiteral("%1 %2")
                                         .arg(QLatin1String(array->name()))
                                         .arg(control.index()) &&
                    (control.picture().cacheKey() != picture.pixels.cacheKey() ||
                     control.picture().constBits() != picture.pixels.constBits()))
                    held.last() += QStringLiteral(" (not its control's pixels)");
    }
    return held;
}

} // namespace

// At 100 % a viewer holds every picture. Where pictures are drawn at the
// device size, a settled viewer holds, of its pages, only the one Next shows,
// drawn ahead; the surface holds the page that shows, drawn, and the buffer it
// came through goes. Its buttons stay. After a hand-over it holds nothing
// until it opens again.
void TestPresentation::viewerKeepsThePageAheadAlone()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    const std::vector<ControlArray *> arrays{&viewer.Picture1, &viewer.Picture2, &viewer.Picture3};
    // At 100 % the embedded pictures are small, and every one stays.
    key(viewer, Qt::Key_Right);
    QTRY_COMPARE(viewer.currentPage(), std::int16_t(2));
    QTRY_VERIFY(viewer.takesKeys());
    QStringList everyPicture;
    for (const ControlArray *array : arrays)
        for (const PictureControl &control : *array)
            everyPicture << QStringLiteral("%1 %2 scaled")
                                .arg(QLatin1String(array->name()))
                                .arg(control.index());
    QCOMPARE(heldPictures(viewer, arrays), everyPicture);
    key(viewer, Qt::Key_Left);
    QTRY_COMPARE(viewer.currentPage(), std::int16_t(1));
    goFullScreen(viewer);
    // The buttons held, by their indexes, and the page held ahead.
    const auto keeps = [](QLatin1String buttons, int ahead) {
        QStringList held;
        for (const char button : buttons)
            held << QStringLiteral("Picture2 %1 drawn").arg(QLatin1Char(button));
        if (ahead >= 0)
            held << QStringLiteral("Picture3 %1 drawn").arg(ahead);
        return held;
    };
    const auto press = [](Form &form, Qt::Key k) {
        return [&form, k] {
            QTRY_VERIFY(form.takesKeys());
            key(form, k);
        };
    };
    const auto clickMenu = [&viewer] {
        QTRY_VERIFY(viewer.takesKeys());
        const QPoint origin = pictureOnScreen().topLeft();
        const QPoint menu = on(ViewerButton::Menu);
        click(viewer, {edgePx(menu.x(), origin.x()), edgePx(menu.y(), origin.y())});
    };
    // A face that hides keeps its pixels, unless the scale changes: Back,
    // hidden on page 1 when full screen came, is made again when it shows.
    const QLatin1String allButtons("0123");
    const QLatin1String noBack("023");
    const struct {
        const char *step;
        std::function<void()> act;
        QStringList held;
    } steps[] = {
        {"opened on page 1", [] {}, keeps(noBack, 1)},
        {"Next to page 2", press(viewer, Qt::Key_Right), keeps(allButtons, 2)},
        {"Next to page 3", press(viewer, Qt::Key_Right), keeps(allButtons, 3)},
        {"Back to page 2", press(viewer, Qt::Key_Left), keeps(allButtons, 2)},
        {"Home", press(viewer, Qt::Key_Home), keeps(allButtons, 1)},
        {"End", press(viewer, Qt::Key_End), keeps(allButtons, -1)},
        {"handed over to the menu", clickMenu, {}},
        {"opened again", press(p.Form1, Qt::Key_1), keeps(allButtons, 1)},
        {"Next to page 2", press(viewer, Qt::Key_Right), keeps(allButtons, 2)},
        // Out of full screen the window's zoom, 150 %, is drawn too.
        {"a change of scale", press(viewer, Qt::Key_F11), keeps(allButtons, 2)},
    };
    key(viewer, Qt::Key_F11);
    QTRY_VERIFY(!viewer.window().isFullScreen() && viewer.takesKeys());
    key(viewer, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(viewer.devicePixelRatio(), 1.5);
    goFullScreen(viewer);
    for (const auto &step : steps) {
        step.act();
        QTRY_VERIFY2_WITH_TIMEOUT(
            heldPictures(viewer, arrays) == step.held,
            qPrintable(QStringLiteral("%1: holds %2")
                           .arg(QLatin1String(step.step), heldPictures(viewer, arrays).join(u','))),
            DrawnWithinMs);
        if (viewer.isLoaded())
            QVERIFY2(viewer.showsDrawnPage(), step.step);
    }
    QCOMPARE(viewer.devicePixelRatio(), 1.5);
}

// Where pictures are drawn at the screen's size, a screen that hands over
// gives its pictures back before the next one makes its own; its window still
// shows what it showed until the next one is up.
void TestPresentation::handOverGivesPicturesBack()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goFullScreen(viewer);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.showsDrawnPage() && viewer.Picture3[1].isDrawn(),
                             DrawnWithinMs);
    QStringList kept;
    bool menuShown = false;
    const OnEvent check(p.Form1.window(), QEvent::Show, [&] {
        menuShown = true;
        if (!viewer.isUnloading() || !viewer.window().isVisible())
            kept << QStringLiteral("the viewer is not up and unloading");
        if (!viewer.hDC().isNull())
            kept << QStringLiteral("the viewer's surface");
        for (const ControlArray *array : {&viewer.Picture1, &viewer.Picture3})
            for (const PictureControl &control : *array)
                if (!control.picture().isNull())
                    kept << QStringLiteral("%1 %2").arg(array->name()).arg(control.index());
    });
    const QPoint origin = pictureOnScreen().topLeft();
    const QPoint menu = on(ViewerButton::Menu);
    click(viewer, {edgePx(menu.x(), origin.x()), edgePx(menu.y(), origin.y())});
    QTRY_VERIFY(p.Form1.acceptsInput());
    QVERIFY(menuShown);
    QVERIFY2(kept.isEmpty(), qPrintable(kept.join(u'\n')));
    QVERIFY(p.Form1.window().isFullScreen());
}

namespace {

// The drawing thread draws each order only once the gate lets it through,
// and the drawings each owner is handed are counted.
void gateDrawings(Program &p, QSemaphore &gate, std::map<const void *, int> &drawnFor,
                  QObject *context)
{
    p.runtime.pictureDrawer().setDrawFunction([&gate](const DrawOrder &order) {
        gate.acquire();
        gate.release();
        return drawEmbeddedPicture(order);
    });
    QObject::connect(
        &p.runtime.pictureDrawer(), &PictureDrawer::drawn, context,
        [&drawnFor](const DrawOrder &, const QImage &, const void *owner) { ++drawnFor[owner]; });
}

// Orders a drawing of its own beside the forms'.
class OtherOwner final : public PictureDrawer::Owner {
public:
    explicit OtherOwner(PictureDrawer &drawer) : drawer_(drawer) {}
    ~OtherOwner() { drawer_.dropWaiting(*this); }
    void pictureDrawn(const DrawOrder &, const QImage &) override {}

private:
    PictureDrawer &drawer_;
};

// Opens the gate and returns once every order sent before has been drawn
// or dropped: another owner's order, sent last, is drawn last.
void drawEverythingOrdered(Program &p, QSemaphore &gate, std::map<const void *, int> &drawnFor)
{
    OtherOwner other(p.runtime.pictureDrawer());
    p.runtime.pictureDrawer().order(
        other, {defs::MenuArtwork, QRect(QPoint(0, 0), defs::ArtworkSizePx), 1.25});
    gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(drawnFor[&other], 1, DrawnWithinMs);
}

} // namespace

// Each form's orders are its own: a form that hands over drops what it
// ordered, and leaves another form's orders, waiting on the drawing thread,
// to be drawn and taken by that form alone.
void TestPresentation::dropLeavesAnotherFormsDrawings()
{
    // The drawing thread reads the gate until the program joins it; the
    // guard lets it through before the program waits for the thread.
    QSemaphore gate;
    Program p;
    const auto openGate = qScopeGuard([&gate] { gate.release(1000); });
    std::map<const void *, int> drawnFor;
    gateDrawings(p, gate, drawnFor, this);
    // Settled, a viewer shows its page scaled, its orders with the drawer.
    const auto showsScaledPage = [](PageViewer &viewer) {
        return viewer.takesKeys() &&
               showsScaled(viewer, pageOf(viewer.section(), viewer.currentPage()));
    };
    // Two viewers in full screen, one beside the other: the first one's
    // orders and then the second one's wait on the drawing thread.
    PageViewer &leaving = p.viewer(defs::Section::Character);
    PageViewer &staying = p.viewer(defs::Section::System);
    leaving.Show();
    QTRY_VERIFY(leaving.isVisible());
    goFullScreen(leaving);
    QTRY_VERIFY(showsScaledPage(leaving));
    staying.Show();
    QTRY_VERIFY(staying.isVisible() && staying.window().isFullScreen());
    QTRY_VERIFY(showsScaledPage(staying));
    const qreal ratio = staying.devicePixelRatio();
    QVERIFY(isDrawnRatio(ratio));
    // The first hands over to the menu: it gives its pictures back and drops
    // its orders.
    const QPoint origin = pictureOnScreen().topLeft();
    const QPoint menu = on(ViewerButton::Menu);
    click(leaving, {edgePx(menu.x(), origin.x()), edgePx(menu.y(), origin.y())});
    QTRY_VERIFY(p.Form1.acceptsInput() && !leaving.isLoaded());
    QVERIFY(staying.isLoaded());
    drawEverythingOrdered(p, gate, drawnFor);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(drawnFor[&leaving.devicePictures()], 0);
    QVERIFY(drawnFor[&staying.devicePictures()] > 0);
    QTRY_VERIFY_WITH_TIMEOUT(staying.showsDrawnPage(), DrawnWithinMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        pictureShown(staying),
        drawnAtDeviceSize(pageOf(defs::Section::System, 1), {&staying.Picture2}, ratio),
        DrawnWithinMs);
}

// A form that goes with no other loading inside its unload (the splash; the
// menu loads after it) drops its orders too: nothing of it is drawn after it
// closed, ahead of the next form's drawings.
void TestPresentation::closedFormsOrdersGo()
{
    QSemaphore gate;
    Program p;
    const auto openGate = qScopeGuard([&gate] { gate.release(1000); });
    std::map<const void *, int> drawnFor;
    gateDrawings(p, gate, drawnFor, this);
    // F11 on the splash; once it shows its picture scaled in full screen,
    // its orders with the drawer, Return closes it.
    QObject context;
    whenTrue(
        &context, [&] { return p.Form0.isVisible() && p.Form0.acceptsInput(); },
        [&] { key(p.Form0, Qt::Key_F11); });
    whenTrue(
        &context,
        [&] {
            return p.Form0.window().isFullScreen() && p.Form0.takesKeys() &&
                   showsScaled(p.Form0, defs::SplashArtwork);
        },
        [&] { key(p.Form0, Qt::Key_Return); });
    p.Main();
    QVERIFY(p.Form0.countdown() < Splash::TicksBeforeClose);
    QTRY_VERIFY(p.Form1.isVisible() && p.Form1.window().isFullScreen());
    const qreal ratio = p.Form1.devicePixelRatio();
    QVERIFY(isDrawnRatio(ratio));
    drawEverythingOrdered(p, gate, drawnFor);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(drawnFor[&p.Form0.devicePictures()], 0);
    QTRY_VERIFY_WITH_TIMEOUT(pictureShown(p.Form1) ==
                                 drawnAtDeviceSize(defs::MenuArtwork, {&p.Form1.Picture1}, ratio),
                             DrawnWithinMs);
}

// Orders of a scale the form has left are not drawn: at a zoom step of
// 150 % the menu's orders wait on the drawing thread; at 200 % (the 2x set,
// nothing to draw) none of them is handed over.
void TestPresentation::changeOfScaleDropsTheOldScalesOrders()
{
    QSemaphore gate;
    Program p;
    const auto openGate = qScopeGuard([&gate] { gate.release(1000); });
    std::map<const void *, int> drawnFor;
    gateDrawings(p, gate, drawnFor, this);
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible() && menu.takesKeys());
    key(menu, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(menu.devicePixelRatio(), 1.5);
    // Painted at 150 %, the menu sends its orders; the first holds the
    // thread at the gate.
    QTRY_VERIFY(p.runtime.pictureDrawer().started());
    key(menu, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(menu.devicePixelRatio(), 2.0);
    QTRY_VERIFY(menu.takesKeys());
    drawEverythingOrdered(p, gate, drawnFor);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(drawnFor[&menu.devicePictures()], 0);
}

// A drawing that fails (a font missing) leaves the scaled pictures, and
// nothing more is ordered or drawn.
void TestPresentation::failedDrawingKeepsTheScaledPictures()
{
    Program p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    int drawings = 0;
    p.runtime.pictureDrawer().setDrawFunction([&drawings](const DrawOrder &) -> QImage {
        ++drawings;
        throw artwork::ArtworkError("font family \"Noto Sans CJK JP\" is not installed");
    });
    goFullScreen(menu);
    QTRY_VERIFY(p.runtime.pictureDrawer().failed());
    const qreal ratio = menu.devicePixelRatio();
    // The contents side, away from the buttons: the 2x artwork, scaled.
    const QRect left(QPoint(0, 0), toDevicePixels(QSize(defs::ClientWidthPx / 2, 360), ratio));
    QImage scaled = decodePicture(defs::MenuArtwork, ratio);
    scaled.setDevicePixelRatio(1);
    QTRY_COMPARE(pictureShown(menu).copy(left), scaled.copy(left));
    const int tried = drawings;
    int ordered = 0;
    connect(&p.runtime.pictureDrawer(), &PictureDrawer::ordered, this,
            [&ordered](const DrawOrder &, const void *) { ++ordered; });
    key(menu, Qt::Key_1);
    PageViewer &viewer = p.Form2;
    QTRY_VERIFY(viewer.isVisible() && viewer.mousePointer() != MousePointer::Hourglass);
    QTRY_VERIFY(viewer.window().isFullScreen());
    key(viewer, Qt::Key_Right);
    QTRY_COMPARE(viewer.currentPage(), std::int16_t(2));
    QTRY_VERIFY(viewer.mousePointer() != MousePointer::Hourglass);
    QCOMPARE(drawings, tried);
    QCOMPARE(ordered, 0);
    QVERIFY(!viewer.showsDrawnPage());
}

namespace {

// A form of the kit with the menu's picture. In its unload it loads another
// form in its place, which takes its pictures, and then stays after all.
class StaysAfterLoadingAnother final : public Form {
public:
    StaysAfterLoadingAnother(Runtime &runtime, Form &next)
        : Form(runtime, defs::MenuScreen), next_(next)
    {}

protected:
    void Form_Load() override { FitClientArea(); }
    void Form_Unload(std::int16_t &Cancel) override
    {
        next_.Show();
        Cancel = 1;
    }

private:
    Form &next_;
};

class PlainForm final : public Form {
public:
    explicit PlainForm(Runtime &runtime) : Form(runtime, defs::ViewerScreen) {}

protected:
    void Form_Load() override { FitClientArea(); }
};

} // namespace

// No screen of the program stays once another loaded in its place, but the
// kit lets a form do so: it makes again what it gave back, and its drawings
// follow.
void TestPresentation::formThatStaysMakesItsPicturesAgain()
{
    Runtime runtime;
    PlainForm next(runtime);
    StaysAfterLoadingAnother form(runtime, next);
    form.Show();
    QTRY_VERIFY(form.isVisible() && form.takesKeys());
    goFullScreen(form);
    const qreal ratio = form.devicePixelRatio();
    QVERIFY(isDrawnRatio(ratio));
    const QImage drawn = drawnAtDeviceSize(defs::MenuArtwork, {}, ratio);
    QTRY_COMPARE_WITH_TIMEOUT(pictureShown(form), drawn, DrawnWithinMs);
    QVERIFY(!form.devicePictures().held().empty());
    bool gaveBack = false;
    const OnEvent check(next.window(), QEvent::Show,
                        [&] { gaveBack = form.devicePictures().held().empty(); });
    form.Unload();
    QVERIFY(gaveBack);
    QVERIFY(form.isLoaded() && next.isLoaded());
    QTRY_VERIFY(form.takesKeys());
    // The scaled picture at once, then the drawing.
    QVERIFY(!form.devicePictures().held().empty());
    QTRY_COMPARE_WITH_TIMEOUT(pictureShown(form), drawn, DrawnWithinMs);
}

QTEST_MAIN(TestPresentation)
#include "test_presentation.moc"
