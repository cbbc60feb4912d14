// list_ops: the program's list operations on a multi-column list, and the record file writer and
// reader. The class holds no data; every operation takes the list it works on.
#pragma once

#include "platform/text.h"
#include "platform/ui/super_list_box.h"

#include <initializer_list>
#include <memory>

// The fields that a load hands back, read like a list of texts. A load adds its fields without
// copying them: the list keeps the load's bytes and parts them into texts when first read, so a
// list that nobody reads costs next to nothing.
class field_list {
public:
    field_list() = default;
    field_list(std::initializer_list<text> texts) : texts_(texts) {}

    // The fields, those of earlier loads read first.
    const text_list& texts() const;
    std::size_t size() const { return texts().size(); }
    bool empty() const { return texts().empty(); }
    const text& operator[](std::size_t i) const { return texts()[i]; }
    void push_back(text field);

    // The fields of the lines of `bytes` (as core_split_lines parts them), read when first
    // needed: each line's non-empty fields as line_fields gives them for `columns` columns or,
    // with `every_field`, every field of the line as core_split_text gives it, the empty ones too.
    void add_lines(std::shared_ptr<const text> bytes, std::string_view separator,
                   std::size_t columns, bool every_field);

private:
    struct pending_lines {
        std::shared_ptr<const text> bytes;
        text separator;
        std::size_t columns = 0;
        bool every_field = false;
    };
    mutable text_list texts_;
    mutable std::vector<pending_lines> pending_;
};

class list_ops {
public:
    list_ops() = default;
    list_ops(const list_ops&) = delete;
    list_ops& operator=(const list_ops&) = delete;
    virtual ~list_ops();

    // The operations, in the order of the class's table.

    // Does nothing; run once before the object goes away.
    virtual void list_ops_destroy();
    // Shows the picture in `column` of every row (choice 0), or of rows a to b read from the
    // range texts {a, b} when b > a (any other choice; b is read first). Always 1.
    virtual int set_column_picture(超级列表框EX& list, const byte_set& picture, int column,
                                   const text_list& range, int choice);
    // Unmarks every row and refreshes the list once; the row count afterwards.
    virtual int clear_row_selection(超级列表框EX& list);
    // Marks the rows whose searched cells hold a keyword: every column, or the columns written in
    // `column_texts` when `use_given_columns` is not 0. Mode 1: several marks, no scrolling; any
    // other mode: one mark at a time, each hit row scrolled into view. Never clears a mark.
    // Always the empty text.
    virtual text search_rows(超级列表框EX& list, const text_list& column_texts,
                             int use_given_columns, const text_list& keywords, int mode,
                             int unused = 0);
    // Writes the cells of `columns` of every row, joined by `separator`, each line ended by
    // CR LF, as the file's whole new content: the file is replaced at once, or not at all. True
    // when the write succeeded; a failed write leaves the previous file as it was. (The
    // separators before a line's empty last cells are left out where the text before them ends
    // in a broken character that would take them in.)
    virtual bool save_list_to_file(超级列表框EX& list, const text& path, const int_list& columns,
                                   const text& separator);
    // Reads the file's lines (ended by CR LF, LF or CR) and their fields (parted by
    // `separator`). Filling (`fill_list` not 0): one new row per line; field k goes to column
    // `columns[k]`, empty fields leave their cell empty, and each non-empty field is appended to
    // `fields_out`. When a separator follows the last column's field, the last column receives
    // the line's text from its own field to the end, separators included. Collecting (`fill_list`
    // 0, `collect` not 0): every field, empty ones too, appended to `fields_out` only. The result
    // is the number of fields of the last line split, 0 when none was. The rows and `fields_out`
    // share the file's bytes, read once. A file too large for the memory there is loads no row
    // and counts as one that could not be read.
    virtual int load_file_into_list(const text& path, const text& separator, 超级列表框EX& list,
                                    int fill_list, const int_list& columns, int unused,
                                    field_list& fields_out, int collect);
};

// The record file's columns: fields 1, 2, 3 (source, account, password) in list columns 2, 3, 4.
inline const int_list record_columns{2, 3, 4};

// The record file: "Data.TXT" in the program's folder; the empty text when that folder is unknown.
text record_file_path();
