// What a screen reader finds: each form's picture with its words and its
// picture buttons with their states and Press action, and the events that
// announce a page turn, a hand-over and the focus.

#include "app/program.h"
#include "test_support.h"

#include <QAccessible>
#include <QFile>
#include <QTest>
#include <QTimer>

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

// Buttons' states as letters: v visible, i invisible; e enabled, u unavailable.
QString buttonStates(QAccessibleInterface *window)
{
    QStringList states;
    for (int i = 1; i < window->childCount(); ++i) {
        const QAccessible::State s = window->child(i)->state();
        states << QString(s.invisible ? u'i' : u'v') + (s.disabled ? u'u' : u'e') +
                      (s.focused ? QStringLiteral("f") : QString());
    }
    return states.join(u' ');
}

void press(QAccessibleInterface *button)
{
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Waits until the presses made so far have run: they run from zero timers,
// which fire in the order they were started, so a later one marks the end.
void runPressesMadeSoFar()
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
    void pageTurnIsAnnounced();
    void handOverAndFocusAreAnnounced();
};

void TestAccessibility::viewerTree_data()
{
    QTest::addColumn<defs::Section>("section");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("states");
    for (int n = 1; n <= PageViewer::LastPage; ++n)
        QTest::addRow("character, page %d", n)
            << defs::Section::Character << n
            << QStringLiteral("キャラクター紹介, page %1 of 4").arg(n)
            << QStringLiteral("ve %1e %2e ve").arg(n == 1 ? "i" : "v", n == 4 ? "i" : "v");
    QTest::addRow("system, page 3") << defs::Section::System << 3
                                    << QStringLiteral("システム解説, page 3 of 4") << "ve ve ve ve";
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
             words(defs::pagesOf(section)[std::size_t(page - 1)]));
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
    // A point on Next finds Next while it shows, the page elsewhere.
    const QPoint next = viewer.window().mapToGlobal(on(ViewerButton::Next));
    QCOMPARE(window->childAt(next.x(), next.y()),
             page == 4 ? picture : childNamed(window, u"次へ"_qs));
}

void TestAccessibility::menuTree()
{
    Program p;
    p.Form1.Show();
    QAccessibleInterface *window = accessible(p.Form1);
    // The yellow control that never shows is not there at all.
    QCOMPARE(childNames(window), (QStringList{p.Form1.caption(), u"キャラクター紹介"_qs,
                                              u"システム解説"_qs, u"終了"_qs}));
    QCOMPARE(window->child(0)->role(), QAccessible::Graphic);
    QCOMPARE(window->child(0)->text(QAccessible::Description), words(defs::MenuArtwork));
    QVERIFY(window->child(0)->text(QAccessible::Description).contains(u"今月の見どころ"));
    QCOMPARE(buttonStates(window), "ve ve ve");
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
    QCOMPARE(buttonStates(window), "ve ie ve ve");
    QVERIFY(childNamed(window, u"戻る"_qs)->state().pressed);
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
            runPressesMadeSoFar();
            QTRY_VERIFY(!p.Form2.isLoaded() || p.Form2.Picture2[0].enabled());
        }
        outcome << QStringLiteral("%1, %2 questions").arg(where(p)).arg(no.answered());
        if (p.Form2.isVisible())
            QVERIFY(p.Form2.hDC().image() ==
                    QImage(QString::fromLatin1(defs::CharacterPages[p.Form2.currentPage() - 1]))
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
    runPressesMadeSoFar();
    QCOMPARE(where(p), "character page 2");
}

void TestAccessibility::pageTurnIsAnnounced()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::System);
    QAccessibleInterface *picture = accessible(viewer)->child(0);
    QList<Announced> seen;
    p.runtime.setAccessibilityObserver([&](QAccessibleEvent &e) {
        seen << Announced{e.type(), e.accessibleInterface(),
                          e.accessibleInterface()->text(QAccessible::Name)};
    });
    click(viewer, on(ViewerButton::Next));
    p.runtime.setAccessibilityObserver({});
    QList<QAccessible::Event> onPicture;
    for (const Announced &a : seen)
        if (a.target == picture) {
            onPicture << a.type;
            QCOMPARE(a.name, u"システム解説, page 2 of 4"_qs);
        }
    QCOMPARE(onPicture, (QList<QAccessible::Event>{QAccessible::NameChanged,
                                                   QAccessible::DescriptionChanged}));
    QCOMPARE(picture->text(QAccessible::Description), words(defs::SystemPages[1]));
    // 戻る appeared: its state change is announced.
    QAccessibleInterface *back = childNamed(accessible(viewer), u"戻る"_qs);
    QVERIFY(std::any_of(seen.begin(), seen.end(), [&](const Announced &a) {
        return a.target == back && a.type == QAccessible::StateChanged;
    }));
}

void TestAccessibility::handOverAndFocusAreAnnounced()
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
    QVERIFY(sent(QAccessible::Focus, accessible(p.Form2)));
    seen.clear();
    QTest::keyClick(&p.Form2.window(), Qt::Key_Tab);
    QVERIFY(sent(QAccessible::Focus, childNamed(accessible(p.Form2), u"メニュー"_qs)));
    p.runtime.setAccessibilityObserver({});
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
