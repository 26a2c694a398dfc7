// What a screen reader finds: each form's picture with its words and its
// picture buttons with their states and Press action, and the events that
// tell it of a page turn, a hand-over and the focus.

#include "app/program.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

QAccessibleInterface *accessible(Form &form)
{
    return QAccessible::queryAccessibleInterface(&form.window());
}

QString words(const char *picture)
{
    QString path = QString::fromLatin1(picture);
    path.replace(QRegularExpression(QStringLiteral("\\.(jpg|bmp)$")), QStringLiteral(".txt"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file %1)").arg(path);
    return QString::fromUtf8(file.readAll());
}

QStringList childNames(QAccessibleInterface *window)
{
    QStringList names;
    for (int i = 0; i < window->childCount(); ++i)
        names << window->child(i)->text(QAccessible::Name);
    return names;
}

QAccessibleInterface *childNamed(QAccessibleInterface *window, const QString &name)
{
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->text(QAccessible::Name) == name)
            return window->child(i);
    return nullptr;
}

// Buttons' states as letters: v visible, i invisible; e enabled, u
// unavailable; then p if pressed, f if focused.
QString buttonStates(QAccessibleInterface *window)
{
    QStringList states;
    for (int i = 1; i < window->childCount(); ++i) {
        const QAccessible::State s = window->child(i)->state();
        states << QString(s.invisible ? u'i' : u'v') + (s.disabled ? u'u' : u'e') +
                      (s.pressed ? QStringLiteral("p") : QString()) +
                      (s.focused ? QStringLiteral("f") : QString());
    }
    return states.join(u' ');
}

QString pageName(int page)
{
    return QStringLiteral("キャラクター紹介\u3000%1／4ページ").arg(page);
}

void press(QAccessibleInterface *button)
{
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Waits until what zero timers started so far (presses, and the focus told
// as a window activates) has run: they fire in the order they were started,
// so a later one marks the end.
void runZeroTimersSoFar()
{
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    QTRY_VERIFY(reached);
}

struct Announced {
    QAccessible::Event type;
    QAccessibleInterface *target;
    QString name;
};

// Notes each FocusIn of the window it filters.
class FocusInRecorder : public QObject {
public:
    explicit FocusInRecorder(QStringList &seen) : seen_(seen) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            seen_ << QStringLiteral("FocusIn");
        return false;
    }

private:
    QStringList &seen_;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void viewerTree_data();
    void viewerTree();
    void menuTree();
    void splashIsItsPictureAndWords();
    void formsNotLoadedAreNotShowing();
    void statesFollowTheButtons();
    void pressActsAsAClick_data();
    void pressActsAsAClick();
    void pressDuringAWipeDoesNothing();
    void pressBehindAModalWindowDoesNothing_data();
    void pressBehindAModalWindowDoesNothing();
    void pageTurnIsAnnounced_data();
    void pageTurnIsAnnounced();
    void focusFollowsActivation();
    void handOverIsAnnounced();
    void fullScreenIsToldOnce();
};

void TestAccessibility::viewerTree_data()
{
    QTest::addColumn<defs::Section>("section");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("states");
    // Back on the first page and Next on the last show greyed.
    for (int n = 1; n <= PageViewer::LastPage; ++n)
        QTest::addRow("character, page %d", n)
            << defs::Section::Character << n << pageName(n)
            << QStringLiteral("ve v%1 v%2 ve").arg(n == 1 ? "u" : "e", n == 4 ? "u" : "e");
    QTest::addRow("system, page 3")
        << defs::Section::System << 3 << u"システム解説\u30003／4ページ"_qs << "ve ve ve ve";
}

void TestAccessibility::viewerTree()
{
    QFETCH(defs::Section, section);
    QFETCH(int, page);
    QFETCH(QString, name);
    QFETCH(QString, states);
    Program p;
    PageViewer &viewer = openSection(p, section);
    goToPage(viewer, page);
    QAccessibleInterface *window = accessible(viewer);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), viewer.caption());
    QVERIFY(!window->state().invisible);
    QCOMPARE(childNames(window),
             (QStringList{name, u"メニュー"_qs, u"戻る"_qs, u"次へ"_qs, u"終了"_qs}));

    QAccessibleInterface *picture = window->child(0);
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Description),
             words(defs::sectionDef(section).pages[std::size_t(page - 1)]));
    QCOMPARE(picture->rect(), QRect(viewer.window().mapToGlobal(QPoint(0, 0)), defs::ClientSizePx));
    QCOMPARE(picture->parent(), window);

    QCOMPARE(buttonStates(window), states);
    for (int i = 1; i < window->childCount(); ++i) {
        QAccessibleInterface *b = window->child(i);
        QCOMPARE(b->role(), QAccessible::Button);
        QCOMPARE(b->parent(), window);
        QCOMPARE(window->indexOfChild(b), i);
        QCOMPARE(b->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        const QRect g = viewer.Picture2[std::int16_t(i - 1)].geometry();
        QCOMPARE(b->rect(), QRect(viewer.window().mapToGlobal(g.topLeft()), g.size()));
    }
    // A point on Next finds Next, greyed or not; the page elsewhere.
    const QPoint next = viewer.window().mapToGlobal(on(ViewerButton::Next));
    QCOMPARE(window->childAt(next.x(), next.y()), childNamed(window, u"次へ"_qs));
    const QPoint middle = viewer.window().mapToGlobal(QPoint(300, 200));
    QCOMPARE(window->childAt(middle.x(), middle.y()), picture);
    // Each Press carries the first key that presses the button, from the
    // viewer's key table, as the accelerator of the string that AT-SPI
    // clients split as mnemonic;path;accelerator (Qt's bridge joins with ';').
    const auto keys = [&](const QString &button) {
        return childNamed(window, button)
            ->actionInterface()
            ->keyBindingsForAction(QAccessibleActionInterface::pressAction())
            .join(u';');
    };
    QCOMPARE(keys(u"メニュー"_qs), u";;Escape"_qs);
    QCOMPARE(keys(u"戻る"_qs), u";;Left"_qs);
    QCOMPARE(keys(u"次へ"_qs), u";;Right"_qs);
    QCOMPARE(keys(u"終了"_qs), QString());
}

void TestAccessibility::menuTree()
{
    Program p;
    p.Form1.Show();
    QAccessibleInterface *window = accessible(p.Form1);
    // The yellow control that never shows is not there at all.
    QCOMPARE(childNames(window),
             (QStringList{u"メニュー"_qs, u"キャラクター紹介"_qs, u"システム解説"_qs, u"終了"_qs}));
    QCOMPARE(window->child(0)->role(), QAccessible::Graphic);
    QCOMPARE(window->child(0)->text(QAccessible::Description), words(defs::MenuArtwork));
    QVERIFY(window->child(0)->text(QAccessible::Description).contains(u"今月の見どころ"));
    QCOMPARE(buttonStates(window), "ve ve ve");
    const auto keys = [&](const QString &button) {
        return childNamed(window, button)
            ->actionInterface()
            ->keyBindingsForAction(QAccessibleActionInterface::pressAction())
            .join(u';');
    };
    QCOMPARE(keys(u"キャラクター紹介"_qs), u";;1"_qs);
    QCOMPARE(keys(u"システム解説"_qs), u";;2"_qs);
    QCOMPARE(keys(u"終了"_qs), u";;Escape"_qs);
}

void TestAccessibility::splashIsItsPictureAndWords()
{
    Program p;
    bool checked = false;
    whenTrue(
        &p.Form0.window(), [&] { return p.Form0.isVisible(); },
        [&] {
            QAccessibleInterface *window = accessible(p.Form0);
            checked =
                window->childCount() == 1 && window->child(0)->role() == QAccessible::Graphic &&
                window->child(0)->text(QAccessible::Name) == p.Form0.caption() &&
                window->child(0)->text(QAccessible::Description) == words(defs::SplashArtwork) &&
                !window->state().invisible;
            p.Form0.Timer1.tick();
            click(p.Form0, QPoint(300, 300));
        });
    p.Main();
    QVERIFY(checked);
    QVERIFY(words(defs::SplashArtwork).contains(defs::ProductName));
    QVERIFY(accessible(p.Form0)->state().invisible);
}

void TestAccessibility::formsNotLoadedAreNotShowing()
{
    Program p;
    for (Form *f : {static_cast<Form *>(&p.Form1), static_cast<Form *>(&p.Form2)}) {
        QVERIFY(accessible(*f)->state().invisible);
        QCOMPARE(accessible(*f)->childCount(), 0);
    }
    openSection(p, defs::Section::Character);
    QVERIFY(accessible(p.Form1)->state().invisible);
    QCOMPARE(accessible(p.Form1)->childCount(), 0);
    QVERIFY(!accessible(p.Form2)->state().invisible);
    QVERIFY(accessible(p.Form3)->state().invisible);
}

void TestAccessibility::statesFollowTheButtons()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, 2);
    QAccessibleInterface *window = accessible(viewer);
    QString midWipe;
    int yields = 0;
    p.runtime.setYieldObserver([&] {
        if (++yields == 20)
            midWipe = buttonStates(window);
    });
    click(viewer, on(ViewerButton::Next));
    p.runtime.setYieldObserver({});
    QCOMPARE(midWipe, "vu vu vu vu");
    QCOMPARE(buttonStates(window), "ve ve ve ve");
    // Held down by a key: the raised picture is gone, the pressed face shows.
    QTest::keyPress(&viewer.window(), Qt::Key_Left);
    QCOMPARE(buttonStates(window), "ve vep ve ve");
    QTest::keyRelease(&viewer.window(), Qt::Key_Left);
    QCOMPARE(viewer.currentPage(), 2);
    // The focus, and where the window says it is.
    QTest::keyClick(&viewer.window(), Qt::Key_Tab);
    QTest::keyClick(&viewer.window(), Qt::Key_Tab);
    QCOMPARE(buttonStates(window), "ve vef ve ve");
    QCOMPARE(window->focusChild(), childNamed(window, u"戻る"_qs));
}

void TestAccessibility::pressActsAsAClick_data()
{
    QTest::addColumn<int>("page"); // 0: the menu
    QTest::addColumn<QString>("button");
    QTest::newRow("menu, キャラクター紹介") << 0 << u"キャラクター紹介"_qs;
    QTest::newRow("menu, システム解説") << 0 << u"システム解説"_qs;
    QTest::newRow("menu, 終了") << 0 << u"終了"_qs;
    for (int n : {1, 2, 4})
        for (const QString &b : {u"メニュー"_qs, u"戻る"_qs, u"次へ"_qs, u"終了"_qs})
            QTest::addRow("page %d, %s", n, qPrintable(b)) << n << b;
}

// The same press through the screen reader and through the mouse, in two
// programs, ends the same way.
void TestAccessibility::pressActsAsAClick()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QStringList outcome;
    for (const bool byMouse : {true, false}) {
        Program p;
        QuestionAnswerer no(QMessageBox::No);
        Form *form = &showScreen(p, page);
        QAccessibleInterface *target = childNamed(accessible(*form), button);
        QVERIFY(target);
        if (byMouse) {
            const QRect r = target->rect();
            click(*form, form->window().mapFromGlobal(r.center()));
        } else {
            const QString before = where(p);
            press(target);
            QCOMPARE(where(p), before); // it runs from the event loop, not the caller
            runZeroTimersSoFar();
            QTRY_VERIFY(!p.Form2.isLoaded() || p.Form2.Picture2[0].enabled());
        }
        outcome << QStringLiteral("%1, %2 questions").arg(where(p)).arg(no.answered());
        if (p.Form2.isVisible())
            QVERIFY(p.Form2.hDC().image() ==
                    QImage(QString::fromLatin1(defs::sectionDef(defs::Section::Character)
                                                   .pages[p.Form2.currentPage() - 1]))
                        .convertToFormat(QImage::Format_RGB32)
                        .copy(QRect(QPoint(0, 0), defs::ClientSizePx)));
    }
    QCOMPARE(outcome[1], outcome[0]);
}

void TestAccessibility::pressDuringAWipeDoesNothing()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QAccessibleInterface *window = accessible(viewer);
    int yields = 0;
    p.runtime.setYieldObserver([&] {
        if (++yields == 10) {
            press(childNamed(window, u"次へ"_qs));
            press(childNamed(window, u"メニュー"_qs));
        }
    });
    click(viewer, on(ViewerButton::Next));
    p.runtime.setYieldObserver({});
    runZeroTimersSoFar();
    QCOMPARE(where(p), "character page 2");
}

void TestAccessibility::pressBehindAModalWindowDoesNothing_data()
{
    QTest::addColumn<bool>("question"); // false: the key list
    QTest::addColumn<int>("page");      // 0: the menu
    QTest::addColumn<QString>("button");
    // What the same Press does once nothing is open over the window.
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("questionsThen");
    for (const bool question : {false, true}) {
        const char *over = question ? "question" : "key list";
        QTest::addRow("%s over the menu, キャラクター紹介", over)
            << question << 0 << u"キャラクター紹介"_qs << "character page 1" << 0;
        QTest::addRow("%s over the menu, システム解説", over)
            << question << 0 << u"システム解説"_qs << "system page 1" << 0;
        QTest::addRow("%s over the menu, 終了", over) << question << 0 << u"終了"_qs << "menu" << 1;
        QTest::addRow("%s over page 2, 次へ", over)
            << question << 2 << u"次へ"_qs << "character page 3" << 0;
        QTest::addRow("%s over page 2, 戻る", over)
            << question << 2 << u"戻る"_qs << "character page 1" << 0;
        QTest::addRow("%s over page 2, メニュー", over)
            << question << 2 << u"メニュー"_qs << "menu" << 0;
        QTest::addRow("%s over page 2, 終了", over)
            << question << 2 << u"終了"_qs << "character page 2" << 1;
    }
}

// A window behind the key list or the quit question takes no keys and no
// clicks; a screen reader's Press on one of its buttons must do nothing
// either, there and then or once the window in front has gone.
void TestAccessibility::pressBehindAModalWindowDoesNothing()
{
    QFETCH(bool, question);
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, then);
    QFETCH(int, questionsThen);
    Program p;
    Form &form = showScreen(p, page);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window()));
    QTRY_VERIFY(form.takesKeys() && !onScreen(form).isNull());
    QAccessibleInterface *window = accessible(form);
    QAccessibleInterface *target = childNamed(window, button);
    QVERIFY(target);
    const QString before = where(p);

    // Questions the Press might ask, answered いいえ and counted.
    std::optional<QuestionAnswerer> asked;
    const QWidget *inFront = nullptr;
    QString whereThen;
    bool inFrontStayed = false;
    bool samePixels = false;
    const auto pressBehind = [&] {
        inFront = QApplication::activeModalWidget();
        asked.emplace(QMessageBox::No);
        runZeroTimersSoFar(); // what the window had still to paint
        const QImage shown = onScreen(form);
        press(target);
        runZeroTimersSoFar();
        whereThen = where(p);
        inFrontStayed =
            inFront && inFront->isVisible() && QApplication::activeModalWidget() == inFront;
        samePixels = form.isVisible() && onScreen(form) == shown;
    };
    if (question) {
        QObject context;
        whenTrue(
            &context, [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
            [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                pressBehind();
                box->button(QMessageBox::No)->click();
            });
        const QRect quit = childNamed(window, u"終了"_qs)->rect();
        click(form, form.window().mapFromGlobal(quit.center()));
    } else {
        QTest::keyClick(&form.window(), Qt::Key_F1);
        QTRY_VERIFY(form.keyList());
        pressBehind();
        QTest::keyClick(form.keyList() ? form.keyList()->focusWidget() : &form.window(),
                        Qt::Key_Escape);
        QTRY_VERIFY(!form.keyList());
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(asked && inFront, "the Press was not made with a modal window in front");
    QCOMPARE(whereThen, before);
    QVERIFY(inFrontStayed);
    QVERIFY(samePixels);
    QCOMPARE(asked->answered(), 0);
    // Nothing was kept for later.
    runZeroTimersSoFar();
    QCOMPARE(where(p), before);

    // With nothing in front, the same Press acts.
    QTRY_VERIFY(form.takesKeys());
    press(target);
    runZeroTimersSoFar();
    QTRY_COMPARE(where(p), then);
    QCOMPARE(asked->answered(), questionsThen);
}

void TestAccessibility::pageTurnIsAnnounced_data()
{
    QTest::addColumn<bool>("fromFocusedButton");
    QTest::newRow("no button focused, a click") << false;
    QTest::newRow("次へ focused, Return") << true;
}

// Screen readers speak changes of the object with the focus only: the new
// page is an object of its own and takes the focus, from a focused button too.
void TestAccessibility::pageTurnIsAnnounced()
{
    QFETCH(bool, fromFocusedButton);
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::System);
    QTRY_VERIFY(viewer.window().isActiveWindow());
    runZeroTimersSoFar();
    QAccessibleInterface *window = accessible(viewer);
    QAccessibleInterface *before = window->child(0);
    QCOMPARE(window->focusChild(), before);
    QVERIFY(before->state().focused);
    QAccessibleInterface *next = childNamed(window, u"次へ"_qs);
    if (fromFocusedButton) {
        QTest::keyClick(&viewer.window(), Qt::Key_Tab);
        QTest::keyClick(&viewer.window(), Qt::Key_Tab);
        QCOMPARE(window->focusChild(), next);
        QVERIFY(next->state().focused && !before->state().focused);
    }
    QList<Announced> seen;
    p.runtime.setAccessibilityObserver([&](QAccessibleEvent &e) {
        seen << Announced{e.type(), e.accessibleInterface(),
                          e.accessibleInterface()->text(QAccessible::Name)};
    });
    if (fromFocusedButton)
        QTest::keyClick(&viewer.window(), Qt::Key_Return);
    else
        click(viewer, on(ViewerButton::Next));
    QCOMPARE(viewer.currentPage(), 2);

    QAccessibleInterface *picture = window->child(0);
    QVERIFY(picture != before);
    QCOMPARE(picture->text(QAccessible::Name), u"システム解説\u30002／4ページ"_qs);
    QCOMPARE(picture->text(QAccessible::Description),
             words(defs::sectionDef(defs::Section::System).pages[1]));
    // The old page keeps its words for a reader still busy with it, but is
    // no longer in the window.
    QCOMPARE(before->text(QAccessible::Name), u"システム解説\u30001／4ページ"_qs);
    QVERIFY(before->state().invisible);
    QCOMPARE(window->indexOfChild(before), -1);
    QStringList onPictures;
    for (const Announced &a : seen)
        if (a.target == picture || a.target == before)
            onPictures
                << QStringLiteral("%1 %2").arg(a.target == picture ? "new" : "old").arg(a.type);
    QCOMPARE(onPictures, (QStringList{QStringLiteral("old %1").arg(QAccessible::ObjectDestroyed),
                                      QStringLiteral("new %1").arg(QAccessible::ObjectCreated),
                                      QStringLiteral("new %1").arg(QAccessible::Focus)}));
    QCOMPARE(seen.last().type, QAccessible::Focus);
    QCOMPARE(window->focusChild(), picture);
    QVERIFY(picture->state().focused && !next->state().focused);
    // 戻る appeared: its state change is announced.
    QAccessibleInterface *back = childNamed(window, u"戻る"_qs);
    QVERIFY(std::any_of(seen.begin(), seen.end(), [&](const Announced &a) {
        return a.target == back && a.type == QAccessible::StateChanged;
    }));

    // The ring stays where it was; the next key that moves it takes the
    // focus back to the buttons.
    QCOMPARE(viewer.focusChain().focus().has_value(), fromFocusedButton);
    seen.clear();
    QTest::keyClick(&viewer.window(), Qt::Key_Tab);
    QAccessibleInterface *focused = window->focusChild();
    QCOMPARE(focused, fromFocusedButton ? childNamed(window, u"終了"_qs)
                                        : childNamed(window, u"メニュー"_qs));
    QVERIFY(focused->state().focused && !picture->state().focused);
    QCOMPARE(seen.last().type, QAccessible::Focus);
    QCOMPARE(seen.last().target, focused);
    p.runtime.setAccessibilityObserver({});
}

// The window's own focus goes out as it activates, after its FocusIn; the
// focus within it must follow that, or a screen reader is left on the window.
void TestAccessibility::focusFollowsActivation()
{
    Program p;
    QuestionAnswerer no(QMessageBox::No);
    p.Form1.Show();
    QTRY_VERIFY(p.Form1.window().isActiveWindow());
    QStringList seen;
    FocusInRecorder focusIn(seen);
    p.Form2.window().installEventFilter(&focusIn);
    // The menu's own activation may still be telling its focus.
    QAccessibleInterface *viewer = accessible(p.Form2);
    p.runtime.setAccessibilityObserver([&](QAccessibleEvent &e) {
        QAccessibleInterface *target = e.accessibleInterface();
        if (e.type() == QAccessible::Focus && (target == viewer || target->parent() == viewer))
            seen << u"focus "_qs + target->text(QAccessible::Name);
    });
    QTest::keyClick(&p.Form1.window(), Qt::Key_1);
    QVERIFY(p.Form2.isVisible());
    QTRY_COMPARE(seen, (QStringList{u"FocusIn"_qs, u"focus "_qs + pageName(1)}));

    // Back from the question, the page is told again. The offscreen platform
    // gives the focus back to no window by itself, as window managers do.
    seen.clear();
    click(p.Form2, on(ViewerButton::Quit));
    QCOMPARE(no.answered(), 1);
    p.Form2.window().activateWindow();
    QTRY_COMPARE(seen, (QStringList{u"FocusIn"_qs, u"focus "_qs + pageName(1)}));
    p.runtime.setAccessibilityObserver({});
}

// Full screen coming and going is told once each, as a notification of the
// window that shows with the words; a screen that opens in full screen, where
// nothing changed, tells nothing.
void TestAccessibility::fullScreenIsToldOnce()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QTRY_VERIFY(viewer.window().isActiveWindow());
    QStringList told;
    p.runtime.setAccessibilityObserver([&](QAccessibleEvent &e) {
        QAccessibleInterface *target = e.accessibleInterface();
        if (target && target->role() == QAccessible::Notification) {
            QVERIFY(target->parent() == accessible(viewer) ||
                    target->parent() == accessible(p.Form1));
            told << (e.type() == QAccessible::ObjectShow ? u"show "_qs : u"other "_qs) +
                        target->text(QAccessible::Name);
        }
    });
    const QSize screen = viewer.window().screen()->geometry().size();
    QTest::keyClick(&viewer.window(), Qt::Key_F11);
    QTRY_COMPARE(viewer.window().size(), screen);
    QTest::keyClick(&viewer.window(), Qt::Key_Escape);
    QTRY_COMPARE(viewer.window().size(), defs::ClientSizePx);
    QCOMPARE(where(p), u"character page 1"_qs);
    QTest::keyClick(&viewer.window(), Qt::Key_F11);
    QTRY_COMPARE(viewer.window().size(), screen);
    // To the menu, which opens full screen; then a page turn there and back.
    click(viewer, viewer.pictureToWindow(defs::viewerButton(ViewerButton::Menu).rect()).center());
    QTRY_COMPARE(where(p), u"menu"_qs);
    QTRY_COMPARE(p.Form1.window().size(), screen);
    QTest::keyClick(&p.Form1.window(), Qt::Key_F11);
    QTRY_COMPARE(p.Form1.window().size(), defs::ClientSizePx);
    p.runtime.setAccessibilityObserver({});
    QCOMPARE(told, (QStringList{u"show 全画面表示"_qs, u"other 全画面表示"_qs,
                                u"show ウィンドウ表示"_qs, u"other ウィンドウ表示"_qs,
                                u"show 全画面表示"_qs, u"show ウィンドウ表示"_qs}));
}

void TestAccessibility::handOverIsAnnounced()
{
    Program p;
    p.Form1.Show();
    QList<Announced> seen;
    p.runtime.setAccessibilityObserver([&](QAccessibleEvent &e) {
        seen << Announced{e.type(), e.accessibleInterface(),
                          e.accessibleInterface()->text(QAccessible::Name)};
    });
    QTest::keyClick(&p.Form1.window(), Qt::Key_1);
    QVERIFY(p.Form2.isVisible());
    const auto sent = [&](QAccessible::Event type, QAccessibleInterface *target) {
        return std::any_of(seen.begin(), seen.end(), [&](const Announced &a) {
            return a.type == type && a.target == target;
        });
    };
    QVERIFY(sent(QAccessible::ObjectHide, accessible(p.Form1)));
    QVERIFY(sent(QAccessible::ObjectShow, accessible(p.Form2)));
    p.runtime.setAccessibilityObserver({});
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
