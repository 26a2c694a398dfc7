// The program on a real Wayland compositor through Qt's Wayland plugin, driven
// from inside: every screen shows, the hand pointer is uploaded over the
// buttons, the hourglass covers a page turn, the question opens over the menu
// and はい ends the program with status 0, full screen takes the output and
// the zoom resizes the window, the zoom stops where the framed window would
// no longer fit the output, and the platform warns of nothing.
// It skips on any other platform; tests/e2e/wayland.sh runs it on weston.

#include "app/program.h"
#include "test_support.h"

#include "formkit/keyboard.h"
#include "formkit/presentation.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstddef>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

// Set by wayland.sh: the zoom step, in per cent, that the output it started
// weston with has room for.
constexpr const char *ZoomLimitVariable = "QUILOX_WAYLAND_ZOOM_LIMIT";

// Shown, and mapped by the compositor.
bool mapped(Form &form)
{
    const QWindow *window = form.window().windowHandle();
    return form.isVisible() && window && window->isExposed();
}

// The hand the window shows now: an ARGB picture, which the plugin can upload.
bool showsHand(Form &form)
{
    const QCursor cursor = form.window().windowHandle()->cursor();
    return cursor.shape() == Qt::BitmapCursor && !cursor.pixmap().isNull() &&
           cursor.pixmap().hasAlphaChannel() && cursor.hotSpot() == defs::HandCursorHotspotPx;
}

QSize zoomed(int percent)
{
    return defs::ClientSizePx * percent / 100;
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tourAndQuit();
    void fullScreenAndZoom();
    void zoomStopsAtTheOutput();
};

void TestWayland::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        QSKIP("needs a Wayland compositor and QT_QPA_PLATFORM=wayland");
}

void TestWayland::tourAndQuit()
{
    // Any warning, from the plugin or from Qt, fails the run.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    Program p;
    QuestionAnswerer yes(QMessageBox::Yes);
    QStringList seen;
    bool handOnMenu = false;
    bool handOnViewer = false;
    bool hourglassDuringTurn = false;

    p.runtime.setYieldObserver([&] {
        if (p.Form2.isLoaded() && QGuiApplication::overrideCursor() &&
            QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
            hourglassDuringTurn = true;
    });
    whenTrue(
        &p.Form0.window(), [&] { return mapped(p.Form0); },
        [&] {
            seen << QStringLiteral("splash");
            click(p.Form0, QPoint(300, 200));
        });
    whenTrue(
        &p.Form1.window(), [&] { return mapped(p.Form1) && !p.Form0.isLoaded(); },
        [&] {
            seen << QStringLiteral("menu");
            moveTo(p.Form1, on(MenuButton::Character));
            handOnMenu = showsHand(p.Form1);
            click(p.Form1, on(MenuButton::Character));
        });
    whenTrue(
        &p.Form2.window(), [&] { return mapped(p.Form2) && p.Form2.acceptsInput(); },
        [&] {
            seen << QStringLiteral("character");
            moveTo(p.Form2, on(ViewerButton::Next));
            handOnViewer = showsHand(p.Form2);
            click(p.Form2, on(ViewerButton::Next));
            seen << QStringLiteral("page %1").arg(p.Form2.currentPage());
            // The close box returns to the menu, which then asks to quit.
            closeBox(p.Form2);
            whenTrue(
                &p.Form1.window(), [&] { return mapped(p.Form1) && p.Form1.acceptsInput(); },
                [&] {
                    seen << QStringLiteral("menu again");
                    click(p.Form1, on(MenuButton::Quit));
                });
        });

    const Run run = runToEnd(p);
    QVERIFY2(run.ended, qPrintable(run.failure));
    QCOMPARE(run.status, 0);
    QCOMPARE(seen, (QStringList{QStringLiteral("splash"), QStringLiteral("menu"),
                                QStringLiteral("character"), QStringLiteral("page 2"),
                                QStringLiteral("menu again")}));
    QVERIFY(handOnMenu);
    QVERIFY(handOnViewer);
    QVERIFY(hourglassDuringTurn);
    QCOMPARE(yes.answered(), 1);
    QCOMPARE(yes.seen().parent, &p.Form1.window());
    QCOMPARE(yes.seen().title, defs::Caption.toString());
}

// F11 asks the compositor for full screen, and the window takes the output;
// Escape brings it back, and the zoom resizes it.
void TestWayland::fullScreenAndZoom()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    Program p;
    Form &menu = p.Form1;
    menu.Show();
    QTRY_VERIFY(mapped(menu));
    const QSize output = menu.window().screen()->geometry().size();
    QTest::keyClick(&menu.window(), Qt::Key_F11);
    QTRY_VERIFY(menu.window().isFullScreen());
    QTRY_COMPARE(menu.window().size(), output);
    QTest::keyClick(&menu.window(), Qt::Key_Escape);
    QTRY_VERIFY(!menu.window().isFullScreen());
    QTRY_COMPARE(menu.window().size(), defs::ClientSizePx);
    QTest::keyClick(&menu.window(), Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(menu.window().size(), defs::ClientSizePx * 3 / 2);
    // Shown again once the compositor has taken its new size.
    QTRY_VERIFY(mapped(menu));
    p.runtime.end();
}

// Ctrl+plus steps up as long as the window with the frame Qt draws fits the
// output, and no further; Ctrl with the wheel is refused there too. The 100 %
// window stays 600 × 420 even where it sticks out.
void TestWayland::zoomStopsAtTheOutput()
{
    bool named = false;
    const int limit = qEnvironmentVariableIntValue(ZoomLimitVariable, &named);
    if (!named)
        QSKIP("wayland.sh names the zoom that its output has room for");
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    Program p;
    Form &menu = p.Form1;
    QWidget &window = menu.window();
    menu.Show();
    QTRY_VERIFY(mapped(menu));
    // The outputs' sizes in wayland.sh reckon with a frame on every side.
    const QSize frame = window.frameGeometry().size() - window.size();
    QVERIFY2(frame.width() > 1 && frame.height() > 1, "Qt draws no frame");
    QCOMPARE(window.size(), defs::ClientSizePx);
    QVERIFY(std::ranges::find(ZoomStepsPercent, limit) != ZoomStepsPercent.end());
    // One press more than there are steps up.
    for (std::size_t press = 1; press <= ZoomStepsPercent.size(); ++press) {
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
        const int next = ZoomStepsPercent[std::min(press, ZoomStepsPercent.size() - 1)];
        QTRY_COMPARE(window.size(), zoomed(std::min(next, limit)));
    }
    QWheelEvent up(QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)), QPoint(),
                   QPoint(0, WheelNotch), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(&window, &up);
    QCOMPARE(window.size(), zoomed(limit));
    // Qt counts a window whose frame the compositor is slow to take as hidden
    // for a while (a busy machine): it shows again once the compositor has it.
    QTRY_VERIFY(mapped(menu));
    // Full screen and back, by F11 and by Escape: until the compositor has
    // ended full screen, a window larger than the output is a protocol error,
    // which ends the program.
    const QSize output = window.screen()->geometry().size();
    for (const Qt::Key leave : {Qt::Key_F11, Qt::Key_Escape}) {
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_COMPARE(window.size(), output);
        QTRY_VERIFY(mapped(menu));
        QTest::keyClick(&window, leave);
        QTRY_COMPARE(window.size(), zoomed(limit));
        QTRY_VERIFY(mapped(menu));
    }
    p.runtime.end();
}

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
