// The keyboard and the wheel: keys and notches click the buttons they name
// through the mouse's path, the focus and its ring, and input at awkward
// moments (wipes, hand-overs, the open question, held keys).

#include "app/program.h"
#include "screens/quit_question.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

// The two colours ringAround expects: RingOuter on the ring's outermost pixel row, RingInner on
// the row one pixel inside it.
constexpr QRgb RingOuter = 0xff101010;
constexpr QRgb RingInner = 0xffffd400;

// Pages are numbered from 1, so page(Character, 1) reads pages[0]. The artwork is converted to
// RGB32 so that == against grabs and surfaces compares like formats, and it is cropped to the
// client area.
QImage page(defs::Section section, int number)
{
    return QImage(QString::fromLatin1(defs::sectionDef(section).pages[number - 1]))
        .convertToFormat(QImage::Format_RGB32)
        .copy(QRect(QPoint(0, 0), defs::ClientSizePx));
}

// k is a plain int so callers can pass Qt::Key values or list entries; keyClick sends both the
// press and the release, each carrying modifiers.
void type(Form &form, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&form.window(), Qt::Key(k), modifiers);
}

// A key event as a held key repeats it.
void repeat(Form &form, QEvent::Type type, int k, bool post)
{
    // Posted events wait in the queue until the loop next processes events, for example behind a
    // wipe's yields; Qt takes ownership of the new event. Sent events run at once, inside the
    // current call. Either way the event is marked as an auto-repeat.
    if (post) {
        QApplication::postEvent(&form.window(), new QKeyEvent(type, k, Qt::NoModifier, {}, true));
        return;
    }
    QKeyEvent event(type, k, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&form.window(), &event);
}

// A vertical wheel step at a fixed point inside the window, with an angle delta only and no pixel
// delta. The data rows treat negative deltaY as down, towards later pages, and positive as up.
void wheel(Form &form, int deltaY)
{
    const QPoint at(300, 200);
    QWheelEvent event(at, form.window().mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form.window(), &event);
}

// grab() renders the widget afresh into a pixmap, so this is what a paint would produce now, not
// what the screen holds; ringFollowsTheFocusOnScreen reads the screen instead.
QImage grabbed(Form &form)
{
    return form.window().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window shows without any ring: its picture with the raised
// buttons that are visible.
QImage composed(const QImage &background, ControlArray &buttons)
{
    // The copy leaves background untouched. A hidden button, whether pressed, or Back on page 1,
    // or Next on the last page, leaves the background's own pixels showing. Each visible button's
    // picture is pasted pixel by pixel at its geometry's top left.
    QImage image = background.copy();
    for (const PictureControl &b : buttons) {
        if (!b.visible())
            continue;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                image.setPixel(b.geometry().topLeft() + QPoint(x, y), b.picture().pixel(x, y));
    }
    return image;
}

QImage menuBackground()
{
    return QImage(QString::fromLatin1(defs::MenuArtwork))
        .convertToFormat(QImage::Format_RGB32)
        .copy(QRect(QPoint(0, 0), defs::ClientSizePx));
}

// The pixels where a and b differ, as a region.
QRegion differences(const QImage &a, const QImage &b)
{
    // The loops run over a's size, so b must be at least as large. Each differing pixel adds a 1x1
    // rect, and QRegion merges neighbours into larger rects.
    QRegion region;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                region += QRect(x, y, 1, 1);
    return region;
}

QRegion ringBand(const QRect &button);

// Empty when the pixels where a and b differ are exactly the region.
QRegion symmetricDifference(const QImage &a, const QImage &b, const QRegion &region)
{
    // XOR leaves two kinds of pixel: those that differ outside region, and those inside region
    // that did not differ. If one pixel of the ring band were left undrawn, that pixel alone would
    // remain.
    return differences(a, b) ^ region;
}

// The frame's outer edge lies RingMarginPx outside the button on every side and is RingWidthPx
// thick. With a margin of 2 and a width of 3, a button at (10,10) of size 20x20 gives an outer
// rect at (8,8), 24x24, and an inner one at (11,11), 18x18; the band is their difference.
QRegion ringBand(const QRect &button)
{
    const int m = FocusChain::RingMarginPx;
    const QRect outer = button.adjusted(-m, -m, m, m);
    const QRect inside = outer.adjusted(FocusChain::RingWidthPx, FocusChain::RingWidthPx,
                                        -FocusChain::RingWidthPx, -FocusChain::RingWidthPx);
    return QRegion(outer) - QRegion(inside);
}

// True when the ring around button shows in image: dark outside, light inside.
bool ringAround(const QImage &image, const QRect &button)
{
    // Only six pixels are sampled, three per row. On the outermost row: both inclusive corners and
    // the middle of the top edge. One pixel inward: both corners and the middle of the left edge.
    // The band as a whole is checked separately by symmetricDifference.
    const int m = FocusChain::RingMarginPx;
    const QRect outer = button.adjusted(-m, -m, m, m);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    for (const QPoint &pt :
         {outer.topLeft(), outer.bottomRight(), QPoint(outer.center().x(), outer.top())})
        if (image.pixel(pt) != RingOuter)
            return false;
    for (const QPoint &pt :
         {inner.topLeft(), inner.bottomRight(), QPoint(inner.left(), inner.center().y())})
        if (image.pixel(pt) != RingInner)
            return false;
    return true;
}

std::optional<std::int16_t> focusIndex(Form &form)
{
    // nullopt when no button has the focus, otherwise the focused button's index within its own
    // array.
    const std::optional<ButtonRef> f = form.focusChain().focus();
    return f ? std::optional<std::int16_t>(f->index) : std::nullopt;
}

// A key event as the X server and Qt's xcb plugin deliver it: with the key's
// scan code and the server's time stamp.
QKeyEvent *keyEvent(QEvent::Type type, int key, quint32 scan, ulong time, bool autoRepeat = false,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The scan code goes in as the native scan code, with native virtual key and native modifiers
    // left 0. The caller owns the result: sendKey frees it, and postEvent hands it to Qt.
    auto *event = new QKeyEvent(type, key, modifiers, scan, 0, 0, QString(), autoRepeat);
    event->setTimestamp(time);
    return event;
}

void sendKey(QWidget &to, QEvent::Type type, int key, quint32 scan, ulong time,
             bool autoRepeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent does not take the event, so the unique_ptr frees it once it has been delivered
    // synchronously.
    const std::unique_ptr<QKeyEvent> event(keyEvent(type, key, scan, time, autoRepeat, modifiers));
    QApplication::sendEvent(&to, event.get());
}

// The window that has the keyboard: the open question, else the screen in
// front.
QWidget &keyboardWindow(Program &p)
{
    // The splash's own window is skipped here and found among the forms below. A modal box gets
    // the key through its focused child, so the key reaches the button that has the focus there,
    // as in a real session.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != &p.Form0.window())
        return modal->focusWidget() ? *modal->focusWidget() : *modal;
    // The first form that is loaded, not unloading and visible wins, in this order. The menu comes
    // last, so a viewer or the splash in front of it takes precedence. If none qualifies, the
    // menu's window is the fallback.
    for (Form *f : std::initializer_list<Form *>{&p.Form0, &p.Form2, &p.Form3, &p.Form1})
        if (f->isLoaded() && !f->isUnloading() && f->isVisible())
            return f->window();
    return p.Form1.window();
}

// A key held down, as X repeats it: every period a release and a press with
// one time stamp, marked as repeats, except that Qt now and then misses a
// pair and reports it as a plain release and a fresh press (one in
// MissedEvery here, far more often than in life). Each goes to the window
// that has the keyboard at that moment, through the event queue, so that the
// repeats go on while a window opened by one of them runs its own loop.
class HeldKey {
public:
    // The interval is real time. The time stamps ignore it and advance 40 per event group.
    static constexpr int PeriodMs = 5;
    // repeats_ is counted up before the test, so repeats 1 to 3 are marked as repeats, 4 is plain,
    // and so on at 8, 12, and every multiple of 4.
    static constexpr int MissedEvery = 4;

    HeldKey(Program &p, int key, quint32 scan) : p_(p), key_(key), scan_(scan)
    {
        timer_.setInterval(PeriodMs);
        // &timer_ is the context, so the connection ends with the timer and therefore with this
        // object. Nothing repeats before press() starts the timer.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { repeatOnce(); });
    }
    void press()
    {
        // The first press is stamped 1040, since time_ starts at 1000.
        post(QEvent::KeyPress, time_ += 40, false);
        timer_.start();
    }
    void release()
    {
        // The timer stops first, so no repeat pair can be posted after the final release.
        timer_.stop();
        post(QEvent::KeyRelease, time_ += 40, false);
    }
    int repeats() const { return repeats_; }
    // Runs on every repeat that finds a question open, before it is sent.
    std::function<void(QMessageBox &)> onQuestion;

private:
    void repeatOnce()
    {
        // A release and its press share one stamp, as X gives them, so time_ advances once per
        // pair. For example, press at 1040, then first pair at 1080.
        const bool missed = ++repeats_ % MissedEvery == 0;
        time_ += 40;
        // onQuestion runs before the pair is posted, so a handler that answers the box does so
        // before this pair is delivered.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            box && onQuestion)
            onQuestion(*box);
        post(QEvent::KeyRelease, time_, !missed);
        post(QEvent::KeyPress, time_, !missed);
    }
    void post(QEvent::Type type, ulong time, bool autoRepeat)
    {
        // The target is chosen when the event is posted, not when it is delivered. A window that
        // opens or closes in between still receives events aimed at the old front window.
        QApplication::postEvent(&keyboardWindow(p_), keyEvent(type, key_, scan_, time, autoRepeat));
    }

    // A reference: the Program must outlive the HeldKey, whose timer would otherwise call into it.
    Program &p_;
    int key_;
    quint32 scan_;
    ulong time_ = 1000;
    // Every timer tick counts, missed pairs included. The tests measure time by this count.
    int repeats_ = 0;
    QTimer timer_;
};

// X's scan codes of the keys the tests hold.
constexpr quint32 ScanEscape = 9;
constexpr quint32 ScanOne = 10;
constexpr quint32 ScanTwo = 11;
constexpr quint32 ScanA = 38;
constexpr quint32 ScanShift = 50;
constexpr quint32 ScanSpace = 65;
constexpr quint32 ScanNumLock = 77;
constexpr quint32 ScanKeypadOne = 87;
constexpr quint32 ScanRight = 114;

} // namespace

// One step of a key sequence: a key going down or up, as the platform names it.
struct KeyStep {
    // true for a press, false for a release.
    bool down = true;
    int key = 0;
    // One physical key keeps its scan code across press and release even when the reported key
    // differs, for example ScanOne both for Key_1 going down and for Key_Exclam coming up.
    quint32 scan = 0;
    Qt::KeyboardModifiers modifiers;
};
// Needed so that QList<KeyStep> can be a QTest data column.
Q_DECLARE_METATYPE(QList<KeyStep>)

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot fills the rows of the test with the same name, and QtTest runs that test
    // once per row.
    void keyActsAsAClick_data();
    void keyActsAsAClick();
    void keyHoldsTheButtonLikeThePointer_data();
    void keyHoldsTheButtonLikeThePointer();
    void keysDoNothingWhileBusy_data();
    void keysDoNothingWhileBusy();
    void heldKeyRepeatsAreDroppedDuringAWipe_data();
    void heldKeyRepeatsAreDroppedDuringAWipe();
    void heldKeyBelongsToOneLoadOfOneWindow_data();
    void heldKeyBelongsToOneLoadOfOneWindow();
    void repeatsDoNotCrossAHandOver();
    void heldKeyStaysInItsWindow_data();
    void heldKeyStaysInItsWindow();
    void aQuestionTakesNoKeyHeldBeforeIt();
    void releaseEndsItsOwnPress_data();
    void releaseEndsItsOwnPress();
    void splashKeys_data();
    void splashKeys();
    void homeAndEndWipeLikeBackAndNext_data();
    void homeAndEndWipeLikeBackAndNext();
    void questionHasTheKeyboard();
    void wheelNotches_data();
    void wheelNotches();
    void wheelDuringAWipeIsDropped();
    void inputThatIsNoKeyPassesTheGate_data();
    void inputThatIsNoKeyPassesTheGate();
    void focusOrder_data();
    void focusOrder();
    void focusAfterAPageTurn_data();
    void focusAfterAPageTurn();
    void spaceOnAViewer_data();
    void spaceOnAViewer();
    void ringOnlyAfterKeyboardUse();
    void ringFollowsTheFocusOnScreen();
};

void TestKeyboard::keyActsAsAClick_data()
{
    // Columns: the screen to start on, the key (possibly with modifier bits combined into it), the
    // expected place afterwards, and how many questions were answered.
    QTest::addColumn<int>("startPage"); // 0: the menu
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("questions");

    // Forward keys act as Next and backward keys as Back. On a page the expected page is clamped,
    // so Right on page 4 stays on page 4 and Left on page 1 stays on page 1.
    const QList<int> forward{Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Space};
    const QList<int> backward{Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Backspace};
    // On a page these change nothing: Return has no focused button to press, Tab only moves the
    // focus, and 1, 2 and A name nothing there.
    const QList<int> inert{Qt::Key_Return, Qt::Key_1, Qt::Key_2, Qt::Key_Tab, Qt::Key_A};
    const auto name = [](int k) { return QKeySequence(k).toString(); };

    // On the menu, arrows, Home, End, Return and both Tabs leave it showing. Only 1 and 2 open a
    // section, and Escape asks one question; the answerer's No keeps the menu.
    for (int k :
         forward + backward +
             QList<int>{Qt::Key_Return, Qt::Key_Home, Qt::Key_End, Qt::Key_Tab, Qt::Key_Backtab})
        QTest::addRow("menu, %s", qPrintable(name(k))) << 0 << k << "menu" << 0;
    QTest::addRow("menu, 1") << 0 << int(Qt::Key_1) << "character page 1" << 0;
    QTest::addRow("menu, 2") << 0 << int(Qt::Key_2) << "system page 1" << 0;
    QTest::addRow("menu, Esc") << 0 << int(Qt::Key_Escape) << "menu" << 1;
    for (int n = 1; n <= PageViewer::LastPage; ++n) {
        for (int k : forward)
            QTest::addRow("page %d, %s", n, qPrintable(name(k)))
                << n << k << QStringLiteral("character page %1").arg(std::min(n + 1, 4)) << 0;
        for (int k : backward)
            QTest::addRow("page %d, %s", n, qPrintable(name(k)))
                << n << k << QStringLiteral("character page %1").arg(std::max(n - 1, 1)) << 0;
        for (int k : inert)
            QTest::addRow("page %d, %s", n, qPrintable(name(k)))
                << n << k << QStringLiteral("character page %1").arg(n) << 0;
        QTest::addRow("page %d, Home", n) << n << int(Qt::Key_Home) << "character page 1" << 0;
        QTest::addRow("page %d, End", n) << n << int(Qt::Key_End) << "character page 4" << 0;
        // Escape on a page returns to the menu without any question, hence the 0.
        QTest::addRow("page %d, Esc", n) << n << int(Qt::Key_Escape) << "menu" << 0;
    }
    // Keys with Ctrl, Alt or Meta are the desktop's shortcuts, never a button.
    QTest::newRow("page 2, Ctrl+Right")
        << 2 << (Qt::CTRL | Qt::Key_Right).toCombined() << "character page 2" << 0;
    QTest::newRow("page 2, Alt+Left")
        << 2 << (Qt::ALT | Qt::Key_Left).toCombined() << "character page 2" << 0;
    QTest::newRow("page 2, Meta+Esc")
        << 2 << (Qt::META | Qt::Key_Escape).toCombined() << "character page 2" << 0;
    QTest::newRow("menu, Ctrl+1") << 0 << (Qt::CTRL | Qt::Key_1).toCombined() << "menu" << 0;
    QTest::newRow("menu, Alt+Esc") << 0 << (Qt::ALT | Qt::Key_Escape).toCombined() << "menu" << 0;
}

void TestKeyboard::keyActsAsAClick()
{
    QFETCH(int, startPage);
    QFETCH(int, key);
    QFETCH(QString, after);
    QFETCH(int, questions);
    Program p;
    QuestionAnswerer no(QMessageBox::No);
    Form *form = &showScreen(p, startPage);
    // For example, Ctrl+Right arrives as Key_Right with ControlModifier.
    type(*form, key & ~Qt::KeyboardModifierMask,
         Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(where(p), after);
    QCOMPARE(no.answered(), questions);
    // The surface must hold the whole target page, not a half-finished wipe. The grab must equal
    // the page with its buttons unless the ring is drawn over it. Every button must be enabled,
    // which the wipe tests here treat as "no turn in progress".
    if (p.Form2.isVisible()) {
        // The whole page, every strip of the wipe, and the buttons of that page.
        QVERIFY(p.Form2.hDC().image() == page(defs::Section::Character, p.Form2.currentPage()));
        QVERIFY(composed(p.Form2.hDC().image(), p.Form2.Picture2) == grabbed(p.Form2) ||
                p.Form2.focusChain().ringShown());
        for (const PictureControl &b : p.Form2.Picture2)
            QVERIFY(b.enabled());
    }
    // Whatever the key, the menu's three buttons end up raised.
    if (p.Form1.isVisible())
        for (const MenuButton b : {MenuButton::Character, MenuButton::System, MenuButton::Quit})
            QVERIFY(p.Form1.Picture1[defs::index(b)].visible());
}

void TestKeyboard::keyHoldsTheButtonLikeThePointer_data()
{
    QTest::addColumn<bool>("onMenu");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("escapeWhileHeld");
    QTest::newRow("viewer, Right held then released") << false << int(Qt::Key_Right) << false;
    QTest::newRow("viewer, Right held, Esc") << false << int(Qt::Key_Right) << true;
    QTest::newRow("menu, 2 held then released") << true << int(Qt::Key_2) << false;
    QTest::newRow("menu, 2 held, Esc") << true << int(Qt::Key_2) << true;
}

void TestKeyboard::keyHoldsTheButtonLikeThePointer()
{
    QFETCH(bool, onMenu);
    QFETCH(int, key);
    QFETCH(bool, escapeWhileHeld);
    Program p;
    // The menu's System button by default. For the viewer case, Next on page 1, whose pressed face
    // is that page's own artwork.
    Form *form = &p.Form1;
    PictureControl *button = &p.Form1.Picture1[defs::index(MenuButton::System)];
    QImage pressedFace = menuBackground();
    if (onMenu) {
        p.Form1.Show();
    } else {
        PageViewer &viewer = openSection(p, defs::Section::Character);
        form = &viewer;
        button = &viewer.Picture2[defs::index(ViewerButton::Next)];
        pressedFace = page(defs::Section::Character, 1);
    }
    const QRect r = button->geometry();
    // Press only: the button stays down until the matching release.
    QTest::keyPress(&form->window(), Qt::Key(key));
    // The pressed face from the artwork shows while the key is down.
    QVERIFY(!button->visible());
    QVERIFY(grabbed(*form).copy(r) == pressedFace.copy(r));
    // Escape while the key is down cancels the press: the button rises at once, and the key's
    // later release must do nothing.
    if (escapeWhileHeld) {
        QTest::keyPress(&form->window(), Qt::Key_Escape);
        QVERIFY(button->visible());
        QTest::keyRelease(&form->window(), Qt::Key_Escape);
    }
    QTest::keyRelease(&form->window(), Qt::Key(key));
    QVERIFY(button->visible());
    if (escapeWhileHeld) {
        QCOMPARE(where(p), onMenu ? "menu" : "character page 1");
        // No Tab has been typed, so no ring overlaps the rect, and it must show exactly the raised
        // picture.
        QVERIFY(grabbed(*form).copy(r) == button->picture());
    } else {
        QCOMPARE(where(p), onMenu ? "system page 1" : "character page 2");
    }
}

void TestKeyboard::keysDoNothingWhileBusy_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("mid-wipe") << "wipe";
    QTest::newRow("mid-wipe of a click") << "clicked wipe";
    QTest::newRow("page loading for a click") << "clicked load";
    QTest::newRow("last strip of the wipe") << "last strip";
    QTest::newRow("menu handing over, viewer loading") << "hand-over";
}

void TestKeyboard::keysDoNothingWhileBusy()
{
    QFETCH(QString, moment);
    Program p;
    QuestionAnswerer no(QMessageBox::No);
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, 2);
    const QList<int> keys{Qt::Key_Right,  Qt::Key_Left, Qt::Key_Space,    Qt::Key_Escape,
                          Qt::Key_Return, Qt::Key_Tab,  Qt::Key_1,        Qt::Key_2,
                          Qt::Key_Home,   Qt::Key_End,  Qt::Key_PageDown, Qt::Key_Backspace};
    int yields = 0;
    bool sent = false;
    // "wipe" and "clicked wipe" fire on the 20th yield, "last strip" on yield number TurnYields,
    // and "clicked load" and "hand-over" on the first. Each fires at most once, guarded by sent.
    const int at = moment.endsWith("wipe") ? 20 : moment == "last strip" ? TurnYields : 1;
    p.runtime.setYieldObserver([&] {
        if (sent || ++yields < at)
            return;
        sent = true;
        // At that one moment every key goes to both the viewer and the menu, each followed by a
        // wheel notch down. None may take effect.
        for (int k : keys) {
            type(viewer, k);
            type(p.Form1, k);
            wheel(viewer, -WheelNotch);
        }
    });
    // Escape first returns to the menu with the observer cleared. The new observer fires once the
    // viewer is loaded again, while 1 on the menu is still opening the character section.
    if (moment == "hand-over") {
        type(viewer, Qt::Key_Escape);
        p.runtime.setYieldObserver({});
        sent = false;
        yields = 0;
        p.runtime.setYieldObserver([&] {
            if (sent || !p.Form2.isLoaded())
                return;
            sent = true;
            for (int k : keys) {
                type(p.Form1, k);
                type(viewer, k);
            }
        });
        type(p.Form1, Qt::Key_1);
    } else if (moment.startsWith("clicked")) {
        click(viewer, on(ViewerButton::Next));
    } else {
        type(viewer, Qt::Key_Right);
    }
    // Cleared so that the checks and keys below run without interference.
    p.runtime.setYieldObserver({});
    QVERIFY(sent);
    QCOMPARE(no.answered(), 0);
    QCOMPARE(p.NextScreen, NextScreenCode::Menu);
    // The busy-time keys changed nothing. After a hand-over the viewer rests on page 1; otherwise
    // the single Next from page 2 ends on page 3.
    QCOMPARE(where(p), moment == "hand-over" ? "character page 1" : "character page 3");
    QVERIFY(viewer.hDC().image() == page(defs::Section::Character, moment == "hand-over" ? 1 : 3));
    // Afterwards the keys work again.
    type(viewer, Qt::Key_Right);
    QCOMPARE(where(p), moment == "hand-over" ? "character page 2" : "character page 4");
}

void TestKeyboard::heldKeyRepeatsAreDroppedDuringAWipe_data()
{
    // false delivers each injected repeat inside the yield that produced it; true queues it behind
    // the wipe's remaining yields.
    QTest::addColumn<bool>("posted");
    QTest::newRow("repeats sent at once") << false;
    QTest::newRow("repeats queued behind the wipe's yields") << true;
}

// A held key repeats as release and press pairs marked as repeats, then one
// plain release. Each repeat that comes while a page turns is dropped.
void TestKeyboard::heldKeyRepeatsAreDroppedDuringAWipe()
{
    QFETCH(bool, posted);
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::System);
    int repeatsInWipes = 0;
    bool allPagesWhole = true;
    // On each yield of a turn (first button disabled) one repeat pair is injected and counted.
    // Every one of them must be dropped.
    p.runtime.setYieldObserver([&] {
        if (!viewer.Picture2[0].enabled()) {
            ++repeatsInWipes;
            repeat(viewer, QEvent::KeyRelease, Qt::Key_Right, posted);
            repeat(viewer, QEvent::KeyPress, Qt::Key_Right, posted);
        }
    });
    // The first press holds Next down. Each loop's release below clicks it, and each loop's press
    // holds it again.
    QTest::keyPress(&viewer.window(), Qt::Key_Right);
    int expected = 1;
    for (int turn = 0; turn < 4; ++turn) {
        // The repeat after the turn: a release that clicks, a press that holds.
        repeat(viewer, QEvent::KeyRelease, Qt::Key_Right, false);
        // The page goes 2, 3, 4, 4: the fourth release meets the last page, where Next is hidden.
        expected = std::min(expected + 1, 4);
        // Delivers any posted repeats before the page is checked.
        QCoreApplication::processEvents();
        QCOMPARE(viewer.currentPage(), expected);
        if (viewer.hDC().image() != page(defs::Section::System, expected))
            allPagesWhole = false;
        repeat(viewer, QEvent::KeyPress, Qt::Key_Right, false);
    }
    QTest::keyRelease(&viewer.window(), Qt::Key_Right);
    QCoreApplication::processEvents();
    p.runtime.setYieldObserver({});
    // More injected repeats than three times LastPage, so dropping was exercised throughout the
    // turns, not just once.
    QVERIFY(repeatsInWipes > 3 * PageViewer::LastPage);
    QVERIFY(allPagesWhole);
    QCOMPARE(viewer.currentPage(), 4);
    QVERIFY(viewer.Picture2[defs::index(ViewerButton::Menu)].visible());
    QVERIFY(!viewer.Picture2[defs::index(ViewerButton::Next)].visible());
}

// Escape held on a viewer goes to the menu once; its repeats reach the menu
// but press nothing there, until Escape is pressed afresh.
void TestKeyboard::heldKeyBelongsToOneLoadOfOneWindow_data()
{
    QTest::addColumn<bool>("sameWindow");
    QTest::addColumn<bool>("sameLoad");
    QTest::addColumn<bool>("owns");
    QTest::newRow("the window it went down in") << true << true << true;
    QTest::newRow("the same window loaded again") << true << false << false;
    QTest::newRow("another window") << false << true << false;
}

// Who holds a key, and nobody else, until it is pressed afresh.
void TestKeyboard::heldKeyBelongsToOneLoadOfOneWindow()
{
    QFETCH(bool, sameWindow);
    QFETCH(bool, sameLoad);
    QFETCH(bool, owns);
    constexpr quint64 PressedAtMs = 1000;
    constexpr quint64 RepeatAtMs = 1030;
    // Only the two addresses matter, as distinct identities; the ints' values play no part.
    const int window = 0;
    const int otherWindow = 0;
    const HeldKeys::Owner holder{&window, 1};
    // The asking owner differs from the holder in the window's identity, in the load number, or in
    // neither.
    const HeldKeys::Owner asked{sameWindow ? &window : &otherWindow, sameLoad ? 1u : 2u};
    HeldKeys keys;
    // The test expects a fresh press (not a repeat) to return true and make holder the owner.
    QVERIFY(keys.press(ScanSpace, PressedAtMs, false, holder));
    QCOMPARE(keys.ownedBy(ScanSpace, asked), owns);
    // A repeat that reaches the asking window changes nothing.
    QVERIFY(!keys.press(ScanSpace, RepeatAtMs, true, asked));
    QCOMPARE(keys.ownedBy(ScanSpace, asked), owns);
    QVERIFY(keys.ownedBy(ScanSpace, holder));
    QVERIFY(!keys.ownedBy(ScanEscape, holder));
    // After disownAll even the holder owns nothing.
    keys.disownAll();
    QVERIFY(!keys.ownedBy(ScanSpace, holder));
}

void TestKeyboard::repeatsDoNotCrossAHandOver()
{
    Program p;
    QuestionAnswerer no(QMessageBox::No);
    no.setRepeat(true); // a question asked by a repeat fails the test, not hangs it
    PageViewer &viewer = openSection(p, defs::Section::Character);
    // The press belongs to the viewer. The repeat release that follows still acts as the click and
    // takes the viewer to the menu.
    QTest::keyPress(&viewer.window(), Qt::Key_Escape);
    repeat(viewer, QEvent::KeyRelease, Qt::Key_Escape, false);
    QCOMPARE(where(p), "menu");
    // Repeat pairs now reach the menu, which did not take the press, so Escape's quit question
    // must not be asked.
    for (int i = 0; i < 3; ++i) {
        repeat(p.Form1, QEvent::KeyPress, Qt::Key_Escape, false);
        repeat(p.Form1, QEvent::KeyRelease, Qt::Key_Escape, false);
    }
    // The final plain release also belongs to the viewer's press and asks nothing.
    QTest::keyRelease(&p.Form1.window(), Qt::Key_Escape);
    QCOMPARE(no.answered(), 0);
    QCOMPARE(where(p), "menu");
    type(p.Form1, Qt::Key_Escape);
    QCOMPARE(no.answered(), 1);
}

void TestKeyboard::heldKeyStaysInItsWindow_data()
{
    // scan is a uint column, so each row converts its quint32 with uint(...) to match the column's
    // type.
    QTest::addColumn<int>("startPage"); // -1: the splash, 0: the menu
    QTest::addColumn<bool>("tabFirst");
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("scan");
    QTest::addColumn<QString>("after");
    QTest::newRow("menu: Tab, then Space held into the section")
        << 0 << true << int(Qt::Key_Space) << uint(ScanSpace) << "character page 1";
    QTest::newRow("page 2: Escape held into the menu")
        << 2 << false << int(Qt::Key_Escape) << uint(ScanEscape) << "menu";
    QTest::newRow("splash: Escape held into the menu")
        << -1 << false << int(Qt::Key_Escape) << uint(ScanEscape) << "menu";
    QTest::newRow("menu: 2 held into the section")
        << 0 << false << int(Qt::Key_2) << uint(ScanTwo) << "system page 1";
    // Within its own window a held key goes on acting, missed pairs or not.
    QTest::newRow("page 1: Right held to the last page")
        << 1 << false << int(Qt::Key_Right) << uint(ScanRight) << "character page 4";
}

// A held key acts only in the window where it went down: once that window is
// gone, its repeats, including those Qt reports as fresh presses, do nothing.
void TestKeyboard::heldKeyStaysInItsWindow()
{
    QFETCH(int, startPage);
    QFETCH(bool, tabFirst);
    QFETCH(int, key);
    QFETCH(uint, scan);
    QFETCH(QString, after);
    Program p;
    QuestionAnswerer no(QMessageBox::No);
    no.setRepeat(true);
    HeldKey held(p, key, scan);
    constexpr int RepeatsAfterwards = 40;
    int settledAt = -1;
    // The count of repeats is recorded once the expected place is shown, the splash is unloaded
    // and the pointer is back to default. The condition then becomes true after 40 further
    // repeats, so the held key keeps repeating into the new window before it is released.
    const auto settled = [&] {
        if (settledAt < 0 && where(p) == after && !p.Form0.isLoaded() &&
            p.runtime.screenMousePointer() == MousePointer::Default)
            settledAt = held.repeats();
        return settledAt >= 0 && held.repeats() >= settledAt + RepeatsAfterwards;
    };
    if (startPage < 0) {
        // The press is scheduled to run from the event loop that Main starts, while the splash is
        // up.
        QTimer::singleShot(0, &p.Form0.window(), [&] { held.press(); });
        p.Main();
    } else {
        Form &form = showScreen(p, startPage);
        if (tabFirst)
            type(form, Qt::Key_Tab);
        held.press();
    }
    // Waits up to 20 s, and on failure reports where the program is.
    QTRY_VERIFY2_WITH_TIMEOUT(settled(), qPrintable(where(p)), 20000);
    held.release();
    QCoreApplication::processEvents();
    QCOMPARE(where(p), after);
    QCOMPARE(no.answered(), 0);
    if (p.Form2.isVisible())
        QVERIFY(p.Form2.hDC().image() == page(defs::Section::Character, p.Form2.currentPage()));
}

// Escape held on the menu asks once: its repeats neither answer the question
// nor, once it is answered, ask it again.
void TestKeyboard::aQuestionTakesNoKeyHeldBeforeIt()
{
    Program p;
    p.Form1.Show();
    HeldKey held(p, Qt::Key_Escape, ScanEscape);
    int questions = 0;
    int repeatsIntoTheQuestion = 0;
    bool answeredByUs = false;
    // Runs only for repeats that find a message box modal.
    held.onQuestion = [&](QMessageBox &box) {
        // A box asked again may stand where the last one stood in memory.
        if (!box.property("seen").toBool()) {
            box.setProperty("seen", true);
            ++questions;
            repeatsIntoTheQuestion = 0;
        }
        // The 20th repeat into a given box answers it with a mouse click on No. answeredByUs
        // records that the box was still up at that moment, so it was not the repeats that closed
        // it.
        if (++repeatsIntoTheQuestion == 20) {
            answeredByUs = box.isVisible();
            QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
        }
    };
    held.press();
    // Exactly one question, none open now, and over 100 repeats in total, so many repeats arrived
    // after the answer without asking again.
    QTRY_VERIFY_WITH_TIMEOUT(
        questions == 1 && !QApplication::activeModalWidget() && held.repeats() > 100, 20000);
    held.release();
    QCoreApplication::processEvents();
    QCOMPARE(questions, 1);
    QVERIFY(answeredByUs);
    QCOMPARE(where(p), "menu");
    // A fresh press asks again.
    QuestionAnswerer no(QMessageBox::No);
    type(p.Form1, Qt::Key_Escape);
    QCOMPARE(no.answered(), 1);
}

void TestKeyboard::releaseEndsItsOwnPress_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QList<KeyStep>>("steps");
    // Checks run after steps 1 to heldAfterStep. For example, in the first row step 2 is the "!"
    // release, and it is the step that clicks.
    QTest::addColumn<int>("heldAfterStep"); // the button still down after this step
    QTest::addColumn<QString>("after");
    const auto shift = Qt::ShiftModifier;
    const auto keypad = Qt::KeypadModifier;
    // With Shift down, the release of 1 comes as "!".
    QTest::newRow("menu: 1, Shift down, 1 up, Shift up")
        << 0
        << QList<KeyStep>{{true, Qt::Key_1, ScanOne, {}},
                          {true, Qt::Key_Shift, ScanShift, shift},
                          {false, Qt::Key_Exclam, ScanOne, shift},
                          {false, Qt::Key_Shift, ScanShift, {}}}
        << 1 << "character page 1";
    // NumLock turned off while keypad 1 is held: its release comes as End.
    QTest::newRow("menu: keypad 1, NumLock, keypad 1 up")
        << 0
        << QList<KeyStep>{{true, Qt::Key_1, ScanKeypadOne, keypad},
                          {true, Qt::Key_NumLock, ScanNumLock, {}},
                          {false, Qt::Key_NumLock, ScanNumLock, {}},
                          {false, Qt::Key_End, ScanKeypadOne, keypad}}
        << 2 << "character page 1";
    QTest::newRow("menu: 2 held, A pressed and released")
        << 0
        << QList<KeyStep>{{true, Qt::Key_2, ScanTwo, {}},
                          {true, Qt::Key_A, ScanA, {}},
                          {false, Qt::Key_A, ScanA, {}},
                          {false, Qt::Key_2, ScanTwo, {}}}
        << 2 << "system page 1";
    QTest::newRow("page 2: Right held, Shift pressed and released")
        << 2
        << QList<KeyStep>{{true, Qt::Key_Right, ScanRight, {}},
                          {true, Qt::Key_Shift, ScanShift, shift},
                          {false, Qt::Key_Shift, ScanShift, {}},
                          {false, Qt::Key_Right, ScanRight, {}}}
        << 2 << "character page 3";
}

// The release of the key that pressed a button clicks it, whatever symbol
// the modifiers made of it meanwhile; no other key's release touches it.
void TestKeyboard::releaseEndsItsOwnPress()
{
    QFETCH(int, startPage);
    QFETCH(QList<KeyStep>, steps);
    QFETCH(int, heldAfterStep);
    QFETCH(QString, after);
    Program p;
    Form &form = showScreen(p, startPage);
    const QString before = where(p);
    ulong time = 1000;
    // Each event is stamped 40 after the one before, starting at 1040.
    for (int i = 0; i < steps.size(); ++i) {
        const KeyStep &step = steps[i];
        sendKey(form.window(), step.down ? QEvent::KeyPress : QEvent::KeyRelease, step.key,
                step.scan, time += 40, false, step.modifiers);
        // From step 1 up to heldAfterStep, a button must be held and pressed down, with the place
        // unchanged. Step 0 is skipped, so only the steps that come after the pressing key are
        // checked.
        if (i <= heldAfterStep && i > 0) {
            QVERIFY2(form.keyboard().held().has_value(), qPrintable(QString::number(i)));
            QVERIFY(!form.keyboard().held()->control().visible());
            QCOMPARE(where(p), before);
        }
    }
    QCOMPARE(where(p), after);
    // Nothing is left held: the keys work on.
    Form &now = *(p.Form1.isVisible()   ? static_cast<Form *>(&p.Form1)
                  : p.Form2.isVisible() ? static_cast<Form *>(&p.Form2)
                                        : static_cast<Form *>(&p.Form3));
    QVERIFY(!now.keyboard().held());
    // A fresh key must act at once, proving nothing stuck.
    if (&now == &p.Form1) {
        type(now, Qt::Key_2);
        QCOMPARE(where(p), "system page 1");
    } else {
        type(now, Qt::Key_Escape);
        QCOMPARE(where(p), "menu");
    }
}

void TestKeyboard::splashKeys_data()
{
    QTest::addColumn<int>("key");
    // Return, Enter, Space and Escape skip the splash. Right, A and 1 do nothing there.
    QTest::addColumn<bool>("skips");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("Right") << int(Qt::Key_Right) << false;
    QTest::newRow("A") << int(Qt::Key_A) << false;
    QTest::newRow("1") << int(Qt::Key_1) << false;
}

// The keys skip the splash as a click does: on the timer's next tick.
void TestKeyboard::splashKeys()
{
    QFETCH(int, key);
    QFETCH(bool, skips);
    Program p;
    // Runs inside Main's loop while the splash is up.
    QTimer::singleShot(0, &p.Form0.window(), [&] {
        p.Form0.Timer1.tick();
        // The key alone does not unload the splash; the skip happens on the next tick.
        type(p.Form0, key);
        QVERIFY(p.Form0.isLoaded());
        p.Form0.Timer1.tick();
        QCOMPARE(p.Form0.isLoaded(), !skips);
        if (p.Form0.isLoaded()) {
            // A splash not skipped has only counted down the two ticks. closeBox then ends it so
            // that Main can go on to the menu.
            QCOMPARE(p.Form0.countdown(), Splash::TicksBeforeClose - 2);
            closeBox(p.Form0);
        }
    });
    p.Main();
    QCOMPARE(where(p), "menu");
}

void TestKeyboard::homeAndEndWipeLikeBackAndNext_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("fromLeft");
    QTest::newRow("page 3, Home") << 3 << int(Qt::Key_Home) << 1 << true;
    QTest::newRow("page 4, Home") << 4 << int(Qt::Key_Home) << 1 << true;
    QTest::newRow("page 2, End") << 2 << int(Qt::Key_End) << 4 << false;
    QTest::newRow("page 1, End") << 1 << int(Qt::Key_End) << 4 << false;
}

void TestKeyboard::homeAndEndWipeLikeBackAndNext()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QFETCH(bool, fromLeft);
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::System);
    goToPage(viewer, from);
    const QImage oldPage = page(defs::Section::System, from);
    const QImage newPage = page(defs::Section::System, to);
    const int strip = PageViewer::StripWidthPx;
    // For Home the new page enters from the left, so its first strip is the leftmost column and
    // its last the rightmost. End mirrors this.
    const QRect first(fromLeft ? 0 : defs::ClientWidthPx - strip, 0, strip, defs::ClientHeightPx);
    const QRect last(fromLeft ? defs::ClientWidthPx - strip : 0, 0, strip, defs::ClientHeightPx);
    bool sawFirstStrip = false;
    int strips = 0;
    // Each yield during the turn counts one strip. On the first, the first strip must show the new
    // page while the last strip still shows the old one.
    p.runtime.setYieldObserver([&] {
        if (viewer.Picture2[0].enabled())
            return;
        const QImage shown = viewer.hDC().image();
        if (++strips == 1)
            sawFirstStrip =
                shown.copy(first) == newPage.copy(first) && shown.copy(last) == oldPage.copy(last);
        // A second turn cannot start inside this one, by any key.
        for (int k : {Qt::Key_Home, Qt::Key_End, Qt::Key_Right, Qt::Key_Left})
            type(viewer, k);
    });
    type(viewer, key);
    p.runtime.setYieldObserver({});
    QVERIFY(sawFirstStrip);
    // The strip count equals exactly the client width divided by the strip width, which shows that
    // none of the keys typed mid-turn started or lengthened a turn.
    QCOMPARE(strips, defs::ClientWidthPx / strip);
    QCOMPARE(viewer.currentPage(), to);
    QVERIFY(viewer.hDC().image() == newPage);
    // Back is hidden on page 1 and Next on page 4.
    QCOMPARE(viewer.Picture2[defs::index(ViewerButton::Back)].visible(), to != 1);
    QCOMPARE(viewer.Picture2[defs::index(ViewerButton::Next)].visible(), to != 4);
}

void TestKeyboard::questionHasTheKeyboard()
{
    Program p;
    p.Form1.Show();
    bool answered = false;
    QString question;
    whenTrue(
        &p.Form1.window(),
        [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            question = box->text();
            // The menu behind it takes no key, however the keys reach it.
            for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Return})
                type(p.Form1, k);
            // None of the keys reached the menu: no section was opened.
            QVERIFY(p.Form1.isLoaded() && !p.Form2.isLoaded() && !p.Form3.isLoaded());
            // Tab from the preselected いいえ to はい, and Return, once the
            // box is the active window as the window manager makes it.
            box->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, Qt::Key_Tab);
            QCOMPARE(qobject_cast<QAbstractButton *>(box->focusWidget()),
                     box->button(QMessageBox::Yes));
            answered = true;
            // Return answers with the focused Yes, so the program ends with exit status 0 and no
            // viewer loaded.
            QTest::keyClick(box, Qt::Key_Return);
        });
    type(p.Form1, Qt::Key_Escape);
    QVERIFY(answered);
    QCOMPARE(question, QStringLiteral("終了しますか？"));
    QCOMPARE(where(p), "ended");
    QCOMPARE(p.runtime.exitStatus(), 0);
    QVERIFY(!p.Form2.isLoaded() && !p.Form3.isLoaded());
}

void TestKeyboard::wheelNotches_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("page"); // from page 2
    // Sums are traced from page 2. -40 three times makes -120, a notch, giving page 3. -80 net is
    // no notch and stays on 2. Four times -60 makes two notches, giving page 4.
    QTest::newRow("one notch down") << QList<int>{-120} << 3;
    QTest::newRow("one notch up") << QList<int>{120} << 1;
    QTest::newRow("three thirds of a notch down") << QList<int>{-40, -40, -40} << 3;
    QTest::newRow("two thirds: nothing yet") << QList<int>{-40, -40} << 2;
    QTest::newRow("half notches, two whole") << QList<int>{-60, -60, -60, -60} << 4;
    QTest::newRow("two notches at once") << QList<int>{-240} << 4;
    QTest::newRow("back and forth cancel") << QList<int>{-80, 80, -80} << 2;
    QTest::newRow("down past the last page") << QList<int>{-120, -120, -120} << 4;
    // Going up 240 from page 2 stops at page 1, and the overshoot is not kept: one notch down then
    // gives page 2.
    QTest::newRow("up past the first page, then down") << QList<int>{240, -120} << 2;
    // 24 steps of 5 make 120 upwards, one notch, so page 2 becomes page 1.
    QTest::newRow("a touchpad's small steps") << QList<int>(24, 5) << 1;
}

// The local page shadows the free function, so the check below calls it as ::page.
void TestKeyboard::wheelNotches()
{
    QFETCH(QList<int>, deltas);
    QFETCH(int, page);
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, 2);
    for (int d : deltas)
        wheel(viewer, d);
    QCOMPARE(viewer.currentPage(), page);
    QVERIFY(viewer.hDC().image() == ::page(defs::Section::Character, page));
    // The menu has no wheel.
    p.Form1.Show();
    // A notch each way on the menu must leave it showing.
    wheel(p.Form1, -WheelNotch);
    wheel(p.Form1, WheelNotch);
    QVERIFY(p.Form1.isVisible());
}

void TestKeyboard::wheelDuringAWipeIsDropped()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    int notches = 0;
    // Up to 30 notches are injected during the turn from page 1 to 2. Reaching exactly 30 also
    // shows that the turn lasted at least that many yields.
    p.runtime.setYieldObserver([&] {
        if (!viewer.Picture2[0].enabled() && notches < 30) {
            ++notches;
            wheel(viewer, -WheelNotch);
        }
    });
    wheel(viewer, -WheelNotch);
    p.runtime.setYieldObserver({});
    QCOMPARE(notches, 30);
    QCOMPARE(viewer.currentPage(), 2);
    QVERIFY(viewer.hDC().image() == page(defs::Section::Character, 2));
    // Once the turn is over, a single notch acts again.
    wheel(viewer, -WheelNotch);
    QCOMPARE(viewer.currentPage(), 3);
}

void TestKeyboard::inputThatIsNoKeyPassesTheGate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("moment");
    // Four inputs times two moments give eight rows.
    for (const char *input : {"End's action", "Page Down's button", "Next", "screen reader"})
        for (const char *moment : {"wipe", "question"})
            QTest::addRow("%s during the %s", input, moment) << input << moment;
}

// What a timer, a gesture or a screen reader does goes through Form::act, the
// gate of the keys: refused inside a wipe (of Back, from page 2) and under the
// question (from Quit, answered No), let through afterwards.
void TestKeyboard::inputThatIsNoKeyPassesTheGate()
{
    QFETCH(QString, input);
    QFETCH(QString, moment);
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, 2);
    // The row itself, not a copy: an action's row must be the screen's own.
    const auto row = [&](int key) -> const KeyBinding & {
        for (const KeyBinding &binding : viewer.keyBindings())
            if (binding.key == key)
                return binding;
        static const KeyBinding none{};
        return none;
    };
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&viewer.window());
    QAccessibleInterface *next = nullptr;
    // The child named 次へ is kept in next; the test fails if there is none.
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->text(QAccessible::Name) == QStringLiteral("次へ"))
            next = window->child(i);
    QVERIFY(next);
    // Whether it acted at once; the screen reader's press runs from the
    // event loop and tells nothing.
    const auto act = [&] {
        if (input == "End's action")
            return viewer.act(row(Qt::Key_End));
        if (input == "Page Down's button")
            return viewer.act(row(Qt::Key_PageDown));
        if (input == "Next")
            return viewer.act(ButtonRef{&viewer.Picture2, defs::index(ViewerButton::Next)});
        next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return false;
    };
    bool tried = false;
    bool acted = false;
    // The Back turn from page 2 is under way at its 20th yield, when act is tried once.
    if (moment == "wipe") {
        int yields = 0;
        p.runtime.setYieldObserver([&] {
            if (!tried && ++yields == 20) {
                tried = true;
                acted = act();
            }
        });
        click(viewer, on(ViewerButton::Back));
        p.runtime.setYieldObserver({});
        QCOMPARE(where(p), "character page 1");
    } else {
        // Once the quit question is modal, act is tried under it; the No clicked afterwards keeps
        // page 2.
        whenTrue(
            &viewer.window(),
            [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
            [&] {
                tried = true;
                acted = act();
                // After the screen reader's press, which runs from the event
                // loop under the question, the question is answered.
                QTimer::singleShot(0, [] {
                    qobject_cast<QMessageBox *>(QApplication::activeModalWidget())
                        ->button(QMessageBox::No)
                        ->click();
                });
            });
        click(viewer, on(ViewerButton::Quit));
        QCOMPARE(where(p), "character page 2");
    }
    QVERIFY(tried);
    // Neither moment let anything act, and the surface shows a whole page.
    QVERIFY(!acted);
    const int shown = viewer.currentPage();
    QVERIFY(viewer.hDC().image() == page(defs::Section::Character, shown));
    // A row of another screen's table (the splash's Return, which runs the
    // splash's own function) never acts here, gate open or not.
    QVERIFY(!viewer.act(p.Form0.keyBindings().front()));
    QCOMPARE(viewer.currentPage(), shown);
    // Afterwards it acts.
    const bool screenReader = input == "screen reader";
    // The gate is open now. The screen reader still reports false, and its effect is awaited by
    // the QTRY checks below.
    QCOMPARE(act(), !screenReader);
    // End goes to the last page. The others go one page on: from 1 to 2 after the wipe, or from 2
    // to 3 after the question.
    const int expected = input == "End's action" ? PageViewer::LastPage : shown + 1;
    QTRY_COMPARE(viewer.currentPage(), expected);
    QTRY_VERIFY(viewer.hDC().image() == page(defs::Section::Character, expected));
}

void TestKeyboard::focusOrder_data()
{
    QTest::addColumn<int>("startPage"); // 0: the menu
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("focus"); // the focused index after each key

    const int character = defs::index(MenuButton::Character);
    const int system = defs::index(MenuButton::System);
    const int quit = defs::index(MenuButton::Quit);
    const int menu = defs::index(ViewerButton::Menu);
    const int back = defs::index(ViewerButton::Back);
    const int next = defs::index(ViewerButton::Next);
    const int vquit = defs::index(ViewerButton::Quit);
    // Five Tabs, more than the buttons on any screen, so each row also shows the wrap-around.
    const QList<int> tabs(5, Qt::Key_Tab);
    const QList<int> backtabs(5, Qt::Key_Backtab);
    // With no focus yet, Tab starts at the first button and Shift+Tab at the last. Down and Right
    // follow Tab; Up and Left follow Shift+Tab.
    QTest::newRow("menu, Tab") << 0 << tabs
                               << QList<int>{character, system, quit, character, system};
    QTest::newRow("menu, Shift+Tab")
        << 0 << backtabs << QList<int>{quit, system, character, quit, system};
    QTest::newRow("menu, Down") << 0 << QList<int>(4, Qt::Key_Down)
                                << QList<int>{character, system, quit, character};
    QTest::newRow("menu, Right") << 0 << QList<int>(2, Qt::Key_Right)
                                 << QList<int>{character, system};
    QTest::newRow("menu, Up") << 0 << QList<int>(2, Qt::Key_Up) << QList<int>{quit, system};
    QTest::newRow("menu, Left") << 0 << QList<int>(2, Qt::Key_Left) << QList<int>{quit, system};
    // Up from Character wraps backwards to Quit.
    QTest::newRow("menu, Tab then Up")
        << 0 << QList<int>{Qt::Key_Tab, Qt::Key_Up} << QList<int>{character, quit};
    // Hidden buttons are skipped, so page 1 cycles through three buttons, not four.
    QTest::newRow("page 1, Tab skips the hidden Back")
        << 1 << tabs << QList<int>{menu, next, vquit, menu, next};
    QTest::newRow("page 2, Tab") << 2 << tabs << QList<int>{menu, back, next, vquit, menu};
    QTest::newRow("page 2, Shift+Tab")
        << 2 << backtabs << QList<int>{vquit, next, back, menu, vquit};
    QTest::newRow("page 4, Tab skips the hidden Next")
        << 4 << tabs << QList<int>{menu, back, vquit, menu, back};
}

void TestKeyboard::focusOrder()
{
    QFETCH(int, startPage);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, focus);
    Program p;
    Form *form = &p.Form1;
    p.Form1.Show();
    if (startPage > 0) {
        PageViewer &viewer = openSection(p, defs::Section::System);
        goToPage(viewer, startPage);
        form = &viewer;
    }
    // Every row starts with no focus.
    QVERIFY(!form->focusChain().focus());
    for (int i = 0; i < keys.size(); ++i) {
        // Backtab is typed as Shift+Tab, as a keyboard sends it.
        if (keys[i] == Qt::Key_Backtab)
            type(*form, Qt::Key_Tab, Qt::ShiftModifier);
        else
            type(*form, keys[i]);
        QCOMPARE(focusIndex(*form), std::optional<std::int16_t>(focus[i]));
        QVERIFY(form->focusChain().ringShown());
    }
    // Moving the focus never presses a button: the place is unchanged.
    QCOMPARE(where(p), startPage > 0 ? QStringLiteral("system page %1").arg(startPage) : "menu");
}

void TestKeyboard::focusAfterAPageTurn_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<int>("focusAfter");
    // Tab order on a page with all four buttons is Menu, Back, Next, Quit, so 3 Tabs reach Next
    // and 2 reach Back.
    const int back = defs::index(ViewerButton::Back);
    const int next = defs::index(ViewerButton::Next);
    const int quit = defs::index(ViewerButton::Quit);
    QTest::newRow("Next stays on Next") << 2 << 3 << 3 << next;
    // Page 4 hides Next, so the focus moves on to Quit. Likewise page 1 hides Back, so the focus
    // moves on to Next.
    QTest::newRow("Next to the last page moves on to Quit") << 3 << 3 << 4 << quit;
    QTest::newRow("Back stays on Back") << 3 << 2 << 2 << back;
    QTest::newRow("Back to the first page moves on to Next") << 2 << 2 << 1 << next;
}

void TestKeyboard::focusAfterAPageTurn()
{
    QFETCH(int, startPage);
    QFETCH(int, tabs);
    QFETCH(int, pageAfter);
    QFETCH(int, focusAfter);
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, startPage);
    for (int i = 0; i < tabs; ++i)
        type(viewer, Qt::Key_Tab);
    // Return presses the focused button.
    type(viewer, Qt::Key_Return);
    QCOMPARE(viewer.currentPage(), pageAfter);
    QCOMPARE(focusIndex(viewer), std::optional<std::int16_t>(focusAfter));
    const QImage shown = grabbed(viewer);
    // The ring sits around the focused button in its new place, and nothing else differs from the
    // page with its visible buttons.
    QVERIFY(ringAround(shown, viewer.Picture2[focusAfter].geometry()));
    // Only the ring differs from the page and its buttons.
    QCOMPARE(symmetricDifference(shown, composed(viewer.hDC().image(), viewer.Picture2),
                                 ringBand(viewer.Picture2[focusAfter].geometry())),
             QRegion());
}

void TestKeyboard::spaceOnAViewer_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("after");
    // With no Tab, Space means Next. Each Tab moves the ring one button along Menu, Back, Next.
    QTest::newRow("no ring: Next") << 0 << "character page 3";
    QTest::newRow("ring on Menu: Menu") << 1 << "menu";
    QTest::newRow("ring on Back: Back") << 2 << "character page 1";
    QTest::newRow("ring on Next: Next") << 3 << "character page 3";
}

// Space presses the button the ring shows on; with no ring it means Next.
void TestKeyboard::spaceOnAViewer()
{
    QFETCH(int, tabs);
    QFETCH(QString, after);
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, 2);
    for (int i = 0; i < tabs; ++i)
        type(viewer, Qt::Key_Tab);
    type(viewer, Qt::Key_Space);
    QCOMPARE(where(p), after);
}

void TestKeyboard::ringOnlyAfterKeyboardUse()
{
    Program p;
    p.Form1.Show();
    // A mouse-only session: exactly the artwork and the raised buttons.
    QVERIFY(grabbed(p.Form1) == composed(menuBackground(), p.Form1.Picture1));
    PageViewer &viewer = openSection(p, defs::Section::Character);
    // The mouse turns to page 2 and then hovers over Back. Neither shows a ring, and the hover
    // changes no pixel.
    click(viewer, on(ViewerButton::Next));
    moveTo(viewer, on(ViewerButton::Back));
    QVERIFY(!viewer.focusChain().ringShown());
    QVERIFY(grabbed(viewer) == composed(page(defs::Section::Character, 2), viewer.Picture2));

    // A key that names a button shows no ring: there is no focus yet.
    type(viewer, Qt::Key_Right);
    QCOMPARE(viewer.currentPage(), 3);
    QVERIFY(grabbed(viewer) == composed(page(defs::Section::Character, 3), viewer.Picture2));
    // Tab shows it, over the window only: the surface keeps the page.
    type(viewer, Qt::Key_Tab);
    const QRect menu = viewer.Picture2[defs::index(ViewerButton::Menu)].geometry();
    // Only the ring band around Menu differs from the page with its buttons.
    QCOMPARE(symmetricDifference(grabbed(viewer),
                                 composed(page(defs::Section::Character, 3), viewer.Picture2),
                                 ringBand(menu)),
             QRegion());
    QVERIFY(ringAround(grabbed(viewer), menu));
    // The ring is drawn on the window only; the surface still holds the bare page.
    QVERIFY(viewer.hDC().image() == page(defs::Section::Character, 3));
    // The mouse still clicks as before, ring or not.
    click(viewer, on(ViewerButton::Back));
    QCOMPARE(viewer.currentPage(), 2);
    QVERIFY(viewer.hDC().image() == page(defs::Section::Character, 2));
}

// What the screen holds, not a fresh paint: the ring's old place is repainted.
void TestKeyboard::ringFollowsTheFocusOnScreen()
{
    Program p;
    p.Form1.Show();
    QWidget &window = p.Form1.window();
    // Reads what the screen holds for the window, unlike grabbed, which repaints. Screen updates
    // lag behind, hence the QTRY waits.
    const auto onScreen = [&] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = composed(menuBackground(), p.Form1.Picture1);
    QTRY_VERIFY(onScreen() == plain);
    const QRect character = p.Form1.Picture1[defs::index(MenuButton::Character)].geometry();
    const QRect system = p.Form1.Picture1[defs::index(MenuButton::System)].geometry();
    type(p.Form1, Qt::Key_Tab);
    QTRY_COMPARE(symmetricDifference(onScreen(), plain, ringBand(character)), QRegion());
    type(p.Form1, Qt::Key_Tab);
    // Only System's band differs, so Character's old band was repainted from the plain picture.
    QTRY_COMPARE(symmetricDifference(onScreen(), plain, ringBand(system)), QRegion());
    // Pressed by key, the entry shows its pressed face inside the ring.
    QTest::keyPress(&window, Qt::Key_Return);
    // Pressed by the key, System is hidden, so the expected picture is composed afresh with that
    // button missing.
    QVERIFY(!p.Form1.Picture1[defs::index(MenuButton::System)].visible());
    QTRY_COMPARE(symmetricDifference(onScreen(), composed(menuBackground(), p.Form1.Picture1),
                                     ringBand(system)),
                 QRegion());
    QTest::keyRelease(&window, Qt::Key_Return);
    QCOMPARE(where(p), "system page 1");
}

// QTEST_MAIN supplies main and the application object. The .moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
