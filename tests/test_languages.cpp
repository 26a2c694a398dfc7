// The program's words in the user's language: which language a user's
// settings choose, and, in this process's language (LANGUAGE, read once a
// process: tests/CMakeLists.txt runs the suite once per language, with
// EXPECTED_WORDS naming the language it should find), every row of every key
// list, every name a screen reader hears and every notice; while the caption
// and the quit question stay the described ones in every language.

#include "app/language.h"
#include "app/program.h"
#include "test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

using namespace quilox;
using namespace quilox::test;
using defs::MenuButton;
using defs::ViewerButton;

namespace {

bool hasJapanese(const QString &text)
{
    // Kana, CJK punctuation, ideographs and full-width forms.
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

bool expectsEnglish()
{
    return qEnvironmentVariable("EXPECTED_WORDS") == QStringLiteral("en");
}

QAccessibleInterface *accessible(Form &form)
{
    return QAccessible::queryAccessibleInterface(&form.window());
}

// The names of the window's children: its picture, then its buttons.
QStringList childNames(Form &form)
{
    QAccessibleInterface *window = accessible(form);
    QStringList names;
    for (int i = 0; i < window->childCount(); ++i)
        names << window->child(i)->text(QAccessible::Name);
    return names;
}

// The key list of the form, opened with F1 and closed again: its title, its
// two headings and each row's meaning.
QStringList keyListWords(Form &form)
{
    QTest::keyClick(&form.window(), Qt::Key_F1);
    if (!form.keyList())
        return {QStringLiteral("(no key list)")};
    auto &list = const_cast<KeyListWindow &>(*form.keyList());
    QStringList words{list.windowTitle()};
    if (const auto *header = list.findChild<QHeaderView *>())
        for (int column = 0; column < header->count(); ++column)
            words << header->model()->headerData(column, Qt::Horizontal).toString();
    for (const KeyListRow &row : list.rows())
        words << row.meaning;
    QTest::keyClick(list.focusWidget() ? list.focusWidget() : &list, Qt::Key_Escape);
    return words;
}

} // namespace

Q_DECLARE_METATYPE(Language)

class TestLanguages : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void processSpeaksTheExpectedLanguage();
    void keyListsSpeakIt();
    void screenReadersHearIt();
    void noticesSpeakIt();
    void describedWordsStay();
};

void TestLanguages::choice_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<Language>("language");
    QTest::newRow("en") << QStringList{"en"} << Language::English;
    QTest::newRow("en-US") << QStringList{"en-US"} << Language::English;
    QTest::newRow("ja") << QStringList{"ja"} << Language::Japanese;
    QTest::newRow("ja-JP") << QStringList{"ja-JP"} << Language::Japanese;
    QTest::newRow("de") << QStringList{"de"} << Language::English;
    QTest::newRow("C") << QStringList{"C"} << Language::English;
    QTest::newRow("ja:en") << QStringList{"ja", "en"} << Language::Japanese;
    QTest::newRow("de:ja") << QStringList{"de", "ja"} << Language::Japanese;
    QTest::newRow("de:en:ja") << QStringList{"de", "en", "ja"} << Language::English;
    QTest::newRow("none") << QStringList{} << Language::English;
}

void TestLanguages::choice()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(Language, language);
    QCOMPARE(languageFor(uiLanguages), language);
}

// The environment this process was started in chose the expected language,
// from QLocale::system() as the program reads it.
void TestLanguages::processSpeaksTheExpectedLanguage()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("EXPECTED_WORDS"), "run with EXPECTED_WORDS=en or ja");
    QCOMPARE(systemLanguage(), expectsEnglish() ? Language::English : Language::Japanese);
}

void TestLanguages::keyListsSpeakIt()
{
    Program p;
    QStringList words;
    whenTrue(
        &p.Form0.window(), [&] { return p.Form0.isVisible() && p.Form0.window().isActiveWindow(); },
        [&] {
            words << keyListWords(p.Form0);
            p.Form0.Timer1.tick();
            click(p.Form0, BareSplash);
        });
    p.Main();
    QTRY_COMPARE(where(p), u"menu"_qs);
    QTRY_VERIFY(p.Form1.window().isActiveWindow());
    words << keyListWords(p.Form1);
    for (const defs::SectionDef &section : defs::Sections) {
        PageViewer &viewer = p.viewer(section.section);
        QTest::keyClick(&p.Form1.window(), Qt::Key(Qt::Key_0 + defs::entryNumber(section.section)));
        QTRY_VERIFY(viewer.isVisible() && viewer.window().isActiveWindow());
        words << keyListWords(viewer);
        QTest::keyClick(&viewer.window(), Qt::Key_Escape);
        QTRY_VERIFY(p.Form1.isVisible() && p.Form1.window().isActiveWindow());
    }
    // Splash, menu, two viewers: each a title, two headings and its rows.
    QVERIFY2(words.size() > 4 * 3, qPrintable(words.join(u'|')));
    QVERIFY(!words.contains(QStringLiteral("(no key list)")));
    for (const QString &w : words) {
        QVERIFY2(!w.isEmpty(), qPrintable(words.join(u'|')));
        QVERIFY2(hasJapanese(w) != expectsEnglish(), qPrintable(w));
    }
    // The buttons are called as the artwork calls them in each language.
    if (expectsEnglish()) {
        for (const char *name : {"Character", "System", "Quit", "Menu", "Back", "Next", "Keys"})
            QVERIFY2(words.contains(QString::fromLatin1(name)), name);
    } else {
        for (const char16_t *name : {u"キャラクター紹介", u"システム解説", u"終了", u"メニュー",
                                     u"戻る", u"次へ", u"キー一覧"})
            QVERIFY(words.contains(QString::fromUtf16(name)));
    }
}

void TestLanguages::screenReadersHearIt()
{
    Program p;
    p.Form1.Show();
    QStringList names = childNames(p.Form1);
    const QStringList menuNames = names;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    goToPage(viewer, 2);
    const QStringList pageNames = childNames(viewer);
    names << pageNames;
    for (int page = 1; page <= PageViewer::LastPage; ++page) {
        goToPage(viewer, page);
        names << viewer.pictureName();
    }
    PageViewer &system = openSection(p, defs::Section::System);
    names << childNames(system);
    for (const QString &name : names)
        QVERIFY2(hasJapanese(name) != expectsEnglish(), qPrintable(name));
    if (expectsEnglish()) {
        QCOMPARE(menuNames, (QStringList{"Menu", "Character", "System", "Quit"}));
        QCOMPARE(pageNames,
                 (QStringList{"Character, page 2 of 4", "Menu", "Back", "Next", "Quit"}));
        QCOMPARE(system.pictureName(), u"System, page 1 of 4"_qs);
    } else {
        QCOMPARE(menuNames, (QStringList{u"メニュー"_qs, u"キャラクター紹介"_qs, u"システム解説"_qs,
                                         u"終了"_qs}));
        QCOMPARE(pageNames, (QStringList{u"キャラクター紹介\u30002／4ページ"_qs, u"メニュー"_qs,
                                         u"戻る"_qs, u"次へ"_qs, u"終了"_qs}));
        QCOMPARE(system.pictureName(), u"システム解説\u30001／4ページ"_qs);
    }
    // The window itself is named by the caption in every language.
    QCOMPARE(accessible(viewer)->text(QAccessible::Name), defs::Caption.toString());
}

void TestLanguages::noticesSpeakIt()
{
    Program p;
    PageViewer &viewer = openSection(p, defs::Section::Character);
    QTRY_VERIFY(viewer.window().isActiveWindow());
    QStringList told;
    p.runtime.setAccessibilityObserver([&](QAccessibleEvent &e) {
        QAccessibleInterface *target = e.accessibleInterface();
        if (target && target->role() == QAccessible::Notification &&
            e.type() == QAccessible::ObjectShow)
            told << target->text(QAccessible::Name);
    });
    const QSize screen = viewer.window().screen()->geometry().size();
    QTest::keyClick(&viewer.window(), Qt::Key_F11);
    QTRY_COMPARE(viewer.window().size(), screen);
    QTest::keyClick(&viewer.window(), Qt::Key_Escape);
    QTRY_COMPARE(viewer.window().size(), defs::ClientSizePx);
    p.runtime.setAccessibilityObserver({});
    const QStringList expected = expectsEnglish()
                                     ? QStringList{"Full screen", "Window"}
                                     : QStringList{u"全画面表示"_qs, u"ウィンドウ表示"_qs};
    QCOMPARE(told, expected);
}

// The caption and the question are the program's as described, whatever the
// language.
void TestLanguages::describedWordsStay()
{
    Program p;
    p.Form1.Show();
    QCOMPARE(p.Form1.caption(), u"今月のＱＵＩＬＯＸ１"_qs);
    QCOMPARE(p.Form1.window().windowTitle(), u"今月のＱＵＩＬＯＸ１"_qs);
    QuestionAnswerer answerer(QMessageBox::No);
    QTest::keyClick(&p.Form1.window(), Qt::Key_Escape);
    QTRY_COMPARE(answerer.answered(), 1);
    QCOMPARE(answerer.seen().title, u"今月のＱＵＩＬＯＸ１"_qs);
    QCOMPARE(answerer.seen().text, u"終了しますか？"_qs);
    QCOMPARE(answerer.seen().yesText, u"はい"_qs);
    QCOMPARE(answerer.seen().noText, u"いいえ"_qs);
}

QTEST_MAIN(TestLanguages)
#include "test_languages.moc"
