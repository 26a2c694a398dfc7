// The README's key table and its line on the splash agree with the screens'
// key tables: each column lists exactly the keys its screen takes, and a key
// that presses a button names that button by its lettering.

#include "app/program.h"
#include "formkit/picture_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>
#include <vector>
#include <span>

using namespace quilox;

namespace {

// How the README writes each key.
const std::map<QString, int> &keyNames()
{
    static const std::map<QString, int> names{
        {QStringLiteral("→"), Qt::Key_Right},
        {QStringLiteral("↓"), Qt::Key_Down},
        {QStringLiteral("←"), Qt::Key_Left},
        {QStringLiteral("↑"), Qt::Key_Up},
        {QStringLiteral("Page Down"), Qt::Key_PageDown},
        {QStringLiteral("Page Up"), Qt::Key_PageUp},
        {QStringLiteral("BackSpace"), Qt::Key_Backspace},
        {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Shift+Tab"), Qt::Key_Backtab},
        {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("Enter"), Qt::Key_Enter},
    };
    return names;
}

// A key by its README name, a digit key by its digit; 0 for an unknown name.
int keyNamed(const QString &name)
{
    const auto known = keyNames().find(name);
    if (known != keyNames().end())
        return known->second;
    if (name.size() == 1 && name.at(0).isDigit())
        return Qt::Key_0 + name.at(0).digitValue();
    return 0;
}

// "→ ↓", "Page Up, BackSpace" or "Return, Enter and Escape" as keys; an empty
// set for a name the table above does not know.
std::set<int> keysNamed(const QString &cell)
{
    std::set<int> keys;
    static const QRegularExpression listSeparator(QStringLiteral(",\\s*|\\s+and\\s+"));
    for (const QString &part : cell.split(listSeparator, Qt::SkipEmptyParts)) {
        if (const int whole = keyNamed(part.trimmed())) {
            keys.insert(whole);
            continue;
        }
        for (const QString &name : part.split(u' ', Qt::SkipEmptyParts)) {
            const int one = keyNamed(name);
            if (one == 0)
                return {};
            keys.insert(one);
        }
    }
    return keys;
}

QString readme()
{
    // QUILOX_README is a path macro set outside this file; if the file cannot be opened, qFatal
    // stops the whole test run instead of letting every check fail on empty text.
    QFile file(QStringLiteral(QUILOX_README));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", QUILOX_README);
    return QString::fromUtf8(file.readAll());
}

// One screen's column of the key table, keyed by Qt key code.
struct Column {
    std::map<int, QString> says; // what the column says each key does
    // Cleared when any row's key cell holds a name keysNamed cannot read, so the test can fail
    // with a clear message rather than on a missing key.
    bool readable = true;
};

// The rows of the README's table under the header line that starts so, each
// split into its cells; the separator row is left out.
std::vector<QStringList> tableRows(const QString &text, const QString &header)
{
    std::vector<QStringList> rows;
    bool inTable = false;
    for (const QString &line : text.split(u'\n')) {
        if (!inTable) {
            // The header line itself is skipped; rows are only collected from the line after it.
            inTable = line.startsWith(header);
            continue;
        }
        // The first line that does not start with '|' ends the table, even if the header appears
        // again further down.
        if (!line.startsWith(u'|'))
            break;
        // The leading '|' yields an empty cell 0, so "| → | a | b |" splits into "", " → ", " a ",
        // " b ", "" and the key sits at index 1.
        const QStringList cells = line.split(u'|');
        // The separator row "|---|---|" is recognised by its key cell alone.
        if (!cells.at(1).trimmed().startsWith(QStringLiteral("---")))
            rows.push_back(cells);
    }
    return rows;
}

// The key table's column for one screen: 1 for the menu, 2 for a section page.
Column tableColumn(const QString &text, int column)
{
    Column result;
    for (const QStringList &cells :
         tableRows(text, QStringLiteral("| Key | Menu | Section page |"))) {
        // Five cells means key, menu and section page plus the empty ends; shorter rows are
        // ignored.
        if (cells.size() < 5)
            continue;
        // Column 1 reads cells.at(2) and column 2 reads cells.at(3).
        QString says = cells.at(1 + column).trimmed();
        // "the same" in the section page column copies the menu's text, so both screens are held
        // to the same wording.
        if (says == QStringLiteral("the same"))
            says = cells.at(2).trimmed();
        // An em dash marks a key the screen does not take, so it is not listed at all.
        if (says == QStringLiteral("—"))
            continue;
        const std::set<int> keys = keysNamed(cells.at(1).trimmed());
        if (keys.empty())
            result.readable = false;
        // If two rows name the same key, the later row's text wins.
        for (const int key : keys)
            result.says[key] = says;
    }
    return result;
}

std::set<int> keysOf(std::span<const KeyBinding> table)
{
    std::set<int> keys;
    for (const KeyBinding &binding : table)
        keys.insert(binding.key);
    return keys;
}

std::set<int> keysOf(const std::map<int, QString> &says)
{
    std::set<int> keys;
    for (const auto &[key, text] : says)
        keys.insert(key);
    return keys;
}

// The set orders keys by code, so two equal sets give identical strings, and a QCOMPARE failure
// prints both lists readably.
QString keyList(const std::set<int> &keys)
{
    QStringList names;
    for (const int key : keys)
        names << QKeySequence(key).toString();
    return names.join(QStringLiteral(", "));
}

} // namespace

class TestKeyDocs : public QObject {
    Q_OBJECT
private slots:
    void tableAgreesWithTheScreens_data();
    void tableAgreesWithTheScreens();
    void splashLineAgreesWithTheSplash();
    void viewTableAgreesWithTheViewKeys();
};

// Each row runs tableAgreesWithTheScreens once, with 1 for the menu column and 2 for the section
// page column.
void TestKeyDocs::tableAgreesWithTheScreens_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("menu") << 1;
    QTest::newRow("section page") << 2;
}

void TestKeyDocs::tableAgreesWithTheScreens()
{
    QFETCH(int, column);
    Program p;
    const bool menu = column == 1;
    // The menu is Form1 and the section page is Form2; their buttons come from MenuButtons and
    // ViewerButtons.
    const std::span<const KeyBinding> own = menu ? p.Form1.keyBindings() : p.Form2.keyBindings();
    const std::span<const defs::ControlDef> buttons =
        menu ? std::span<const defs::ControlDef>(defs::MenuButtons)
             : std::span<const defs::ControlDef>(defs::ViewerButtons);

    const Column documented = tableColumn(readme(), column);
    QVERIFY2(documented.readable, "a key in the README's table has a name this test cannot read");
    // A screen takes its own bindings plus the common ones, and the column must list exactly that
    // union.
    std::set<int> taken = keysOf(own);
    const std::set<int> common = keysOf(Keyboard::commonBindings());
    taken.insert(common.begin(), common.end());
    QCOMPARE(keyList(keysOf(documented.says)), keyList(taken));

    for (const std::span<const KeyBinding> table : {own, Keyboard::commonBindings()}) {
        for (const KeyBinding &binding : table) {
            // at() cannot miss here, because a failed QCOMPARE above returns from the test before
            // this loop runs.
            const QString &says = documented.says.at(binding.key);
            const QString key = QKeySequence(binding.key).toString();
            switch (binding.does) {
            case KeyDoes::Press: {
                // binding.button indexes this screen's button definitions; the lettering is that
                // button's picture text without surrounding spaces.
                const QString lettering =
                    pictureText(buttons[std::size_t(binding.button)].picture).trimmed();
                QVERIFY2(says.contains(lettering), qPrintable(key + QStringLiteral(": ") + says +
                                                              QStringLiteral(" ≠ ") + lettering));
                break;
            }
            case KeyDoes::PressFocused:
                QVERIFY2(says.contains(QStringLiteral("press the focused button")),
                         qPrintable(key + QStringLiteral(": ") + says));
                break;
            case KeyDoes::FocusNext:
            case KeyDoes::FocusPrevious: {
                const QString way = binding.does == KeyDoes::FocusNext ? QStringLiteral("next")
                                                                       : QStringLiteral("previous");
                // Focus keys must say "move the focus" and either name their direction or use
                // "among" for both directions at once.
                QVERIFY2(says.contains(QStringLiteral("move the focus")) &&
                             (says.contains(way) || says.contains(QStringLiteral("among"))),
                         qPrintable(key + QStringLiteral(": ") + says));
                break;
            }
            // Act and View keys need only be listed; their wording is not checked.
            case KeyDoes::Act:
            case KeyDoes::View:
                break;
            }
        }
    }
}

void TestKeyDocs::splashLineAgreesWithTheSplash()
{
    Program p;
    // The lazy capture takes the shortest text between "On the splash, " and " skip it", e.g.
    // "Space and Return".
    static const QRegularExpression splashLine(QStringLiteral("On the splash, (.+?) skip it"));
    const QRegularExpressionMatch match = splashLine.match(readme());
    QVERIFY2(match.hasMatch(), "the README says which keys skip the splash");
    const std::set<int> documented = keysNamed(match.captured(1));
    // An empty set means the capture held a name keysNamed cannot read, so the captured text is
    // printed.
    QVERIFY2(!documented.empty(), qPrintable(match.captured(1)));
    // The splash is Form0, and only its own bindings count here, without the common ones.
    QCOMPARE(keyList(documented), keyList(keysOf(p.Form0.keyBindings())));
}

// The table of the keys every screen has: its first column names the keys as
// their key caps read, exactly those of the view's rows.
void TestKeyDocs::viewTableAgreesWithTheViewKeys()
{
    QStringList documented;
    for (const QStringList &cells : tableRows(readme(), QStringLiteral("| Key | Every screen |")))
        documented << cells.at(1).trimmed().split(QStringLiteral(", "));
    QVERIFY2(!documented.isEmpty(), "the README has a table of the keys every screen has");
    QStringList taken;
    for (const KeyBinding &row : Keyboard::viewBindings())
        taken << keyCapName(row);
    // Both lists are sorted, so row order in the README does not matter, but duplicates do.
    documented.sort();
    taken.sort();
    QCOMPARE(documented.join(QStringLiteral(", ")), taken.join(QStringLiteral(", ")));
}

QTEST_MAIN(TestKeyDocs)
#include "test_key_docs.moc"
