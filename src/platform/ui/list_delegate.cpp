// The list's skin pieces and cells.
#include "platform/ui/list_delegate.h"

#include "platform/ui/list_model.h"
#include "platform/ui/picture_object.h"
#include "platform/ui/skinned.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// Gap between a cell's edge and its picture or text, and between a picture and the text after it.
constexpr int text_padding = 6;

// Flat looks used where the list has no skin piece of its own.
const QColor area_colour(244, 247, 250);
const QColor frame_colour(153, 166, 182);
const QColor header_colour(252, 252, 252);
const QColor header_line_colour(232, 241, 251);
const QColor divider_colour(240, 240, 240);
const QColor row_colour(255, 255, 255);
const QColor highlight_colour(51, 153, 255);
const QColor text_colour(40, 40, 40);
const QColor highlight_text_colour(255, 255, 255);

// The skin pieces of a list, in the layout's order.
enum piece_index {
    piece_area = 0,
    piece_header = 1,
    piece_column_divider = 2,
    piece_row_divider = 3,
    piece_row = 4,
    piece_highlight = 5,
};

} // namespace

ListDelegate::ListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// A piece counts only when it has a picture or a non-zero fill. An entry with neither, or an index
// past the pieces given, yields null, so callers paint the flat colour instead.
const skin_piece* ListDelegate::piece(int index) const {
    if (index >= static_cast<int>(pieces_.size()))
        return nullptr;
    const skin_piece& p = pieces_[static_cast<std::size_t>(index)];
    return p.picture != nullptr || p.fill_argb != 0 ? &p : nullptr;
}

void ListDelegate::draw(QPainter& painter, int index, const QRect& rect, const QColor& flat) const {
    if (const skin_piece* p = piece(index))
        platform::draw_skin_piece(painter, rect, *p);
    else
        painter.fillRect(rect, flat);
}

void ListDelegate::paint_area(QPainter& painter, const QRect& whole) const {
    if (const skin_piece* p = piece(piece_area)) {
        platform::draw_skin_piece(painter, whole, *p);
        return;
    }
    painter.fillRect(whole, area_colour);
    painter.setPen(frame_colour);
    // A stroked rectangle is one pen width larger than its QRect. For a 200 by 100 `whole`, the
    // frame lines fall on x 0 and 199 and on y 0 and 99, inside it.
    painter.drawRect(whole.adjusted(0, 0, -1, -1));
}

void ListDelegate::paint_header(QPainter& painter, const QRect& strip) const {
    if (const skin_piece* p = piece(piece_header)) {
        platform::draw_skin_piece(painter, strip, *p);
        return;
    }
    // Flat header: a white top line, a pale line one row above the bottom, and a white bottom
    // line.
    painter.fillRect(strip, header_colour);
    painter.fillRect(QRect(strip.left(), strip.top(), strip.width(), 1), Qt::white);
    painter.fillRect(QRect(strip.left(), strip.bottom() - 1, strip.width(), 1), header_line_colour);
    painter.fillRect(QRect(strip.left(), strip.bottom(), strip.width(), 1), Qt::white);
}

void ListDelegate::paint_column_divider(QPainter& painter, const QRect& rect) const {
    draw(painter, piece_column_divider, rect, divider_colour);
}

void ListDelegate::paint_row(QPainter& painter, const QRect& band, bool marked) const {
    // A marked row gets only the highlight, with no divider under it.
    if (marked) {
        draw(painter, piece_highlight, band, highlight_colour);
        return;
    }
    draw(painter, piece_row, band, row_colour);
    // The divider is the band's own last pixel row, so neighbouring bands never overlap.
    draw(painter, piece_row_divider, QRect(band.left(), band.bottom(), band.width(), 1),
         divider_colour);
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const auto* model = qobject_cast<const ListModel*>(index.model());
    const QRect box = option.rect;
    // Draws nothing for a model that is not a ListModel or for a cell with no width.
    if (model == nullptr || box.width() <= 0)
        return;
    const int r = index.row();
    const int c = index.column();
    const ListModel::column& column = model->column_at(c);

    // Saved so the clip, font and pen set below do not carry over to the next cell.
    painter->save();
    // Cells stay inside the frame: clear of its left, right and bottom lines.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        const QSize size = view->viewport()->size();
        // In viewport coordinates, x runs from 1 to width minus 2 and y up to height minus 2. This
        // keeps cells off the left, right and bottom frame lines that paint_area draws.
        painter->setClipRect(QRect(1, 0, size.width() - 2, size.height() - 1), Qt::IntersectClip);
    }

    const QImage& image = platform::picture_for_value(model->cell_picture(r, c));
    const std::string_view bytes = model->cell_text(r, c);
    int text_left = box.left() + text_padding;
    if (!image.isNull()) {
        QSize size = image.size();
        if (column.options.picture_width > 0 && column.options.picture_height > 0)
            size = QSize(column.options.picture_width, column.options.picture_height);
        // The column's fixed size wins only when both of its sides are set. The result is shrunk
        // to the cell width and row height and kept at least 1 by 1, so a 64 by 64 image in a
        // 100-wide cell becomes 40 by 40.
        size = size.boundedTo(QSize(box.width(), row_height)).expandedTo(QSize(1, 1));
        const int top = box.top() + (row_height - size.height()) / 2;
        // Picture columns (kind 1), and cells without text, centre the picture, clipped to the
        // cell. Otherwise the picture sits after the left padding and pushes the text right.
        if (column.options.kind == 1 || bytes.empty()) {
            painter->save();
            painter->setClipRect(box, Qt::IntersectClip);
            painter->drawImage(QRect(box.left() + (box.width() - size.width()) / 2, top,
                                     size.width(), size.height()),
                               image);
            painter->restore();
        } else {
            const QRect target(text_left, top, size.width(), size.height());
            painter->drawImage(target, image);
            // A 40-wide picture in a cell at x 0 makes the text start at 0 + 6 + 40 + 6 = 52.
            text_left = target.right() + 1 + text_padding;
        }
    }

    // Padding is kept on the right too: a 100-wide cell at x 0 with no picture gives x 6 to 93, 88
    // pixels.
    const QRect text_box(text_left, box.top(), box.right() - text_padding - text_left + 1,
                         row_height);
    // A text whose first byte is zero shows nothing.
    if (!bytes.empty() && bytes[0] != '\0' && text_box.width() > 0) {
        const QFont& font = column.font ? *column.font : option.font;
        // No more bytes are decoded than the box can show.
        const QString shown = model->shown_text(
            r, c, ListModel::shown_bytes_per_pixel * static_cast<std::size_t>(text_box.width()));
        // The decode was already capped at bytes; eliding then trims to pixels, so an 88-pixel box
        // decodes at most 352 bytes.
        QString elided = QFontMetrics(font).elidedText(shown, Qt::ElideRight, text_box.width());
        painter->setFont(font);
        painter->setPen((option.state & QStyle::State_Selected) ? highlight_text_colour
                                                                : text_colour);
        const Qt::Alignment align =
            model->data(index, Qt::TextAlignmentRole).value<Qt::Alignment>();
        painter->drawText(text_box, static_cast<int>(align), elided);
    }
    painter->restore();
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ListModel*>(index.model());
    // Without a ListModel the width is the option's own; the height is always row_height.
    return QSize(model ? model->column_at(index.column()).width : option.rect.width(), row_height);
}
