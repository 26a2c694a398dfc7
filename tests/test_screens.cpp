// The screens through real mouse input: picture buttons, the menu and the
// page viewers, their page turns, and input at awkward moments. The suite
// runs again with QT_SCALE_FACTOR 1.5 and 2; every picture it expects is the
// one of the set for that scale, in device pixels.

#include "app/program.h"
#include "test_support.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

// A logical point in the viewer's client area that the tests use wherever the pointer must be over
// the bare window, off every button.
constexpr QPoint BareViewer{300, 200};

// Every expected picture is built at this ratio, so under QT_SCALE_FACTOR 1.5 the references are
// 1.5 times the logical sizes, in device pixels.
qreal scale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

int device(int logical, qreal ratio = scale())
{
    return qRound(logical * ratio);
}

// The device pixels under a logical rectangle: its edges, each rounded.
QRect device(const QRect &r, qreal ratio = scale())
{
    // Both ends are rounded separately, not the size, so the size can depend on the position. At
    // 1.5, a width of 3 at x 0 spans 0 to qRound(4.5) = 5, five pixels. At x 1 it spans 2 to 6,
    // four pixels. Rectangles that touch in logical pixels therefore touch in device pixels too.
    // The second corner is inclusive, hence the -1.
    return QRect(
        QPoint(device(r.left(), ratio), device(r.top(), ratio)),
        QPoint(device(r.left() + r.width(), ratio) - 1, device(r.top() + r.height(), ratio) - 1));
}

// An embedded picture as a screen of this scale must show it: the 1x picture at
// 1, the 2x one at 2, and the 2x one smoothly scaled to the device size between,
// that of its place (between the rounded ends of its rectangle there).
QImage picture(const char *resource, QSize logicalSize, qreal ratio = scale(), QPoint place = {})
{
    // At 1 the plain resource is used as it is. It is converted to RGB32, the same format the
    // grabs in rendered are converted to.
    if (ratio == 1)
        return QImage(QString::fromLatin1(resource)).convertToFormat(QImage::Format_RGB32);
    QString name = QString::fromLatin1(resource);
    name.insert(name.lastIndexOf(u'.'), QStringLiteral("@2x"));
    QImage image(name);
    // With ratio 1, size(), scaled and copy all work in plain device pixels, whatever ratio the
    // loaded image carried.
    image.setDevicePixelRatio(1);
    // The target size comes from the place as well as the size, because of the rounding in
    // device(QRect). At 1.5, a 3-wide picture at x 0 needs 5 pixels, and the same picture at x 1
    // needs 4.
    const QSize size = device(QRect(place, logicalSize), ratio).size();
    // When the 2x picture already has the wanted size it is left untouched, so at 2 no smoothing
    // changes its pixels.
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Pages are numbered from 1, so page 1 is the list's first entry. The artwork is cropped to the
// client area in device pixels, the same crop the window's surface holds.
QImage page(defs::Section section, int number, qreal ratio = scale())
{
    return picture(defs::sectionDef(section).pages[number - 1], defs::ArtworkSizePx, ratio)
        .copy(device(QRect(QPoint(0, 0), defs::ClientSizePx), ratio));
}

// The window rendered afresh at its widget's device pixel ratio. For a window
// moved to another screen: the offscreen platform keeps its QWindow, and so
// its backing store, at the first screen's ratio.
QImage rendered(Form &form, const QRect &rect)
{
    // grab() renders the widget anew. The crop uses the grab's own ratio rather than the primary
    // screen's, so it stays right for a window that moved to a screen of another scale.
    const QImage shown = form.window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown.copy(device(rect, shown.devicePixelRatio()));
}

// What the window shows now in a logical rectangle, in device pixels.
QImage shownOnScreen(Form &form, const QRect &rect)
{
    // Cropped at the primary screen's ratio, unlike rendered, which takes the grab's own ratio.
    return onScreen(form).copy(device(rect));
}

// The surface holds exactly these device pixels; its ratio is the screen's.
bool surfaceIs(Form &form, const QImage &want, qreal ratio = scale())
{
    // All three must hold. A surface with the right pixels but the wrong ratio would be painted at
    // the wrong size on screen.
    const QImage &shown = form.hDC().image();
    return shown.devicePixelRatio() == ratio && shown.size() == want.size() && shown == want;
}

// Greys have an HSV saturation of 0, so a low mean marks a greyed face. pageTour uses it to tell
// the greyed Back and Next faces on the page.
double meanSaturation(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).hsvSaturationF();
    return sum / (image.width() * image.height());
}

// The full artwork at the current scale, cut to the client area. The splash and menu checks
// compare the whole window against it.
QImage artwork(const char *resource)
{
    return picture(resource, defs::ArtworkSizePx)
        .copy(device(QRect(QPoint(0, 0), defs::ClientSizePx)));
}

// A control's picture as plain device pixels, as much of it as the device
// rectangle of its place holds (at fractional scales its rounded size may
// reach one pixel further).
QImage devicePixels(const PictureControl &control)
{
    // The picture the control actually holds. Its ratio is reset so that the copy rectangle below
    // is read in device pixels.
    QImage image = control.picture();
    image.setDevicePixelRatio(1);
    // Cut to device(geometry) so that it lines up exactly with the crop of the screen at the same
    // place.
    return image.copy(QRect(QPoint(0, 0), device(control.geometry()).size()));
}

// What a window must show: its artwork with the raised pictures of the
// buttons that are up drawn over it, each at the device pixels of its place.
QImage withRaisedButtons(QImage image, ControlArray &buttons)
{
    // The artwork is taken by value, so painting on it leaves the caller's image as it was.
    QPainter painter(&image);
    // Hidden buttons are skipped: where a button is down or hidden, the artwork's own face must
    // show.
    for (const PictureControl &b : buttons)
        if (b.visible())
            painter.drawImage(device(b.geometry()).topLeft(), devicePixels(b));
    return image;
}

// Buttons of a viewer as (visible, enabled) pairs.
QList<bool> visibility(PageViewer &viewer)
{
    // One entry per Picture2 control, in array order. The tests expect the second entry to be
    // false on page 1 and the third on page 4, the places of Back and Next in pageTour.
    QList<bool> v;
    for (const PictureControl &b : viewer.Picture2)
        v << b.visible();
    return v;
}

// True when every control's enabled state equals the argument; an empty array also gives true.
bool allEnabled(PageViewer &viewer, bool enabled)
{
    for (const PictureControl &b : viewer.Picture2)
        if (b.enabled() != enabled)
            return false;
    return true;
}

// How pictureButton dispatches each step: Press, Move and Release go to the helpers of the same
// name, and MoveAfterLostRelease goes to moveAfterLostRelease.
enum class Step { Press, Move, MoveAfterLostRelease, Release };
// One mouse step of a pictureButton row. With at {1.0, 0.5} the point lands at left + width, the
// first column past the button, whose last column is left + width - 1.
struct Action {
    Step step;
    QPointF at; // relative to the button, in fractions of its size, plus pixels
    QPoint offset;
    // Defaults to the left button, so most rows leave it out.
    Qt::MouseButton button = Qt::LeftButton;
};

} // namespace

// Needed so that QList<Action> can serve as a QTest data column.
Q_DECLARE_METATYPE(Action)

class TestScreens : public QObject {
    Q_OBJECT

private:
    // A finger on the touch screen, from one point of the window to another
    // in steps, as a touch screen reports it; Qt makes the mouse events.
    void touchDrag(Form &form, QPoint from, QPoint to);
    // Deleted with the test object, which unregisters it.
    std::unique_ptr<QPointingDevice> touchScreen_;

private slots:
    void initTestCase();
    void pictureButton_data();
    void pictureButton();
    void menuMoveOverTheWindowRaisesItsButtons();
    void viewerMoveOverTheWindowRestsItsButtons_data();
    void viewerMoveOverTheWindowRestsItsButtons();
    void screensShowTheirArtwork();
    void buttonShowsRaisedBeforeItsAction_data();
    void buttonShowsRaisedBeforeItsAction();
    void pageTour_data();
    void pageTour();
    void wipeRevealsFromTheRightEdgeOnly_data();
    void wipeRevealsFromTheRightEdgeOnly();
    void buttonsAreInertDuringAWipe_data();
    void buttonsAreInertDuringAWipe();
    void closeDuringAWipe_data();
    void closeDuringAWipe();
    void fastDoubleClickOnNext();
    void swipeTurnsThePage_data();
    void swipeTurnsThePage();
    void swipeDuringAWipeDoesNothing();
    void tapOnAButtonClicksIt();
    void nestedClickAtAPageBound_data();
    void nestedClickAtAPageBound();
    void menuIgnoresInputWhileHandingOver();
    void pressHeldThroughTheSplashClicksNothing();
    void quitAnsweredNoLeavesButtonsWorking();
    void handPointerOverButtonsOnly();
    void viewerFollowsItsScreensScale();
    void picturesDrawnAtTheScreensScale();
};

void TestScreens::initTestCase()
{
    // With a single screen, the ratio must equal QT_SCALE_FACTOR, and 1 when that is unset. The
    // two-screen run is left to viewerFollowsItsScreensScale.
    touchScreen_.reset(QTest::createTouchDevice());
    // The scaled runs must really run scaled.
    if (QGuiApplication::screens().size() == 1)
        QCOMPARE(scale(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
}

// Each row runs on the menu's Character entry or on the viewer's Next. pressedAfter holds one
// entry per action: true means the button is hidden and the artwork's pressed face shows in its
// place. clicked says whether the button's action ran.
void TestScreens::pictureButton_data()
{
    QTest::addColumn<bool>("onViewer");
    QTest::addColumn<QList<Action>>("actions");
    QTest::addColumn<QList<bool>>("pressedAfter");
    QTest::addColumn<bool>("clicked");

    const QPointF mid{0.5, 0.5};
    // x lands at left + width, one column past the button's last column.
    const QPointF right{1.0, 0.5};
    // y lands at top + height, one row below the button's last row.
    const QPointF bottom{0.5, 1.0};
    // One column past the right edge and two heights below the button, well away from it.
    const QPointF outside{1.0, 3.0};
    const QPointF above{0.5, -0.5}; // the bare window
    // Every row is added twice, once for the menu and once for the viewer, with the place in its
    // name.
    for (const bool viewer : {false, true}) {
        const char *where = viewer ? "viewer Next" : "menu entry";
        // Down on the press, up on the release, and the release runs the action.
        QTest::addRow("%s: click inside", where)
            << viewer << QList<Action>{{Step::Press, mid, {}}, {Step::Release, mid, {}}}
            << QList<bool>{true, false} << true;
        // The button comes up as soon as the held pointer leaves, and the release outside runs
        // nothing.
        QTest::addRow("%s: drag out, release outside", where)
            << viewer
            << QList<Action>{{Step::Press, mid, {}},
                             {Step::Move, outside, {}},
                             {Step::Release, outside, {}}}
            << QList<bool>{true, false, false} << false;
        // Coming back in with the button still held presses the button again, so the release there
        // clicks.
        QTest::addRow("%s: drag out and back in", where)
            << viewer
            << QList<Action>{{Step::Press, mid, {}},
                             {Step::Move, outside, {}},
                             {Step::Move, mid, {}},
                             {Step::Release, mid, {}}}
            << QList<bool>{true, false, true, false} << true;
        // A held drag that returns to left + width counts as over the button, although a fresh
        // press there misses it (see the row at 261).
        QTest::addRow("%s: right edge counts as inside", where)
            << viewer
            << QList<Action>{{Step::Press, mid, {}},
                             {Step::Move, outside, {}},
                             {Step::Move, right, {}},
                             {Step::Release, right, {}}}
            << QList<bool>{true, false, true, false} << true;
        QTest::addRow("%s: bottom edge counts as inside", where)
            << viewer
            << QList<Action>{{Step::Press, mid, {}},
                             {Step::Move, outside, {}},
                             {Step::Move, bottom, {}},
                             {Step::Release, bottom, {}}}
            << QList<bool>{true, false, true, false} << true;
        // The offset puts the point at left + width + 1, which is outside even for a drag.
        QTest::addRow("%s: one pixel past the right edge is outside", where)
            << viewer
            << QList<Action>{{Step::Press, mid, {}},
                             {Step::Move, right, {1, 0}},
                             {Step::Release, right, {1, 0}}}
            << QList<bool>{true, false, false} << false;
        // right plus (-1, 0) is left + width - 1, the button's last column.
        QTest::addRow("%s: a press on its last pixel column presses it", where)
            << viewer
            << QList<Action>{{Step::Press, right, {-1, 0}}, {Step::Release, right, {-1, 0}}}
            << QList<bool>{true, false} << true;
        // The press lands at left + width and misses the button, even though a held move to that
        // same point counts as inside.
        QTest::addRow("%s: a press just past its right edge misses it", where)
            << viewer << QList<Action>{{Step::Press, right, {}}, {Step::Release, right, {}}}
            << QList<bool>{false, false} << false;
        // Either mouse button presses and clicks alike.
        QTest::addRow("%s: right mouse button clicks too", where)
            << viewer
            << QList<Action>{{Step::Press, mid, {}, Qt::RightButton},
                             {Step::Release, mid, {}, Qt::RightButton}}
            << QList<bool>{true, false} << true;
        // A press that began off the button never takes it, so moving onto it or releasing over it
        // changes nothing.
        QTest::addRow("%s: press beside it, drag over it, release on it", where)
            << viewer
            << QList<Action>{{Step::Press, above, {}},
                             {Step::Move, mid, {}},
                             {Step::Release, mid, {}}}
            << QList<bool>{false, false, false} << false;
        // The move that follows the lost release brings the button up. Later moves and the release
        // press nothing and click nothing.
        QTest::addRow("%s: a release lost after the press, then moves", where)
            << viewer
            << QList<Action>{{Step::Press, mid, {}},
                             {Step::MoveAfterLostRelease, mid, {}},
                             {Step::Move, mid, {}},
                             {Step::Release, mid, {}}}
            << QList<bool>{true, false, false, false} << false;
        // Moves with no button held never press the button.
        QTest::addRow("%s: moves with no button held", where)
            << viewer
            << QList<Action>{{Step::Move, mid, {}},
                             {Step::Move, outside, {}},
                             {Step::Move, mid, {}}}
            << QList<bool>{false, false, false} << false;
    }
}

void TestScreens::pictureButton()
{
    QFETCH(bool, onViewer);
    QFETCH(QList<Action>, actions);
    QFETCH(QList<bool>, pressedAfter);
    QFETCH(bool, clicked);

    ProgramWithScaledPictures p;
    Form *form = &p.Form1;
    // The menu case, unless the viewer replaces it below.
    PictureControl *button = &p.Form1.Picture1[defs::index(MenuButton::Character)];
    if (onViewer) {
        PageViewer &viewer = openSection(p, defs::Section::Character);
        form = &viewer;
        button = &viewer.Picture2[defs::index(ViewerButton::Next)];
    } else {
        p.Form1.Show();
    }
    const QRect r = button->geometry();
    // The raised picture of the button, scaled to its place's device pixels,
    // and the pressed face of the artwork behind it.
    const QImage raised = picture(onViewer ? defs::NextButtonRaised : defs::CharacterEntryRaised,
                                  r.size(), scale(), r.topLeft());
    // The pressed face is whatever lies under the button: page 1 of the Character section for the
    // viewer, the menu artwork for the menu.
    const QImage pressed = (onViewer ? page(defs::Section::Character, 1)
                                     : picture(defs::MenuArtwork, defs::ArtworkSizePx))
                               .copy(device(r));
    // If the two faces were equal, the checks below could not tell a pressed button from a raised
    // one.
    QVERIFY(raised.size() == pressed.size() && raised != pressed);
    // QTRY waits until the window has painted its first frame with the button up.
    QTRY_VERIFY(shownOnScreen(*form, r) == raised);
    for (int i = 0; i < actions.size(); ++i) {
        const Action &a = actions[i];
        // Fractions of the button's size, rounded, plus the pixel offset. For a button at (500,
        // 400) sized 80×40, right {1.0, 0.5} with offset (-1, 0) gives (579, 420), the last
        // column.
        const QPoint at = r.topLeft() +
                          QPoint(qRound(a.at.x() * r.width()), qRound(a.at.y() * r.height())) +
                          a.offset;
        switch (a.step) {
        case Step::Press:
            press(*form, at, a.button);
            break;
        case Step::Move:
            moveTo(*form, at);
            break;
        case Step::MoveAfterLostRelease:
            moveAfterLostRelease(*form, at);
            break;
        case Step::Release:
            release(*form, at, a.button);
            break;
        }
        if (a.step == Step::Release && clicked)
            break; // the action has run; the button's screen may be gone
        // A pressed button is one whose picture is hidden. The comparison therefore reads visible
        // the other way round.
        QCOMPARE(!button->visible(), pressedAfter[i]);
        // QTRY because the repaint comes after the event has been handled.
        QTRY_VERIFY(shownOnScreen(*form, r) == (pressedAfter[i] ? pressed : raised));
    }
    if (onViewer) {
        // A click on Next turns from page 1 to page 2. Otherwise the viewer stays on page 1.
        QCOMPARE(p.Form2.currentPage(), clicked ? 2 : 1);
        QVERIFY(button->visible()); // raised again, whatever happened
    } else {
        // A click on the menu entry hands over to Form2 and unloads the menu.
        QCOMPARE(p.Form2.isVisible(), clicked);
        QCOMPARE(p.Form1.isLoaded(), !clicked);
        if (!clicked)
            QVERIFY(button->visible());
    }
}

void TestScreens::menuMoveOverTheWindowRaisesItsButtons()
{
    ProgramWithScaledPictures p;
    p.Form1.Show();
    QCOMPARE(p.Form1.Picture1[defs::index(MenuButton::Hidden)].visible(), false);
    // Pressed on System, dragged to the bare window and released there, so nothing is clicked.
    press(p.Form1, on(MenuButton::System));
    moveTo(p.Form1, QPoint(100, 300));
    release(p.Form1, QPoint(100, 300));
    // Hidden by hand, so that only the next move can bring them back.
    for (const MenuButton b : {MenuButton::Character, MenuButton::System, MenuButton::Quit})
        p.Form1.Picture1[defs::index(b)].setVisible(false);
    // A move with no button held, over the bare window.
    moveTo(p.Form1, QPoint(100, 300));
    for (const MenuButton b : {MenuButton::Character, MenuButton::System, MenuButton::Quit})
        QVERIFY(p.Form1.Picture1[defs::index(b)].visible());
    QVERIFY(!p.Form1.Picture1[defs::index(MenuButton::Hidden)].visible()); // never shown
    // No action ran along the way: the menu is still loaded.
    QVERIFY(p.Form1.isLoaded());
}

void TestScreens::viewerMoveOverTheWindowRestsItsButtons_data()
{
    QTest::addColumn<int>("page");
    // One row per page, so that each combination of hidden Back and Next is covered.
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("page %d", n) << n;
}

// A move over the bare window raises every button that the page shows, and
// only those; a button pressed before the release was lost comes up too.
void TestScreens::viewerMoveOverTheWindowRestsItsButtons()
{
    QFETCH(int, page);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::System);
    goToPage(viewer, page);
    // The buttons each page shows at rest: Back is hidden on page 1, Next on page 4, and the other
    // two always show.
    const QList<bool> resting{true, page != 1, page != 4, true};
    // The press takes the Menu button down; the release is then lost, and the pointer moves to the
    // bare window.
    press(viewer, on(ViewerButton::Menu));
    moveAfterLostRelease(viewer, BareViewer);
    QCOMPARE(visibility(viewer), resting);
    // Even the buttons the page hides are hidden again here, so the check also proves the move
    // brings up none that should stay hidden.
    for (PictureControl &b : viewer.Picture2)
        b.setVisible(false);
    moveTo(viewer, BareViewer);
    QCOMPARE(visibility(viewer), resting);
    // Neither move ran an action, so the page is unchanged.
    QCOMPARE(viewer.currentPage(), page);
}

void TestScreens::screensShowTheirArtwork()
{
    ProgramWithScaledPictures p;
    QImage splashShown;
    // The timer can only fire once events are processed inside p.Main(), while the splash is up.
    // Closing its box there lets Main carry on. The check on splashShown proves the lambda ran.
    QTimer::singleShot(0, &p.Form0.window(), [&] {
        QTRY_COMPARE(onScreen(p.Form0), artwork(defs::SplashArtwork));
        splashShown = onScreen(p.Form0);
        closeBox(p.Form0);
    });
    p.Main();
    QVERIFY(!splashShown.isNull());
    // The yellow control never shows, neither does the menu's last row.
    QTRY_COMPARE(onScreen(p.Form1),
                 withRaisedButtons(artwork(defs::MenuArtwork), p.Form1.Picture1));
    QVERIFY(!p.Form1.Picture1[defs::index(MenuButton::Hidden)].visible());

    // Each section is opened in turn from the menu and shown on pages 1 and 4. Menu then returns
    // to the menu for the next section.
    for (const defs::SectionDef &row : defs::Sections) {
        const defs::Section section = row.section;
        PageViewer &viewer = openSection(p, section);
        QTRY_COMPARE(onScreen(viewer), withRaisedButtons(page(section, 1), viewer.Picture2));
        goToPage(viewer, 4);
        QTRY_COMPARE(onScreen(viewer), withRaisedButtons(page(section, 4), viewer.Picture2));
        click(viewer, on(ViewerButton::Menu));
    }
}

void TestScreens::buttonShowsRaisedBeforeItsAction_data()
{
    QTest::addColumn<bool>("onViewer");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("page");
    // Viewer rows start on page 2, where Back and Next both show. The menu rows ignore the page.
    QTest::newRow("menu, first entry") << false << int(defs::index(MenuButton::Character)) << 1;
    QTest::newRow("menu, second entry") << false << int(defs::index(MenuButton::System)) << 1;
    QTest::newRow("menu, Quit") << false << int(defs::index(MenuButton::Quit)) << 1;
    QTest::newRow("viewer, Back") << true << int(defs::index(ViewerButton::Back)) << 2;
    QTest::newRow("viewer, Next") << true << int(defs::index(ViewerButton::Next)) << 2;
    QTest::newRow("viewer, Quit") << true << int(defs::index(ViewerButton::Quit)) << 2;
}

// What the window shows when the click action starts: the first event that
// the action lets through (a page load's or a hand-over's yield), or the
// question box as it appears.
void TestScreens::buttonShowsRaisedBeforeItsAction()
{
    QFETCH(bool, onViewer);
    QFETCH(int, button);
    QFETCH(int, page);
    ProgramWithScaledPictures p;
    p.Form1.Show();
    Form *form = &p.Form1;
    ControlArray *buttons = &p.Form1.Picture1;
    if (onViewer) {
        PageViewer &viewer = openSection(p, defs::Section::Character);
        goToPage(viewer, page);
        form = &viewer;
        buttons = &viewer.Picture2;
    }
    // The index travels through the data column as an int and is cast back to the array's index
    // type.
    PictureControl &control = (*buttons)[static_cast<std::int16_t>(button)];
    const QRect rect = control.geometry();
    // The raised reference comes from the control itself, in device pixels, so at fractional
    // scales it matches the control's own rounding.
    const QImage raised = devicePixels(control);
    QImage shownAtAction;
    // Only the first frame is kept. Whichever comes first of the timer and the question box
    // decides what is compared.
    auto capture = [&] {
        if (shownAtAction.isNull())
            shownAtAction = onScreen(*form).copy(device(rect));
    };
    // A question answered No once captured as it appears.
    struct AtQuestion : QObject {
        std::function<void()> capture;
        // On the Show event of any QMessageBox, the screen is captured, then the box is rejected
        // on a zero timer once it is up. The filter returns false, so the event still reaches the
        // box.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (auto *box = qobject_cast<QMessageBox *>(watched);
                box && event->type() == QEvent::Show) {
                capture();
                QTimer::singleShot(0, box, [box] { box->reject(); });
            }
            return false;
        }
    } atQuestion;
    atQuestion.capture = capture;
    // Installed on the application, so the box is seen whichever window it belongs to.
    qApp->installEventFilter(&atQuestion);

    QTRY_COMPARE(onScreen(*form).copy(device(rect)), raised);
    press(*form, rect.center());
    // Wait until the pressed face has been painted, so that the raised face seen later really
    // comes from the release.
    QTRY_VERIFY(onScreen(*form).copy(device(rect)) != raised); // pressed
    // Queued before the release, so it fires at the first event processing that the click's action
    // allows. It is parented to the window handle, so it goes with the window.
    QTimer::singleShot(0, form->window().windowHandle(), capture);
    release(*form, rect.center());
    qApp->removeEventFilter(&atQuestion);
    QVERIFY(!shownAtAction.isNull());
    // The button must already show raised when its action begins.
    QCOMPARE(shownAtAction, raised);
}

void TestScreens::pageTour_data()
{
    QTest::addColumn<defs::Section>("section");
    QTest::newRow("Character") << defs::Section::Character;
    QTest::newRow("System") << defs::Section::System;
}

void TestScreens::pageTour()
{
    QFETCH(defs::Section, section);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, section);
    // Logical rectangles of the two buttons that come and go with the page.
    const QRect back = defs::viewerButton(ViewerButton::Back).rect();
    const QRect next = defs::viewerButton(ViewerButton::Next).rect();

    // Page n: the window holds exactly the page, and the buttons match it.
    auto checkPage = [&](int n) {
        QCOMPARE(viewer.currentPage(), n);
        // The surface holds exactly the page's pixels, at the screen's ratio.
        QVERIFY(surfaceIs(viewer, page(section, n)));
        QCOMPARE(visibility(viewer), (QList<bool>{true, n != 1, n != 4, true}));
        QVERIFY(allEnabled(viewer, true));
        // The pointer is back to the default once a turn has finished.
        QCOMPARE(viewer.mousePointer(), MousePointer::Default);
        // Where a button is hidden its greyed face shows from the page.
        if (n == 1 || n == 4) {
            const QRect r = n == 1 ? back : next;
            // QTRY waits for the repaint. The face is then read again from one single grab, so
            // that the saturation is measured on the very pixels that matched.
            QTRY_VERIFY(shownOnScreen(viewer, r) == page(section, n).copy(device(r)));
            const QImage face = shownOnScreen(viewer, r);
            QVERIFY(face == page(section, n).copy(device(r)));
            // A mean saturation under 0.2 counts as greyed.
            QVERIFY2(meanSaturation(face) < 0.2, "greyed face expected");
        }
    };
    checkPage(1);
    // Forward through the pages with Next, checking each one.
    for (int n = 2; n <= 4; ++n) {
        click(viewer, on(ViewerButton::Next));
        checkPage(n);
    }
    click(viewer, on(ViewerButton::Next)); // hidden: a click on the bare window
    checkPage(4);
    // Back down to page 1 with Back.
    for (int n = 3; n >= 1; --n) {
        click(viewer, on(ViewerButton::Back));
        checkPage(n);
    }
    // From page 2, Menu unloads the viewer and shows the menu again.
    click(viewer, on(ViewerButton::Next));
    click(viewer, on(ViewerButton::Menu));
    QVERIFY(!viewer.isLoaded());
    QVERIFY(p.Form1.isVisible());
    // Reopening the section gives the same viewer object, starting again at page 1.
    PageViewer &again = openSection(p, section);
    QCOMPARE(&again, &viewer);
    checkPage(1);
}

void TestScreens::wipeRevealsFromTheRightEdgeOnly_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("Next wipes from the right") << true;
    QTest::newRow("Back wipes from the left") << false;
}

void TestScreens::wipeRevealsFromTheRightEdgeOnly()
{
    QFETCH(bool, forward);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::System);
    if (!forward)
        click(viewer, on(ViewerButton::Next));
    // Forward turns page 1 into page 2, and backward turns page 2 into page 1.
    const QImage before = page(defs::Section::System, forward ? 1 : 2);
    const QImage after = page(defs::Section::System, forward ? 2 : 1);
    constexpr int Strip = PageViewer::StripWidthPx;
    constexpr int Strips = StripsPerWipe;
    int strips = -2; // LoadPage yields twice before the first strip
    bool allStripsRight = true;
    bool allStripsOnScreen = true;
    // Device width and last device row of the client area, the range every sampled pixel lies in.
    const int width = device(defs::ClientWidthPx);
    const int bottom = device(defs::ClientHeightPx) - 1;
    // Above the button bar, which the buttons cover during the wipe.
    const QRect pageArea = device(
        QRect(0, 0, defs::ClientWidthPx, defs::viewerButton(ViewerButton::Menu).loadPosPx.y()));
    // Runs at every runtime yield during the click. Once strips reaches 1, it counts the strips
    // drawn so far and checks the surface after each one.
    p.runtime.setYieldObserver([&] {
        // strips starts at -2, so the first two yields take it to -1 and 0 and are skipped.
        if (++strips < 1)
            return;
        // The surface the strips are drawn on. It must also have reached the screen by this yield,
        // in the page area.
        const QImage &shown = viewer.hDC().image();
        if (onScreen(viewer).copy(pageArea) != shown.copy(pageArea))
            allStripsOnScreen = false;
        // Every device column, so that a gap or an overlap between strips shows.
        const int revealed = strips * Strip;
        // The boundary between the pages after strips strips. Forward, the new page covers
        // everything from device(ClientWidthPx - strips × Strip) to the right edge. Backward, it
        // covers everything left of device(strips × Strip).
        const int edge = forward ? device(defs::ClientWidthPx - revealed) : device(revealed);
        for (int x = 0; x < width; ++x) {
            const bool isNew = forward ? x >= edge : x < edge;
            const QImage &want = isNew ? after : before;
            // Three rows are sampled per column: the top, row device(137) and the bottom.
            for (int y : {0, device(137), bottom})
                if (shown.pixel(x, y) != want.pixel(x, y))
                    allStripsRight = false;
        }
    });
    click(viewer, on(forward ? ViewerButton::Next : ViewerButton::Back));
    p.runtime.setYieldObserver({});
    // Exactly StripsPerWipe yields came after the first two, so the wipe is neither short nor
    // drawn twice.
    QCOMPARE(strips, Strips);
    QVERIFY(allStripsRight);
    QVERIFY2(allStripsOnScreen, "every strip shows on the window before the next yield");
    QVERIFY(surfaceIs(viewer, after));
    // The page area is compared on screen; the button bar is left out, as above.
    QVERIFY(onScreen(viewer).copy(pageArea) == after.copy(pageArea));
}

void TestScreens::buttonsAreInertDuringAWipe_data()
{
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<bool>("forward");
    QTest::newRow("Next to page 3") << 2 << true;
    QTest::newRow("Next to page 4") << 3 << true;
    QTest::newRow("Back to page 1") << 2 << false;
}

void TestScreens::buttonsAreInertDuringAWipe()
{
    QFETCH(int, fromPage);
    QFETCH(bool, forward);
    // One page up for Next, one down for Back.
    const int toPage = fromPage + (forward ? 1 : -1);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, fromPage);
    int yields = 0;
    bool checked = false;
    // The tenth yield falls inside the wipe, where input must be dropped.
    p.runtime.setYieldObserver([&] {
        if (++yields != 10)
            return;
        checked = true;
        // During the wipe, all four buttons show but are disabled, and the pointer is the
        // hourglass, drawn as Qt's wait cursor.
        QCOMPARE(visibility(viewer), (QList<bool>{true, true, true, true}));
        QVERIFY(allEnabled(viewer, false));
        QCOMPARE(viewer.mousePointer(), MousePointer::Hourglass);
        QCOMPARE(viewer.window().cursor().shape(), Qt::WaitCursor);
        // Neither a press nor a move over the window changes anything.
        press(viewer, on(ViewerButton::Menu));
        QVERIFY(viewer.Picture2[defs::index(ViewerButton::Menu)].visible());
        moveTo(viewer, BareViewer);
        release(viewer, BareViewer);
        click(viewer, on(ViewerButton::Back));
        click(viewer, on(ViewerButton::Next));
        QCOMPARE(visibility(viewer), (QList<bool>{true, true, true, true}));
        // The page number already reads the target while the wipe runs, and none of the clicks
        // above changed it.
        QCOMPARE(viewer.currentPage(), toPage);
    });
    click(viewer, on(forward ? ViewerButton::Next : ViewerButton::Back));
    p.runtime.setYieldObserver({});
    QVERIFY(checked);
    QCOMPARE(viewer.currentPage(), toPage);
    QVERIFY(surfaceIs(viewer, page(defs::Section::Character, toPage)));
    QCOMPARE(visibility(viewer), (QList<bool>{true, toPage != 1, toPage != 4, true}));
    // Afterwards they work again.
    click(viewer, on(forward ? ViewerButton::Back : ViewerButton::Next));
    QCOMPARE(viewer.currentPage(), fromPage);
}

void TestScreens::closeDuringAWipe_data()
{
    QTest::addColumn<int>("atYield");
    QTest::addColumn<bool>("reopen");
    // Yields 1 and 2 fall in LoadPage, before any strip; TurnYields is the last yield of a turn.
    QTest::newRow("in LoadPage, closed") << 1 << false;
    QTest::newRow("mid-wipe, closed") << 20 << false;
    QTest::newRow("last strip, closed") << TurnYields << false;
    QTest::newRow("in LoadPage, closed and reopened") << 2 << true;
    QTest::newRow("mid-wipe, closed and reopened") << 40 << true;
}

void TestScreens::closeDuringAWipe()
{
    QFETCH(int, atYield);
    QFETCH(bool, reopen);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    int yields = 0;
    // The viewer's box is closed from inside the yield. The turn that is still running must then
    // end without touching anything.
    p.runtime.setYieldObserver([&] {
        if (++yields != atYield)
            return;
        closeBox(viewer);
        QVERIFY(!viewer.isLoaded());
        QVERIFY(p.Form1.isVisible());
        if (reopen) {
            // Cleared before the reopen, so that the new load's yields run unobserved.
            p.runtime.setYieldObserver({});
            click(p.Form1, on(MenuButton::Character));
            QVERIFY(viewer.isVisible());
        }
    });
    click(viewer, on(ViewerButton::Next));
    p.runtime.setYieldObserver({});
    // Ensures the close really happened, at the chosen yield.
    QVERIFY(yields >= atYield);
    if (!reopen) {
        QVERIFY(!viewer.isLoaded());
        QVERIFY(p.Form1.isVisible());
        // The hourglass of the interrupted turn is not left on the screen.
        QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Default);
        return;
    }
    // The fresh load is untouched by the interrupted page turn.
    QVERIFY(viewer.isVisible());
    QVERIFY(!p.Form1.isLoaded());
    QCOMPARE(viewer.currentPage(), 1);
    QVERIFY(surfaceIs(viewer, page(defs::Section::Character, 1)));
    // Page 1 at rest: only Back is hidden.
    QCOMPARE(visibility(viewer), (QList<bool>{true, false, true, true}));
    QVERIFY(allEnabled(viewer, true));
    QCOMPARE(viewer.mousePointer(), MousePointer::Default);
    click(viewer, on(ViewerButton::Next));
    QCOMPARE(viewer.currentPage(), 2);
}

void TestScreens::fastDoubleClickOnNext()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::System);
    int yields = 0;
    p.runtime.setYieldObserver([&] {
        // At LoadPage's first yield the buttons still accept input. The second click therefore
        // turns again, and the page goes from 1 to 3.
        if (++yields == 1) // LoadPage's first yield: the buttons still work
            click(viewer, on(ViewerButton::Next));
    });
    click(viewer, on(ViewerButton::Next));
    p.runtime.setYieldObserver({});
    QCOMPARE(viewer.currentPage(), 3);
    QVERIFY(surfaceIs(viewer, page(defs::Section::System, 3)));
    // On page 3 all four buttons show.
    QCOMPARE(visibility(viewer), (QList<bool>{true, true, true, true}));
    QVERIFY(allEnabled(viewer, true));
}

void TestScreens::touchDrag(Form &form, QPoint from, QPoint to)
{
    // The finger moves in four equal steps. From (480, 200) to (120, 200) it passes 390, 300, 210
    // and 120.
    constexpr int Steps = 4;
    QWidget *window = &form.window();
    QTest::touchEvent(window, touchScreen_.get()).press(0, from, window);
    for (int i = 1; i <= Steps; ++i)
        QTest::touchEvent(window, touchScreen_.get())
            .move(0, from + (to - from) * i / Steps, window);
    QTest::touchEvent(window, touchScreen_.get()).release(0, to, window);
}

void TestScreens::swipeTurnsThePage_data()
{
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("byTouch");
    QTest::addColumn<int>("toPage");

    // Two points on the page away from the buttons, 360 logical pixels apart.
    const QPoint right{480, 200};
    const QPoint left{120, 200};
    QTest::addRow("right to left: next") << 2 << right << left << true << 3;
    QTest::addRow("left to right: back") << 2 << left << right << true << 1;
    QTest::addRow("right to left on the last page") << 4 << right << left << true << 4;
    QTest::addRow("left to right on the first page") << 1 << left << right << true << 1;
    // 60 logical pixels across is enough to turn the page; the next row, at 59, is not.
    QTest::addRow("just far enough") << 2 << QPoint(300, 200) << QPoint(240, 200) << true << 3;
    QTest::addRow("short") << 2 << QPoint(300, 200) << QPoint(241, 200) << true << 2;
    // Straight down does not turn the page.
    QTest::addRow("vertical") << 2 << QPoint(300, 60) << QPoint(300, 360) << true << 2;
    // 140 across but 300 down is too steep to turn the page.
    QTest::addRow("more down than across") << 2 << QPoint(400, 60) << QPoint(260, 360) << true << 2;
    // A stroke that begins on a button does not turn the page.
    QTest::addRow("starting on 次へ")
        << 2 << on(ViewerButton::Next) << on(ViewerButton::Next) - QPoint(300, 0) << true << 2;
    QTest::addRow("starting on 戻る")
        << 2 << on(ViewerButton::Back) << on(ViewerButton::Back) + QPoint(300, 0) << true << 2;
    // The same stroke made with the mouse does not turn the page.
    QTest::addRow("the mouse dragged across") << 2 << right << left << false << 2;
}

// A finger swept across a page where no button is turns it as the button
// would: right to left 次へ, left to right 戻る; nothing where that button is
// greyed, for a short or steep stroke, from a button, or for the mouse.
void TestScreens::swipeTurnsThePage()
{
    QFETCH(int, fromPage);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, byTouch);
    QFETCH(int, toPage);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, fromPage);
    QCOMPARE(viewer.currentPage(), fromPage);
    // The mouse path takes the same points as the touch path, with one stop halfway.
    if (byTouch) {
        touchDrag(viewer, from, to);
    } else {
        press(viewer, from);
        moveTo(viewer, (from + to) / 2);
        moveTo(viewer, to);
        release(viewer, to);
    }
    QTRY_COMPARE(viewer.currentPage(), toPage);
    // Waits until the turn, if any, has fully settled before the picture is checked.
    QTRY_VERIFY(viewer.takesKeys());
    QVERIFY(surfaceIs(viewer, page(defs::Section::Character, toPage)));
    QCOMPARE(visibility(viewer), (QList<bool>{true, toPage != 1, toPage != 4, true}));
    // where() must report the section and the page reached.
    QCOMPARE(where(p), QStringLiteral("character page %1").arg(toPage));
}

// A swipe while a page turns is dropped, not saved up.
void TestScreens::swipeDuringAWipeDoesNothing()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    int yields = 0;
    p.runtime.setYieldObserver([&] {
        // The tenth yield falls inside the first swipe's wipe. The second swipe made there must
        // not turn again afterwards.
        if (++yields == 10)
            touchDrag(viewer, {480, 200}, {120, 200});
    });
    touchDrag(viewer, {480, 200}, {120, 200});
    p.runtime.setYieldObserver({});
    QVERIFY(yields >= 10);
    QTRY_VERIFY(viewer.takesKeys());
    // One turn only: page 2, not 3.
    QCOMPARE(viewer.currentPage(), 2);
    QVERIFY(surfaceIs(viewer, page(defs::Section::Character, 2)));
}

// A tap is a click, as Qt's mouse events made from the touch give it.
void TestScreens::tapOnAButtonClicksIt()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    // A touch whose start and end are the same point, with its moves in place, is a tap.
    touchDrag(viewer, on(ViewerButton::Next), on(ViewerButton::Next));
    QTRY_COMPARE(viewer.currentPage(), 2);
    QVERIFY(surfaceIs(viewer, page(defs::Section::Character, 2)));
    touchDrag(viewer, on(ViewerButton::Menu), on(ViewerButton::Menu));
    // A tap on Menu goes back to the menu.
    QTRY_COMPARE(where(p), QStringLiteral("menu"));
}

void TestScreens::nestedClickAtAPageBound_data()
{
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("atYield");
    QTest::addColumn<int>("toPage");
    // Yields 1 and 2 both fall in LoadPage, when the button being clicked still shows.
    for (const int yield : {1, 2}) {
        // Toward the last page: from 3, the nested Next must stop at 4.
        QTest::addRow("Next to page 4, Next again in LoadPage's yield %d", yield)
            << 3 << true << yield << 4;
        // Toward the first page: from 2, the nested Back must stop at 1.
        QTest::addRow("Back to page 1, Back again in LoadPage's yield %d", yield)
            << 2 << false << yield << 1;
    }
}

// The second click lands while the first one's page loads, when its button
// still shows: the page stays within 1 to 4.
void TestScreens::nestedClickAtAPageBound()
{
    QFETCH(int, fromPage);
    QFETCH(bool, forward);
    QFETCH(int, atYield);
    QFETCH(int, toPage);
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, fromPage);
    const ViewerButton button = forward ? ViewerButton::Next : ViewerButton::Back;
    int yields = 0;
    bool nested = false;
    p.runtime.setYieldObserver([&] {
        if (++yields != atYield)
            return;
        // The nested click has to find the button up; otherwise it would land on the bare window
        // and prove nothing.
        QVERIFY(viewer.Picture2[defs::index(button)].visible());
        nested = true;
        click(viewer, on(button));
    });
    click(viewer, on(button));
    p.runtime.setYieldObserver({});
    QVERIFY(nested);
    QCOMPARE(viewer.currentPage(), toPage);
    // The surface matches the bound page exactly, so no extra turn was drawn.
    QVERIFY(viewer.hDC().image() == page(defs::Section::Character, toPage));
    QCOMPARE(visibility(viewer), (QList<bool>{true, toPage != 1, toPage != 4, true}));
    QVERIFY(allEnabled(viewer, true));
    // On screen, the final page shows with every resting button drawn over it.
    QTRY_COMPARE(onScreen(viewer),
                 withRaisedButtons(page(defs::Section::Character, toPage), viewer.Picture2));
}

void TestScreens::menuIgnoresInputWhileHandingOver()
{
    ProgramWithScaledPictures p;
    p.Form1.Show();
    QuestionAnswerer answerer(QMessageBox::Yes);
    bool interfered = false;
    // Fires at the first yield after Form2 has loaded, while the menu is handing over. The flag
    // keeps the interference to one round.
    p.runtime.setYieldObserver([&] {
        if (interfered || !p.Form2.isLoaded())
            return;
        interfered = true;
        click(p.Form1, on(MenuButton::Quit));
        click(p.Form1, on(MenuButton::System));
        closeBox(p.Form1);
    });
    click(p.Form1, on(MenuButton::Character));
    p.runtime.setYieldObserver({});
    QVERIFY(interfered);
    // The Quit click raised no question.
    QCOMPARE(answerer.answered(), 0);
    QVERIFY(p.Form2.isVisible());
    // The System click did not open its viewer.
    QVERIFY(!p.Form3.isLoaded());
    QVERIFY(!p.Form1.isLoaded());
    // Closing the menu's box during the hand-over did not change the next screen.
    QCOMPARE(p.NextScreen, NextScreenCode::Menu);
}

void TestScreens::pressHeldThroughTheSplashClicksNothing()
{
    ProgramWithScaledPictures p;
    QTimer::singleShot(0, &p.Form0.window(), [&] {
        // The press is made on the splash, and its release never reaches the splash, which is
        // closed at once.
        press(p.Form0, QPoint(350, 70));
        closeBox(p.Form0);
    });
    p.Main();
    QVERIFY(p.Form1.isVisible());
    // A release on the menu's Character entry, with no press made on the menu, clicks nothing and
    // leaves the entry up.
    release(p.Form1, on(MenuButton::Character));
    QVERIFY(p.Form1.isVisible());
    QVERIFY(!p.Form2.isLoaded());
    QVERIFY(p.Form1.Picture1[defs::index(MenuButton::Character)].visible());
}

void TestScreens::quitAnsweredNoLeavesButtonsWorking()
{
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    click(viewer, on(ViewerButton::Next));
    {
        // Answers No for as long as it is in scope; answered() counts the questions it saw.
        QuestionAnswerer no(QMessageBox::No);
        click(viewer, on(ViewerButton::Quit));
        QCOMPARE(no.answered(), 1);
        // The question carries the viewer's caption as its title.
        QCOMPARE(no.seen().title, viewer.caption());
    }
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.currentPage(), 2);
    // Every button is back up on page 2, and Next still works afterwards.
    QCOMPARE(visibility(viewer), (QList<bool>{true, true, true, true}));
    click(viewer, on(ViewerButton::Next));
    QCOMPARE(viewer.currentPage(), 3);

    p.Form1.Show();
    p.Form1.window().hide();
    // A second program, so that the menu's Quit is tested on a fresh menu.
    ProgramWithScaledPictures q;
    q.Form1.Show();
    {
        QuestionAnswerer no(QMessageBox::No);
        click(q.Form1, on(MenuButton::Quit));
        QCOMPARE(no.answered(), 1);
    }
    // Answering No leaves all three menu entries raised and working.
    for (const MenuButton b : {MenuButton::Character, MenuButton::System, MenuButton::Quit})
        QVERIFY(q.Form1.Picture1[defs::index(b)].visible());
    click(q.Form1, on(MenuButton::System));
    QVERIFY(q.Form3.isVisible());
}

void TestScreens::handPointerOverButtonsOnly()
{
    ProgramWithScaledPictures p;
    p.Form1.Show();
    moveTo(p.Form1, on(MenuButton::Character));
    // Over a button the pointer takes a bitmap cursor; elsewhere it is the plain arrow.
    QCOMPARE(p.Form1.window().cursor().shape(), Qt::BitmapCursor);
    moveTo(p.Form1, QPoint(100, 300));
    QCOMPARE(p.Form1.window().cursor().shape(), Qt::ArrowCursor);
    // The never-shown button gives no hand either.
    moveTo(p.Form1, defs::menuButton(MenuButton::Hidden).rect().center());
    // The hidden button's rectangle gives no hand.
    QCOMPARE(p.Form1.window().cursor().shape(), Qt::ArrowCursor);

    PageViewer &viewer = openSection(p, defs::Section::Character);
    moveTo(viewer, on(ViewerButton::Next));
    QCOMPARE(viewer.window().cursor().shape(), Qt::BitmapCursor);
    moveTo(viewer, on(ViewerButton::Back)); // hidden on page 1
    QCOMPARE(viewer.window().cursor().shape(), Qt::ArrowCursor);
}

// Runs with two screens of different scales (tests/two_screens.json).
void TestScreens::viewerFollowsItsScreensScale()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Skipped in the single-screen runs.
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        QSKIP("needs two screens of different scales");
    ProgramWithScaledPictures p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    const QRect back = defs::viewerButton(ViewerButton::Back).rect();
    QScreen *first = viewer.window().screen();
    // Whichever of the first two screens the viewer is not on.
    QScreen *other = screens[0] == first ? screens[1] : screens[0];
    // The viewer moves to the other screen and then back, so it must follow the change both ways.
    for (QScreen *screen : {other, first}) {
        const qreal ratio = screen->devicePixelRatio();
        viewer.window().windowHandle()->setScreen(screen);
        // QTRY waits until the surface has taken the new screen's ratio.
        QTRY_COMPARE(viewer.hDC().devicePixelRatio(), ratio);
        QVERIFY(surfaceIs(viewer, page(defs::Section::Character, 1, ratio), ratio));
        const QImage greyed = page(defs::Section::Character, 1, ratio).copy(device(back, ratio));
        // rendered rather than onScreen, because the window's own backing store keeps the first
        // screen's ratio.
        QTRY_VERIFY(rendered(viewer, back) == greyed);
        // The raised buttons are of the new set too, and the next turn copies its pages.
        const QRect next = defs::viewerButton(ViewerButton::Next).rect();
        QTRY_VERIFY(rendered(viewer, next) ==
                    picture(defs::NextButtonRaised, next.size(), ratio, next.topLeft()));
        // A turn after the move must copy pages built at the new ratio.
        click(viewer, on(ViewerButton::Next));
        QVERIFY(surfaceIs(viewer, page(defs::Section::Character, 2, ratio), ratio));
        // Back to page 1, so that the checks of the next pass start from the same state.
        click(viewer, on(ViewerButton::Back));
    }
}

// Between the embedded sets' scales, once settled, the window shows the
// pictures drawn at its device size; each button's raised face covers
// exactly the device pixels of its place, where the page's pressed face lies
// under it. At 100 % and 200 % nothing is drawn, and no thread starts.
void TestScreens::picturesDrawnAtTheScreensScale()
{
    // A plain Program, with the drawing thread in play.
    Program p;
    // Held back, the drawer delivers nothing, so the state before any drawing arrives can be
    // checked.
    p.runtime.pictureDrawer().holdBack(true);
    PageViewer &viewer = static_cast<PageViewer &>(showScreen(p, 2));
    // Index 1 is the section's second page, which showScreen(p, 2) opens.
    const char *page2 = defs::sectionDef(defs::Section::Character).pages[1];
    const QRect window(QPoint(0, 0), defs::ClientSizePx);
    // At the ratios the embedded sets cover, nothing may be drawn. A turn to page 4 and a return
    // to the menu must still leave the drawer unstarted.
    if (!isDrawnRatio(scale())) {
        goToPage(viewer, 4);
        click(viewer, on(ViewerButton::Menu));
        QTRY_VERIFY(p.Form1.isVisible());
        QVERIFY(!p.runtime.pictureDrawer().started());
        QVERIFY(!viewer.showsDrawnPage());
        return;
    }
    // Before its drawing comes, each button's scaled picture covers its place
    // as the drawing will, so that no sliver of the pressed face shows.
    for (const PictureControl &button : viewer.Picture2) {
        if (!button.visible())
            continue;
        QVERIFY(!button.isDrawn());
        // Before its drawing arrives, each visible button's scaled picture already has its place's
        // device size.
        QCOMPARE(button.picture().size(), device(button.geometry()).size());
        // The logical place is still the one defined for the button.
        QCOMPARE(button.geometry().size(), defs::viewerButton(ViewerButton(button.index())).sizePx);
    }
    p.runtime.pictureDrawer().holdBack(false);
    // Drawing may take a while, hence the 30-second wait.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.showsDrawnPage(), 30000);
    for (const PictureControl &button : viewer.Picture2) {
        QTRY_VERIFY_WITH_TIMEOUT(button.isDrawn(), 30000);
        QCOMPARE(button.picture().size(), device(button.geometry()).size());
    }
    // Once settled, the window shows page 2 and the buttons as drawn at device size.
    QTRY_COMPARE(shownOnScreen(viewer, window),
                 drawnAtDeviceSize(page2, {&viewer.Picture2}, scale()));
    // Held down, the button shows the page's pressed face on the same pixels.
    const QImage page = drawnPicture(page2, scale());
    const QRect menuButton = defs::viewerButton(ViewerButton::Menu).rect();
    // Held down, the Menu button shows the drawn page's face on its place's device pixels.
    press(viewer, on(ViewerButton::Menu));
    QTRY_COMPARE(shownOnScreen(viewer, menuButton), page.copy(device(menuButton)));
    // Dragged off and released on the bare window, with no click. The whole window must return to
    // the drawn picture.
    moveTo(viewer, BareViewer);
    release(viewer, BareViewer);
    QTRY_COMPARE(shownOnScreen(viewer, window),
                 drawnAtDeviceSize(page2, {&viewer.Picture2}, scale()));
}

// Creates the QApplication and runs every private slot above as a test.
QTEST_MAIN(TestScreens)
#include "test_screens.moc"
