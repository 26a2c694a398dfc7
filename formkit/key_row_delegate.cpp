/*
 * Draws a key list row as two columns. The style paints the item's panel and selection without
 * text, and the keys and the meaning are then drawn over it, the meaning from meaningX_ on;
 * sizeHint reports the width both columns need.
 */
#include "formkit/key_row_delegate.h"

#include <QApplication>
#include <QPainter>

namespace quilox {

namespace {

// Room between a column's edge and its text, as a header section leaves it.
constexpr int TextMarginPx = 4;

} // namespace

void KeyRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    // Cleared so the style's own text does not overlap the two columns drawn below.
    panel.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect row = option.rect;
    // With meaningX_ at 100, the keys take x 4 to 96 of the row and the meaning starts at 104,
    // ending 4 pixels short of the row's right edge.
    const QRect keys(row.left() + TextMarginPx, row.top(), meaningX_ - 2 * TextMarginPx,
                     row.height());
    const QRect meaning(row.left() + meaningX_ + TextMarginPx, row.top(),
                        row.width() - meaningX_ - 2 * TextMarginPx, row.height());
    const int align = int(Qt::AlignLeft | Qt::AlignVCenter);
    painter->drawText(keys, align, index.data(Qt::DisplayRole).toString());
    painter->drawText(meaning, align, index.data(MeaningRole).toString());
    painter->restore();
}

QSize KeyRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics metrics(option.font);
    const int meaningWidth = metrics.horizontalAdvance(index.data(MeaningRole).toString());
    const QSize one = QStyledItemDelegate::sizeHint(option, index);
    // The width is meaningX_ plus the meaning's text and its two margins; the height is the
    // default item's.
    return {meaningX_ + meaningWidth + 2 * TextMarginPx, one.height()};
}

} // namespace quilox
