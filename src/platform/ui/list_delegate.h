// How the multi-column list looks: the layout's skin pieces (area and frame, header strip, column
// divider, row divider, row, highlight), flat colours where a piece is missing, and each cell's
// picture and text. A text is decoded only as far as its column can show it.
#pragma once

#include "platform/layout.h"

#include <QStyledItemDelegate>

#include <vector>

class ListDelegate : public QStyledItemDelegate {
public:
    static constexpr int header_height = 30;
    static constexpr int row_height = 40;

    explicit ListDelegate(QObject* parent = nullptr);

    // The pieces in the layout's order; missing ones are drawn flat.
    void set_pieces(std::vector<skin_piece> pieces) { pieces_ = std::move(pieces); }

    // The area and its one-pixel frame over `whole`, the list's whole rectangle.
    void paint_area(QPainter& painter, const QRect& whole) const;
    // The header strip, inside the frame.
    void paint_header(QPainter& painter, const QRect& strip) const;
    // The short divider after a column in the header.
    void paint_column_divider(QPainter& painter, const QRect& rect) const;
    // A row's band inside the frame: highlighted when marked, else the row and its divider.
    void paint_row(QPainter& painter, const QRect& band, bool marked) const;

    // A cell: its picture, then its text (white on a marked row), within the view's frame.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Piece `index`, or null when the list has no such piece.
    const skin_piece* piece(int index) const;
    // Draws piece `index` over `rect`, or the flat colour when the list has no such piece.
    void draw(QPainter& painter, int index, const QRect& rect, const QColor& flat) const;

    std::vector<skin_piece> pieces_;
};
