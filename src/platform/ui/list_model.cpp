// The list's rows over their own bytes: loads kept whole and parted when read, rows of their own,
// pictures by column, and what a cell shows.
#include "platform/ui/list_model.h"

#include "platform/ui/picture_object.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace {

// What a column gives its cells and its title alike: its font and alignment.
QVariant column_look(const ListModel::column& col, int role) {
    if (role == Qt::FontRole)
        return col.font ? QVariant(*col.font) : QVariant();
    if (role != Qt::TextAlignmentRole)
        return {};
    // Always vertically centred; 1 centres, 2 right-aligns, and any other value aligns left.
    const int across = col.options.alignment;
    return QVariant(Qt::AlignVCenter | (across == 1   ? Qt::AlignHCenter
                                        : across == 2 ? Qt::AlignRight
                                                      : Qt::AlignLeft));
}

} // namespace

void line_fields(std::string_view line, std::string_view separator, std::size_t count,
                 std::vector<std::string_view>& fields) {
    core_split_text(line, separator, fields);
    // With no columns nothing is placed, even though the line was split.
    if (count == 0) {
        fields.clear();
        return;
    }
    // With fewer fields than columns, each field goes in turn and the remaining columns stay
    // empty.
    if (fields.size() < count)
        return;
    // A separator after the last column's field (a piece may end only at a separator or at the
    // line's end): that column takes the rest of the line, byte for byte.
    const std::string_view last = fields[count - 1];
    // For "a|p|q" with separator "|" and count 2, the last field "p" spans 2 to 3, short of 5, so
    // it becomes "p|q".
    const auto from = static_cast<std::size_t>(last.data() - line.data());
    if (from + last.size() < line.size())
        fields[count - 1] = line.substr(from);
    fields.resize(count);
}

std::vector<text>& ListModel::row::own_cells() {
    // Only meant for a row with load 0; on a loaded row data_ points into shared bytes.
    if (data_ == nullptr)
        data_ = new std::vector<text>();
    return *static_cast<std::vector<text>*>(data_);
}

void ListModel::row::take_cells(std::vector<text> cells) {
    // A loaded row's data_ points into the load's bytes, which the row does not own, so only an
    // own row's vector is freed.
    if (load_ == 0)
        delete static_cast<std::vector<text>*>(data_);
    data_ = new std::vector<text>(std::move(cells));
    length_ = 0;
    load_ = 0;
}

void ListModel::row::swap(row& other) noexcept {
    // The move constructor swaps with a fresh row, which leaves the source an empty own row
    // holding null. Move assignment hands the old contents to `other`, and its destructor frees
    // them.
    std::swap(data_, other.data_);
    std::swap(length_, other.length_);
    std::swap(load_, other.load_);
}

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

ListModel::~ListModel() = default;

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int r = index.row();
    const int c = index.column();
    const column& col = column_at(c);
    switch (role) {
    case Qt::DisplayRole:
        return shown_text(r, c, shown_bytes_per_pixel * static_cast<std::size_t>(col.width));
    case Qt::DecorationRole: {
        const QImage& image = platform::picture_for_value(cell_picture(r, c));
        return image.isNull() ? QVariant() : QVariant(image);
    }
    default:
        return column_look(col, role);
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const column& col = column_at(section);
    return role == Qt::DisplayRole ? QVariant(col.title) : column_look(col, role);
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListModel::insert_column(int position, column c) {
    beginInsertColumns({}, position, position);
    // The kept parted cells hold one view per old column, so they must be dropped.
    forget_parted_row();
    const auto at = static_cast<std::size_t>(position);
    columns_.insert(columns_.begin() + position, std::move(c));
    pictures_.insert(pictures_.begin() + position, std::vector<int>());
    for (row& r : rows_) {
        const std::vector<text>* cells = std::as_const(r).own_cells();
        // An own row holds cells only up to the last one set, so only rows that reach the position
        // get a blank inserted there.
        if (cells != nullptr && cells->size() > at)
            r.own_cells().insert(cells->begin() + position, text());
    }
    for (load_info& load : loads_) {
        // Load maps move along: {0, 1} with a column inserted at 1 becomes {0, 2}.
        for (int& target : load.columns) {
            if (target >= position)
                ++target;
        }
    }
    endInsertColumns();
}

void ListModel::add_row() {
    const int n = rowCount();
    beginInsertRows({}, n, n);
    rows_.emplace_back();
    endInsertRows();
}

int ListModel::add_lines(std::shared_ptr<const text> bytes, std::string_view separator,
                         const std::vector<int>& columns, std::string_view* last_line) {
    // This is the load's index in loads_ plus one, since 0 means an own row. Entries are never
    // removed from loads_, so the number stays valid.
    const auto load_number = static_cast<std::uint32_t>(loads_.size() + 1);
    load_info load{std::move(bytes), text(separator), {}, 0};
    const text& whole = *load.bytes;
    for (int target : columns)
        load.columns.push_back(target >= 0 && target < columnCount() ? target : -1);

    // Room for exactly the rows the lines make, taken before the model changes: a load that runs
    // out of memory leaves the list as it was.
    std::vector<row> fresh;
    fresh.reserve(core_count_lines(whole));
    std::string_view last;
    core_split_lines(whole, [&](std::string_view line) {
        last = line;
        // A row keeps a 32-bit length, so only lines that fit become loaded rows pointing into the
        // shared bytes.
        if (line.size() <= std::numeric_limits<std::uint32_t>::max()) {
            fresh.emplace_back(line.data(), static_cast<std::uint32_t>(line.size()), load_number);
            ++load.rows;
            return;
        }
        // A line too long for a row's length: the row takes its cells as its own.
        std::vector<std::string_view> cells(columns_.size());
        // The line is parted now, with this load's map, and copied into texts that the row owns.
        place_fields(line, load, cells);
        fresh.emplace_back().take_cells(std::vector<text>(cells.begin(), cells.end()));
    });
    if (last_line)
        *last_line = last;
    if (fresh.empty())
        return 0;
    if (!rows_.empty())
        rows_.reserve(rows_.size() + fresh.size());
    loads_.reserve(loads_.size() + 1);

    const int first = rowCount();
    const int added = static_cast<int>(fresh.size());
    beginInsertRows({}, first, first + added - 1);
    forget_parted_row();
    // A load whose lines all became own rows has nothing pointing into it, so it is not kept.
    if (load.rows > 0)
        loads_.push_back(std::move(load));
    if (rows_.empty()) {
        // Into an empty list the fresh vector is swapped in whole, with no copying.
        rows_.swap(fresh);
    } else {
        rows_.insert(rows_.end(), std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
    }
    endInsertRows();
    return added;
}

void ListModel::remove_row(int r) {
    beginRemoveRows({}, r, r);
    forget_parted_row();
    const auto at = static_cast<std::size_t>(r);
    // Runs before the erase so that the load's row count drops; the load's bytes go with its last
    // row.
    release_from_load(rows_[at]);
    rows_.erase(rows_.begin() + r);
    for (std::vector<int>& pictures : pictures_) {
        // A column's vector covers rows only up to its last set picture. Where it reaches this
        // row, later pictures shift up with their rows.
        if (at < pictures.size())
            pictures.erase(pictures.begin() + r);
    }
    endRemoveRows();
}

std::string_view ListModel::cell_text(int r, int c) const {
    // The view points into load bytes or own texts, not into parted_cells_, so it survives later
    // cells_of calls.
    return cells_of(r)[static_cast<std::size_t>(c)];
}

void ListModel::row_texts(int r, std::vector<std::string_view>& out) const {
    const std::vector<std::string_view>& cells = cells_of(r);
    out.assign(cells.begin(), cells.end());
}

void ListModel::set_cell_text(int r, int c, std::string_view value) {
    if (cell_text(r, c) == value)
        return;
    text copy(value); // the value may lie in this very row
    row& x = rows_[static_cast<std::size_t>(r)];
    if (x.load() != 0) {
        // The row takes its own cells: the ones it shows now, then the new one.
        const std::vector<std::string_view>& now = cells_of(r);
        std::vector<text> cells(now.begin(), now.end());
        release_from_load(x);
        x.take_cells(std::move(cells));
    }
    std::vector<text>& cells = x.own_cells();
    const auto at = static_cast<std::size_t>(c);
    // Own rows stop at the last cell set: setting cell 3 of a one-cell row adds empty texts at 1
    // and 2.
    if (cells.size() <= at)
        cells.resize(at + 1);
    cells[at] = std::move(copy);
    // The kept parted views may point at the text just replaced.
    forget_parted_row();
    changed(r, c);
}

int ListModel::cell_picture(int r, int c) const {
    const std::vector<int>& pictures = pictures_[static_cast<std::size_t>(c)];
    const auto at = static_cast<std::size_t>(r);
    return at < pictures.size() ? pictures[at] : 0;
}

void ListModel::set_cell_picture(int r, int c, int value) {
    std::vector<int>& pictures = pictures_[static_cast<std::size_t>(c)];
    const auto at = static_cast<std::size_t>(r);
    if (at >= pictures.size()) {
        // Clearing a picture past the vector's end changes nothing. A real picture grows the
        // column's vector to the full row count, filled with 0.
        if (value == 0)
            return;
        pictures.resize(rows_.size(), 0);
    }
    if (pictures[at] == value)
        return;
    pictures[at] = value;
    changed(r, c);
}

QString ListModel::shown_text(int r, int c, std::size_t limit) const {
    const std::string_view bytes = cell_text(r, c);
    // Whole characters up to the limit; a text ends at its first zero byte.
    std::size_t end = 0;
    // The loop steps one whole character at a time, so it stops at the first boundary at or past
    // `limit` and never splits a character.
    while (end < bytes.size() && end < limit)
        end += gbk_char_length(bytes, end);
    std::string_view head = bytes.substr(0, end);
    bool cut = end < bytes.size();
    // A zero byte within what was read ends the text there, and the text counts as whole, so no
    // ellipsis.
    if (const void* zero = head.empty() ? nullptr : std::memchr(head.data(), 0, head.size())) {
        head =
            head.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - head.data()));
        cut = false;
    } else if (cut && bytes[end] == '\0') {
        cut = false;
    }
    decoded_bytes_ += head.size();
    QString shown = gbk_to_qstring(head);
    if (cut)
        shown += QChar(0x2026);
    return shown;
}

void ListModel::place_fields(std::string_view line, const load_info& load,
                             std::vector<std::string_view>& cells) const {
    const std::vector<std::string_view>* fields = &fields_;
    // Long lines are parted once and kept by their first byte's address. Shorter lines are parted
    // again at each call into the scratch fields_, which the next call overwrites.
    if (line.size() > long_line) {
        const auto [kept, fresh] = long_line_fields_.try_emplace(line.data());
        if (fresh)
            line_fields(line, load.separator, load.columns.size(), kept->second);
        fields = &kept->second;
    } else {
        line_fields(line, load.separator, load.columns.size(), fields_);
    }
    // line_fields leaves no more fields than load.columns has entries, so every k has a target.
    // Empty fields and -1 targets leave the cell empty.
    for (std::size_t k = 0; k < fields->size(); ++k) {
        const int target = load.columns[k];
        if (!(*fields)[k].empty() && target >= 0)
            cells[static_cast<std::size_t>(target)] = (*fields)[k];
    }
}

const std::vector<std::string_view>& ListModel::cells_of(int r) const {
    // Keyed by row index only, so every change to rows or cells must call forget_parted_row first.
    if (parted_row_ == r)
        return parted_cells_;
    // One empty view per column, so any cell a row lacks reads as empty.
    parted_cells_.assign(columns_.size(), std::string_view());
    const row& x = rows_[static_cast<std::size_t>(r)];
    if (x.load() != 0) {
        place_fields(x.line(), loads_[x.load() - 1], parted_cells_);
    } else if (const std::vector<text>* cells = x.own_cells()) {
        // Only the cells that both the row and the list have are copied.
        const std::size_t n = std::min(cells->size(), parted_cells_.size());
        for (std::size_t c = 0; c < n; ++c)
            parted_cells_[c] = (*cells)[c];
    }
    parted_row_ = r;
    return parted_cells_;
}

void ListModel::release_from_load(const row& r) {
    if (r.load() == 0)
        return;
    // loads_ entries stay in place after their rows go, so the load numbers other rows hold stay
    // valid.
    load_info& load = loads_[r.load() - 1];
    if (--load.rows > 0)
        return;
    // The last of its rows: the bytes go, and the fields kept of its long lines with them.
    const char* const first = load.bytes->data();
    const char* const end = first + load.bytes->size();
    std::erase_if(long_line_fields_, [&](const auto& kept) {
        // std::less orders pointers into unrelated buffers totally, so each kept entry is tested
        // for lying inside these bytes.
        return std::less_equal<>()(first, kept.first) && std::less<>()(kept.first, end);
    });
    // Drops this model's reference; the bytes are freed only once no other owner holds them.
    load.bytes.reset();
}

void ListModel::changed(int r, int c) {
    // bottom < top marks an empty range, as at the start (-1 against 0).
    if (changed_bottom_ < changed_top_) {
        changed_top_ = changed_bottom_ = r;
        changed_left_ = changed_right_ = c;
    } else {
        // The range grows to the rectangle around every change: (5, 1) and (2, 3) give rows 2 to 5
        // and columns 1 to 3.
        changed_top_ = std::min(changed_top_, r);
        changed_bottom_ = std::max(changed_bottom_, r);
        changed_left_ = std::min(changed_left_, c);
        changed_right_ = std::max(changed_right_, c);
    }
    // A call is already queued, and it will cover this change as well.
    if (change_posted_)
        return;
    change_posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            change_posted_ = false;
            // Rows may have gone since: what is left of the changed cells.
            const int bottom = std::min(changed_bottom_, rowCount() - 1);
            const int right = std::min(changed_right_, columnCount() - 1);
            const int top = changed_top_;
            const int left = changed_left_;
            changed_bottom_ = changed_right_ = -1;
            changed_top_ = changed_left_ = 0;
            // Nothing is emitted when the changed rows or columns no longer exist.
            if (top <= bottom && left <= right)
                emit dataChanged(index(top, left), index(bottom, right));
        },
        Qt::QueuedConnection);
}
