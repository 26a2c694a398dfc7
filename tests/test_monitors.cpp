// Windows on a desktop of two monitors side by side, of different sizes and
// scales (tests/two_monitors.json): each window opens, zooms, fills and asks
// on the monitor the program is on, and the program goes on when that
// monitor goes away.

#include "app/program.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QBackingStore>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

// The monitors, by their names in the configuration.
QScreen *monitor(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// Qt's offscreen platform takes a new configuration of screens while it
// runs, and adds or removes screens to match it.
void configureScreens(const QJsonObject &configuration)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    const auto set = reinterpret_cast<SetConfiguration>(
        native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY(set);
    set(configuration, native);
}

QJsonObject screensConfiguration()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using Configuration = QJsonObject (*)(QPlatformNativeInterface *);
    const auto get =
        reinterpret_cast<Configuration>(native->nativeResourceForIntegration("configuration"));
    return get ? get(native) : QJsonObject();
}

void key(Form &form, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&form.window(), k, modifiers);
}

// The frame's centre on the monitor's, within a pixel: where the fit of the
// client area puts every window.
bool centredOn(const QWidget &window, const QScreen *screen)
{
    const QRect frame = window.frameGeometry();
    const QRect area = screen->geometry();
    const QPoint off =
        frame.center() - (area.topLeft() + QPoint(area.width() / 2, area.height() / 2));
    return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

QString placeOf(const QWidget &window)
{
    const QRect r = window.frameGeometry();
    return QStringLiteral("%1,%2 %3x%4 on %5")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(window.screen() ? window.screen()->name() : QStringLiteral("none"));
}

// The user drags the window onto another monitor.
void dragTo(Form &form, QScreen *screen)
{
    QWidget &window = form.window();
    const QRect area = screen->geometry();
    window.move(area.topLeft() + QPoint(40, 40));
    window.windowHandle()->setScreen(screen);
    QTRY_COMPARE(window.screen(), screen);
}

// The window manager moves the window's frame so that its client area's
// top-left corner lands on the device pixel given, and tells the window it
// now shows on another monitor, in the order the X11 platform does: not
// through Qt's own move, which takes the program's word for the screen.
void moveAsTheWindowManagerDoes(QWidget &window, QScreen *screen, QPoint nativeTopLeft)
{
    QPlatformWindow *native = window.windowHandle()->handle();
    native->setGeometry(QRect(nativeTopLeft, native->geometry().size()));
    QWindowSystemInterface::handleWindowScreenChanged(window.windowHandle(), screen);
    QWindowSystemInterface::flushWindowSystemEvents();
}

QPoint nativeTopLeft(const QWidget &window)
{
    return window.windowHandle()->handle()->geometry().topLeft();
}

QJsonObject leftOnly(QJsonObject configuration)
{
    QJsonArray screens;
    for (const QJsonValue screen : configuration[QStringLiteral("screens")].toArray())
        if (screen[QStringLiteral("name")].toString() == u"left")
            screens.append(screen);
    configuration[QStringLiteral("screens")] = screens;
    return configuration;
}

// The monitor the user put the program on, one row each.
void monitorRows()
{
    QTest::addColumn<QString>("movedTo");
    QTest::newRow("left") << QStringLiteral("left");
    QTest::newRow("right") << QStringLiteral("right");
}

QSize zoomed(int percent)
{
    return {defs::ClientWidthPx * percent / 100, defs::ClientHeightPx * percent / 100};
}

// The largest zoom step whose framed window fits the monitor's free area.
int zoomLimit(const QScreen *screen, QSize frame)
{
    int limit = 100;
    for (const int percent : ZoomStepsPercent) {
        const QSize framed = zoomed(percent) + frame;
        if (framed.width() <= screen->availableGeometry().width() &&
            framed.height() <= screen->availableGeometry().height())
            limit = percent;
    }
    return limit;
}

} // namespace

class TestMonitors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void firstWindowOpensUnderThePointer_data();
    void firstWindowOpensUnderThePointer();
    void handOversOpenOnTheWindowsMonitor_data();
    void handOversOpenOnTheWindowsMonitor();
    void zoomStopsAtItsMonitorsLimit_data();
    void zoomStopsAtItsMonitorsLimit();
    void fullScreenFillsItsOwnMonitor_data();
    void fullScreenFillsItsOwnMonitor();
    void zoomTooLargeForTheNextMonitorStepsDown();
    void monitorThatGoesTakesNoWindowWithIt_data();
    void monitorThatGoesTakesNoWindowWithIt();
    void windowStaysWhereTheWindowManagerPutsIt_data();
    void windowStaysWhereTheWindowManagerPutsIt();
    void questionAndKeyListFollowTheirWindow_data();
    void questionAndKeyListFollowTheirWindow();
    void windowHandingOverMakesNoPicturesOnAnotherMonitor();

private:
    QJsonObject configuration_;
};

void TestMonitors::initTestCase()
{
    QVERIFY2(monitor(QStringLiteral("left")) && monitor(QStringLiteral("right")),
             "needs the two monitors of tests/two_monitors.json");
    // The configuration the checks below rely on: the monitors differ in
    // size and scale (the right one's from the platform, or from Qt as
    // QT_SCREEN_SCALE_FACTORS does on X11), and so in zoom limit.
    QCOMPARE(monitor(QStringLiteral("left"))->devicePixelRatio(), 1.0);
    QVERIFY(monitor(QStringLiteral("right"))->devicePixelRatio() > 1);
    configuration_ = screensConfiguration();
    QVERIFY(!configuration_.isEmpty());
}

void TestMonitors::cleanup()
{
    if (QGuiApplication::screens().size() != 2)
        configureScreens(configuration_);
    QCursor::setPos(0, 0);
    forgetHeldButtons();
}

void TestMonitors::firstWindowOpensUnderThePointer_data()
{
    QTest::addColumn<QString>("pointerOn");
    QTest::newRow("left, the primary") << QStringLiteral("left");
    QTest::newRow("right") << QStringLiteral("right");
}

void TestMonitors::firstWindowOpensUnderThePointer()
{
    QFETCH(QString, pointerOn);
    QScreen *screen = monitor(pointerOn);
    QCursor::setPos(screen->geometry().center());
    ProgramWithScaledPictures p;
    p.Form1.Show();
    QTRY_VERIFY(p.Form1.window().isVisible());
    QCOMPARE(p.Form1.window().screen(), screen);
    QVERIFY2(centredOn(p.Form1.window(), screen), qPrintable(placeOf(p.Form1.window())));
    QCOMPARE(p.Form1.window().size(), defs::ClientSizePx);
    // Drawn for that monitor's scale.
    QCOMPARE(p.Form1.devicePixelRatio(), screen->devicePixelRatio());
}

void TestMonitors::handOversOpenOnTheWindowsMonitor_data()
{
    monitorRows();
}

void TestMonitors::handOversOpenOnTheWindowsMonitor()
{
    QFETCH(QString, movedTo);
    QScreen *screen = monitor(movedTo);
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    dragTo(menu, screen);

    click(menu, on(MenuButton::Character));
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QCOMPARE(viewer.window().screen(), screen);
    QVERIFY2(centredOn(viewer.window(), screen), qPrintable(placeOf(viewer.window())));
    QCOMPARE(viewer.hDC().devicePixelRatio(), screen->devicePixelRatio());
    // A page turn there draws at that scale.
    click(viewer, on(ViewerButton::Next));
    QTRY_COMPARE(where(p), QStringLiteral("character page 2"));
    QCOMPARE(viewer.window().devicePixelRatio(), screen->devicePixelRatio());
    QCOMPARE(viewer.hDC().devicePixelRatio(), screen->devicePixelRatio());

    click(viewer, on(ViewerButton::Menu));
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    QCOMPARE(menu.window().screen(), screen);
    QVERIFY2(centredOn(menu.window(), screen), qPrintable(placeOf(menu.window())));

    // The question and the key list open over their window, there.
    QuestionAnswerer no(QMessageBox::No);
    key(menu, Qt::Key_Escape);
    QTRY_COMPARE(no.answered(), 1);
    // Answered and acted on before key() returns: いいえ keeps the menu.
    QCOMPARE(where(p), QStringLiteral("menu"));
    QVERIFY(screen->geometry().contains(no.seen().geometry));
    QVERIFY(menu.window().frameGeometry().contains(no.seen().geometry.center()));
    key(menu, Qt::Key_F1);
    QTRY_VERIFY(menu.keyList());
    QTRY_VERIFY(menu.keyList()->isVisible());
    QCOMPARE(menu.keyList()->screen(), screen);
    QVERIFY(menu.window().frameGeometry().contains(menu.keyList()->geometry().center()));
}

void TestMonitors::zoomStopsAtItsMonitorsLimit_data()
{
    monitorRows();
}

void TestMonitors::zoomStopsAtItsMonitorsLimit()
{
    QFETCH(QString, movedTo);
    QScreen *screen = monitor(movedTo);
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    dragTo(menu, screen);
    QWidget &window = menu.window();
    const int limit = zoomLimit(screen, window.frameGeometry().size() - window.size());
    // The monitors are chosen so that their limits differ.
    QCOMPARE(limit, movedTo == u"left" ? 300 : 250);
    int expected = 100;
    for (const int percent : {150, 200, 250, 300, 300}) {
        key(menu, Qt::Key_Plus, Qt::ControlModifier);
        expected = std::min(percent, limit);
        QTRY_COMPARE(window.size(), zoomed(expected));
        QCOMPARE(window.screen(), screen);
        QVERIFY2(centredOn(window, screen), qPrintable(placeOf(window)));
    }
    key(menu, Qt::Key_0, Qt::ControlModifier);
    QTRY_COMPARE(window.size(), defs::ClientSizePx);
    QVERIFY2(centredOn(window, screen), qPrintable(placeOf(window)));
}

void TestMonitors::fullScreenFillsItsOwnMonitor_data()
{
    monitorRows();
}

void TestMonitors::fullScreenFillsItsOwnMonitor()
{
    QFETCH(QString, movedTo);
    QScreen *screen = monitor(movedTo);
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    dragTo(menu, screen);
    key(menu, Qt::Key_F11);
    QTRY_COMPARE(menu.window().geometry(), screen->geometry());
    // The layout scaled to fit that monitor, at its device scale.
    const qreal fit = std::min(qreal(screen->geometry().width()) / defs::ClientWidthPx,
                               qreal(screen->geometry().height()) / defs::ClientHeightPx);
    QCOMPARE(menu.devicePixelRatio(), fit * screen->devicePixelRatio());

    // The section opens full screen on the same monitor, and back.
    key(menu, Qt::Key_1);
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QTRY_COMPARE(viewer.window().geometry(), screen->geometry());
    QCOMPARE(viewer.window().screen(), screen);
    key(viewer, Qt::Key_Escape);
    QTRY_COMPARE(viewer.window().size(), defs::ClientSizePx);
    QVERIFY2(centredOn(viewer.window(), screen), qPrintable(placeOf(viewer.window())));
    QCOMPARE(viewer.window().screen(), screen);
    QCOMPARE(viewer.hDC().devicePixelRatio(), screen->devicePixelRatio());
    key(viewer, Qt::Key_F11);
    QTRY_COMPARE(viewer.window().geometry(), screen->geometry());
    key(viewer, Qt::Key_Escape);
    QTRY_COMPARE(viewer.window().size(), defs::ClientSizePx);
    key(viewer, Qt::Key_Escape);
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    QVERIFY2(centredOn(menu.window(), screen), qPrintable(placeOf(menu.window())));
}

// 300 % fits the left monitor only: a window dragged to the right one opens
// the next screen at the largest step that fits there.
void TestMonitors::zoomTooLargeForTheNextMonitorStepsDown()
{
    QScreen *left = monitor(QStringLiteral("left"));
    QScreen *right = monitor(QStringLiteral("right"));
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(menu.window().screen(), left);
    for (int i = 0; i < 4; ++i)
        key(menu, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(menu.window().size(), zoomed(300));
    dragTo(menu, right);
    key(menu, Qt::Key_1);
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QTRY_COMPARE(viewer.window().size(), zoomed(250));
    QVERIFY2(centredOn(viewer.window(), right), qPrintable(placeOf(viewer.window())));
}

void TestMonitors::monitorThatGoesTakesNoWindowWithIt_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("in a window") << false;
    QTest::newRow("full screen") << true;
}

// The projector unplugged: the program goes on, on the monitor that is left;
// full screen goes on there.
void TestMonitors::monitorThatGoesTakesNoWindowWithIt()
{
    QFETCH(bool, fullScreen);
    QScreen *right = monitor(QStringLiteral("right"));
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    dragTo(menu, right);
    if (fullScreen) {
        key(menu, Qt::Key_F11);
        QTRY_COMPARE(menu.window().geometry(), right->geometry());
    }
    key(menu, Qt::Key_1);
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QTRY_COMPARE(viewer.window().screen(), right);

    configureScreens(leftOnly(configuration_));
    QTRY_COMPARE(QGuiApplication::screens().size(), 1);
    QScreen *left = monitor(QStringLiteral("left"));

    QWidget &window = viewer.window();
    QTRY_VERIFY(window.isVisible());
    QTRY_COMPARE(window.screen(), left);
    if (fullScreen) {
        QTRY_COMPARE(window.geometry(), left->geometry());
        QVERIFY(window.isFullScreen());
    } else {
        QTRY_VERIFY2(centredOn(window, left), qPrintable(placeOf(window)));
        QCOMPARE(window.size(), defs::ClientSizePx);
    }
    QTRY_COMPARE(viewer.hDC().devicePixelRatio(), viewer.view().devicePixelRatio());

    // It still turns pages, goes back to the menu there, and ends.
    key(viewer, Qt::Key_Right);
    QTRY_COMPARE(where(p), QStringLiteral("character page 2"));
    click(viewer,
          on(ViewerButton::Menu) * viewer.view().scale() + viewer.pictureOrigin().toPoint());
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    QCOMPARE(menu.window().screen(), left);
    QTRY_VERIFY(left->geometry().intersects(menu.window().frameGeometry()));
    QuestionAnswerer yes(QMessageBox::Yes);
    if (fullScreen)
        key(menu, Qt::Key_Escape);
    key(menu, Qt::Key_Escape);
    QTRY_COMPARE(yes.answered(), 1);
    QCOMPARE(where(p), QStringLiteral("ended")); // as soon as はい is taken
}

void TestMonitors::windowStaysWhereTheWindowManagerPutsIt_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("left to right") << QStringLiteral("left") << QStringLiteral("right");
    QTest::newRow("within right") << QStringLiteral("right") << QStringLiteral("right");
    QTest::newRow("right to left") << QStringLiteral("right") << QStringLiteral("left");
}

// A laptop beside a monitor of another scale: the window dragged across
// stays where it was dropped, takes that monitor's scale there, and the next
// screen opens centred on it.
void TestMonitors::windowStaysWhereTheWindowManagerPutsIt()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QScreen *source = monitor(from);
    QScreen *target = monitor(to);
    // Dropped off centre, so that a fit would show; a place of its own for
    // each monitor, in device pixels.
    const auto dropPoint = [](const QScreen *screen) {
        const QPoint nativeOrigin = screen->handle()->geometry().topLeft();
        return nativeOrigin + (screen->name() == u"left" ? QPoint(300, 200) : QPoint(120, 90));
    };
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    QWidget &window = menu.window();
    if (window.screen() != source) {
        moveAsTheWindowManagerDoes(window, source, dropPoint(source) + QPoint(20, 10));
        QTRY_COMPARE(window.screen(), source);
    }

    const QPoint dropped = dropPoint(target);
    moveAsTheWindowManagerDoes(window, target, dropped);
    QTRY_COMPARE(window.screen(), target);
    // At the new scale: the window, its pictures and what it shows.
    QTRY_COMPARE(window.size(), defs::ClientSizePx);
    const qreal ratio = target->devicePixelRatio();
    QTRY_COMPARE(menu.devicePixelRatio(), ratio);
    // Nothing moves it for a second: no fit, however the scale changed.
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 1000) {
        QCOMPARE(nativeTopLeft(window), dropped);
        QCOMPARE(window.screen(), target);
        QTest::qWait(20);
    }
    QCOMPARE(window.size(), defs::ClientSizePx);

    click(menu, on(MenuButton::Character));
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QCOMPARE(viewer.window().screen(), target);
    QVERIFY2(centredOn(viewer.window(), target), qPrintable(placeOf(viewer.window())));
    QCOMPARE(viewer.hDC().devicePixelRatio(), ratio);
}

void TestMonitors::questionAndKeyListFollowTheirWindow_data()
{
    QTest::addColumn<bool>("question");
    QTest::newRow("the question") << true;
    QTest::newRow("the key list") << false;
}

// The monitor under an open question or key list unplugged: the window comes
// back on the monitor left, and what it opened comes back over it.
void TestMonitors::questionAndKeyListFollowTheirWindow()
{
    QFETCH(bool, question);
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    dragTo(menu, monitor(QStringLiteral("right")));
    QWidget &window = menu.window();
    const auto overItsWindow = [&window](const QWidget &opened) {
        const QScreen *left = monitor(QStringLiteral("left"));
        return opened.screen() == left && window.screen() == left &&
               left->geometry().contains(window.frameGeometry()) &&
               left->geometry().contains(opened.frameGeometry()) &&
               window.frameGeometry().contains(opened.frameGeometry().center());
    };

    if (!question) {
        key(menu, Qt::Key_F1);
        QTRY_VERIFY(menu.keyList() && menu.keyList()->isVisible());
        const QWidget &list = *menu.keyList();
        QVERIFY(monitor(QStringLiteral("right"))->geometry().contains(list.frameGeometry()));
        configureScreens(leftOnly(configuration_));
        QTRY_VERIFY2(overItsWindow(list), qPrintable(placeOf(list) + " over " + placeOf(window)));
        return;
    }
    // The question holds the program in its own loop until it is answered.
    QElapsedTimer clock;
    clock.start();
    QString seen;
    bool openedOnRight = false;
    bool followed = false;
    const auto box = [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); };
    whenTrue(
        this, [&] { return box() && box()->isVisible(); },
        [&] {
            openedOnRight =
                monitor(QStringLiteral("right"))->geometry().contains(box()->geometry());
            configureScreens(leftOnly(configuration_));
            whenTrue(
                this, [&] { return overItsWindow(*box()) || clock.elapsed() > 5000; },
                [&] {
                    followed = overItsWindow(*box());
                    seen = placeOf(*box()) + " over " + placeOf(window);
                    box()->button(QMessageBox::No)->click();
                });
        });
    key(menu, Qt::Key_Escape);
    QVERIFY(openedOnRight);
    QVERIFY2(followed, qPrintable(seen));
    QCOMPARE(where(p), QStringLiteral("menu"));
}

// A full-screen viewer that hands over gives its pictures back before the
// menu makes its own, and its window stays up until the menu shows. Taken to
// a monitor of another scale in that moment, it makes none again.
void TestMonitors::windowHandingOverMakesNoPicturesOnAnotherMonitor()
{
    QScreen *left = monitor(QStringLiteral("left"));
    QScreen *right = monitor(QStringLiteral("right"));
    ProgramWithScaledPictures p;
    Form &menu = showScreen(p, 0);
    QTRY_VERIFY(menu.isVisible());
    dragTo(menu, right);
    key(menu, Qt::Key_F11);
    QTRY_COMPARE(menu.window().geometry(), right->geometry());
    key(menu, Qt::Key_1);
    QTRY_COMPARE(where(p), QStringLiteral("character page 1"));
    PageViewer &viewer = p.viewer(defs::Section::Character);
    QTRY_VERIFY(viewer.takesKeys() && viewer.window().isFullScreen());
    QVERIFY(isDrawnRatio(viewer.devicePixelRatio()));
    const qreal rightRatio = viewer.devicePixelRatio();
    QStringList made;
    bool moved = false;
    const OnEvent handOver(menu.window(), QEvent::Show, [&] {
        if (!viewer.isUnloading())
            return;
        moved = true;
        moveAsTheWindowManagerDoes(viewer.window(), left, left->geometry().topLeft());
        if (viewer.window().devicePixelRatio() != left->devicePixelRatio())
            made << QStringLiteral("the window did not go to the left monitor");
        if (!viewer.hDC().isNull())
            made << QStringLiteral("the surface");
        for (const DevicePictures::Held &held : viewer.devicePictures().held())
            if (!held.where.startsWith(u"Picture2") || held.pixels.devicePixelRatio() != rightRatio)
                made << held.where;
    });
    click(viewer,
          on(ViewerButton::Menu) * viewer.view().scale() + viewer.pictureOrigin().toPoint());
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
    QVERIFY(moved);
    QVERIFY2(made.isEmpty(), qPrintable(made.join(u'\n')));
    QVERIFY(viewer.devicePictures().held().empty());
}

QTEST_MAIN(TestMonitors)
#include "test_monitors.moc"
