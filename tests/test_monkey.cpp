// A model-based monkey: RapidCheck generates sequences of real mouse input,
// close-box requests and answers to the quit question, runs them against a
// fresh program and, after every step, compares the program with a small
// model of the navigation. A failure is shrunk to the shortest sequence that
// still fails; RapidCheck prints the seed and an RC_PARAMS line to replay it.
//
// Each run prints the line that replays it. The seed comes from
// QUILOX_MONKEY_SEED (CI runs a fixed set of them, so that a green run stays
// green for the same code) or, without it, is fresh. With the default sizes
// a run makes at least MinimumEvents events and every kind of input in
// Kind at least its floor, or it fails: a change to the generators cannot
// quietly starve a path. A seed that finds a fault becomes a fixed
// regression test next to the others (tests/reliability.cmake).
// Longer runs, without the floors:
//   RC_PARAMS="max_success=2000 max_size=800" tests/test_monkey

#include "app/program.h"
#include "test_support.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

using namespace quilox;
using quilox::test::LoadYields;
using quilox::test::TurnYields;

namespace {

constexpr const char *DefaultSizes = "max_success=200 max_size=800";
constexpr long MinimumEvents = 40'000;

// Room for the buttons of the screen that has the most.
constexpr int ButtonCount = std::max(defs::MenuButtonCount, defs::ViewerButtonCount);
constexpr int MenuQuit = static_cast<int>(defs::MenuButton::Quit);
constexpr int MenuHidden = static_cast<int>(defs::MenuButton::Hidden);
constexpr int ViewerMenu = static_cast<int>(defs::ViewerButton::Menu);
constexpr int ViewerBack = static_cast<int>(defs::ViewerButton::Back);
constexpr int ViewerNext = static_cast<int>(defs::ViewerButton::Next);
constexpr int ViewerQuit = static_cast<int>(defs::ViewerButton::Quit);

// The menu, the viewer of each row of the sections' table (the first row's
// at 1), or the end of the program.
enum class Screen : int { Menu = 0, Ended = defs::SectionCount + 1 };
constexpr int ScreenCount = defs::SectionCount + 2;

constexpr Screen viewerOf(defs::Section section)
{
    return static_cast<Screen>(static_cast<int>(section) + 1);
}
constexpr defs::Section sectionOf(Screen s)
{
    return static_cast<defs::Section>(static_cast<int>(s) - 1);
}
// Every viewer has the same buttons.
constexpr Screen AnyViewer = viewerOf(defs::Sections.front().section);

// The section whose menu entry is button i, if any.
std::optional<defs::Section> entrySection(int i)
{
    for (const defs::SectionDef &section : defs::Sections)
        if (defs::index(section.entry) == i)
            return section.section;
    return std::nullopt;
}
enum class Hold { None, Window, Button };

// The kinds of input that every run must hold enough of. A page turn "at a
// bound" is a click action of Back or Next run on that page.
enum class Kind {
    BackOnPage1,
    BackOnPage2,
    NextOnPage3,
    NextOnPage4,
    NestedInLoadYield1,
    NestedInLoadYield2,
    NestedInFirstStrip,
    NestedInWipe,
    NestedInLastStrip,
    MenuToViewer,
    ViewerToMenu,
    AnsweredYes,
    AnsweredNo,
    HeldIntoAnotherWindow,
    HeldThroughAWipe,
};
constexpr int KindCount = static_cast<int>(Kind::HeldThroughAWipe) + 1;
struct KindInfo {
    const char *name;
    long floor; // per run with the default sizes
};
constexpr std::array<KindInfo, KindCount> Kinds{{
    {"Back on page 1", 70},
    {"Back on page 2", 70},
    {"Next on page 3", 70},
    {"Next on page 4", 70},
    {"clicks nested in LoadPage's first yield", 250},
    {"clicks nested in LoadPage's second yield", 250},
    {"clicks nested in the yield after a wipe's first strip", 30},
    {"clicks nested in the yields after its other strips", 100},
    {"clicks nested in the yield after its last strip", 30},
    {"hand-overs from the menu to a viewer", 500},
    {"hand-overs from a viewer to the menu", 500},
    {"questions answered Yes", 50},
    {"questions answered No", 2000},
    {"held keys repeating on after their window went", 400},
    {"key repeats sent into a wipe", 400},
}};

bool isViewer(Screen s)
{
    return s != Screen::Menu && s != Screen::Ended;
}

// The program's names: the viewers are Form2 on.
std::string screenName(Screen s)
{
    if (isViewer(s))
        return "Form" + std::to_string(static_cast<int>(s) + 1);
    return s == Screen::Menu ? "menu" : "ended";
}

std::ostream &operator<<(std::ostream &os, Screen s)
{
    return os << screenName(s);
}

const char *mouseName(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
}

const char *answerName(bool yes)
{
    return yes ? "Yes" : "No";
}

// The menu's buttons that show at load: the entries and Quit.
std::array<bool, ButtonCount> menuAtRest()
{
    std::array<bool, ButtonCount> raised{};
    for (const defs::ControlDef &button : defs::MenuButtons)
        raised[static_cast<std::size_t>(button.index)] = button.visibleAtLoad;
    return raised;
}

// What the program should look like between two steps.
struct Model {
    Screen screen = Screen::Menu;
    std::int16_t page = PageViewer::FirstPage;
    std::array<bool, ButtonCount> raised = menuAtRest();
    Qt::MouseButtons held;
    Hold hold = Hold::None;
    int captured = -1;
    int questions = 0;
    std::array<int, KindCount> kinds{}; // how often each kind happened so far

    void count(Kind k) { ++kinds[static_cast<int>(k)]; }
};

const defs::ControlDef &buttonDef(Screen s, int i)
{
    return s == Screen::Menu ? defs::MenuButtons[i] : defs::ViewerButtons[i];
}

int buttonCount(Screen s)
{
    return s == Screen::Menu ? defs::MenuButtonCount : defs::ViewerButtonCount;
}

// Once a button is pressed, both far edges count as inside it; a press must
// land on its pixels (QRect::contains) to reach it.
bool inside(const QRect &r, QPoint p)
{
    return p.x() >= r.left() && p.x() <= r.left() + r.width() && p.y() >= r.top() &&
           p.y() <= r.top() + r.height();
}

std::array<bool, ButtonCount> restingButtons(Screen s, std::int16_t page)
{
    if (s == Screen::Menu)
        return menuAtRest();
    return {true, page != PageViewer::FirstPage, page != PageViewer::LastPage, true};
}

void enter(Model &m, Screen s)
{
    m.screen = s;
    m.page = PageViewer::FirstPage;
    m.raised = restingButtons(s, m.page);
    m.hold = Hold::None;
    m.captured = -1;
}

// The bare window under the pointer: the screen raises its buttons.
void windowMove(Model &m)
{
    if (m.screen == Screen::Menu) {
        const std::array<bool, ButtonCount> atRest = menuAtRest();
        for (std::size_t i = 0; i < atRest.size(); ++i)
            m.raised[i] = m.raised[i] || atRest[i];
    } else {
        m.raised = restingButtons(m.screen, m.page);
    }
}

int buttonAt(const Model &m, QPoint p)
{
    for (int i = buttonCount(m.screen); i-- > 0;)
        if (m.raised[i] && buttonDef(m.screen, i).rect().contains(p))
            return i;
    return -1;
}

void turnTo(Model &m, int page)
{
    m.page = static_cast<std::int16_t>(page);
    m.raised = restingButtons(m.screen, m.page);
    if (m.hold == Hold::Button)
        m.hold = Hold::None; // disabling the buttons ends their capture
}

// The answer is a left click on the question, which ends any left press;
// the window under the question never sees that release, so its capture
// lasts until the next move.
void quitQuestion(Model &m, bool yes)
{
    ++m.questions;
    m.count(yes ? Kind::AnsweredYes : Kind::AnsweredNo);
    m.held &= ~Qt::MouseButtons(Qt::LeftButton);
    if (yes)
        m.screen = Screen::Ended;
}

// Back or Next as its click action runs, on the page shown then.
void countTurn(Model &m, int button)
{
    if (button == ViewerBack && m.page <= 2)
        m.count(m.page == 1 ? Kind::BackOnPage1 : Kind::BackOnPage2);
    if (button == ViewerNext && m.page >= 3)
        m.count(m.page == 4 ? Kind::NextOnPage4 : Kind::NextOnPage3);
}

void modelClick(Model &m, int i, bool yes)
{
    if (m.screen == Screen::Menu) {
        if (const std::optional<defs::Section> section = entrySection(i)) {
            enter(m, viewerOf(*section));
            return;
        }
        m.hold = Hold::None; // the unload attempt drops the capture
        quitQuestion(m, yes);
        return;
    }
    switch (i) {
    case ViewerMenu:
        enter(m, Screen::Menu);
        break;
    case ViewerBack:
        countTurn(m, i);
        turnTo(m, std::max(PageViewer::FirstPage, std::int16_t(m.page - 1)));
        break;
    case ViewerNext:
        countTurn(m, i);
        turnTo(m, std::min(PageViewer::LastPage, std::int16_t(m.page + 1)));
        break;
    default:
        quitQuestion(m, yes);
        break;
    }
}

void modelPress(Model &m, QPoint p, Qt::MouseButton b)
{
    m.held |= b;
    if (m.hold == Hold::Button) {
        m.raised[m.captured] = false;
    } else if (m.hold == Hold::None) {
        m.captured = buttonAt(m, p);
        m.hold = m.captured >= 0 ? Hold::Button : Hold::Window;
        if (m.captured >= 0)
            m.raised[m.captured] = false;
    }
}

void modelMove(Model &m, QPoint p)
{
    if (m.held == Qt::NoButton)
        m.hold = Hold::None;
    if (m.hold == Hold::Button) {
        m.raised[m.captured] = !inside(buttonDef(m.screen, m.captured).rect(), p);
        return;
    }
    if (m.hold == Hold::Window) {
        windowMove(m);
        return;
    }
    const int over = buttonAt(m, p);
    if (over < 0)
        windowMove(m);
    else if (m.held != Qt::NoButton)
        m.raised[over] = false;
}

void modelRelease(Model &m, Qt::MouseButton b, bool yes)
{
    m.held &= ~Qt::MouseButtons(b);
    if (m.hold == Hold::Window && m.held == Qt::NoButton)
        m.hold = Hold::None;
    if (m.hold != Hold::Button)
        return;
    const int i = m.captured;
    if (m.held == Qt::NoButton)
        m.hold = Hold::None;
    if (m.raised[i])
        return;
    m.raised[i] = true;
    modelClick(m, i, yes);
}

void modelCloseBox(Model &m, bool yes)
{
    if (m.screen == Screen::Menu) {
        m.hold = Hold::None;
        quitQuestion(m, yes);
    } else {
        enter(m, Screen::Menu);
    }
}

// The keys the monkey holds, as X names them: symbol and scan code.
enum class HeldKeyName { Right, Left, Space, Escape, Home, End, Return, One, Two };
struct KeyName {
    int key;
    quint32 scan;
    const char *name;
};
constexpr std::array<KeyName, 9> HeldKeyNames{{{Qt::Key_Right, 114, "Right"},
                                               {Qt::Key_Left, 113, "Left"},
                                               {Qt::Key_Space, 65, "Space"},
                                               {Qt::Key_Escape, 9, "Escape"},
                                               {Qt::Key_Home, 110, "Home"},
                                               {Qt::Key_End, 115, "End"},
                                               {Qt::Key_Return, 36, "Return"},
                                               {Qt::Key_1, 10, "1"},
                                               {Qt::Key_2, 11, "2"}}};

const KeyName &keyName(HeldKeyName k)
{
    return HeldKeyNames[static_cast<std::size_t>(k)];
}

// The button a key presses on a screen with no focus ring, or -1.
int keyButton(Screen s, HeldKeyName k)
{
    if (s == Screen::Menu) {
        switch (k) {
        case HeldKeyName::One:
            return 0;
        case HeldKeyName::Two:
            return 1;
        case HeldKeyName::Escape:
            return MenuQuit;
        default:
            return -1;
        }
    }
    switch (k) {
    case HeldKeyName::Right:
    case HeldKeyName::Space:
        return ViewerNext;
    case HeldKeyName::Left:
        return ViewerBack;
    case HeldKeyName::Escape:
        return ViewerMenu;
    default:
        return -1;
    }
}

// A key held for a number of repeats. It acts only in the load of the window
// where it went down: each press holds its button, each release clicks it;
// Home and End go to their page as the key goes down. Once its window has
// gone, or a question was asked, nothing it sends acts.
void modelHeldKey(Model &m, HeldKeyName k, int repeats, bool yes)
{
    const Screen owner = m.screen;
    bool ownerGone = false;
    int holding = -1;
    const auto press = [&] {
        if (ownerGone)
            return;
        if (isViewer(m.screen) && (k == HeldKeyName::Home || k == HeldKeyName::End)) {
            const int page = k == HeldKeyName::Home ? PageViewer::FirstPage : PageViewer::LastPage;
            if (page != m.page)
                turnTo(m, page);
            return;
        }
        const int button = keyButton(m.screen, k);
        if (button >= 0 && m.raised[button]) {
            holding = button;
            m.raised[button] = false;
        }
    };
    const auto release = [&] {
        if (holding < 0)
            return;
        const int button = std::exchange(holding, -1);
        m.raised[button] = true;
        const int questions = m.questions;
        modelClick(m, button, yes);
        ownerGone = m.screen != owner || m.questions != questions;
    };
    press();
    for (int i = 0; i < repeats; ++i) {
        if (ownerGone && m.screen != Screen::Ended) {
            m.count(Kind::HeldIntoAnotherWindow);
            break;
        }
        release();
        press();
    }
    release();
}

// The pages as the window must show them: rows 0 to 419 of each picture.
struct Pages {
    std::array<std::array<QImage, defs::PagesPerSection>, defs::SectionCount> images;
    Pages()
    {
        for (const defs::SectionDef &section : defs::Sections)
            for (int n = 0; n < defs::PagesPerSection; ++n)
                images[static_cast<int>(section.section)][n] =
                    QImage(QString::fromLatin1(section.pages[n]))
                        .convertToFormat(QImage::Format_RGB32)
                        .copy(QRect(QPoint(0, 0), defs::ClientSizePx));
    }
    const QImage &of(Screen s, int page) const
    {
        return images[static_cast<std::size_t>(sectionOf(s))][page - 1];
    }
};

struct Tally {
    long events = 0;
    long runs = 0;
    long turns = 0;
    long questions = 0;
    std::array<long, ScreenCount> visits{}; // by Screen
    std::array<long, KindCount> kinds{};
};

// The program under test; each run of the program is a fresh Program.
struct Sut {
    const Pages &pages;
    Tally &tally;
    std::unique_ptr<Program> program;
    test::QuestionAnswerer answerer{QMessageBox::No};
    int answered = 0;  // questions answered before this run
    ulong keyTime = 0; // the time stamp of the last key event, in ms

    Sut(const Pages &pages, Tally &tally) : pages(pages), tally(tally)
    {
        answerer.setRepeat(true);
        start(false);
    }
    ~Sut()
    {
        program->runtime.setYieldObserver({});
        // QTest remembers held buttons across windows; the next run starts clean.
        test::forgetHeldButtons();
    }

    void start(bool clickSplash)
    {
        test::forgetHeldButtons();
        program = std::make_unique<Program>();
        ++tally.runs;
        Program &p = *program;
        QTimer::singleShot(0, &p.Form0.window(), [this, clickSplash] {
            Form &splash = program->Form0;
            ++tally.events;
            if (clickSplash)
                test::click(splash, splash.window().rect().center());
            else
                test::closeBox(splash);
        });
        p.Main();
        answered = answerer.answered();
    }

    Form &form(Screen s) { return isViewer(s) ? static_cast<Form &>(viewer(s)) : program->Form1; }
    PageViewer &viewer(Screen s) { return program->viewer(sectionOf(s)); }
    // The screen in front, which has the keyboard.
    QWidget &keyboardWindow()
    {
        for (PageViewer &v : program->viewers)
            if (v.isLoaded() && !v.isUnloading())
                return v.window();
        return program->Form1.window();
    }

    void press(Form &f, QPoint p, Qt::MouseButton b)
    {
        ++tally.events;
        test::press(f, p, b);
    }
    void move(Form &f, QPoint p)
    {
        ++tally.events;
        test::moveTo(f, p);
    }
    void release(Form &f, QPoint p, Qt::MouseButton b)
    {
        ++tally.events;
        test::release(f, p, b);
    }
    void closeBox(Form &f)
    {
        ++tally.events;
        test::closeBox(f);
    }
    void click(Form &f, QPoint p)
    {
        press(f, p, Qt::LeftButton);
        release(f, p, Qt::LeftButton);
    }
};

// Every difference between the program and the model, empty when none.
std::string differences(const Model &m, Sut &sut)
{
    std::ostringstream out;
    auto expect = [&out](bool ok, const char *what) {
        if (!ok)
            out << what << "; ";
    };
    Program &p = *sut.program;
    expect(!p.Form0.isLoaded() && !p.Form0.isVisible(), "the splash is still there");
    for (int i = 0; i < ScreenCount - 1; ++i) {
        const Screen screen = static_cast<Screen>(i);
        Form &shown = sut.form(screen);
        const bool open = m.screen == screen;
        expect(shown.isLoaded() == open && shown.isVisible() == open,
               "loaded or visible forms differ from the model");
    }
    const auto code = static_cast<int>(p.NextScreen);
    expect(code == 1 || code == 2 || code == 3 || code == 4 || code == 99,
           "NextScreen outside {1, 2, 3, 4, 99}");
    for (const PageViewer &v : p.viewers)
        expect(v.currentPage() >= PageViewer::FirstPage && v.currentPage() <= PageViewer::LastPage,
               "CurrentPage outside 1..4");
    expect(sut.answerer.answered() - sut.answered == m.questions,
           "quit questions asked differ from the model");
    if (m.screen == Screen::Ended) {
        expect(p.runtime.finished(), "the program has not ended");
        return out.str();
    }
    expect(p.runtime.screenMousePointer() == MousePointer::Default, "the global hourglass stayed");
    expect(QGuiApplication::overrideCursor() == nullptr, "a busy override cursor stayed");
    Form &form = sut.form(m.screen);
    const PictureControl *holder = form.captureHolder();
    if (m.screen == Screen::Menu) {
        expect(p.NextScreen == NextScreenCode::AskToQuit, "the menu's NextScreen is not 99");
        for (int i = 0; i < defs::MenuButtonCount; ++i)
            expect(p.Form1.Picture1[std::int16_t(i)].visible() == m.raised[i],
                   "a menu button's raised state differs from the model");
        expect(!p.Form1.Picture1[MenuHidden].visible(), "the hidden menu button shows");
        expect(holder ==
                   (m.hold == Hold::Button ? &p.Form1.Picture1[std::int16_t(m.captured)] : nullptr),
               "the menu's capture differs from the model");
        return out.str();
    }
    PageViewer &v = sut.viewer(m.screen);
    expect(p.NextScreen == NextScreenCode::Menu, "the viewer's NextScreen is not 1");
    expect(v.currentPage() == m.page, "CurrentPage differs from the model");
    for (int i = 0; i < defs::ViewerButtonCount; ++i) {
        expect(v.Picture2[std::int16_t(i)].visible() == m.raised[i],
               "a viewer button's raised state differs from the model");
        expect(v.Picture2[std::int16_t(i)].enabled(), "a viewer button stayed disabled");
    }
    expect(!(m.page == PageViewer::FirstPage && v.Picture2[ViewerBack].visible()),
           "Back shows on page 1");
    expect(!(m.page == PageViewer::LastPage && v.Picture2[ViewerNext].visible()),
           "Next shows on page 4");
    expect(v.mousePointer() == MousePointer::Default, "the viewer's hourglass stayed");
    expect(holder == (m.hold == Hold::Button ? &v.Picture2[std::int16_t(m.captured)] : nullptr),
           "the viewer's capture differs from the model");
    expect(v.hDC().image() == sut.pages.of(m.screen, m.page),
           "the window's image is not the current page");
    return out.str();
}

void verify(const Model &before, const Model &after, Sut &sut)
{
    if (const std::string d = differences(after, sut); !d.empty())
        RC_FAIL(d);
    sut.tally.questions += std::max(0, after.questions - before.questions);
    for (int k = 0; k < KindCount; ++k)
        sut.tally.kinds[k] += std::max(0, after.kinds[k] - before.kinds[k]);
    if (isViewer(before.screen) && after.screen == Screen::Menu)
        ++sut.tally.kinds[static_cast<int>(Kind::ViewerToMenu)];
    if (before.screen == Screen::Menu && isViewer(after.screen))
        ++sut.tally.kinds[static_cast<int>(Kind::MenuToViewer)];
    sut.tally.events += std::max(0, after.questions - before.questions); // each answer is a click
    if (after.screen != before.screen)
        ++sut.tally.visits[static_cast<int>(after.screen)];
    else if (after.page != before.page)
        ++sut.tally.turns;
}

using Command = rc::state::Command<Model, Sut>;

// The points that matter: every button's centre, edges and just past them,
// the bare window, and beyond the window.
rc::Gen<QPoint> genPoint(Screen s, bool inWindow)
{
    std::vector<QPoint> points{{300, 200}, {5, 5}, {599, 419}, {150, 300}};
    for (int i = 0; i < buttonCount(s == Screen::Menu ? Screen::Menu : AnyViewer); ++i) {
        const QRect r = buttonDef(s == Screen::Menu ? Screen::Menu : AnyViewer, i).rect();
        const QPoint far = r.topLeft() + QPoint(r.width(), r.height());
        points.insert(points.end(), {r.center(), r.topLeft(), far, far + QPoint(1, 0),
                                     far + QPoint(0, 1), r.topLeft() - QPoint(1, 0)});
    }
    if (!inWindow)
        points.insert(points.end(), {{-10, 200}, {650, 400}, {300, 470}, {-5, -5}});
    const int lo = inWindow ? 0 : -30;
    return rc::gen::oneOf(rc::gen::elementOf(points),
                          rc::gen::apply([](int x, int y) { return QPoint(x, y); },
                                         rc::gen::inRange(lo, defs::ClientWidthPx - lo),
                                         rc::gen::inRange(lo, defs::ClientHeightPx - lo)));
}

rc::Gen<Qt::MouseButton> genMouseButton()
{
    return rc::gen::element(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton);
}

// Mostly No, so that a run of the program lasts.
rc::Gen<bool> genAnswer()
{
    return rc::gen::weightedElement<bool>({{1, true}, {40, false}});
}

void preRunning(const Model &m)
{
    RC_PRE(m.screen != Screen::Ended);
}

struct Press : Command {
    QPoint at;
    Qt::MouseButton button;
    explicit Press(const Model &m) : at(*genPoint(m.screen, true)), button(*genMouseButton()) {}
    void checkPreconditions(const Model &m) const override
    {
        preRunning(m);
        RC_PRE(!m.held.testFlag(button));
    }
    void apply(Model &m) const override { modelPress(m, at, button); }
    void run(const Model &m, Sut &sut) const override
    {
        sut.press(sut.form(m.screen), at, button);
        verify(m, nextState(m), sut);
    }
    void show(std::ostream &os) const override
    {
        os << "press " << mouseName(button) << " at (" << at.x() << ", " << at.y() << ")";
    }
};

struct Move : Command {
    QPoint to;
    explicit Move(const Model &m) : to(*genPoint(m.screen, m.held == Qt::NoButton)) {}
    void checkPreconditions(const Model &m) const override
    {
        preRunning(m);
        // Without a button held, only moves over the window reach it.
        RC_PRE(m.held != Qt::NoButton || QRect(QPoint(0, 0), defs::ClientSizePx).contains(to));
    }
    void apply(Model &m) const override { modelMove(m, to); }
    void run(const Model &m, Sut &sut) const override
    {
        sut.move(sut.form(m.screen), to);
        verify(m, nextState(m), sut);
    }
    void show(std::ostream &os) const override
    {
        os << "move to (" << to.x() << ", " << to.y() << ")";
    }
};

struct Release : Command {
    QPoint at;
    Qt::MouseButton button;
    bool yes;
    explicit Release(const Model &m)
        : at(*genPoint(m.screen, false)), button(*genMouseButton()), yes(*genAnswer())
    {
        RC_PRE(m.held.testFlag(button));
    }
    void checkPreconditions(const Model &m) const override
    {
        preRunning(m);
        RC_PRE(m.held.testFlag(button));
    }
    void apply(Model &m) const override { modelRelease(m, button, yes); }
    void run(const Model &m, Sut &sut) const override
    {
        sut.answerer.setAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
        sut.release(sut.form(m.screen), at, button);
        verify(m, nextState(m), sut);
    }
    void show(std::ostream &os) const override
    {
        os << "release " << mouseName(button) << " at (" << at.x() << ", " << at.y()
           << "), answering " << answerName(yes);
    }
};

struct CloseBox : Command {
    bool yes = *genAnswer();
    void checkPreconditions(const Model &m) const override { preRunning(m); }
    void apply(Model &m) const override { modelCloseBox(m, yes); }
    void run(const Model &m, Sut &sut) const override
    {
        sut.answerer.setAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
        sut.closeBox(sut.form(m.screen));
        verify(m, nextState(m), sut);
    }
    void show(std::ostream &os) const override { os << "close box, answering " << answerName(yes); }
};

// What a nested input does from inside a yield.
enum class Nested { CloseBox, ClickButton, Scribble };

// A click on Back or Next, with one piece of input from inside one of the
// yields of its page load or wipe.
Kind nestedKind(int atYield)
{
    switch (atYield) {
    case 1:
        return Kind::NestedInLoadYield1;
    case 2:
        return Kind::NestedInLoadYield2;
    case LoadYields + 1:
        return Kind::NestedInFirstStrip;
    case TurnYields:
        return Kind::NestedInLastStrip;
    default:
        return Kind::NestedInWipe;
    }
}

struct TurnWithInput : Command {
    int button = *rc::gen::element(ViewerBack, ViewerNext);
    // The page load, where the buttons still work, and a wipe's first and
    // last strips get their share.
    int atYield = *rc::gen::weightedOneOf<int>({{2, rc::gen::inRange(1, LoadYields + 1)},
                                                {1, rc::gen::just(LoadYields + 1)},
                                                {3, rc::gen::inRange(LoadYields + 2, TurnYields)},
                                                {1, rc::gen::just(TurnYields)}});
    Nested nested = *rc::gen::weightedElement<Nested>(
        {{1, Nested::CloseBox}, {4, Nested::ClickButton}, {1, Nested::Scribble}});
    // The nested click mostly goes to the same button again.
    int target = *rc::gen::weightedOneOf<int>(
        {{3, rc::gen::just(button)}, {2, rc::gen::inRange(0, defs::ViewerButtonCount)}});
    bool yes = *genAnswer();
    QPoint scribbleFrom = *genPoint(AnyViewer, true);
    QPoint scribbleTo = *genPoint(AnyViewer, false);
    Qt::MouseButton scribbleButton = *genMouseButton();

    void checkPreconditions(const Model &m) const override
    {
        RC_PRE(isViewer(m.screen));
        RC_PRE(m.held == Qt::NoButton && m.hold == Hold::None && m.raised[button]);
        // While the page loads a scribble is ordinary input, which the
        // single steps already cover.
        RC_PRE(nested != Nested::Scribble || atYield > LoadYields);
    }
    void apply(Model &m) const override
    {
        const int step = button == ViewerNext ? 1 : -1;
        const auto clamp = [](int page) {
            return std::clamp<int>(page, PageViewer::FirstPage, PageViewer::LastPage);
        };
        const int page = clamp(m.page + step);
        const bool loading = atYield <= LoadYields;
        countTurn(m, button);
        if (nested == Nested::CloseBox) {
            enter(m, Screen::Menu);
            return;
        }
        // While the page loads the buttons still work, as they rest.
        if (nested == Nested::ClickButton && loading && m.raised[target]) {
            const Model before = m;
            m.page = static_cast<std::int16_t>(page);
            modelClick(m, target, yes);
            if (m.screen != before.screen)
                return;
            if (target == ViewerBack || target == ViewerNext)
                turnTo(m, clamp(page + (target == ViewerNext ? 1 : -1)));
            else
                turnTo(m, page);
            return;
        }
        turnTo(m, page);
    }
    void run(const Model &m, Sut &sut) const override
    {
        PageViewer &v = sut.viewer(m.screen);
        sut.answerer.setAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
        int yields = 0;
        std::string fault;
        sut.program->runtime.setYieldObserver([&] {
            if (++yields != atYield)
                return;
            if (atYield > LoadYields) {
                bool inert = v.mousePointer() == MousePointer::Hourglass;
                for (const PictureControl &b : v.Picture2)
                    inert = inert && b.visible() && !b.enabled();
                if (!inert)
                    fault =
                        "during a wipe the buttons are not raised and inert under the hourglass";
            }
            const QPoint on = defs::viewerButton(defs::ViewerButton(target)).rect().center();
            if (nested == Nested::ClickButton)
                ++sut.tally.kinds[static_cast<int>(nestedKind(atYield))];
            switch (nested) {
            case Nested::CloseBox:
                sut.closeBox(v);
                break;
            case Nested::ClickButton:
                sut.click(v, on);
                break;
            case Nested::Scribble:
                sut.press(v, scribbleFrom, scribbleButton);
                sut.move(v, scribbleTo);
                sut.release(v, scribbleTo, scribbleButton);
                break;
            }
        });
        sut.click(v, defs::viewerButton(defs::ViewerButton(button)).rect().center());
        sut.program->runtime.setYieldObserver({});
        RC_ASSERT(fault.empty());
        RC_ASSERT(yields >= atYield);
        verify(m, nextState(m), sut);
    }
    void show(std::ostream &os) const override
    {
        constexpr std::array nestedNames{"close box", "click", "scribble"};
        os << (button == ViewerNext ? "Next" : "Back") << " with a nested "
           << nestedNames[static_cast<int>(nested)];
        if (nested == Nested::ClickButton)
            os << " on viewer button " << target << " (answering " << answerName(yes) << ")";
        if (nested == Nested::Scribble)
            os << " " << mouseName(scribbleButton) << " (" << scribbleFrom.x() << ", "
               << scribbleFrom.y() << ") to (" << scribbleTo.x() << ", " << scribbleTo.y() << ")";
        os << " at yield " << atYield;
    }
};

// A turn that drives CurrentPage against a bound: Back on page 2 or Next on
// page 3, with the same button clicked again while the page loads (its
// button still works there). From pages 1 and 4 the same double click goes
// the other way, so that the walk keeps reaching both bounds.
struct BoundTurn : TurnWithInput {
    explicit BoundTurn(const Model &m)
    {
        button = m.page == 1 || m.page == 3 ? ViewerNext : ViewerBack;
        target = button;
        nested = Nested::ClickButton;
        atYield = *rc::gen::inRange(1, LoadYields + 1);
    }
};

// A click on a contents entry, with input to both windows from inside a
// yield of the hand-over, where neither takes any.
struct HandOverWithInput : Command {
    int entry = defs::index(
        defs::Sections[static_cast<std::size_t>(*rc::gen::inRange(0, defs::SectionCount))].entry);
    int atYield = *rc::gen::inRange(1, LoadYields + 1);
    bool toMenu = *rc::gen::arbitrary<bool>();
    Nested nested = *rc::gen::element(Nested::CloseBox, Nested::ClickButton);
    int target = *rc::gen::inRange(0, buttonCount(toMenu ? Screen::Menu : AnyViewer));

    void checkPreconditions(const Model &m) const override
    {
        RC_PRE(m.screen == Screen::Menu);
        RC_PRE(m.held == Qt::NoButton && m.hold == Hold::None && m.raised[entry]);
    }
    void apply(Model &m) const override { modelClick(m, entry, false); }
    void run(const Model &m, Sut &sut) const override
    {
        Program &p = *sut.program;
        Form &viewer = p.viewer(*entrySection(entry));
        Form &to = toMenu ? static_cast<Form &>(p.Form1) : viewer;
        sut.answerer.setAnswer(QMessageBox::Yes);
        int yields = 0;
        bool busy = true;
        p.runtime.setYieldObserver([&] {
            if (++yields != atYield)
                return;
            busy = p.runtime.screenMousePointer() == MousePointer::Hourglass;
            if (nested == Nested::CloseBox)
                sut.closeBox(to);
            else
                sut.click(to, buttonDef(toMenu ? Screen::Menu : AnyViewer, target).rect().center());
        });
        sut.click(p.Form1, defs::MenuButtons[entry].rect().center());
        p.runtime.setYieldObserver({});
        RC_ASSERT(busy);
        RC_ASSERT(yields >= atYield);
        verify(m, nextState(m), sut);
    }
    void show(std::ostream &os) const override
    {
        os << "entry " << entry << " with a nested "
           << (nested == Nested::CloseBox ? "close box" : "click on button ")
           << (nested == Nested::CloseBox ? "" : std::to_string(target)) << " of the "
           << (toMenu ? "menu" : "viewer") << " at yield " << atYield;
    }
};

// A key held down, as X repeats it (a release and a press with one time
// stamp, marked as repeats, except for the pairs Qt misses), with more
// repeats sent from inside each wipe it starts. Always to the window that
// has the keyboard.
struct HoldKey : Command {
    HeldKeyName key;
    int repeats = *rc::gen::inRange(0, 9);
    unsigned missed = *rc::gen::inRange(0u, 1u << 9);
    bool intoWipes = *rc::gen::arbitrary<bool>();
    bool yes = *genAnswer();

    explicit HoldKey(const Model &m)
        : key(m.screen == Screen::Menu
                  ? *rc::gen::element(HeldKeyName::One, HeldKeyName::Two, HeldKeyName::Escape,
                                      HeldKeyName::Escape, HeldKeyName::End)
                  : *rc::gen::element(HeldKeyName::Right, HeldKeyName::Left, HeldKeyName::Space,
                                      HeldKeyName::Escape, HeldKeyName::Home, HeldKeyName::End,
                                      HeldKeyName::Return, HeldKeyName::One))
    {}
    void checkPreconditions(const Model &m) const override
    {
        preRunning(m);
        RC_PRE(m.held == Qt::NoButton && m.hold == Hold::None);
    }
    void apply(Model &m) const override { modelHeldKey(m, key, repeats, yes); }
    void run(const Model &m, Sut &sut) const override
    {
        Program &p = *sut.program;
        const KeyName &k = keyName(key);
        sut.answerer.setAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
        const auto send = [&](QEvent::Type type, bool autoRepeat) {
            ++sut.tally.events;
            QKeyEvent event(type, k.key, Qt::NoModifier, k.scan, 0, 0, QString(), autoRepeat);
            event.setTimestamp(sut.keyTime);
            QApplication::sendEvent(&sut.keyboardWindow(), &event);
        };
        int intoThisWipe = 0;
        p.runtime.setYieldObserver([&] {
            const bool wiping =
                std::any_of(p.viewers.begin(), p.viewers.end(), [](const PageViewer &v) {
                    return v.isLoaded() && !v.Picture2[0].enabled();
                });
            if (!intoWipes || !wiping || ++intoThisWipe > 3)
                return;
            ++sut.tally.kinds[static_cast<int>(Kind::HeldThroughAWipe)];
            sut.keyTime += 40;
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        });
        sut.keyTime += 1000;
        send(QEvent::KeyPress, false);
        for (int i = 0; i < repeats && !p.runtime.ended(); ++i) {
            const bool plain = (missed >> i) & 1u;
            sut.keyTime += 40;
            intoThisWipe = 0;
            send(QEvent::KeyRelease, !plain);
            send(QEvent::KeyPress, !plain);
        }
        sut.keyTime += 40;
        if (!p.runtime.ended())
            send(QEvent::KeyRelease, false);
        p.runtime.setYieldObserver({});
        verify(m, nextState(m), sut);
    }
    void show(std::ostream &os) const override
    {
        os << "hold " << keyName(key).name << " for " << repeats << " repeats (missed pairs 0x"
           << std::hex << missed << std::dec << (intoWipes ? ", more into the wipes" : "")
           << "), answering " << answerName(yes);
    }
};

// After a Yes the program has ended; the next run is a new program.
struct Restart : Command {
    // A click closes the splash only on its next tick; mostly its close box.
    bool clickSplash = *rc::gen::weightedElement<bool>({{1, true}, {7, false}});
    void checkPreconditions(const Model &m) const override { RC_PRE(m.screen == Screen::Ended); }
    void apply(Model &m) const override { m = Model(); }
    void run(const Model &m, Sut &sut) const override
    {
        sut.start(clickSplash);
        verify(m, nextState(m), sut);
    }
    void show(std::ostream &os) const override
    {
        os << "new program, splash " << (clickSplash ? "clicked" : "closed");
    }
};

// The offscreen platform reports, on every show, that it cannot do what
// only a window manager would.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

// The seed of this run: QUILOX_MONKEY_SEED, or a fresh one.
std::uint64_t chooseSeed()
{
    if (const char *fixed = std::getenv("QUILOX_MONKEY_SEED"))
        return std::strtoull(fixed, nullptr, 10);
    std::random_device device;
    return (std::uint64_t(device()) << 32) | device();
}

// Prints the counts of every kind; false when one falls under its floor.
bool reportKinds(const Tally &tally, bool judge)
{
    bool enough = true;
    for (int k = 0; k < KindCount; ++k) {
        const bool under = tally.kinds[k] < Kinds[k].floor;
        std::cout << "  " << Kinds[k].name << ": " << tally.kinds[k] << " (floor " << Kinds[k].floor
                  << ")" << (judge && under ? "  << UNDER THE FLOOR" : "") << "\n";
        enough = enough && !under;
    }
    return enough;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(dropPlatformNoise);
    // RC_PARAMS of one's own is a custom run: no floors.
    const bool defaults = std::getenv("RC_PARAMS") == nullptr;
    if (defaults) {
        const std::string params =
            "seed=" + std::to_string(chooseSeed()) + " " + std::string(DefaultSizes);
        setenv("RC_PARAMS", params.c_str(), 1);
    }
    std::cout << "replay: RC_PARAMS=\"" << std::getenv("RC_PARAMS") << "\" " << argv[0]
              << std::endl;
    QApplication app(argc, argv);
    const Pages pages;
    Tally tally;
    const bool ok = rc::check("monkey: program against the navigation model", [&] {
        Sut sut(pages, tally);
        rc::state::check(
            Model(), sut,
            rc::state::gen::execOneOfWithArgs<Press, Press, Move, Move, Release, Release, CloseBox,
                                              TurnWithInput, TurnWithInput, TurnWithInput,
                                              BoundTurn, BoundTurn, BoundTurn, HandOverWithInput,
                                              HoldKey, HoldKey, Restart>());
    });
    std::cout << "events: " << tally.events << ", program runs: " << tally.runs
              << ", visits of the menu: " << tally.visits[0];
    for (const defs::SectionDef &section : defs::Sections)
        std::cout << ", of " << screenName(viewerOf(section.section)) << ": "
                  << tally.visits[static_cast<std::size_t>(viewerOf(section.section))];
    std::cout << ", page turns: " << tally.turns << ", quit questions: " << tally.questions << "\n";
    const bool enough = reportKinds(tally, ok && defaults);
    if (!ok)
        return EXIT_FAILURE;
    if (defaults && tally.events < MinimumEvents) {
        std::cout << "fewer events than the " << MinimumEvents << " the defaults promise\n";
        return EXIT_FAILURE;
    }
    if (defaults && !enough) {
        std::cout << "a kind of input fell under its floor: the generators starve a path\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
