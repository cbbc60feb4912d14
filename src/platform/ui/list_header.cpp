// The list's header: titles in their columns' fonts, elided to fit, over the header strip.
#include "platform/ui/list_header.h"

#include "platform/ui/list_delegate.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int text_padding = 6;
const QColor title_colour(40, 40, 40);

} // namespace

ListHeader::ListHeader(const ListDelegate& look, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), look_(look) {
    // Sections are fixed and unclickable with no minimum size, so a column may be zero wide;
    // paintEvent skips such columns.
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Fixed);
    setFrameShape(QFrame::NoFrame);
}

QSize ListHeader::sizeHint() const {
    // length() is the sum of the section sizes, so the hint spans every column.
    return QSize(length(), ListDelegate::header_height);
}

void ListHeader::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int w = viewport()->width();
    // The area and its frame belong to the whole list, header and rows alike.
    const auto* list = qobject_cast<const QAbstractScrollArea*>(parentWidget());
    // The area reaches down through the rows' height. Its side lines therefore run the header's
    // full height, while its bottom line lies below this viewport.
    const int rows_height = list ? list->viewport()->height() : 0;
    look_.paint_area(painter, QRect(0, 0, w, ListDelegate::header_height + rows_height));

    // Inside the frame's top, left and right lines: 29 rows from y 1.
    const QRect strip(1, 1, w - 2, ListDelegate::header_height - 1);
    look_.paint_header(painter, strip);
    painter.setClipRect(strip);
    const QFont list_font = parentWidget() ? parentWidget()->font() : font();
    // Visual order; sectionViewportPosition already allows for horizontal scrolling.
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        const int width = sectionSize(logical);
        if (width <= 0)
            continue;
        const int x = sectionViewportPosition(logical);
        const QRect box(x, 1, width, ListDelegate::header_height - 1);
        const QString title = model()->headerData(logical, Qt::Horizontal).toString();
        if (!title.isEmpty()) {
            const QVariant column_font = model()->headerData(logical, Qt::Horizontal, Qt::FontRole);
            const QFont font = column_font.isValid() ? column_font.value<QFont>() : list_font;
            const auto align = model()
                                   ->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole)
                                   .value<Qt::Alignment>();
            const QRect text_box = box.adjusted(text_padding, 0, -text_padding, 0);
            painter.setFont(font);
            painter.setPen(title_colour);
            // The max keeps the elide width from going negative when a column is narrower than its
            // two paddings.
            painter.drawText(text_box, static_cast<int>(align),
                             QFontMetrics(font).elidedText(title, Qt::ElideRight,
                                                           std::max(0, text_box.width())));
        }
        // Every column with a positive width gets its divider on its last pixel, with or without a
        // title.
        look_.paint_column_divider(painter, QRect(box.right(), 8, 1, 13));
    }
}
