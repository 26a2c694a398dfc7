#include "formkit/key_list_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quilox {

namespace {

// Room between a column's longest text and the next column.
constexpr int ColumnGapPx = 16;

} // namespace

QString keyCapName(const KeyBinding &row)
{
    switch (row.key) {
    case Qt::Key_Right:
        return QStringLiteral("→");
    case Qt::Key_Left:
        return QStringLiteral("←");
    case Qt::Key_Up:
        return QStringLiteral("↑");
    case Qt::Key_Down:
        return QStringLiteral("↓");
    case Qt::Key_Backtab:
        return QStringLiteral("Shift+Tab");
    default:
        return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(row.modifiers), Qt::Key(row.key)))
            .toString(QKeySequence::PortableText);
    }
}

KeyListWindow::KeyListWindow(QWidget &owner, HeldKeys &keys, const KeyListWords &words,
                             const std::vector<KeyListRow> &rows)
    : QDialog(&owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), rows_(rows),
      table_(new QTreeWidget(this)), heldBefore_(keys, *this)
{
    setWindowTitle(words.title);
    setWindowModality(Qt::WindowModal);
    table_->setColumnCount(2);
    table_->setHeaderLabels({words.keysHeading, words.meaningHeading});
    table_->setRootIsDecorated(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAccessibleName(words.title);
    for (const KeyListRow &row : rows_)
        table_->addTopLevelItem(new QTreeWidgetItem({row.keys, row.meaning}));
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide and tall enough for every row: nothing to scroll, nothing cut.
    int width = 2 * table_->frameWidth();
    for (int column = 0; column < table_->columnCount(); ++column) {
        table_->resizeColumnToContents(column);
        const int columnWidth = table_->columnWidth(column) + ColumnGapPx;
        table_->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    const int height = table_->header()->sizeHint().height() +
                       table_->sizeHintForRow(0) * int(rows_.size()) + 2 * table_->frameWidth();
    table_->setMinimumSize(width, height);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    table_->setFocus();
}

bool KeyListWindow::event(QEvent *event)
{
    // The first row becomes the current one once the window has the focus,
    // from the event loop, so that a screen reader has taken the list's focus
    // by then and speaks the row; a row made current before is not spoken.
    if (event->type() == QEvent::WindowActivate) {
        const QTreeWidgetItem *current = table_->currentItem();
        if (!current || !current->isSelected())
            QTimer::singleShot(0, table_, [this] {
                table_->setCurrentIndex({});
                table_->setCurrentItem(table_->topLevelItem(0));
            });
    }
    return QDialog::event(event);
}

void KeyListWindow::keyPressEvent(QKeyEvent *event)
{
    // F1 and ? close the list they opened; Escape does, as in every dialog.
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Question) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quilox
