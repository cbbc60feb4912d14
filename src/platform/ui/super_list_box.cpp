// The multi-column list: compact row storage, painting of the rows in view, marks and the current
// row, and the list operations.
#include "platform/ui/super_list_box.h"

#include "platform/ui/font.h"
#include "platform/ui/picture_object.h"
#include "platform/ui/skinned.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <optional>
#include <utility>

namespace {

constexpr int header_height = 30;
constexpr int row_height = 40;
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

// Unsigned LEB128: seven bits a byte, the high bit set on every byte but the last.
std::size_t varint_size(std::uint64_t v) {
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

std::uint8_t* put_varint(std::uint8_t* out, std::uint64_t v) {
    while (v >= 0x80) {
        *out++ = static_cast<std::uint8_t>(v | 0x80);
        v >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(v);
    return out;
}

inline const std::uint8_t* get_varint(const std::uint8_t* in, std::uint64_t& v) {
    if (*in < 0x80) { // the common case: a value below 128 in one byte
        v = *in;
        return in + 1;
    }
    v = 0;
    int shift = 0;
    while (*in & 0x80) {
        v |= static_cast<std::uint64_t>(*in++ & 0x7F) << shift;
        shift += 7;
    }
    v |= static_cast<std::uint64_t>(*in++) << shift;
    return in;
}

// The cells of one row in one heap block: the number of cells stored, then for each cell its
// picture value and its text length (both varints) and the text's bytes. Cells past the stored
// ones are empty; a row with no cell set holds no block at all. A row of three short texts costs
// the texts, a few bytes of lengths and one allocation. A change rewrites the block in place when
// the allocation has room (malloc's usable size), else grows it with realloc.
class packed_cells {
public:
    struct cell {
        std::string_view text;
        int picture = 0;
    };

    packed_cells() = default;
    packed_cells(packed_cells&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    packed_cells& operator=(packed_cells&& other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~packed_cells() { std::free(block_); }

    int count() const {
        if (block_ == nullptr) {
            return 0;
        }
        std::uint64_t n = 0;
        get_varint(block_, n);
        return static_cast<int>(n);
    }

    // Cell `index` (from 0); empty past the stored cells.
    cell at(int index) const {
        const span found = find(index);
        if (!found.exists) {
            return {};
        }
        const std::uint8_t* p = block_ + found.begin;
        std::uint64_t picture = 0;
        std::uint64_t length = 0;
        p = get_varint(p, picture);
        p = get_varint(p, length);
        return {std::string_view(reinterpret_cast<const char*>(p), length),
                static_cast<int>(static_cast<std::uint32_t>(picture))};
    }

    void set_text(int index, std::string_view value) {
        if (index < 0) {
            return;
        }
        int stored = 0;
        const std::size_t used = end_of_cells(stored);
        if (value.data() >= reinterpret_cast<const char*>(block_) &&
            value.data() < reinterpret_cast<const char*>(block_) + used) {
            const std::string copy(value); // a text taken from this very row
            set_text(index, copy);
            return;
        }
        if (index >= stored) {
            // A cell past the stored ones (a fresh row being filled in order): it is empty, and
            // the new cell goes at the block's end.
            if (!value.empty()) {
                append(stored, used, index, value);
            }
            return;
        }
        const cell old = at(index);
        if (old.text == value) {
            return;
        }
        write(index, value, old.picture, false);
    }

    void set_picture(int index, int picture) {
        const cell old = at(index);
        if (old.picture == picture) {
            return;
        }
        const std::string copy(old.text);
        write(index, copy, picture, false);
    }

    // A new empty cell before cell `index`; the cells from there move one place on.
    void insert_empty(int index) {
        if (index < count()) {
            write(index, {}, 0, true);
        }
    }

    // The texts of the first `wanted` cells, in order, appended to `out`; empty past the stored
    // cells.
    void texts(std::size_t wanted, std::vector<std::string_view>& out) const {
        std::uint64_t n = 0;
        const std::uint8_t* p = block_ == nullptr ? nullptr : get_varint(block_, n);
        const std::size_t stored = std::min<std::size_t>(n, wanted);
        for (std::size_t i = 0; i < stored; ++i) {
            std::uint64_t picture = 0;
            std::uint64_t length = 0;
            p = get_varint(p, picture);
            p = get_varint(p, length);
            out.emplace_back(reinterpret_cast<const char*>(p), length);
            p += length;
        }
        out.resize(out.size() + (wanted - stored));
    }

    // Bytes in use in the block.
    std::size_t block_size() const { return block_ == nullptr ? 0 : find(count()).begin; }

private:
    struct span {
        std::size_t begin = 0; // offset of the cell's first byte
        std::size_t end = 0;   // offset just past it
        bool exists = false;
    };

    // Bytes in use in the block, and the number of cells stored, in one pass.
    std::size_t end_of_cells(int& stored) const {
        if (block_ == nullptr) {
            stored = 0;
            return 0;
        }
        std::uint64_t n = 0;
        const std::uint8_t* p = get_varint(block_, n);
        for (std::uint64_t i = 0; i < n; ++i) {
            std::uint64_t picture = 0;
            std::uint64_t length = 0;
            p = get_varint(p, picture);
            p = get_varint(p, length);
            p += length;
        }
        stored = static_cast<int>(n);
        return static_cast<std::size_t>(p - block_);
    }

    // Where cell `index` lies; for an index at or past the count, `begin` is the block's end.
    span find(int index) const {
        if (block_ == nullptr || index < 0) {
            return {};
        }
        std::uint64_t n = 0;
        const std::uint8_t* p = get_varint(block_, n);
        for (std::uint64_t i = 0; i < n; ++i) {
            const std::uint8_t* start = p;
            std::uint64_t picture = 0;
            std::uint64_t length = 0;
            p = get_varint(p, picture);
            p = get_varint(p, length);
            p += length;
            if (i == static_cast<std::uint64_t>(index)) {
                return {static_cast<std::size_t>(start - block_),
                        static_cast<std::size_t>(p - block_), true};
            }
        }
        const auto end = static_cast<std::size_t>(p - block_);
        return {end, end, false};
    }

    // Cell `index` (at or past the `stored` cells, which use `used` bytes) becomes `value` with
    // no picture; the cells between are stored empty. Nothing stored moves but the cells after
    // the head, and those only when the count's own length grows.
    void append(int stored, std::size_t used, int index, std::string_view value) {
        const std::size_t old_head = block_ == nullptr ? 0 : varint_size(stored);
        const std::size_t new_head = varint_size(static_cast<std::uint64_t>(index) + 1);
        const std::size_t cells = used - old_head;
        const std::size_t fill = 2 * static_cast<std::size_t>(index - stored);
        const std::size_t new_size =
            new_head + cells + fill + 1 + varint_size(value.size()) + value.size();
        make_room(new_size);
        if (cells > 0 && new_head != old_head) {
            std::memmove(block_ + new_head, block_ + old_head, cells);
        }
        put_varint(block_, static_cast<std::uint64_t>(index) + 1);
        std::uint8_t* out = block_ + new_head + cells;
        if (fill > 0) {
            std::memset(out, 0, fill); // the empty cells: picture 0, length 0
            out += fill;
        }
        *out++ = 0; // the new cell's picture
        out = put_varint(out, value.size());
        std::memcpy(out, value.data(), value.size());
    }

    // Cell `index` becomes (value, picture), or that cell is put before the old cell `index`
    // when `insert` is set. Cells missing before `index` are stored empty.
    void write(int index, std::string_view value, int picture, bool insert) {
        const int old_count = count();
        const int new_count = insert ? old_count + 1 : std::max(old_count, index + 1);
        const std::size_t old_head = block_ == nullptr ? 0 : varint_size(old_count);
        const std::size_t new_head = varint_size(static_cast<std::uint64_t>(new_count));
        const span old_cell = find(index);
        // The old block: [head][before][old cell][after]; the new one: [head][before][empty
        // cells][new cell][after].
        const std::size_t old_size = block_size();
        const std::size_t before = old_cell.begin > old_head ? old_cell.begin - old_head : 0;
        const std::size_t replaced = insert ? 0 : old_cell.end - old_cell.begin;
        const std::size_t after = old_size - old_head - before - replaced;
        const std::size_t fill =
            index > old_count ? 2 * static_cast<std::size_t>(index - old_count) : 0;
        const auto picture_bits = static_cast<std::uint64_t>(static_cast<std::uint32_t>(picture));
        const std::size_t new_cell =
            varint_size(picture_bits) + varint_size(value.size()) + value.size();
        const std::size_t new_size = new_head + before + fill + new_cell + after;
        make_room(new_size);
        // The head never shrinks, and when it grows the tail (if any) moves further on than the
        // cells before the index do, so moving the tail first overwrites nothing still to move.
        if (after > 0) {
            std::memmove(block_ + new_head + before + fill + new_cell,
                         block_ + old_head + before + replaced, after);
        }
        if (before > 0 && new_head != old_head) {
            std::memmove(block_ + new_head, block_ + old_head, before);
        }
        put_varint(block_, static_cast<std::uint64_t>(new_count));
        std::uint8_t* out = block_ + new_head + before;
        if (fill > 0) {
            std::memset(out, 0, fill); // the empty cells: picture 0, length 0
            out += fill;
        }
        out = put_varint(out, picture_bits);
        out = put_varint(out, value.size());
        if (!value.empty()) {
            std::memcpy(out, value.data(), value.size());
        }
    }

    // A row's block holds at least this many bytes: room for a few short cells, so that a row
    // filled from its first cell on takes one allocation, not one per cell. Blocks never
    // shrink, so a size within it needs no look at the allocation.
    static constexpr std::size_t first_room = 64;

    // The block can hold `size` bytes: allocated on first use, grown (contents kept) when full.
    void make_room(std::size_t size) {
        if (block_ == nullptr) {
            block_ = static_cast<std::uint8_t*>(std::malloc(std::max(size, first_room)));
            if (block_ == nullptr) {
                throw std::bad_alloc();
            }
            return;
        }
        if (size <= first_room || size <= malloc_usable_size(block_)) {
            return;
        }
        auto* grown = static_cast<std::uint8_t*>(std::realloc(block_, size));
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        block_ = grown;
    }

    std::uint8_t* block_ = nullptr;
};

struct column_info {
    int width = 0;
    QString title; // decoded once, when the column is inserted
    list_column_options options;
    std::optional<QFont> font;
};

// The text of a cell as Qt draws it: up to the first zero byte.
inline std::string_view shown_bytes(std::string_view s) {
    const void* zero = s.empty() ? nullptr : std::memchr(s.data(), 0, s.size());
    return zero == nullptr
               ? s
               : s.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - s.data()));
}

} // namespace

struct SuperListBox::storage {
    explicit storage(SuperListBox* owner) : list(owner) {}

    SuperListBox* list;
    std::vector<column_info> columns;
    std::vector<packed_cells> rows;
    std::vector<std::uint8_t> marks; // one per row, 1: marked
    std::size_t marked_count = 0;
    int last_marked = 0; // a marked row when marked_count is 1 (a hint, checked before use)
    int current = 0;
    int multi = 0;
    std::vector<skin_piece> pieces;
    bool flush_pending = false;

    int row_count() const { return static_cast<int>(rows.size()); }
    bool has_row(int row) const { return row >= 1 && row <= row_count(); }
    bool has_cell(int row, int column) const {
        return has_row(row) && column >= 1 && column <= static_cast<int>(columns.size());
    }

    // Rows that fit whole below the header; at least one.
    int rows_in_view() const {
        return std::max(1, (list->viewport()->height() - header_height) / row_height);
    }
    int total_width() const {
        int sum = 0;
        for (const column_info& c : columns) {
            sum += c.width;
        }
        return sum;
    }

    void sync_scroll_bars() {
        QScrollBar* v = list->verticalScrollBar();
        const int page = rows_in_view();
        v->setRange(0, std::max(0, row_count() - page));
        v->setPageStep(page);
        v->setSingleStep(1);
        QScrollBar* h = list->horizontalScrollBar();
        const int width = list->viewport()->width();
        h->setRange(0, std::max(0, total_width() - width + 2));
        h->setPageStep(std::max(1, width));
        h->setSingleStep(20);
    }

    // One redraw and one scroll-range update for any number of changes in a row: the first
    // change posts them, later ones find them pending.
    void schedule_flush() {
        if (flush_pending) {
            return;
        }
        flush_pending = true;
        QMetaObject::invokeMethod(
            list,
            [this] {
                flush_pending = false;
                sync_scroll_bars();
                list->viewport()->update();
            },
            Qt::QueuedConnection);
    }

    void set_mark(int row, bool on) {
        std::uint8_t& m = marks[static_cast<std::size_t>(row) - 1];
        if (static_cast<bool>(m) == on) {
            return;
        }
        m = on ? 1 : 0;
        if (on) {
            ++marked_count;
            last_marked = row;
        } else {
            --marked_count;
            if (row == current) {
                current = 0; // the current row is the selected one: none once its mark is gone
            }
        }
    }

    void clear_marks_except(int keep) {
        if (marked_count == 0) {
            return;
        }
        const bool keep_marked = has_row(keep) && marks[static_cast<std::size_t>(keep) - 1];
        if (marked_count == 1 && has_row(last_marked) &&
            marks[static_cast<std::size_t>(last_marked) - 1]) {
            if (last_marked != keep) {
                set_mark(last_marked, false);
            }
            return;
        }
        std::fill(marks.begin(), marks.end(), std::uint8_t{0});
        marked_count = 0;
        if (current != keep) {
            current = 0;
        }
        if (keep_marked) {
            set_mark(keep, true);
        }
    }

    // A click on a row, or a key that moves to it: it becomes current and marked; `toggle` (Ctrl
    // with multiple selection) flips its mark and leaves the others.
    void choose(int row, bool toggle) {
        current = row;
        if (multi != 0 && toggle) {
            set_mark(row, !marks[static_cast<std::size_t>(row) - 1]);
        } else {
            clear_marks_except(row);
            set_mark(row, true);
        }
        scroll_to(row);
        list->viewport()->update();
    }

    void scroll_to(int row) {
        if (!has_row(row)) {
            return;
        }
        sync_scroll_bars();
        QScrollBar* v = list->verticalScrollBar();
        const int first = v->value() + 1;
        const int page = rows_in_view();
        if (row < first) {
            v->setValue(row - 1);
        } else if (row > first + page - 1) {
            v->setValue(row - page);
        }
    }

    const skin_piece* piece(int index) const {
        if (index < static_cast<int>(pieces.size())) {
            const skin_piece& p = pieces[static_cast<std::size_t>(index)];
            if (p.picture != nullptr || p.fill_argb != 0) {
                return &p;
            }
        }
        return nullptr;
    }

    // Draws the list's skin piece `index` over `rect`, or the flat colour when it has none.
    void draw(QPainter& painter, int index, const QRect& rect, const QColor& flat) const {
        if (const skin_piece* p = piece(index)) {
            platform::draw_skin_piece(painter, rect, *p);
        } else {
            painter.fillRect(rect, flat);
        }
    }

    void paint(QPainter& painter) const;
};

void SuperListBox::storage::paint(QPainter& painter) const {
    const int w = list->viewport()->width();
    const int h = list->viewport()->height();
    const int dx = -list->horizontalScrollBar()->value();
    const QRect whole(0, 0, w, h);
    const QRect inner(1, 1, w - 2, h - 2);

    // The area and its one-pixel frame.
    if (const skin_piece* p = piece(piece_area)) {
        platform::draw_skin_piece(painter, whole, *p);
    } else {
        painter.fillRect(whole, area_colour);
        painter.setPen(frame_colour);
        painter.drawRect(QRect(0, 0, w - 1, h - 1));
    }

    // Rows in view, below the header and inside the frame.
    const int first = list->verticalScrollBar()->value() + 1;
    const int last = std::min(row_count(), first + (h - header_height) / row_height + 1);
    painter.save();
    painter.setClipRect(QRect(1, header_height, w - 2, h - 1 - header_height));
    for (int row = first; row <= last; ++row) {
        const int y = header_height + (row - first) * row_height;
        const QRect band(1, y, w - 2, row_height);
        const bool marked = marks[static_cast<std::size_t>(row) - 1] != 0;
        if (marked) {
            draw(painter, piece_highlight, band, highlight_colour);
        } else {
            draw(painter, piece_row, band, row_colour);
            draw(painter, piece_row_divider, QRect(1, y + row_height - 1, w - 2, 1),
                 divider_colour);
        }
        const packed_cells& cells = rows[static_cast<std::size_t>(row) - 1];
        int x = dx;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const column_info& column = columns[c];
            const QRect box(x, y, column.width, row_height);
            x += column.width;
            if (box.right() < 0 || box.left() >= w || column.width <= 0) {
                continue;
            }
            const packed_cells::cell cell = cells.at(static_cast<int>(c));
            const QImage& image = platform::picture_for_value(cell.picture);
            int text_left = box.left() + text_padding;
            if (!image.isNull()) {
                QSize size = image.size();
                if (column.options.picture_width > 0 && column.options.picture_height > 0) {
                    size = QSize(column.options.picture_width, column.options.picture_height);
                }
                size = size.boundedTo(QSize(box.width(), row_height)).expandedTo(QSize(1, 1));
                if (column.options.kind == 1 || cell.text.empty()) {
                    const QRect target(box.left() + (box.width() - size.width()) / 2,
                                       y + (row_height - size.height()) / 2, size.width(),
                                       size.height());
                    painter.save();
                    painter.setClipRect(box, Qt::IntersectClip);
                    painter.drawImage(target, image);
                    painter.restore();
                } else {
                    const QRect target(text_left, y + (row_height - size.height()) / 2,
                                       size.width(), size.height());
                    painter.drawImage(target, image);
                    text_left = target.right() + 1 + text_padding;
                }
            }
            const std::string_view bytes = shown_bytes(cell.text);
            if (bytes.empty()) {
                continue;
            }
            const QFont& font = column.font ? *column.font : list->font();
            painter.setFont(font);
            painter.setPen(marked ? highlight_text_colour : text_colour);
            const QRect text_box(text_left, y, box.right() - text_padding - text_left + 1,
                                 row_height);
            if (text_box.width() <= 0) {
                continue;
            }
            Qt::Alignment align = Qt::AlignVCenter;
            align |= column.options.alignment == 1   ? Qt::AlignHCenter
                     : column.options.alignment == 2 ? Qt::AlignRight
                                                     : Qt::AlignLeft;
            const QString shown = QFontMetrics(font).elidedText(gbk_to_qstring(bytes),
                                                                Qt::ElideRight, text_box.width());
            painter.drawText(text_box, static_cast<int>(align), shown);
        }
    }
    painter.restore();

    // The column header strip, with the titles and a short divider after each column.
    const QRect strip(1, 1, w - 2, header_height - 1);
    if (const skin_piece* p = piece(piece_header)) {
        platform::draw_skin_piece(painter, strip, *p);
    } else {
        painter.fillRect(strip, header_colour);
        painter.fillRect(QRect(1, 1, w - 2, 1), Qt::white);
        painter.fillRect(QRect(1, header_height - 2, w - 2, 1), header_line_colour);
        painter.fillRect(QRect(1, header_height - 1, w - 2, 1), Qt::white);
    }
    painter.save();
    painter.setClipRect(strip);
    int x = dx;
    for (const column_info& column : columns) {
        const QRect box(x, 1, column.width, header_height - 1);
        x += column.width;
        if (column.width <= 0) {
            continue;
        }
        if (!column.title.isEmpty()) {
            const QFont& font = column.font ? *column.font : list->font();
            painter.setFont(font);
            painter.setPen(text_colour);
            const QRect text_box = box.adjusted(text_padding, 0, -text_padding, 0);
            Qt::Alignment align = Qt::AlignVCenter;
            align |= column.options.alignment == 1   ? Qt::AlignHCenter
                     : column.options.alignment == 2 ? Qt::AlignRight
                                                     : Qt::AlignLeft;
            painter.drawText(text_box, static_cast<int>(align),
                             QFontMetrics(font).elidedText(column.title, Qt::ElideRight,
                                                           std::max(0, text_box.width())));
        }
        draw(painter, piece_column_divider, QRect(x - 1, 8, 1, 13), divider_colour);
    }
    painter.restore();
}

SuperListBox::SuperListBox(QWidget* parent)
    : QAbstractScrollArea(parent), d(std::make_unique<storage>(this)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    d->sync_scroll_bars();
}

SuperListBox::SuperListBox(const unit_layout& layout, QWidget* parent) : SuperListBox(parent) {
    setObjectName(QString::fromUtf8(layout.name));
    setGeometry(layout.left, layout.top, layout.width, layout.height);
    if (layout.font_face != nullptr) {
        setFont(platform::layout_font(gbk(layout.font_face), layout.font_size));
    }
    d->pieces = layout.look.parts;
}

SuperListBox::~SuperListBox() = default;

int SuperListBox::list_current_row() const {
    return d->current;
}

void SuperListBox::set_list_multi_select(int on) {
    d->multi = on != 0 ? 1 : 0;
}

int SuperListBox::list_multi_select() const {
    return d->multi;
}

int SuperListBox::first_visible_row() const {
    if (d->rows.empty()) {
        return 0;
    }
    return std::min(verticalScrollBar()->value() + 1, d->row_count());
}

bool SuperListBox::row_selected(int row) const {
    return d->has_row(row) && d->marks[static_cast<std::size_t>(row) - 1] != 0;
}

SuperListBox::storage& SuperListBox::rows() {
    return *d;
}

const SuperListBox::storage& SuperListBox::rows() const {
    return *d;
}

void SuperListBox::paintEvent(QPaintEvent*) {
    if (d->flush_pending) {
        // Painted before the posted update ran (a grab, a resize): the scroll range first.
        d->sync_scroll_bars();
    }
    QPainter painter(viewport());
    d->paint(painter);
}

void SuperListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int y = static_cast<int>(event->position().y());
    if (y < header_height) {
        return;
    }
    const int row = verticalScrollBar()->value() + 1 + (y - header_height) / row_height;
    if (!d->has_row(row)) {
        return;
    }
    d->choose(row, (event->modifiers() & Qt::ControlModifier) != 0);
}

void SuperListBox::mouseReleaseEvent(QMouseEvent* event) {
    // A press chooses the row; its release needs nothing more.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SuperListBox::keyPressEvent(QKeyEvent* event) {
    const int count = d->row_count();
    int target = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        target = d->current > 1 ? d->current - 1 : (count > 0 ? 1 : 0);
        break;
    case Qt::Key_Down:
        target = d->current < count ? d->current + 1 : count;
        break;
    case Qt::Key_Home:
        target = count > 0 ? 1 : 0;
        break;
    case Qt::Key_End:
        target = count;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (target >= 1) {
        d->choose(target, false);
    }
}

void SuperListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    d->sync_scroll_bars();
}

void SuperListBox::scrollContentsBy(int, int) {
    viewport()->update();
}

int ui_list_insert_column(SuperListBox& list, int position, int width, const text& title,
                          const list_column_options& options) {
    SuperListBox::storage& s = list.rows();
    const int count = static_cast<int>(s.columns.size());
    const int index = position >= 1 && position <= count ? position - 1 : count;
    column_info column;
    column.width = std::max(0, width);
    column.title = gbk_to_qstring(shown_bytes(title));
    column.options = options;
    if (!options.font.empty()) {
        column.font = platform::font_from_description(options.font);
    }
    s.columns.insert(s.columns.begin() + index, std::move(column));
    for (packed_cells& cells : s.rows) {
        cells.insert_empty(index);
    }
    s.schedule_flush();
    return index + 1;
}

int ui_list_column_count(const SuperListBox& list) {
    return static_cast<int>(list.rows().columns.size());
}

int ui_list_row_count(const SuperListBox& list) {
    return list.rows().row_count();
}

int ui_list_add_row(SuperListBox& list) {
    SuperListBox::storage& s = list.rows();
    s.rows.emplace_back();
    s.marks.push_back(0);
    s.schedule_flush();
    return s.row_count();
}

bool ui_list_delete_row(SuperListBox& list, int row) {
    SuperListBox::storage& s = list.rows();
    if (!s.has_row(row)) {
        return false;
    }
    const auto at = static_cast<std::size_t>(row) - 1;
    if (s.marks[at]) {
        --s.marked_count;
    }
    s.rows.erase(s.rows.begin() + static_cast<std::ptrdiff_t>(at));
    s.marks.erase(s.marks.begin() + static_cast<std::ptrdiff_t>(at));
    if (s.current == row) {
        s.current = 0;
    } else if (s.current > row) {
        --s.current;
    }
    if (s.last_marked > row) {
        --s.last_marked;
    } else if (s.last_marked == row) {
        s.last_marked = 0;
    }
    s.schedule_flush();
    return true;
}

text ui_list_get_cell_text(const SuperListBox& list, int row, int column) {
    const SuperListBox::storage& s = list.rows();
    if (!s.has_cell(row, column)) {
        return {};
    }
    return text(s.rows[static_cast<std::size_t>(row) - 1].at(column - 1).text);
}

void ui_list_get_cell_text(const SuperListBox& list, int row, int column, std::string_view& out) {
    const SuperListBox::storage& s = list.rows();
    out = s.has_cell(row, column) ? s.rows[static_cast<std::size_t>(row) - 1].at(column - 1).text
                                  : std::string_view();
}

void ui_list_get_row_texts(const SuperListBox& list, int row, std::vector<std::string_view>& out) {
    const SuperListBox::storage& s = list.rows();
    out.clear();
    if (s.has_row(row)) {
        s.rows[static_cast<std::size_t>(row) - 1].texts(s.columns.size(), out);
    }
}

void ui_list_set_cell_text(SuperListBox& list, int row, int column, const text& value, bool) {
    SuperListBox::storage& s = list.rows();
    if (!s.has_cell(row, column)) {
        return;
    }
    // A cell keeps every byte of its text, zero bytes too; only its drawing stops at one.
    s.rows[static_cast<std::size_t>(row) - 1].set_text(column - 1, value);
    s.schedule_flush();
}

void ui_list_set_cell_picture(SuperListBox& list, int row, int column, int picture_value) {
    SuperListBox::storage& s = list.rows();
    if (!s.has_cell(row, column)) {
        return;
    }
    s.rows[static_cast<std::size_t>(row) - 1].set_picture(column - 1, picture_value);
    s.schedule_flush();
}

int ui_list_get_cell_picture(const SuperListBox& list, int row, int column) {
    const SuperListBox::storage& s = list.rows();
    if (!s.has_cell(row, column)) {
        return 0;
    }
    return s.rows[static_cast<std::size_t>(row) - 1].at(column - 1).picture;
}

void ui_list_set_row_selected(SuperListBox& list, int row, bool state, bool make_current,
                              bool redraw) {
    SuperListBox::storage& s = list.rows();
    if (!s.has_row(row)) {
        return;
    }
    if (state && s.multi == 0) {
        s.clear_marks_except(row);
    }
    s.set_mark(row, state);
    if (make_current) {
        s.current = row;
    }
    if (redraw) {
        s.schedule_flush();
    }
}

void ui_list_scroll_to_row(SuperListBox& list, int row) {
    SuperListBox::storage& s = list.rows();
    s.scroll_to(row);
    s.schedule_flush();
}

void ui_list_refresh(SuperListBox& list) {
    SuperListBox::storage& s = list.rows();
    s.sync_scroll_bars();
    list.viewport()->update();
}
