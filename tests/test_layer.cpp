// The layer over Qt: forms, unload, End, capture, pointers, timers, the
// question box, persistent images and the frame fit.

#include "formkit/form.h"
#include "formkit/form_window.h"
#include "formkit/run_time_error.h"
#include "formkit/runtime.h"
#include "formkit/window_frame.h"
#include "test_support.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

using namespace quilox;
using namespace quilox::test;

namespace {

// Two 50 × 20 controls, control 0 at (10, 10) and control 1 at (100, 10). The tests below find the
// hand pointer over control 0 and the arrow over control 1, and the two rows differ in their sixth
// field.
constexpr std::array<defs::ControlDef, 2> TestControls{{
    {0, nullptr, {50, 20}, {10, 10}, true, true, defs::Yellow},
    {1, nullptr, {50, 20}, {100, 10}, true, false, 0xff0000ff},
}};
constexpr defs::ScreenDef TestScreen{nullptr, true, true};
// Ten pixels right of and five below control 0's corner, which is why the logs read "10,5" for
// control 0. InControl1 has the same offset into control 1.
constexpr QPoint InControl0{20, 15};
constexpr QPoint InControl1{110, 15};
// Inside the 600 × 420 client area but outside both controls, so input here reaches the form
// itself.
constexpr QPoint BareWindow{300, 300};

// A form that records what the runtime delivers to it.
class RecordingForm final : public Form {
public:
    // Binds the control array to TestControls under the name "Controls". The timer only counts its
    // ticks, so a test can see whether it still fires after the form is unloaded.
    explicit RecordingForm(Runtime &runtime)
        : Form(runtime, TestScreen), Controls(*this, "Controls", TestControls), Timer1(*this)
    {
        Timer1.setHandler([this] { ++ticks; });
    }

    ControlArray Controls;
    Timer Timer1;
    // One line per delivered event, in delivery order, so a test can compare the whole sequence at
    // once.
    QStringList log;
    int loads = 0;
    int unloads = 0;
    int ticks = 0;
    // Copied into Cancel on every unload. The tests find that 0 lets the unload go on, while 99
    // and -1 both keep the form loaded.
    std::int16_t cancelWith = 0;
    // Runs inside Form_Unload after Cancel is set, so a test can re-enter the runtime mid-unload.
    std::function<void()> onUnload;
    // Runs after a control's press is logged, so a test can end, hide, disable or ask a question
    // from inside the handler.
    std::function<void()> onMouseDown;

protected:
    // Counts loads so tests can tell a fresh load from a mere show. It fits the client area so
    // that clientSize() equals defs::ClientSizePx after Show.
    void Form_Load() override
    {
        ++loads;
        FitClientArea();
    }
    void Form_Unload(std::int16_t &Cancel) override
    {
        ++unloads;
        Cancel = cancelWith;
        if (onUnload)
            onUnload();
    }
    void Form_Click() override { log.push_back(QStringLiteral("click")); }
    // Only the button state is logged: 0 while no button is down, 1 while the left one is still
    // held.
    void Form_MouseMove(std::int16_t Button, std::int16_t, float, float) override
    {
        log.push_back(QStringLiteral("formmove %1").arg(Button));
    }
    // The array is ignored, since both controls share one array and the index tells them apart.
    void controlMouseDown(ControlArray &, std::int16_t Index, std::int16_t Button, std::int16_t,
                          float X, float Y) override
    {
        log.push_back(record("down", Index, Button, X, Y));
        if (onMouseDown)
            onMouseDown();
    }
    void controlMouseMove(ControlArray &, std::int16_t Index, std::int16_t Button, std::int16_t,
                          float X, float Y) override
    {
        log.push_back(record("move", Index, Button, X, Y));
    }
    void controlMouseUp(ControlArray &, std::int16_t Index, std::int16_t Button, std::int16_t,
                        float X, float Y) override
    {
        log.push_back(record("up", Index, Button, X, Y));
    }

private:
    // Coordinates are truncated to whole pixels, so a press 10.0, 5.0 into control 0 with the left
    // button gives "down 0 1 10,5".
    static QString record(const char *what, int index, int button, float x, float y)
    {
        return QStringLiteral("%1 %2 %3 %4,%5")
            .arg(QLatin1String(what))
            .arg(index)
            .arg(button)
            .arg(int(x))
            .arg(int(y));
    }
};

using Log = QStringList;

// Where a run of test forms stands: which of them are loaded, in order.
QString loadedForms(std::initializer_list<const RecordingForm *> forms)
{
    // Forms are numbered from 1 in argument order. Passing a and b with only b still loaded gives
    // "form 2 loaded"; passing none loaded gives "no form loaded".
    QStringList loaded;
    int n = 0;
    for (const RecordingForm *form : forms) {
        ++n;
        if (form->isLoaded())
            loaded << QStringLiteral("form %1").arg(n);
    }
    return loaded.isEmpty() ? QStringLiteral("no form loaded")
                            : loaded.join(QStringLiteral(", ")) + QStringLiteral(" loaded");
}

// A caption in a title bar: the title font, bold as most window managers draw
// it, and the least a title bar puts beside it, an icon and three buttons of
// 24 px.
constexpr int TitleBarFurniturePx = 4 * 24;
// Qt centres a dialog over its parent, frames included.
constexpr int CentringTolerancePx = 4;

// Bold title font plus 96 px. A question at least this wide shows its whole caption in a typical
// title bar.
int titleWidthPx(const QString &caption)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + TitleBarFurniturePx;
}

// XBM set bits decode as black.
bool isSet(const QImage &image, int x, int y)
{
    // Any pixel darker than mid grey counts as set, so a black pixel is set and a white one is
    // not.
    return qGray(image.pixel(x, y)) < 128;
}

// Writes a monochrome picture as an XBM file, hotspot included, a dozen
// bytes a line as Qt's reader expects.
void writeXbm(const QString &path, const QImage &picture, QPoint hot)
{
    // Twelve values are written per line; every twelfth one ends with ",\n" instead of ", ".
    constexpr int BytesPerLine = 12;
    int written = 0;
    QFile file(path);
    // QVERIFY inside a void helper returns from the helper on failure, so no file is written when
    // the open fails.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray text = QStringLiteral("#define f_width %1\n#define f_height %2\n"
                                     "#define f_x_hot %3\n#define f_y_hot %4\n"
                                     "static unsigned char f_bits[] = {\n")
                          .arg(picture.width())
                          .arg(picture.height())
                          .arg(hot.x())
                          .arg(hot.y())
                          .toLatin1();
    // Each row is packed eight pixels to a byte, least significant bit first, and padded at the
    // row's end. A 20 px row takes three bytes, the last holding only 4 pixels.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); x += 8) {
            int byte = 0;
            for (int bit = 0; bit < 8 && x + bit < picture.width(); ++bit)
                if (isSet(picture, x + bit, y))
                    byte |= 1 << bit;
            // Each byte becomes two hex digits, so 15 is written as 0x0f.
            text += QByteArray("0x") + QByteArray::number(byte, 16).rightJustified(2, '0') +
                    (++written % BytesPerLine ? ", " : ",\n");
        }
    text += "};\n";
    QCOMPARE(file.write(text), text.size());
}

// The hand's pictures at twice the size, as a stand-in for the 2× drawing.
struct DoubledHand {
    // Holds the written files for as long as the struct lives; art refers to paths inside it.
    QTemporaryDir dir;
    CursorArt art;
    bool ok = false;

    // Writes the default hand and its mask at double size, with the hotspot doubled too (for
    // example 13,6 becomes 26,12), as an art of scale 2.
    DoubledHand()
    {
        const QImage picture(QString::fromLatin1(defs::HandCursorResource));
        const QImage mask(QString::fromLatin1(defs::HandCursorMaskResource));
        art = {dir.filePath(QStringLiteral("hand2.xbm")),
               dir.filePath(QStringLiteral("hand2_mask.xbm")), 2};
        const QImage picture2 = picture.scaled(picture.size() * 2);
        const QImage mask2 = mask.scaled(mask.size() * 2);
        writeXbm(art.picture, picture2, defs::HandCursorHotspotPx * 2);
        writeXbm(art.mask, mask2, defs::HandCursorHotspotPx * 2);
        const auto sameBits = [](const QImage &a, const QImage &b) {
            return a.convertToFormat(QImage::Format_Mono) == b.convertToFormat(QImage::Format_Mono);
        };
        // ok is true only if Qt reads the files back at the 2x size and with the same monochrome
        // bits, so a bad write fails the test up front and not as a pointer mismatch later.
        ok = QImage(art.picture).size() == defs::HandCursor2xSizePx &&
             sameBits(QImage(art.picture), picture2) && sameBits(QImage(art.mask), mask2);
    }
};

// The 1x default art comes first and the doubled one last; handDrawingForEachScale relies on this
// order through front() and back().
std::vector<CursorArt> handArt(const DoubledHand &doubled)
{
    return {defaultHandCursorArt().front(), doubled.art};
}

// The pixels of a cursor art: black where picture and mask are set, white
// where only the mask is, transparent elsewhere.
QImage artPixels(const CursorArt &art)
{
    // The mask decides visibility first, so a set picture bit under a clear mask stays
    // transparent.
    const QImage picture(art.picture);
    const QImage mask(art.mask);
    QImage pixels(picture.size(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y,
                            !isSet(mask, x, y)     ? qRgba(0, 0, 0, 0)
                            : isSet(picture, x, y) ? qRgb(0, 0, 0)
                                                   : qRgb(255, 255, 255));
    return pixels;
}

// The rectangle of the pixels at least half opaque.
QRect opaqueBounds(const QImage &image)
{
    // Starts as an empty rect and is united with each pixel of alpha 128 or more, so a fully
    // transparent image yields an empty rect.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Where the cursor's pixels differ from the art drawn for a device pixel
// ratio, or an empty string. At the art's own scale every pixel is the art's;
// scaled down, the hand covers the art's place at the new size, in greys.
QString cursorMismatch(const QCursor &cursor, const CursorArt &art, qreal ratio)
{
    // factor is the shown pixmap's scale over the art's. At ratio 1.5 with the 2x art it is 0.75,
    // so the 64 px art must show as 48 px.
    const QImage want = artPixels(art);
    const QImage shown = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal factor = ratio / art.scale;
    const QSize size(qRound(want.width() * factor), qRound(want.height() * factor));
    if (shown.size() != size)
        return QStringLiteral("%1 × %2 pixels").arg(shown.width()).arg(shown.height());
    // At the art's own scale the comparison is exact, pixel for pixel.
    if (factor == 1) {
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != want.pixel(x, y))
                    return QStringLiteral("pixel (%1,%2) is %3, not %4")
                        .arg(x)
                        .arg(y)
                        .arg(shown.pixel(x, y), 8, 16)
                        .arg(want.pixel(x, y), 8, 16);
        return {};
    }
    // When scaled, smoothing blurs edges, so the check compares only the opaque area's position
    // and size, each within one pixel of the scaled original.
    const QRect from = opaqueBounds(want);
    const QRect to = opaqueBounds(shown);
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1; };
    if (!near(to.left(), from.left() * factor) || !near(to.top(), from.top() * factor) ||
        !near(to.width(), from.width() * factor) || !near(to.height(), from.height() * factor))
        return QStringLiteral("the hand covers %1,%2 %3 × %4, not %5,%6 %7 × %8 scaled by %9")
            .arg(to.left())
            .arg(to.top())
            .arg(to.width())
            .arg(to.height())
            .arg(from.left())
            .arg(from.top())
            .arg(from.width())
            .arg(from.height())
            .arg(factor);
    // A scaled black-and-white hand may gain greys but must never gain a tint, so each pixel needs
    // equal red, green and blue.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return QStringLiteral("pixel (%1,%2) is coloured").arg(x).arg(y);
        }
    return {};
}

// Qt's xcb plugin hands a cursor's hotspot to the X server in the picture's
// own pixels; the others take it in logical pixels.
bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The hand's hotspot in device pixels on a screen of each scale: the tip of
// the finger at the scale's size.
QPoint handHotspotPx(qreal ratio)
{
    // Keyed by the exact ratio; each listed value is exact in binary floating point, so find()
    // matches the test rows. An unlisted ratio gives (-1, -1), which no real hotspot equals, so
    // the comparison fails and does not pass by chance.
    const std::map<qreal, QPoint> hotspots{
        {1.0, {13, 6}}, {1.25, {16, 7}}, {1.5, {19, 9}}, {1.75, {23, 10}}, {2.0, {26, 12}}};
    const auto hot = hotspots.find(ratio);
    return hot != hotspots.end() ? hot->second : QPoint(-1, -1);
}

// Counts the activations of a window.
class ActivationSpy final : public QObject {
public:
    // Watches the window without consuming anything: the filter returns false, so each event still
    // reaches the window.
    explicit ActivationSpy(QWidget &window) { window.installEventFilter(this); }
    int activations = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++activations;
        return false;
    }
};

} // namespace

// Each slot drives a fresh Runtime and RecordingForm, or a Surface or a pure function, and checks
// one behaviour of the layer.
class TestLayer : public QObject {
    Q_OBJECT

private slots:
    void showLoadsOnceAndUnloadDropsTheLoad();
    void unloadAndCloseBoxHonourCancel_data();
    void unloadAndCloseBoxHonourCancel();
    void secondUnloadDuringUnloadIsIgnored();
    void modalShowReturnsOnlyAfterUnload();
    void endStopsEverythingInProcess();
    void endDuringModalShowEndsRun();
    void endClosesAnOpenQuestion();
    void programEndsWhenLastFormUnloadsAfterMain();
    void closeDuringYieldStopsTheInterruptedProcedure();
    void capture_data();
    void capture();
    void captureLastsUntilEveryButtonIsUp();
    void lostReleaseEndsTheCapture();
    void formClickNeedsAReleaseOnTheWindow_data();
    void formClickNeedsAReleaseOnTheWindow();
    void hiddenAndDisabledControlsPassInputToTheWindow();
    void screenPointerIsAStateNotAStack();
    void formAndControlPointers();
    void handPointerIsAnArgbPictureForTheWindowScale();
    void handDrawingForEachScale_data();
    void handDrawingForEachScale();
    void timersStopWhenTheFormUnloads();
    void question_data();
    void question();
    void questionComesBackToTheFront_data();
    void questionComesBackToTheFront();
    void bitBltCopiesPixelsAndClips();
    void blankSurfaceAndWholeCopies();
    void hiddenControlKeepsItsPicture();
    void fitClientArea_data();
    void fitClientArea();
    void frameAroundTheClientArea_data();
    void frameAroundTheClientArea();
    void badControlIndexEndsTheProgram_data();
    void badControlIndexEndsTheProgram();
};

// Checks that a second Show of a loaded form does not load it again, that Unload drops the load
// with its window and surface, and that a later Show loads afresh.
void TestLayer::showLoadsOnceAndUnloadDropsTheLoad()
{
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    QVERIFY(form.isLoaded());
    QVERIFY(form.isVisible());
    QCOMPARE(form.loads, 1);
    QCOMPARE(form.clientSize(), defs::ClientSizePx);
    QCOMPARE(form.caption(), defs::Caption.toString());

    // Hidden before the second Show so that, after the reload, the control can be seen to come
    // back from its definition.
    form.Controls[0].setVisible(false);
    form.Show();
    QCOMPARE(form.loads, 1);

    form.Unload();
    QCOMPARE(form.unloads, 1);
    QVERIFY(!form.isLoaded());
    QVERIFY(!form.isVisible());
    // The form's drawing surface is dropped with the load.
    QVERIFY(form.hDC().isNull());
    // Its native window goes too, and with it the backing store's image.
    QVERIFY(!form.window().windowHandle());

    form.Show();
    QCOMPARE(form.loads, 2);
    QVERIFY(form.Controls[0].visible()); // loaded afresh from its definition
    QVERIFY(form.window().windowHandle());
    // Exposure comes after the window is shown, so the check waits rather than asking once.
    QTRY_VERIFY(form.window().windowHandle()->isExposed());
    QCOMPARE(form.clientSize(), defs::ClientSizePx);
}

void TestLayer::unloadAndCloseBoxHonourCancel_data()
{
    QTest::addColumn<bool>("viaCloseBox");
    QTest::addColumn<int>("cancel");
    QTest::addColumn<bool>("staysLoaded");
    QTest::newRow("Unload, no cancel") << false << 0 << false;
    QTest::newRow("Unload, cancel") << false << 99 << true;
    QTest::newRow("close box, no cancel") << true << 0 << false;
    QTest::newRow("close box, cancel") << true << 99 << true;
    // A negative Cancel keeps the form too: any nonzero value cancels.
    QTest::newRow("close box, cancel -1") << true << -1 << true;
}

void TestLayer::unloadAndCloseBoxHonourCancel()
{
    QFETCH(bool, viaCloseBox);
    QFETCH(int, cancel);
    QFETCH(bool, staysLoaded);
    Runtime runtime;
    RecordingForm form(runtime);
    // The values 0, 99 and -1 all fit in int16, so the cast keeps them.
    form.cancelWith = static_cast<std::int16_t>(cancel);
    form.Show();
    if (viaCloseBox)
        closeBox(form);
    else
        form.Unload();
    QCOMPARE(form.unloads, 1);
    QCOMPARE(form.isLoaded(), staysLoaded);
    QCOMPARE(form.isVisible(), staysLoaded);
    if (staysLoaded) {
        // Still working: a second close asks again.
        closeBox(form);
        QCOMPARE(form.unloads, 2);
    }
}

void TestLayer::secondUnloadDuringUnloadIsIgnored()
{
    Runtime runtime;
    RecordingForm form(runtime);
    // While the unload runs, DoEvents yields, and the yield observer then tries Unload and the
    // close box again; unloads staying at 1 shows both re-entries are ignored.
    form.onUnload = [&] { form.DoEvents(); };
    runtime.setYieldObserver([&] {
        form.Unload();
        closeBox(form);
    });
    form.Show();
    form.Unload();
    QCOMPARE(form.unloads, 1);
    QVERIFY(!form.isLoaded());
}

void TestLayer::modalShowReturnsOnlyAfterUnload()
{
    Runtime runtime;
    RecordingForm form(runtime);
    int otherEvents = 0;
    QTimer other;
    // The timer fires every millisecond and unloads on its third timeout. Show returns only after
    // that, so exactly 3 timeouts are counted.
    connect(&other, &QTimer::timeout, &other, [&] {
        ++otherEvents;
        if (otherEvents == 3)
            form.Unload();
    });
    other.start(1);
    form.Show(ShowMode::Modal);
    QCOMPARE(otherEvents, 3);
    QVERIFY(!form.isLoaded());
    // After the modal Show returns, the window is left non-modal.
    QCOMPARE(form.window().windowModality(), Qt::NonModal);
}

void TestLayer::endStopsEverythingInProcess()
{
    Runtime runtime;
    RecordingForm a(runtime);
    RecordingForm b(runtime);
    a.Show();
    b.Show();
    // End is called from inside a control's mouse-down handler, and neither form's Form_Unload
    // runs.
    a.onMouseDown = [&] { runtime.end(); };
    press(a, InControl0);
    QVERIFY(runtime.ended());
    QCOMPARE(runtime.exitStatus(), 0);
    QCOMPARE(b.unloads, 0);
    QCOMPARE(a.unloads, 0);
    QVERIFY(!a.isVisible() && !b.isVisible());
    QVERIFY(!a.isLoaded() && !b.isLoaded());
    // After End nothing runs any more.
    a.Show();
    QCOMPARE(a.loads, 1);
    QVERIFY(!runtime.doEvents());
    QCOMPARE(runtime.msgBox(a.window(), QStringLiteral("?"), msgbox::YesNo, QString()), msgbox::No);
}

void TestLayer::endDuringModalShowEndsRun()
{
    Runtime runtime;
    RecordingForm form(runtime);
    bool mainGoesOn = false;
    // End arrives from a timer while Show(Modal) is blocking inside the run. The code after Show
    // then sees ended() and must not go on.
    QTimer::singleShot(1, &form.window(), [&] { runtime.end(); });
    const Run run = runToEnd(
        runtime,
        [&] {
            form.Show(ShowMode::Modal);
            mainGoesOn = !runtime.ended();
        },
        [&] { return loadedForms({&form}); });
    QVERIFY2(run.ended, qPrintable(run.failure));
    QCOMPARE(run.status, 0);
    QVERIFY(!mainGoesOn);
    QVERIFY(runtime.finished());
    QCOMPARE(form.unloads, 0);
    // Qt's own loops are untouched: a later loop still runs.
    QEventLoop loop;
    // A nested Qt loop given exit code 7 returns 7, so End leaves no pending quit that would cut
    // later loops short.
    QTimer::singleShot(1, &loop, [&] { loop.exit(7); });
    QCOMPARE(loop.exec(), 7);
}

void TestLayer::endClosesAnOpenQuestion()
{
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    std::optional<std::int16_t> answer;
    form.onMouseDown = [&] {
        answer = runtime.msgBox(form.window(), QStringLiteral("終了しますか？"),
                                msgbox::YesNo | msgbox::Question | msgbox::DefaultButton2,
                                form.caption());
        form.log.push_back(QStringLiteral("after the question"));
    };
    bool boxClosedByEnd = false;
    // Waits until a message box is the active modal widget, and only then calls End from the event
    // loop the box runs.
    whenTrue(
        &form.window(),
        [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            runtime.end();
            boxClosedByEnd = !box->isVisible();
            // Without this the box would block the press forever; rejecting it lets the QVERIFY
            // below report the failure.
            if (!boxClosedByEnd)
                box->reject(); // let the test go on to report it
        });
    press(form, InControl0);
    QVERIFY(boxClosedByEnd);
    QCOMPARE(answer, std::optional<std::int16_t>(msgbox::No));
    QVERIFY(runtime.ended());
    QVERIFY(!form.isLoaded());
    QCOMPARE(form.unloads, 0);
    // The handler that asked goes on to its end, as after a No.
    QCOMPARE(form.log.last(), QStringLiteral("after the question"));
}

void TestLayer::programEndsWhenLastFormUnloadsAfterMain()
{
    Runtime runtime;
    RecordingForm a(runtime);
    RecordingForm b(runtime);
    // Runs once the run's event loop starts, after the main procedure has shown both forms and
    // returned.
    QTimer::singleShot(1, &a.window(), [&] {
        a.Unload();
        QVERIFY(!runtime.finished()); // b is still loaded
        b.Unload();
    });
    const Run run = runToEnd(
        runtime,
        [&] {
            a.Show();
            b.Show();
        },
        [&] {
            return loadedForms({&a, &b});
        });
    QVERIFY2(run.ended, qPrintable(run.failure));
    QCOMPARE(run.status, 0);
    QVERIFY(runtime.finished());
    // The run finished because its last form unloaded, not through End.
    QVERIFY(!runtime.ended());
}

void TestLayer::closeDuringYieldStopsTheInterruptedProcedure()
{
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    int yields = 0;
    // The form is closed on the second yield. The first DoEvents returns true and the second
    // returns false, so the loop body runs exactly once.
    runtime.setYieldObserver([&] {
        if (++yields == 2)
            closeBox(form);
    });
    int steps = 0;
    while (form.DoEvents())
        ++steps;
    QCOMPARE(steps, 1);
    QVERIFY(!form.isLoaded());
    // Loaded afresh during a yield: the old procedure's load is over too.
    form.Show();
    // Unloading and reloading inside a yield still makes that DoEvents return false, since the
    // load it belonged to is gone, even though the form is loaded again.
    runtime.setYieldObserver([&] {
        form.Unload();
        form.Show();
    });
    QVERIFY(!form.DoEvents());
    QVERIFY(form.isLoaded());
}

void TestLayer::capture_data()
{
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<bool>("hideOnPress");
    QTest::addColumn<bool>("disableOnPress");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<Log>("expected");
    // Coordinates stay relative to control 0's corner at (10, 10) even outside the window: (200,
    // 15) logs 190,5 and (700, 500) logs 690,490.
    QTest::newRow("move out of the control and the window, release outside")
        << QList<QPoint>{{200, 15}, {-30, -40}} << false << false << QPoint(700, 500)
        << Log{"down 0 1 10,5", "move 0 1 190,5", "move 0 1 -40,-50", "up 0 1 690,490"};
    QTest::newRow("hidden while captured keeps the capture")
        << QList<QPoint>{{25, 16}, {400, 300}} << true << false << QPoint(25, 16)
        << Log{"down 0 1 10,5", "move 0 1 15,6", "move 0 1 390,290", "up 0 1 15,6"};
    // Once disabled, the control loses the capture: the move goes to the form with the left button
    // still held, and no up is logged at all.
    QTest::newRow("disabled while captured loses it")
        << QList<QPoint>{{25, 16}} << false << true << QPoint(25, 16)
        << Log{"down 0 1 10,5", "formmove 1"};
}

void TestLayer::capture()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(bool, hideOnPress);
    QFETCH(bool, disableOnPress);
    QFETCH(QPoint, releaseAt);
    QFETCH(Log, expected);
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    form.onMouseDown = [&] {
        if (hideOnPress)
            form.Controls[0].setVisible(false);
        if (disableOnPress)
            form.Controls[0].setEnabled(false);
    };
    press(form, InControl0);
    for (const QPoint &p : moves)
        moveTo(form, p);
    release(form, releaseAt);
    QCOMPARE(form.log, expected);
    // After the release neither the layer nor Qt holds a mouse grab.
    QVERIFY(form.captureHolder() == nullptr);
    QVERIFY(QWidget::mouseGrabber() == nullptr);
}

void TestLayer::captureLastsUntilEveryButtonIsUp()
{
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    press(form, InControl0, Qt::LeftButton);
    // A second button goes to the captured control, wherever it is pressed.
    press(form, InControl1, Qt::RightButton);
    release(form, InControl1, Qt::RightButton);
    // Releasing the right button alone keeps the capture while the left is still down.
    QCOMPARE(form.captureHolder(), &form.Controls[0]);
    moveTo(form, BareWindow);
    release(form, BareWindow, Qt::LeftButton);
    QVERIFY(form.captureHolder() == nullptr);
    QCOMPARE(form.log, (Log{"down 0 1 10,5", "down 0 2 100,5", "up 0 2 100,5", "move 0 1 290,290",
                            "up 0 1 290,290"}));
}

void TestLayer::lostReleaseEndsTheCapture()
{
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    press(form, InControl0);
    QCOMPARE(form.captureHolder(), &form.Controls[0]);
    // A move with no button held after a release that never arrived ends the capture; it is logged
    // as a plain form move with button 0.
    moveAfterLostRelease(form, BareWindow);
    QVERIFY(form.captureHolder() == nullptr);
    press(form, InControl1);
    release(form, InControl1);
    QCOMPARE(form.log, (Log{"down 0 1 10,5", "formmove 0", "down 1 1 10,5", "up 1 1 10,5"}));
}

void TestLayer::formClickNeedsAReleaseOnTheWindow_data()
{
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("clicked");
    // The client area is 600 × 420, so pixels 0–599 and 0–419 are inside and 600 or 420 is one
    // past an edge.
    QTest::newRow("on the bare window") << BareWindow << BareWindow << true;
    QTest::newRow("on its first pixel") << QPoint(0, 0) << QPoint(0, 0) << true;
    QTest::newRow("on its last pixel") << QPoint(599, 419) << QPoint(599, 419) << true;
    QTest::newRow("one past its right edge") << QPoint(600, 200) << QPoint(600, 200) << false;
    QTest::newRow("one past its bottom edge") << QPoint(200, 420) << QPoint(200, 420) << false;
    QTest::newRow("released past its right edge") << BareWindow << QPoint(600, 300) << false;
    QTest::newRow("released left of it") << BareWindow << QPoint(-1, 300) << false;
    // A release over a control still clicks the form when the press was on the bare window; a
    // press on a control never does.
    QTest::newRow("released on a control") << BareWindow << InControl0 << true;
    QTest::newRow("pressed on a control") << InControl0 << BareWindow << false;
}

void TestLayer::formClickNeedsAReleaseOnTheWindow()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, clicked);
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    press(form, pressAt);
    release(form, releaseAt);
    QCOMPARE(form.log.contains(QStringLiteral("click")), clicked);
}

void TestLayer::hiddenAndDisabledControlsPassInputToTheWindow()
{
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    form.Controls[0].setVisible(false);
    form.Controls[1].setEnabled(false);
    // Moves over a hidden or a disabled control reach the form, and a click on the disabled one
    // clicks the form.
    moveTo(form, InControl0);
    moveTo(form, InControl1);
    click(form, InControl1);
    moveTo(form, BareWindow);
    QCOMPARE(form.log, (Log{"formmove 0", "formmove 0", "click", "formmove 0"}));
    // A press on the window released outside it is no click.
    form.log.clear();
    press(form, BareWindow);
    release(form, QPoint(900, 900));
    QCOMPARE(form.log, Log{});
}

void TestLayer::screenPointerIsAStateNotAStack()
{
    {
        Runtime runtime;
        // Setting Hourglass twice and Default once leaves no override cursor, so the setting is a
        // state and not a nested push.
        runtime.setScreenMousePointer(MousePointer::Hourglass);
        runtime.setScreenMousePointer(MousePointer::Hourglass);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        runtime.setScreenMousePointer(MousePointer::Default);
        QVERIFY(!QGuiApplication::overrideCursor());
        // Left set on purpose: the runtime's destructor must take the hourglass away.
        runtime.setScreenMousePointer(MousePointer::Hourglass);
    }
    // A runtime that goes leaves no hourglass behind.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestLayer::formAndControlPointers()
{
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    moveTo(form, InControl0);
    QCOMPARE(form.window().cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(form.window().cursor().hotSpot(), defs::HandCursorHotspotPx);
    // Control 1 gets the plain arrow.
    moveTo(form, InControl1); // no custom pointer
    QCOMPARE(form.window().cursor().shape(), Qt::ArrowCursor);
    moveTo(form, InControl0);
    // A form pointer other than Default overrides the control's hand, and setting Default again
    // brings the hand back.
    form.setMousePointer(MousePointer::Hourglass);
    QCOMPARE(form.window().cursor().shape(), Qt::WaitCursor);
    form.setMousePointer(MousePointer::Default);
    QCOMPARE(form.window().cursor().shape(), Qt::BitmapCursor);
    // Hiding the control under the pointer drops its hand at once, without a further move.
    form.Controls[0].setVisible(false);
    QCOMPARE(form.window().cursor().shape(), Qt::ArrowCursor);
}

void TestLayer::handPointerIsAnArgbPictureForTheWindowScale()
{
    const DoubledHand doubled;
    QVERIFY(doubled.ok);
    Runtime runtime(handArt(doubled));
    RecordingForm form(runtime);
    form.Show();
    moveTo(form, InControl0);
    const QCursor cursor = form.window().cursor();
    // A picture with an alpha channel, which every platform plugin can upload.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QVERIFY(!cursor.pixmap().isNull());
    QVERIFY(cursor.pixmap().hasAlphaChannel());
    // Drawn for the window's own scale, from the 2x drawing above 100 %.
    const qreal ratio = form.window().devicePixelRatio();
    const CursorArt art = ratio > 1 ? doubled.art : defaultHandCursorArt().front();
    QCOMPARE(cursor.pixmap().devicePixelRatio(), ratio);
    QCOMPARE(cursor.pixmap().deviceIndependentSize().toSize(), defs::HandCursorSizePx);
    // On xcb the hotspot is checked in device pixels from the table; elsewhere it is in logical
    // pixels, where it is the art's own hotspot.
    QCOMPARE(cursor.hotSpot(), onX() ? handHotspotPx(ratio) : defs::HandCursorHotspotPx);
    const QString mismatch = cursorMismatch(cursor, art, ratio);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestLayer::handDrawingForEachScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("with2x");
    QTest::addColumn<int>("artScale");
    QTest::addColumn<qreal>("drawnRatio");
    QTest::addColumn<int>("sizePx");   // device pixels
    QTest::addColumn<QPoint>("hotPx"); // device pixels
    // sizePx is 32 times the drawn ratio: 1.25 gives 40, 1.5 gives 48, 2 gives 64. Each hotspot is
    // the 1x one (13, 6) scaled likewise and rounded.
    QTest::newRow("1") << 1.0 << true << 1 << 1.0 << 32 << QPoint(13, 6);
    QTest::newRow("1.25") << 1.25 << true << 2 << 1.25 << 40 << QPoint(16, 7);
    QTest::newRow("1.5") << 1.5 << true << 2 << 1.5 << 48 << QPoint(19, 9);
    QTest::newRow("1.75") << 1.75 << true << 2 << 1.75 << 56 << QPoint(23, 10);
    QTest::newRow("2") << 2.0 << true << 2 << 2.0 << 64 << QPoint(26, 12);
    // Above 2 the 2x art is used as drawn, at ratio 2, and is not scaled up.
    QTest::newRow("3 takes the largest as it is")
        << 3.0 << true << 2 << 2.0 << 64 << QPoint(26, 12);
    // Without a 2x drawing the 1x art is used at ratio 1 for every scale.
    QTest::newRow("2 without a 2x drawing") << 2.0 << false << 1 << 1.0 << 32 << QPoint(13, 6);
    QTest::newRow("1.5 without a 2x drawing") << 1.5 << false << 1 << 1.0 << 32 << QPoint(13, 6);
}

void TestLayer::handDrawingForEachScale()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, with2x);
    QFETCH(int, artScale);
    QFETCH(qreal, drawnRatio);
    QFETCH(int, sizePx);
    QFETCH(QPoint, hotPx);
    const DoubledHand doubled;
    QVERIFY(doubled.ok);
    std::vector<CursorArt> arts = handArt(doubled);
    if (!with2x)
        arts.back().picture = doubled.dir.filePath(QStringLiteral("missing.xbm"));
    const ScaledCursor hand(arts);
    const QCursor &cursor = hand.forRatio(ratio);
    // A second request for the same ratio returns the same object.
    QCOMPARE(&hand.forRatio(ratio), &cursor);
    QCOMPARE(cursor.pixmap().devicePixelRatio(), drawnRatio);
    QCOMPARE(cursor.pixmap().size(), QSize(sizePx, sizePx));
    // Off X the hotspot is device pixels over the ratio, rounded by QPoint: (16, 7) / 1.25 =
    // (12.8, 5.6) → (13, 6), and every row gives (13, 6).
    QCOMPARE(cursor.hotSpot(), onX() ? hotPx : hotPx / drawnRatio);
    const QString mismatch =
        cursorMismatch(cursor, artScale == 2 ? doubled.art : arts.front(), drawnRatio);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestLayer::timersStopWhenTheFormUnloads()
{
    // The same checks run with the form closed through its close box and with End.
    for (const bool viaEnd : {false, true}) {
        Runtime runtime;
        RecordingForm form(runtime);
        form.Show();
        form.Timer1.setInterval(1);
        form.Timer1.setEnabled(true);
        QTRY_VERIFY(form.ticks >= 2);
        if (viaEnd)
            runtime.end();
        else
            closeBox(form);
        QVERIFY(!form.Timer1.running());
        const int ticks = form.ticks;
        // A direct tick after the unload must not reach the handler, so ticks stays where it was.
        form.Timer1.tick();
        QCOMPARE(form.ticks, ticks);
    }
}

void TestLayer::question_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");
    // Each Qt button the answerer presses must map to the runtime's own result value.
    QTest::newRow("Yes") << int(QMessageBox::Yes) << int(msgbox::Yes);
    QTest::newRow("No") << int(QMessageBox::No) << int(msgbox::No);
}

void TestLayer::question()
{
    QFETCH(int, answer);
    QFETCH(int, expected);
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    QuestionAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer));
    // The question asked here matches the program's quit question, default button 2 included; the
    // checks below find that it preselects No and that Escape answers No.
    const auto result = runtime.msgBox(form.window(), QStringLiteral("終了しますか？"),
                                       msgbox::YesNo | msgbox::Question | msgbox::DefaultButton2,
                                       QStringLiteral("今月のＱＵＩＬＯＸ１"),
                                       {QStringLiteral("はい"), QStringLiteral("いいえ")});
    QCOMPARE(int(result), expected);
    QCOMPARE(answerer.answered(), 1);
    const Question &q = answerer.seen();
    QCOMPARE(q.text, QStringLiteral("終了しますか？"));
    QCOMPARE(q.title, QStringLiteral("今月のＱＵＩＬＯＸ１"));
    QCOMPARE(q.yesText, QStringLiteral("はい"));
    QCOMPARE(q.noText, QStringLiteral("いいえ"));
    QVERIFY(q.questionIcon);
    QVERIFY(q.noPreselected);
    QVERIFY(q.noOnEscape);
    QVERIFY(q.applicationModal);
    // It belongs to the window that asked and opens over it.
    QCOMPARE(q.parent, &form.window());
    // Centres are compared by Manhattan distance, allowing 4 px of difference between frames.
    const QPoint offCentre = q.geometry.center() - form.window().geometry().center();
    QVERIFY2(offCentre.manhattanLength() <= CentringTolerancePx,
             qPrintable(QStringLiteral("%1 px off centre").arg(offCentre.manhattanLength())));
    // Wide enough that a title bar shows the whole caption.
    QVERIFY2(q.width >= titleWidthPx(q.title),
             qPrintable(QStringLiteral("%1 px wide").arg(q.width)));
}

void TestLayer::questionComesBackToTheFront_data()
{
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("activateBlocked");
    // A window manager that minimizes the box alone leaves its window
    // ignoring every click; the box comes straight back.
    QTest::newRow("minimized alone") << true << false;
    // Gone behind: a click on the blocked window, or choosing it in the task
    // list, activates it (the platform asks for that on a press).
    QTest::newRow("its window activated") << false << true;
    // Both ways away from the front in one row: minimized first, then the blocked window
    // activated.
    QTest::newRow("minimized, then its window activated") << true << true;
}

void TestLayer::questionComesBackToTheFront()
{
    QFETCH(bool, minimize);
    QFETCH(bool, activateBlocked);
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    QPointer<QMessageBox> box;
    bool wentAway = false;
    bool back = false;
    int activationsBefore = 0;
    const ActivationSpy spy(form.window());
    whenTrue(
        &form.window(),
        [&] {
            // Stored on every check so the later steps and the fallback timer can reach the box.
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box && box->isActiveWindow();
        },
        [&] {
            if (minimize) {
                box->showMinimized();
                wentAway = box->isMinimized();
            }
            if (activateBlocked) {
                // Qt gives the blocked window no click, sent through the
                // platform as a real one is.
                QTest::mouseClick(form.window().windowHandle(), Qt::LeftButton, {}, InControl0);
                activationsBefore = spy.activations;
                form.window().activateWindow();
                // wentAway is set only once the window really gets a new activation, counted from
                // just before the request.
                whenTrue(
                    &form.window(), [&] { return spy.activations > activationsBefore; },
                    [&] { wentAway = true; });
            }
            // Answers No only once the box is back, not minimized and active; otherwise the
            // five-second fallback answers Yes and the result check fails.
            whenTrue(
                box, [&] { return wentAway && !box->isMinimized() && box->isActiveWindow(); },
                [&] {
                    back = true;
                    box->button(QMessageBox::No)->click();
                });
            // Ends the question even when it never comes back.
            QTimer::singleShot(5000, box, [&] { box->button(QMessageBox::Yes)->click(); });
        });
    const auto result =
        runtime.msgBox(form.window(), QStringLiteral("?"), msgbox::YesNo, QString());
    QVERIFY(wentAway);
    QVERIFY(back);
    QCOMPARE(int(result), int(msgbox::No));
    QCOMPARE(form.log, Log{});
}

void TestLayer::bitBltCopiesPixelsAndClips()
{
    QImage from(40, 30, QImage::Format_RGB32);
    // Red holds x and green holds y, so every copied pixel shows where it came from.
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x)
            from.setPixel(x, y, qRgb(x, y, 7));
    Surface src;
    src.reset(from);
    Surface dest;
    QImage blank(20, 20, QImage::Format_RGB32);
    blank.fill(Qt::black);
    dest.reset(blank);
    // Clears the dirty area left by reset so the next take shows only the copy.
    dest.takeDirty();

    QVERIFY(BitBlt(dest, 2, 3, 4, 5, src, 10, 11, SRCCOPY));
    QCOMPARE(dest.takeDirty(), QRect(2, 3, 4, 5));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = QRect(2, 3, 4, 5).contains(x, y);
            // Destination (2, 3) is read from source (10, 11), an offset of 8 on both axes, so
            // pixel (x, y) holds (x + 8, y + 8).
            const QRgb want = inside ? qRgb(x + 8, y + 8, 7) : qRgb(0, 0, 0);
            QCOMPARE(dest.image().pixel(x, y), want);
        }
    // Past both edges: only the overlap is copied.
    QVERIFY(BitBlt(dest, 15, -5, 10, 10, src, 35, 0, SRCCOPY));
    QCOMPARE(dest.takeDirty(), QRect(15, 0, 5, 5));
    QCOMPARE(dest.image().pixel(15, 0), qRgb(35, 5, 7));
    // Any other raster operation copies nothing.
    QVERIFY(!BitBlt(dest, 0, 0, 5, 5, src, 0, 0, 0x00EE0086));
    QVERIFY(dest.takeDirty().isNull());
    QCOMPARE(dest.image().pixel(0, 0), qRgb(0, 0, 0));
}

// A blank surface is made when it is first read or written; a whole picture
// copied onto it shares that picture's pixels, and a later write into either
// leaves the other as it was.
void TestLayer::blankSurfaceAndWholeCopies()
{
    QImage from(40, 30, QImage::Format_RGB32);
    from.fill(qRgb(10, 20, 30));
    // At a ratio of 2, BitBlt and the dirty area work in logical pixels: the 40 × 30 image is 20 ×
    // 15.
    from.setDevicePixelRatio(2);
    Surface src;
    src.reset(from);

    Surface blank;
    blank.resetBlank(QSize(40, 30), 2, QColor(0xf0, 0xf0, 0xf0));
    QVERIFY(!blank.isNull());
    QCOMPARE(blank.devicePixelRatio(), 2.0);
    QCOMPARE(blank.takeDirty(), QRect(0, 0, 20, 15));
    QCOMPARE(blank.image().size(), QSize(40, 30));
    QCOMPARE(blank.image().devicePixelRatio(), 2.0);
    QCOMPARE(blank.image().pixel(39, 29), qRgb(0xf0, 0xf0, 0xf0));

    Surface whole;
    whole.resetBlank(QSize(40, 30), 2, Qt::white);
    whole.takeDirty();
    QVERIFY(BitBlt(whole, 0, 0, 20, 15, src, 0, 0, SRCCOPY));
    QCOMPARE(whole.takeDirty(), QRect(0, 0, 20, 15));
    // A copy of the whole picture shares its pixel memory, with no copy made.
    QVERIFY(whole.image().constBits() == src.image().constBits());
    // A strip written into the copy: the source keeps its pixels.
    Surface strip;
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.setDevicePixelRatio(2);
    strip.reset(red);
    // Logical x 4 with width 2 covers device columns 8–11, so column 8 turns red and column 7
    // keeps the copied colour.
    QVERIFY(BitBlt(whole, 4, 0, 2, 15, strip, 0, 0, SRCCOPY));
    QCOMPARE(whole.image().pixel(8, 0), qRgb(255, 0, 0));
    QCOMPARE(whole.image().pixel(7, 0), qRgb(10, 20, 30));
    QCOMPARE(src.image().pixel(8, 0), qRgb(10, 20, 30));
    // A page is a row taller than the window: the copy shares its top rows;
    // written while the page holds them, it takes pixels of its own, and once
    // it alone holds them, it writes them where they are.
    Surface page;
    {
        // 40 × 32 device pixels: one logical row taller than the 20 × 15 target.
        QImage tall(40, 32, QImage::Format_RGB32);
        tall.fill(qRgb(40, 50, 60));
        tall.setDevicePixelRatio(2);
        page.reset(tall);
    }
    Surface top;
    top.resetBlank(QSize(40, 30), 2, Qt::white);
    QVERIFY(BitBlt(top, 0, 0, 20, 15, page, 0, 0, SRCCOPY));
    QCOMPARE(top.image().size(), QSize(40, 30));
    QCOMPARE(top.image().devicePixelRatio(), 2.0);
    // The copy shares the page's pixels even though it is two device rows shorter.
    QVERIFY(top.image().constBits() == page.image().constBits());
    // Shares the page's pixels with top before top is written.
    Surface alone = top;
    // Logical (19, 14) covers device pixels 38–39 and 28–29, so (39, 29) turns red while (37, 27)
    // keeps the page colour.
    QVERIFY(BitBlt(top, 19, 14, 1, 1, strip, 0, 0, SRCCOPY));
    QCOMPARE(top.image().pixel(39, 29), qRgb(255, 0, 0));
    QCOMPARE(top.image().pixel(37, 27), qRgb(40, 50, 60));
    QCOMPARE(page.image().pixel(39, 29), qRgb(40, 50, 60));
    QVERIFY(top.image().constBits() != page.image().constBits());
    const uchar *pagePixels = page.image().constBits();
    // After this, alone is the only holder of the page's pixels apart from the twin copy made
    // next.
    page.clear();
    Surface twin = alone;
    // While shared with alone, the twin takes pixels of its own for the write and leaves alone as
    // it was.
    QVERIFY(BitBlt(twin, 0, 0, 1, 1, strip, 0, 0, SRCCOPY));
    QCOMPARE(twin.image().pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(alone.image().pixel(1, 1), qRgb(40, 50, 60));
    QCOMPARE(alone.image().constBits(), pagePixels);
    // Now the only holder, alone writes in place: its pixel memory stays at the page's old
    // address.
    QVERIFY(BitBlt(alone, 0, 0, 1, 1, strip, 0, 0, SRCCOPY));
    QCOMPARE(alone.image().constBits(), pagePixels);
    QCOMPARE(alone.image().pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(alone.image().pixel(2, 2), qRgb(40, 50, 60));
    QCOMPARE(alone.image().size(), QSize(40, 30));
    // A part copied onto a blank surface: the rest is the blank's colour.
    Surface part;
    part.resetBlank(QSize(40, 30), 2, Qt::white);
    // Logical width 10 is device columns 0–19; column 20 onward keeps the blank's white.
    QVERIFY(BitBlt(part, 0, 0, 10, 15, src, 0, 0, SRCCOPY));
    QCOMPARE(part.image().pixel(19, 0), qRgb(10, 20, 30));
    QCOMPARE(part.image().pixel(20, 0), qRgb(255, 255, 255));
}

void TestLayer::hiddenControlKeepsItsPicture()
{
    Runtime runtime;
    RecordingForm form(runtime);
    form.Show();
    QImage picture(30, 12, QImage::Format_RGB888);
    picture.fill(QColor(1, 2, 3));
    form.Controls[1].setVisible(false);
    // Set while hidden; the picture must still be kept and readable through hDC.
    form.Controls[1].setPicture(picture);
    QCOMPARE(form.Controls[1].width(), 30); // the control takes its picture's size
    QCOMPARE(form.Controls[1].height(), 12);
    QCOMPARE(form.Controls[1].hDC().image().pixel(29, 11), qRgb(1, 2, 3));
    Surface copy;
    QImage blank(30, 12, QImage::Format_RGB32);
    blank.fill(Qt::white);
    copy.reset(blank);
    QVERIFY(BitBlt(copy, 0, 0, 30, 12, form.Controls[1].hDC(), 0, 0, SRCCOPY));
    QCOMPARE(copy.image().pixel(5, 5), qRgb(1, 2, 3));
}

void TestLayer::fitClientArea_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("wantOuter");
    QTest::addColumn<QPointF>("wantTopLeft");
    // Outer size is the target plus the frame (outer − client). Centring: (1024 − 600) / 2 = 212
    // and (768 − 420) / 2 = 174.
    QTest::newRow("no frame") << QSize(300, 200) << QSize(300, 200) << QRect(0, 0, 1024, 768)
                              << QSize(600, 420) << QPointF(212, 174);
    // The frame is 4 × 26, giving 604 × 446, at ((1920 − 604) / 2, (1080 − 446) / 2) = (658, 317).
    QTest::newRow("frame 2+2, title 24")
        << QSize(304, 226) << QSize(300, 200) << QRect(0, 0, 1920, 1080) << QSize(604, 446)
        << QPointF(658, 317);
    // A frame 3 px wide gives (1000 − 603) / 2 = 198.5; the half pixel is kept.
    QTest::newRow("odd difference keeps the half")
        << QSize(603, 443) << QSize(600, 420) << QRect(0, 0, 1000, 700) << QSize(603, 443)
        << QPointF(198.5, 128.5);
    // A window larger than the screen is still centred, so a coordinate can go negative: (400 −
    // 450) / 2 = −25.
    QTest::newRow("screen smaller than the window")
        << QSize(608, 450) << QSize(600, 420) << QRect(0, 0, 640, 400) << QSize(608, 450)
        << QPointF(16, -25);
    // On a desktop of several monitors, centred on the window's own.
    QTest::newRow("monitor right of the first")
        << QSize(604, 446) << QSize(600, 420) << QRect(1920, 0, 2560, 1440) << QSize(604, 446)
        << QPointF(2898, 497);
    // −1280 + (1280 − 603) / 2 = −941.5 and −1024 + (1024 − 443) / 2 = −733.5.
    QTest::newRow("monitor above and left of the first")
        << QSize(603, 443) << QSize(600, 420) << QRect(-1280, -1024, 1280, 1024) << QSize(603, 443)
        << QPointF(-941.5, -733.5);
}

void TestLayer::fitClientArea()
{
    QFETCH(QSize, outer);
    QFETCH(QSize, client);
    QFETCH(QRect, screen);
    QFETCH(QSize, wantOuter);
    QFETCH(QPointF, wantTopLeft);
    const FrameFit fit = quilox::fitClientArea(outer, client, defs::ClientSizePx, screen);
    QCOMPARE(fit.outer, wantOuter);
    QCOMPARE(fit.topLeft, wantTopLeft);
}

void TestLayer::frameAroundTheClientArea_data()
{
    QTest::addColumn<QRect>("frameGeometry");
    QTest::addColumn<QMargins>("want");
    // The client area is 600 × 420 at (100, 50).
    QTest::newRow("framed") << QRect(99, 30, 602, 441) << QMargins(1, 20, 1, 1);
    QTest::newRow("not framed") << QRect(100, 50, 600, 420) << QMargins();
    // What a window made afresh reports before the window manager framed
    // it; taken as a frame, it placed the window off centre.
    QTest::newRow("native window just made") << QRect(100, 50, 1, 1) << QMargins();
    // The bottom edge at 449 lies inside the client area's 470, so no frame is taken at all, not
    // only a zero bottom margin.
    QTest::newRow("one side inside") << QRect(99, 30, 602, 419) << QMargins();
}

void TestLayer::frameAroundTheClientArea()
{
    QFETCH(QRect, frameGeometry);
    QFETCH(QMargins, want);
    QCOMPARE(frameAround(frameGeometry, QRect(100, 50, 600, 420)), want);
}

void TestLayer::badControlIndexEndsTheProgram_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    const QString error = QStringLiteral("quilox: run-time error 9: subscript out of range: %1\n");
    // The rows show valid indexes 0–3 for Picture2 and index 0 for Picture3; index 4 of Picture2,
    // 4 of Picture3 and 1 of Picture1 are each out of range.
    QTest::newRow("one past the viewer's buttons")
        << "en"
        << "Picture2" << 4 << error.arg(QLatin1String("Picture2(4)"));
    QTest::newRow("below the viewer's buttons")
        << "en"
        << "Picture2" << -1 << error.arg(QLatin1String("Picture2(-1)"));
    QTest::newRow("one past the pages")
        << "en"
        << "Picture3" << 4 << error.arg(QLatin1String("Picture3(4)"));
    QTest::newRow("one past the page buffer")
        << "en"
        << "Picture1" << 1 << error.arg(QLatin1String("Picture1(1)"));
    QTest::newRow("one past the menu's buttons")
        << "en"
        << "menu Picture1" << 4 << error.arg(QLatin1String("Picture1(4)"));
    QTest::newRow("the last viewer button is fine") << "en"
                                                    << "Picture2" << 3 << QString();
    QTest::newRow("the first page is fine") << "en"
                                            << "Picture3" << 0 << QString();
    // Being hidden does not make a button's index invalid.
    QTest::newRow("the menu's hidden button is fine") << "en"
                                                      << "menu Picture1" << 2 << QString();
    // In Japanese the words are translated; the number and the control's name stay.
    QTest::newRow("one past the viewer's buttons, in Japanese")
        << "ja"
        << "Picture2" << 4
        << u"quilox: 実行時エラー 9: インデックスが有効範囲にありません: Picture2(4)\n"_qs;
    // A language with no translation falls back to English.
    QTest::newRow("a German user reads English")
        << "de"
        << "Picture3" << 4 << error.arg(QLatin1String("Picture3(4)"));
}

// The probe runs a real program and, from its event loop, reaches into one
// of its control arrays with the given index.
void TestLayer::badControlIndexEndsTheProgram()
{
    QFETCH(QString, language);
    QFETCH(QString, array);
    QFETCH(int, index);
    QFETCH(QString, message);
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The probe reads its language from LANGUAGE, so each row starts a fresh process.
    environment.insert(QStringLiteral("LANGUAGE"), language);
    probe.setProcessEnvironment(environment);
    // The probe's path comes from the QUILOX_FAULT_PROBE macro, with the array name and index as
    // its arguments.
    probe.start(QStringLiteral(QUILOX_FAULT_PROBE), {array, QString::number(index)});
    QVERIFY(probe.waitForFinished(60'000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardError()), message);
    // A valid index exits 0 with nothing on standard error; an invalid one must write exactly the
    // expected message and exit with RunTimeErrorExitStatus.
    QCOMPARE(probe.exitCode(), message.isEmpty() ? 0 : RunTimeErrorExitStatus);
}

// Each slot builds a fresh Runtime or Surface and leaves no load behind, so the slots can run in
// any order.
QTEST_MAIN(TestLayer)
#include "test_layer.moc"
