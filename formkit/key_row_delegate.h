#pragma once

// One row of the key list drawn as two columns, the keys and what they do.
// The rows are items of a list, which screen readers read as a list, each
// row whole (a tree view would be read as a tree, a table cell by cell).

#include <QStyledItemDelegate>

namespace quilox {

class KeyRowDelegate final : public QStyledItemDelegate {
public:
    // The item's data under which the meaning lies; the keys are its text.
    static constexpr int MeaningRole = Qt::UserRole;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the meaning's column begins, in the row's pixels.
    void setMeaningX(int x) { meaningX_ = x; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int meaningX_ = 0;
};

} // namespace quilox
