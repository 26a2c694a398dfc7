#include "formkit/key_list_window.h"

#include "formkit/key_row_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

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
      headings_(new QStandardItemModel(0, 2, this)), header_(new QHeaderView(Qt::Horizontal, this)),
      list_(new QListWidget(this)), heldBefore_(keys, *this), follower_(*this, owner)
{
    setWindowTitle(words.title);
    setWindowModality(Qt::WindowModal);
    headings_->setHorizontalHeaderLabels({words.keysHeading, words.meaningHeading});
    header_->setModel(headings_);
    header_->setSectionResizeMode(QHeaderView::Fixed);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header_->setFocusPolicy(Qt::NoFocus);
    auto *delegate = new KeyRowDelegate(list_);
    list_->setItemDelegate(delegate);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAccessibleName(words.title);
    // A screen reader reads each row whole: the keys, then what they do.
    for (const KeyListRow &row : rows_) {
        auto *item = new QListWidgetItem(row.keys, list_);
        item->setData(KeyRowDelegate::MeaningRole, row.meaning);
        item->setData(Qt::AccessibleTextRole, row.keys + u'\u3000' + row.meaning);
    }
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each column as wide as its longest text, heading included, and the list
    // tall enough for every row: nothing to scroll, nothing cut.
    const QFontMetrics metrics = list_->fontMetrics();
    const QFontMetrics headingMetrics = header_->fontMetrics();
    int keysWidth = headingMetrics.horizontalAdvance(words.keysHeading);
    int meaningWidth = headingMetrics.horizontalAdvance(words.meaningHeading);
    for (const KeyListRow &row : rows_) {
        keysWidth = std::max(keysWidth, metrics.horizontalAdvance(row.keys));
        meaningWidth = std::max(meaningWidth, metrics.horizontalAdvance(row.meaning));
    }
    keysWidth += ColumnGapPx;
    meaningWidth += ColumnGapPx;
    delegate->setMeaningX(keysWidth);
    header_->resizeSection(0, keysWidth);
    header_->resizeSection(1, meaningWidth);
    const int frame = 2 * list_->frameWidth();
    const int rowHeight = list_->sizeHintForRow(0);
    list_->setMinimumSize(keysWidth + meaningWidth + frame, rowHeight * int(rows_.size()) + frame);
    header_->setFixedHeight(header_->sizeHint().height());
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(list_);
    list_->setFocus();
}

bool KeyListWindow::event(QEvent *event)
{
    // The first row becomes the current one once the window has the focus,
    // from the event loop, so that a screen reader has taken the list's focus
    // by then and speaks the row; a row made current before is not spoken.
    if (event->type() == QEvent::WindowActivate) {
        const QListWidgetItem *current = list_->currentItem();
        if (!current || !current->isSelected())
            QTimer::singleShot(0, list_, [this] {
                list_->setCurrentIndex({});
                list_->setCurrentRow(0);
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
