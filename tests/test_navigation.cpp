// Start-up, the splash, and the hand-overs between the screens, with real
// quit questions answered Yes and No.

#include "app/program.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

// Runs body once Main has started the splash; body must end the splash.
void duringSplash(Program &p, std::function<void()> body)
{
    // The zero-delay timer is queued before Main runs, so body fires on the first pass of the
    // event loop that the splash runs inside Main. Because the splash window is the context
    // object, the call is dropped if that window is destroyed first.
    QTimer::singleShot(0, &p.Form0.window(), std::move(body));
}

// Counts the hand-over rules that the screens' Form_Unload handlers run.
class CountingProgram : public Program {
public:
    // Both counts start at zero for each program. They go up before the base rule runs, so a call
    // is counted even when the rule sets Cancel.
    int menuUnloads = 0;
    int viewerUnloads = 0;
    // Each override calls straight through to Program's rule with the same Cancel reference, so
    // the rule's decision still reaches the unloading form. Only the counting is added.
    void menuUnloading(std::int16_t &Cancel) override
    {
        ++menuUnloads;
        Program::menuUnloading(Cancel);
    }
    void viewerUnloading(std::int16_t &Cancel) override
    {
        ++viewerUnloads;
        Program::viewerUnloading(Cancel);
    }
};

// None covers two cases: no form is visible, or more than one form is visible at once (see shown).
enum class Screen { Splash, Menu, Character, System, None };

// Scans the four forms and remembers the last visible one, but returns None unless at most one is
// visible. For example, if Form1 and Form2 both show during a hand-over, visible becomes 2 and the
// result is None, so a comparison with any real screen fails on the overlap.
Screen shown(Program &p)
{
    const std::array<std::pair<Form *, Screen>, 4> forms{{{&p.Form0, Screen::Splash},
                                                          {&p.Form1, Screen::Menu},
                                                          {&p.Form2, Screen::Character},
                                                          {&p.Form3, Screen::System}}};
    Screen result = Screen::None;
    int visible = 0;
    for (auto [form, screen] : forms)
        if (form->isVisible()) {
            result = screen;
            ++visible;
        }
    return visible <= 1 ? result : Screen::None;
}

} // namespace

// Registering Screen lets it serve as a QTest column type in stateTable_data and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Screen)

class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    void splashClosesOnThe51stTick();
    void splashClickClosesOnTheNextTick();
    void splashCloseBoxLeadsToTheMenu();
    void splashTimesOutInAboutFiveSeconds();
    void startUpAndQuitWithExitStatusZero();
    void hourglassCoversEveryHandOver();
    void pointerProtocol_data();
    void pointerProtocol();
    void stateTable_data();
    void stateTable();
    void quitAnsweredNoAsksAgainOnTheCloseBox();
    void menuClosingWithAnyOtherCodeEnds();
    void everyWindowIsFramedAlike();
};

// Fifty ticks run the countdown down to 0 while the splash stays loaded with the default pointer.
// The 51st tick unloads it and shows the hourglass for the hand-over. After Main returns, the menu
// is the only screen, it has stored AskToQuit, and the pointer is back to Default.
void TestNavigation::splashClosesOnThe51stTick()
{
    Program p;
    duringSplash(p, [&] {
        for (int tick = 1; tick <= 50; ++tick)
            p.Form0.Timer1.tick();
        QVERIFY(p.Form0.isLoaded());
        QCOMPARE(p.Form0.countdown(), 0);
        QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Default);
        p.Form0.Timer1.tick();
        QVERIFY(!p.Form0.isLoaded());
        QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Hourglass);
    });
    p.Main();
    QVERIFY(!p.Form0.isLoaded());
    QCOMPARE(shown(p), Screen::Menu);
    QCOMPARE(p.NextScreen, NextScreenCode::AskToQuit);
    QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Default);
}

// A click does not unload the splash at once; it is acted on at the next tick. A second click
// before that tick changes nothing, and one tick after the clicks is enough to close the splash.
void TestNavigation::splashClickClosesOnTheNextTick()
{
    Program p;
    duringSplash(p, [&] {
        p.Form0.Timer1.tick();
        click(p.Form0, BareSplash);
        QVERIFY(p.Form0.isLoaded()); // not at once
        click(p.Form0, BareSplash);
        QVERIFY(p.Form0.isLoaded());
        p.Form0.Timer1.tick();
        QVERIFY(!p.Form0.isLoaded());
    });
    p.Main();
    QCOMPARE(shown(p), Screen::Menu);
}

// The close box ends the splash without waiting for the countdown. Its timer must be stopped so
// that no late tick acts on the unloaded form.
void TestNavigation::splashCloseBoxLeadsToTheMenu()
{
    Program p;
    duringSplash(p, [&] { closeBox(p.Form0); });
    p.Main();
    QCOMPARE(shown(p), Screen::Menu);
    QVERIFY(!p.Form0.Timer1.running());
    QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Default);
}

// No body is queued, so the splash runs on its real timer. The upper bound of 6500 ms leaves room
// for a slow machine, and the elapsed time is printed if the check fails.
void TestNavigation::splashTimesOutInAboutFiveSeconds()
{
    Program p;
    QElapsedTimer clock;
    clock.start();
    p.Main();
    const auto elapsed = clock.elapsed();
    QCOMPARE(shown(p), Screen::Menu);
    QVERIFY2(elapsed >= 5000 && elapsed < 6500, qPrintable(QString::number(elapsed)));
}

// whenTrue waits until the menu is visible, because it only appears after Main's hand-over. The
// menu's close box is then answered Yes. The run must end with status 0, after exactly one
// question with the shown title, text and button labels.
void TestNavigation::startUpAndQuitWithExitStatusZero()
{
    Program p;
    QuestionAnswerer yes(QMessageBox::Yes);
    duringSplash(p, [&] {
        closeBox(p.Form0);
        whenTrue(
            &p.Form1.window(), [&] { return p.Form1.isVisible(); }, [&] { closeBox(p.Form1); });
    });
    const Run run = runToEnd(p);
    QVERIFY2(run.ended, qPrintable(run.failure));
    QCOMPARE(run.status, 0);
    QCOMPARE(yes.answered(), 1);
    QCOMPARE(yes.seen().title, QStringLiteral("今月のＱＵＩＬＯＸ１"));
    QCOMPARE(yes.seen().text, QStringLiteral("終了しますか？"));
    QCOMPARE(yes.seen().yesText, QStringLiteral("はい"));
    QCOMPARE(yes.seen().noText, QStringLiteral("いいえ"));
    QVERIFY(p.runtime.finished());
    QCOMPARE(shown(p), Screen::None);
    QVERIFY(!p.Form1.isVisible());
}

// The yield observer runs at every yield of the runtime. The first phase catches the moment when
// neither the splash nor the menu is loaded. The second catches the viewer loaded but still hidden
// while the menu is loaded. Both moments require the hourglass.
void TestNavigation::hourglassCoversEveryHandOver()
{
    Program p;
    // Between the splash and the menu: Main's one yield.
    bool seenAfterSplash = false;
    p.runtime.setYieldObserver([&] {
        if (!p.Form0.isLoaded() && !p.Form1.isLoaded()) {
            seenAfterSplash = true;
            QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Hourglass);
        }
    });
    duringSplash(p, [&] { closeBox(p.Form0); });
    p.Main();
    QVERIFY(seenAfterSplash);
    QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Default);

    // Menu to viewer: the viewer loads while the menu is still there.
    bool seenDuringLoad = false;
    p.runtime.setYieldObserver([&] {
        if (p.Form2.isLoaded() && p.Form1.isLoaded()) {
            seenDuringLoad = true;
            QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Hourglass);
            QVERIFY(!p.Form2.isVisible());
        }
    });
    click(p.Form1, on(MenuButton::Character));
    QVERIFY(seenDuringLoad);
    QCOMPARE(shown(p), Screen::Character);
    QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Default);
    // The observer refers to this function's locals, which are destroyed before p. Clearing it
    // here means it cannot run against them during p's teardown.
    p.runtime.setYieldObserver({});
}

// Each expected entry is the pointer's int value followed by the loaded forms, in the order that
// record lists them. For example, "0: menu hidden" is a write made while only Form1 was loaded and
// not yet visible.
void TestNavigation::pointerProtocol_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("writes");
    // Each write of the global pointer, with the forms loaded at that moment.
    QTest::newRow("splash times out")
        << "timeout" << QStringList{"11: splash", "11: ", "0: menu hidden"};
    QTest::newRow("splash clicked")
        << "click" << QStringList{"11: splash", "11: ", "0: menu hidden"};
    QTest::newRow("splash closed") << "close splash" << QStringList{"11: ", "0: menu hidden"};
    QTest::newRow("first entry") << "Character" << QStringList{"11: menu", "0: menu, Form2 hidden"};
    QTest::newRow("second entry") << "System" << QStringList{"11: menu", "0: menu, Form3 hidden"};
    QTest::newRow("viewer's Menu") << "Menu" << QStringList{"11: Form2", "0: menu hidden, Form2"};
    QTest::newRow("viewer's close box")
        << "close viewer" << QStringList{"11: Form2", "0: menu hidden, Form2"};
}

// For the three start events, the observer is set before Main, so the splash's own writes are
// recorded. For the other events, the menu (and, for Menu or close viewer, Form2) is brought up
// first and the observer is set afterwards, so writes made during setup do not appear. The tick
// loop runs the countdown by hand until Form0 unloads, so the timeout case does not wait on a real
// timer.
void TestNavigation::pointerProtocol()
{
    QFETCH(QString, event);
    QFETCH(QStringList, writes);
    Program p;
    QStringList seen;
    auto record = [&](MousePointer pointer) {
        const std::array<std::pair<Form *, const char *>, 4> forms{
            {{&p.Form0, "splash"}, {&p.Form1, "menu"}, {&p.Form2, "Form2"}, {&p.Form3, "Form3"}}};
        QStringList loaded;
        for (auto [form, name] : forms)
            if (form->isLoaded())
                loaded << QLatin1String(name) + (form->isVisible() ? "" : " hidden");
        seen << QStringLiteral("%1: %2").arg(int(pointer)).arg(loaded.join(QLatin1String(", ")));
    };
    const bool atStart = event == QLatin1String("timeout") || event == QLatin1String("click") ||
                         event == QLatin1String("close splash");
    if (atStart) {
        p.runtime.setPointerObserver(record);
        duringSplash(p, [&] {
            if (event == QLatin1String("close splash")) {
                closeBox(p.Form0);
                return;
            }
            if (event == QLatin1String("click"))
                click(p.Form0, BareSplash);
            while (p.Form0.isLoaded())
                p.Form0.Timer1.tick();
        });
        p.Main();
    } else {
        p.Form1.Show();
        if (event == QLatin1String("Menu") || event == QLatin1String("close viewer"))
            click(p.Form1, on(MenuButton::Character));
        p.runtime.setPointerObserver(record);
        if (event == QLatin1String("Character"))
            click(p.Form1, on(MenuButton::Character));
        else if (event == QLatin1String("System"))
            click(p.Form1, on(MenuButton::System));
        else if (event == QLatin1String("Menu"))
            click(p.Form2, on(ViewerButton::Menu));
        else
            closeBox(p.Form2);
    }
    p.runtime.setPointerObserver({});
    QCOMPARE(seen, writes);
}

// An answer of 0 means no question may appear. ended is runtime.ended(), which is true here only
// for a viewer's Quit answered Yes. The menu's Yes also leaves no screen, but with ended false.
void TestNavigation::stateTable_data()
{
    QTest::addColumn<Screen>("from");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<Screen>("to");
    QTest::addColumn<bool>("ended");

    const int none = 0;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    QTest::newRow("menu, entry 0")
        << Screen::Menu << "Character" << none << Screen::Character << false;
    QTest::newRow("menu, entry 1") << Screen::Menu << "System" << none << Screen::System << false;
    QTest::newRow("menu, Quit, No") << Screen::Menu << "Quit" << no << Screen::Menu << false;
    QTest::newRow("menu, Quit, Yes") << Screen::Menu << "Quit" << yes << Screen::None << false;
    QTest::newRow("menu, close box, No") << Screen::Menu << "close" << no << Screen::Menu << false;
    QTest::newRow("menu, close box, Yes")
        << Screen::Menu << "close" << yes << Screen::None << false;
    for (const Screen viewer : {Screen::Character, Screen::System}) {
        const char *name = viewer == Screen::Character ? "Form2" : "Form3";
        QTest::addRow("%s, Menu", name) << viewer << "Menu" << none << Screen::Menu << false;
        QTest::addRow("%s, close box", name) << viewer << "close" << none << Screen::Menu << false;
        QTest::addRow("%s, Quit, No", name) << viewer << "Quit" << no << viewer << false;
        QTest::addRow("%s, Quit, Yes", name) << viewer << "Quit" << yes << Screen::None << true;
    }
}

void TestNavigation::stateTable()
{
    QFETCH(Screen, from);
    QFETCH(QString, event);
    QFETCH(int, answer);
    QFETCH(Screen, to);
    QFETCH(bool, ended);

    Program p;
    p.Form1.Show();
    // A viewer is reached the way a user reaches it: by clicking its entry on the menu.
    if (from != Screen::Menu)
        click(p.Form1, on(from == Screen::Character ? MenuButton::Character : MenuButton::System));
    QCOMPARE(shown(p), from);
    Form &form = from == Screen::Menu        ? static_cast<Form &>(p.Form1)
                 : from == Screen::Character ? static_cast<Form &>(p.Form2)
                                             : static_cast<Form &>(p.Form3);

    // An answerer exists only for rows that expect a question. Without one, answered counts as 0,
    // so the count check still compares.
    std::optional<QuestionAnswerer> answerer;
    if (answer != 0)
        answerer.emplace(static_cast<QMessageBox::StandardButton>(answer));
    if (event == QLatin1String("close"))
        closeBox(form);
    else if (from == Screen::Menu)
        click(form, on(event == QLatin1String("Character") ? MenuButton::Character
                       : event == QLatin1String("System")  ? MenuButton::System
                                                           : MenuButton::Quit));
    else
        click(form, on(event == QLatin1String("Menu") ? ViewerButton::Menu : ViewerButton::Quit));

    // When a question is expected it must be asked exactly once. It must carry the asking form's
    // caption as its title, have No preselected, and belong to that form's window.
    QCOMPARE(answerer ? answerer->answered() : 0, answer != 0 ? 1 : 0);
    if (answerer) {
        QCOMPARE(answerer->seen().title, form.caption());
        QVERIFY(answerer->seen().noPreselected);
        // The menu's and a viewer's question each belong to the window that asked.
        QCOMPARE(answerer->seen().parent, &form.window());
    }
    QCOMPARE(shown(p), to);
    QCOMPARE(p.runtime.ended(), ended);
    if (to == Screen::None)
        QVERIFY(p.runtime.finished());
    // NextScreen as the screen that is now up wrote it on its load.
    if (to == Screen::Menu)
        QCOMPARE(p.NextScreen, NextScreenCode::AskToQuit);
    if (to == Screen::Character || to == Screen::System)
        QCOMPARE(p.NextScreen, NextScreenCode::Menu);
    QCOMPARE(p.runtime.screenMousePointer(), MousePointer::Default);
}

// setRepeat lets one answerer answer every question. The count goes to 1 for the Quit button and 2
// for the menu's close box. It stays at 2 for the viewer's close box, which asks nothing, and
// reaches 3 when the menu's close box is used again.
void TestNavigation::quitAnsweredNoAsksAgainOnTheCloseBox()
{
    Program p;
    p.Form1.Show();
    QuestionAnswerer no(QMessageBox::No);
    no.setRepeat(true);
    click(p.Form1, on(MenuButton::Quit));
    QCOMPARE(no.answered(), 1);
    QCOMPARE(p.NextScreen, NextScreenCode::AskToQuit);
    closeBox(p.Form1);
    QCOMPARE(no.answered(), 2);
    QCOMPARE(shown(p), Screen::Menu);
    // Back from a viewer, the close box asks again too.
    click(p.Form1, on(MenuButton::System));
    closeBox(p.Form3);
    QCOMPARE(no.answered(), 2);
    closeBox(p.Form1);
    QCOMPARE(no.answered(), 3);
    QCOMPARE(shown(p), Screen::Menu);
}

// NextScreen is set to EndProgram directly, with Form2 also shown, before the menu unloads. The
// menu's rule then ends the program, and Form2 goes unloaded without its own handler running.
void TestNavigation::menuClosingWithAnyOtherCodeEnds()
{
    CountingProgram p;
    p.Form1.Show();
    p.Form2.Show();
    p.NextScreen = NextScreenCode::EndProgram;
    p.Form1.Unload();
    QVERIFY(p.runtime.ended());
    QCOMPARE(p.menuUnloads, 1);
    QCOMPARE(p.viewerUnloads, 0); // End runs no other Form_Unload
    QVERIFY(!p.Form2.isLoaded());
    QCOMPARE(shown(p), Screen::None);
}

// Each of the three screens is checked for the fixed client size, the shared caption, an icon
// matching the resource at several sizes, and a fixed size (minimum equals maximum). Position is
// centred on the primary screen using the outer size; for example, a 1920-wide screen and a
// 646-wide frame give x = (1920 − 646) / 2 = 637.
void TestNavigation::everyWindowIsFramedAlike()
{
    Program p;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    for (Form *form : std::initializer_list<Form *>{&p.Form1, &p.Form2, &p.Form3}) {
        form->Show();
        QCOMPARE(form->clientSize(), defs::ClientSizePx);
        QCOMPARE(form->caption(), QStringLiteral("今月のＱＵＩＬＯＸ１"));
        const QImage icon = form->window().windowIcon().pixmap(defs::IconSizePx).toImage();
        QCOMPARE(
            icon.convertToFormat(QImage::Format_RGB32),
            QImage(QString::fromLatin1(defs::IconResource)).convertToFormat(QImage::Format_RGB32));
        // The window manager also gets the full-colour icon at the small desktop sizes.
        for (const int size : {16, 22, 24, 48, 64}) {
            const QImage sized = form->window()
                                     .windowIcon()
                                     .pixmap(QSize(size, size))
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(sized,
                     QImage(defs::iconPngResource(size)).convertToFormat(QImage::Format_ARGB32));
        }
        const QSize outer = form->outerSize();
        QCOMPARE(form->position(), QPoint((screen.width() - outer.width()) / 2,
                                          (screen.height() - outer.height()) / 2));
        const Qt::WindowFlags flags = form->window().windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(form->window().minimumSize(), form->window().maximumSize());
    }
    // The splash is never shown in this test; only its window flags are read, and they must lack a
    // minimize button.
    QVERIFY(!p.Form0.window().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
