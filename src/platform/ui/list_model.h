// The rows of the multi-column list as a Qt table model over their own GBK bytes. The rows that a
// load brings are lines of one buffer that the rows share, parted into cells only when a cell is
// read; a row added or changed later keeps its own cells. A cell is decoded only to be shown, and
// then only as much of it as its column can show.
#pragma once

#include "platform/text.h"

#include <QAbstractTableModel>
#include <QFont>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

// Options of a column beyond its title, as the layout gives them: kind (1: picture column),
// picture width and height, alignment (1: centred, 2: right, any other: left), whether the
// picture column is fixed, and a font description made by ui_make_font (empty: the list's font).
struct list_column_options {
    int kind = 0;
    int picture_width = 0;
    int picture_height = 0;
    int alignment = 0;
    bool picture_fixed = false;
    byte_set font;
};

// The fields of a line as a load puts them into `count` columns: the line parted at `separator`
// (views into `line`, in `fields`, cleared first), at most `count` of them. When the line has a
// separator after the last column's field, that column takes everything from its field to the
// end of the line, separators and all, so that nothing is lost: a password "p|q", "p|" or "|"
// comes back as it was. With no column at all, no field.
void line_fields(std::string_view line, std::string_view separator, std::size_t count,
                 std::vector<std::string_view>& fields);

class ListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // A cell shows no more bytes than this for each pixel of its width: no character is drawn
    // narrower than a quarter of a pixel per byte.
    static constexpr std::size_t shown_bytes_per_pixel = 4;

    struct column {
        int width = 0;
        QString title; // decoded once, when the column is inserted
        list_column_options options;
        std::optional<QFont> font;
    };

    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The shown text (Qt::DisplayRole), the picture (Qt::DecorationRole), the column's font and
    // alignment.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows and columns count from 0 here; the callers check the bounds.

    // Inserts the column before `position` (0 to the count); the cells from there move one on.
    void insert_column(int position, column c);
    const column& column_at(int c) const { return columns_[static_cast<std::size_t>(c)]; }

    // Appends an empty row.
    void add_row();
    // Appends one row for each line of `bytes` (as core_split_lines gives them), whose cells are
    // the line's fields as line_fields gives them: field k in column `columns[k]` (from 0; one
    // the list does not have takes nothing). The rows keep `bytes`. Returns the number of rows
    // added; `last_line` receives the last of them. Should memory run out, std::bad_alloc leaves
    // the model as it was.
    int add_lines(std::shared_ptr<const text> bytes, std::string_view separator,
                  const std::vector<int>& columns, std::string_view* last_line = nullptr);
    void remove_row(int row);

    // The cell's bytes, valid until the model changes.
    std::string_view cell_text(int row, int column) const;
    // The texts of all the row's cells in `out` (cleared first; its room is kept).
    void row_texts(int row, std::vector<std::string_view>& out) const;
    void set_cell_text(int row, int column, std::string_view value);
    int cell_picture(int row, int column) const;
    void set_cell_picture(int row, int column, int value);
    // What the cell shows: its text up to the first zero byte, decoded from no more than `limit`
    // bytes; a text cut short ends in "…".
    QString shown_text(int row, int column, std::size_t limit) const;
    // The bytes decoded for showing since the model was made (to check that a long cell is not
    // decoded whole).
    std::size_t decoded_bytes() const { return decoded_bytes_; }

private:
    // One row: a line of the buffer of load `load` (from 1), parted into cells when read, or a
    // row of its own (`load` 0) with its cells, a text per column up to the last one set. 16
    // bytes a row: at a million records the rows cost 16 MB beside the file's 42 MB (a row
    // record holding a vector of its own would take 24 bytes and one allocation a row more).
    class row {
    public:
        row() = default;
        row(const char* line, std::uint32_t length, std::uint32_t load)
            : data_(const_cast<char*>(line)), length_(length), load_(load) {}
        row(row&& other) noexcept { swap(other); }
        row& operator=(row&& other) noexcept {
            swap(other);
            return *this;
        }
        ~row() {
            if (load_ == 0)
                delete static_cast<std::vector<text>*>(data_);
        }

        std::uint32_t load() const { return load_; }
        std::string_view line() const { return {static_cast<const char*>(data_), length_}; }
        // A row of its own: its cells, made on first use.
        std::vector<text>& own_cells();
        const std::vector<text>* own_cells() const {
            return load_ == 0 ? static_cast<const std::vector<text>*>(data_) : nullptr;
        }
        // Makes it a row of its own with these cells.
        void take_cells(std::vector<text> cells);

    private:
        void swap(row& other) noexcept;
        // A loaded row: its line's first byte (never written through); a row of its own: its
        // cells, or null while it has none.
        void* data_ = nullptr;
        std::uint32_t length_ = 0;
        std::uint32_t load_ = 0;
    };

    // A load: the bytes its rows are lines of, how a line is parted, and how many of its rows are
    // left (the bytes go with the last of them).
    struct load_info {
        std::shared_ptr<const text> bytes;
        text separator;
        std::vector<int> columns;
        std::size_t rows = 0;
    };

    // A loaded line's fields in the cells of their columns (`cells`: one per column).
    void place_fields(std::string_view line, const load_info& load,
                      std::vector<std::string_view>& cells) const;
    // The cells of row `r`, one view per column (the row last read is kept parted, since a row
    // is drawn cell by cell).
    const std::vector<std::string_view>& cells_of(int r) const;
    void forget_parted_row() const { parted_row_ = -1; }
    void release_from_load(const row& r);
    // Cells changed: one dataChanged for every change until the event loop runs (filling a
    // column of a million rows signals once).
    void changed(int r, int c);

    std::vector<column> columns_;
    std::vector<row> rows_;
    std::vector<load_info> loads_;
    // Pictures by column, then row; a column without any picture holds none, and rows past the
    // end show none.
    std::vector<std::vector<int>> pictures_;

    // The fields of a loaded line longer than this are kept once found, by the line's first byte,
    // while its load's bytes live: a very long line is not searched for its separators again at
    // every paint (two rows with a 50 MB password each repaint in 0.3 ms instead of 10 ms).
    static constexpr std::size_t long_line = std::size_t{1} << 16;
    mutable std::unordered_map<const char*, std::vector<std::string_view>> long_line_fields_;

    mutable int parted_row_ = -1;
    mutable std::vector<std::string_view> parted_cells_;
    mutable std::vector<std::string_view> fields_;
    mutable std::size_t decoded_bytes_ = 0;

    bool change_posted_ = false;
    int changed_top_ = 0, changed_bottom_ = -1, changed_left_ = 0, changed_right_ = -1;
};
