// The windows as the desktop treats them: where every window of one scale
// lands, a window the desktop makes larger than its picture, and the pointer
// over a window that the quit question blocks. The suite runs again with
// QT_SCALE_FACTOR 1.25 to 2.

#include "app/program.h"
#include "formkit/window_frame.h"
#include "test_support.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

// Blank text of the menu, on no button.
constexpr QPoint BlankMenu{150, 300};
const QColor WindowColour{0xf0, 0xf0, 0xf0};

bool shown(Form &form)
{
    const QWindow *window = form.window().windowHandle();
    return form.isVisible() && window && window->isExposed();
}

// The window drawn afresh, in device pixels.
QImage drawn(Form &form)
{
    QImage image = form.window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

int devicePx(int logical, qreal ratio)
{
    return qRound(logical * ratio);
}

// Where the picture's top-left device pixel lies in a window of this size.
QPoint pictureOriginPx(QSize window, qreal ratio)
{
    return {(devicePx(window.width(), ratio) - devicePx(defs::ClientWidthPx, ratio)) / 2,
            (devicePx(window.height(), ratio) - devicePx(defs::ClientHeightPx, ratio)) / 2};
}

// Pixels of an image inside rect that are not colour, counted.
int otherThan(const QImage &image, const QRect &rect, const QColor &colour)
{
    int count = 0;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != colour.rgb())
                ++count;
    return count;
}

QMessageBox *openQuestion()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

// Tells a window's frame of each move as it comes, as a form's window does.
class MovesToFrame final : public QObject {
public:
    explicit MovesToFrame(WindowFrame &frame) : frame_(frame) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            frame_.frameKnown();
        return QObject::eventFilter(watched, event);
    }

private:
    WindowFrame &frame_;
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWindowLandsOnTheSamePixel();
    void largerWindowCentresItsPicture();
    void largerViewerTurnsItsPagesInPlace();
    void blockedWindowShowsTheArrow_data();
    void blockedWindowShowsTheArrow();
    void fitWithANewFrameKeepsItsSize();
};

void TestWindow::initTestCase()
{
    // The scaled runs must really run scaled.
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(),
             qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
}

// Splash, menu, a section and the menu again: each a new window, each at the
// same place, so that the picture never jumps at a change of screen.
void TestWindow::everyWindowLandsOnTheSamePixel()
{
    ProgramWithScaledPictures p;
    QList<QRect> places;
    const auto placeOf = [](Form &form) { return form.window().windowHandle()->geometry(); };
    QTimer::singleShot(0, &p.Form0.window(), [&] {
        QTRY_VERIFY(shown(p.Form0));
        places << placeOf(p.Form0);
        click(p.Form0, BareSplash);
        p.Form0.Timer1.tick();
    });
    p.Main();
    QTRY_VERIFY(shown(p.Form1));
    places << placeOf(p.Form1);
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QTRY_VERIFY(shown(viewer));
    places << placeOf(viewer);
    click(viewer, on(ViewerButton::Menu));
    QTRY_VERIFY(shown(p.Form1));
    places << placeOf(p.Form1);
    QCOMPARE(places.size(), 4);
    for (const QRect &place : places)
        QCOMPARE(place, places.front());
    // And that place is the centre of the screen, frame included.
    const QRect frame = p.Form1.window().frameGeometry();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QPoint offCentre = frame.center() - QPoint(screen.width() / 2, screen.height() / 2);
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2 off centre").arg(offCentre.x()).arg(offCentre.y())));
}

// Maximised by the desktop, a window shows its picture centred in the window
// colour, takes clicks through the picture's place, and when restored shows
// exactly what it showed before. The next window opens at 600 × 420.
void TestWindow::largerWindowCentresItsPicture()
{
    ProgramWithScaledPictures p;
    Form &menu = p.Form1;
    menu.Show();
    QTRY_VERIFY(shown(menu));
    const QImage normal = drawn(menu);
    const qreal ratio = menu.window().devicePixelRatio();
    // Away from the centre, where the maximised window's picture will be.
    menu.Move(QPointF(0, 0));
    QTRY_COMPARE(menu.position(), QPoint(0, 0));
    const QPoint entry = menu.window().mapToGlobal(on(MenuButton::Character));
    QCursor::setPos(entry);
    QTRY_COMPARE(menu.window().cursor().shape(), Qt::BitmapCursor);

    menu.window().setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(menu.window().width() > defs::ClientWidthPx);
    QVERIFY(menu.window().height() > defs::ClientHeightPx);
    // The entry moved away from under the still pointer.
    QVERIFY(!defs::menuButton(MenuButton::Character)
                 .rect()
                 .contains(menu.window().mapFromGlobal(entry) - menu.pictureOrigin().toPoint()));
    QCOMPARE(menu.window().cursor().shape(), Qt::ArrowCursor);
    const QImage larger = drawn(menu);
    const QPoint originPx = pictureOriginPx(menu.window().size(), ratio);
    const QRect picturePx(originPx, normal.size());
    QCOMPARE(larger.copy(picturePx), normal);
    QCOMPARE(otherThan(larger, QRect(0, 0, larger.width(), picturePx.top()), WindowColour), 0);
    QCOMPARE(otherThan(larger, QRect(0, picturePx.bottom() + 1, larger.width(), larger.height()),
                       WindowColour),
             0);
    QCOMPARE(otherThan(larger, QRect(0, 0, picturePx.left(), larger.height()), WindowColour), 0);
    QCOMPARE(otherThan(larger, QRect(picturePx.right() + 1, 0, larger.width(), larger.height()),
                       WindowColour),
             0);

    // The pointer and the clicks go by the picture's place in the window.
    const QPoint origin = (QPointF(originPx) / ratio).toPoint();
    moveTo(menu, origin + on(MenuButton::Character));
    QCOMPARE(menu.window().cursor().shape(), Qt::BitmapCursor);
    moveTo(menu, on(MenuButton::Character));
    QCOMPARE(menu.window().cursor().shape(), Qt::ArrowCursor);
    press(menu, origin + on(MenuButton::Character));
    QVERIFY(menu.captureHolder() == &p.Form1.Picture1[0]);
    QVERIFY(drawn(menu).copy(picturePx) != normal); // the entry shows pressed
    moveTo(menu, origin + BlankMenu);
    release(menu, origin + BlankMenu); // let go outside: nothing opens
    QVERIFY(!p.Form2.isLoaded());
    menu.window().setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(menu.window().size(), defs::ClientSizePx);
    QTRY_COMPARE(drawn(menu), normal);

    // A window the menu hands over to opens normal, at 600 × 420, and so does
    // the menu when it comes back after it was left maximised.
    menu.window().setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(menu.window().width() > defs::ClientWidthPx);
    // The focus ring goes by the picture's place too.
    QTest::keyClick(&menu.window(), Qt::Key_Tab);
    QVERIFY(menu.focusChain().ringShown());
    const QRect entryRect = defs::menuButton(MenuButton::Character).rect();
    const QPoint ringCorner = toDevicePixels(
        entryRect.topLeft() - QPoint(FocusChain::RingMarginPx, FocusChain::RingMarginPx), ratio);
    QTRY_VERIFY(onScreen(menu).pixel(originPx + ringCorner) != normal.pixel(ringCorner));
    QCOMPARE(onScreen(menu).pixel(ringCorner), WindowColour.rgb());

    click(menu, origin + on(MenuButton::Character));
    QTRY_VERIFY(shown(p.Form2));
    QCOMPARE(p.Form2.window().size(), defs::ClientSizePx);
    click(p.Form2, on(ViewerButton::Menu));
    QTRY_VERIFY(shown(menu));
    QCOMPARE(menu.window().windowState() & Qt::WindowMaximized, Qt::WindowStates());
    QCOMPARE(menu.window().size(), defs::ClientSizePx);
    QTRY_COMPARE(drawn(menu), normal);
}

// Each strip of a wipe repaints the window where the picture lies in it.
void TestWindow::largerViewerTurnsItsPagesInPlace()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QTRY_VERIFY(shown(viewer));
    viewer.window().setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(viewer.window().width() > defs::ClientWidthPx);
    const qreal ratio = viewer.window().devicePixelRatio();
    const QPoint originPx = pictureOriginPx(viewer.window().size(), ratio);
    const QPoint origin = (QPointF(originPx) / ratio).toPoint();
    QTRY_COMPARE(onScreen(viewer), drawn(viewer));
    const QImage page1 = onScreen(viewer);
    click(viewer, origin + on(ViewerButton::Next));
    QTRY_COMPARE(viewer.currentPage(), 2);
    QTRY_VERIFY(viewer.Picture2[static_cast<int>(ViewerButton::Next)].enabled());
    const QImage page2 = onScreen(viewer);
    QVERIFY(page2 != page1);
    QCOMPARE(page2, drawn(viewer));
}

void TestWindow::blockedWindowShowsTheArrow_data()
{
    QTest::addColumn<QPoint>("pointerAfter");
    QTest::addColumn<Qt::CursorShape>("shapeAfter");
    QTest::newRow("pointer left on an entry") << on(MenuButton::Character) << Qt::BitmapCursor;
    QTest::newRow("pointer left on blank text") << BlankMenu << Qt::ArrowCursor;
}

// After 終了 the menu is blocked while the question is open: the arrow, not
// the hand, even where the pointer last was over a button. Answered いいえ,
// the menu shows the shape for where the pointer stands, before it moves.
void TestWindow::blockedWindowShowsTheArrow()
{
    QFETCH(QPoint, pointerAfter);
    QFETCH(Qt::CursorShape, shapeAfter);
    ProgramWithScaledPictures p;
    Form &menu = p.Form1;
    menu.Show();
    QTRY_VERIFY(shown(menu));
    moveTo(menu, on(MenuButton::Quit));
    QCOMPARE(menu.window().cursor().shape(), Qt::BitmapCursor);
    std::optional<Qt::CursorShape> whileOpen;
    whenTrue(
        this, [] { return openQuestion() != nullptr; },
        [&] {
            whileOpen = menu.window().cursor().shape();
            QCursor::setPos(menu.window().mapToGlobal(pointerAfter));
            QTest::mouseClick(openQuestion()->button(QMessageBox::No), Qt::LeftButton);
        });
    click(menu, on(MenuButton::Quit));
    QTRY_VERIFY(whileOpen.has_value());
    QCOMPARE(*whileOpen, Qt::ArrowCursor);
    QVERIFY(menu.isLoaded());
    QTRY_COMPARE(menu.window().cursor().shape(), shapeAfter);
}

// A window fitted before the desktop framed it, and not moved since: the next
// fit (a zoom step) moves it, the move tells of a frame new to the last fit,
// and the fit made again for that frame is the new one, not the last.
void TestWindow::fitWithANewFrameKeepsItsSize()
{
    Runtime runtime;
    QWidget window;
    WindowFrame frame(window, runtime);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    frame.fitClientArea(defs::ClientSizePx, screen);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(!frameAround(window.frameGeometry(), window.geometry()).isNull(),
             "the platform draws no frame");
    MovesToFrame moves(frame);
    window.installEventFilter(&moves);
    const QSize zoomed(defs::ClientWidthPx * 3 / 2, defs::ClientHeightPx * 3 / 2);
    frame.fitClientArea(zoomed, screen);
    QCOMPARE(window.size(), zoomed);
    QTRY_COMPARE(window.windowHandle()->geometry().size(), zoomed);
    QCOMPARE(window.size(), zoomed);
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
