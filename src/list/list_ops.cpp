// list_ops: the list operations and the record file's writer and reader.
#include "list/list_ops.h"

#include "platform/core.h"
#include "platform/ui/picture_object.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Every line of a written file ends with CR LF, the last one too (a read takes CR LF, LF or CR).
constexpr std::string_view line_end = "\r\n";

} // namespace

list_ops::~list_ops() = default;

void list_ops::list_ops_destroy() {}

int list_ops::set_column_picture(超级列表框EX& list, const byte_set& picture, int column,
                                 const text_list& range, int choice) {
    // One temporary picture object per call: the picture is decoded once, whatever the rows.
    picture_object object;
    ui_picture_object_create(object);
    ui_picture_object_reset(object);
    ui_picture_object_add_picture(object, picture);

    const int row_count = ui_list_row_count(list);
    if (choice == 0) {
        for (int row = 1; row <= row_count; ++row)
            ui_list_set_cell_picture(list, row, column, ui_picture_object_get_picture(object, 1));
    } else {
        // The last row is read first. Equal ends write nothing; the rows are handed on as they
        // are, without a test against the list's rows.
        const auto member = [&range](std::size_t k) -> std::string_view {
            return k <= range.size() ? std::string_view(range[k - 1]) : std::string_view();
        };
        const int last = core_text_to_integer(member(2));
        const int first = core_text_to_integer(member(1));
        if (last > first) {
            for (long long row = first; row <= last; ++row)
                ui_list_set_cell_picture(list, static_cast<int>(row), column,
                                         ui_picture_object_get_picture(object, 1));
        }
    }

    ui_picture_object_destroy(object);
    return 1;
}

int list_ops::clear_row_selection(超级列表框EX& list) {
    const int row_count = ui_list_row_count(list);
    for (int row = 1; row <= row_count; ++row)
        ui_list_set_row_selected(list, row, false, false, true);
    ui_list_refresh(list);
    return ui_list_row_count(list);
}

text list_ops::search_rows(超级列表框EX& list, const text_list& column_texts, int use_given_columns,
                           const text_list& keywords, int mode, int /*unused*/) {
    const std::size_t keyword_count = keywords.size();
    const int row_count = ui_list_row_count(list);
    const int column_count = use_given_columns == 0 ? ui_list_column_count(list) : 0;
    const bool marks_many = mode == 1;

    list.set_list_multi_select(marks_many ? 1 : 0);

    // Returns true when the cell had a hit in the scrolling mode, where the cell's other keywords
    // are not tried.
    const auto search_cell = [&](int row, int column) {
        const text cell = ui_list_get_cell_text(list, row, column);
        for (std::size_t k = 0; k < keyword_count; ++k) {
            if (core_find_text(cell, keywords[k], false) == -1)
                continue;
            if (marks_many) {
                ui_list_set_row_selected(list, row, true, false, true);
            } else {
                ui_list_set_row_selected(list, row, true, true, true);
                ui_list_scroll_to_row(list, row);
                return;
            }
        }
    };

    for (int row = 1; row <= row_count; ++row) {
        if (use_given_columns == 0) {
            for (int column = 1; column <= column_count; ++column)
                search_cell(row, column);
        } else {
            const std::size_t given = column_texts.size();
            for (std::size_t j = 0; j < given; ++j)
                search_cell(row, core_text_to_integer(column_texts[j]));
        }
    }

    ui_list_refresh(list);
    return text();
}

bool list_ops::save_list_to_file(超级列表框EX& list, const text& path, const int_list& columns,
                                 const text& separator) {
    const int row_count = ui_list_row_count(list);
    const std::size_t column_count = columns.size();

    // One pass over the rows: each row's texts are views of the list's own bytes, handed to the
    // file as they come, a buffer at a time; the content is never held whole beside the rows.
    return core_write_file(path, [&](file_content& content) {
        std::vector<std::string_view> cells;
        std::vector<std::string_view> fields(column_count);
        for (int row = 1; row <= row_count; ++row) {
            ui_list_get_row_texts(list, row, cells);
            std::size_t filled = 0; // the fields up to the last non-empty one
            for (std::size_t j = 0; j < column_count; ++j) {
                const int column = columns[j];
                fields[j] = column >= 1 && static_cast<std::size_t>(column) <= cells.size()
                                ? cells[static_cast<std::size_t>(column) - 1]
                                : std::string_view();
                if (!fields[j].empty())
                    filled = j + 1;
            }
            // The separators before the empty fields at the end are left out only where the last
            // text ends in a broken character that would take the separator in (a line that
            // ended there when it was read): written, they would move that text's bytes at the
            // next load.
            const std::size_t written =
                filled > 0 && filled < column_count && gbk_runs_into(fields[filled - 1], separator)
                    ? filled
                    : column_count;
            for (std::size_t j = 0; j < written; ++j) {
                if (j > 0)
                    content.append(separator);
                content.append(fields[j]);
            }
            content.append(line_end);
        }
    });
}

int list_ops::load_file_into_list(const text& path, const text& separator, 超级列表框EX& list,
                                  int fill_list, const int_list& columns, int /*unused*/,
                                  field_list& fields_out, int collect) {
    // The file's bytes, every one of them (a zero byte is a byte of its field), read whole and
    // kept once: the rows and the fields are views into them. A file that could not be read gives
    // no line (the program says so when its window shows).
    text whole;
    core_read_file(path, whole);
    if (fill_list == 0 && collect == 0)
        return 0; // neither mode: the file has been read, and nothing changes

    std::string_view last_line;
    bool any_line = false;
    try {
        const auto bytes = std::make_shared<const text>(std::move(whole));
        if (fill_list != 0) {
            // Every line adds a row, also an empty one.
            any_line = ui_list_add_lines(list, bytes, separator, columns, &last_line) > 0;
            fields_out.add_lines(bytes, separator, columns.size(), false);
        } else {
            core_split_lines(*bytes, [&](std::string_view line) {
                last_line = line;
                any_line = true;
            });
            fields_out.add_lines(bytes, separator, 0, true);
        }
    } catch (const std::bad_alloc&) {
        // Too many lines for the memory there is: the file counts as unread, as one that could
        // not be read at all, and no save may take its place.
        core_set_read_failed(path);
        return 0;
    }
    if (!any_line)
        return 0;
    std::vector<std::string_view> fields;
    core_split_text(last_line, separator, fields);
    return static_cast<int>(fields.size());
}

const text_list& field_list::texts() const {
    std::vector<pending_lines> pending;
    pending.swap(pending_);
    std::vector<std::string_view> fields;
    for (const pending_lines& lines : pending) {
        core_split_lines(*lines.bytes, [&](std::string_view line) {
            if (lines.every_field) {
                core_split_text(line, lines.separator, fields);
                texts_.insert(texts_.end(), fields.begin(), fields.end());
                return;
            }
            line_fields(line, lines.separator, lines.columns, fields);
            for (std::string_view field : fields) {
                if (!field.empty())
                    texts_.emplace_back(field);
            }
        });
    }
    return texts_;
}

void field_list::push_back(text field) {
    texts();
    texts_.push_back(std::move(field));
}

void field_list::add_lines(std::shared_ptr<const text> bytes, std::string_view separator,
                           std::size_t columns, bool every_field) {
    pending_.push_back({std::move(bytes), text(separator), columns, every_field});
}

text record_file_path() {
    // With no folder of its own the program has no record file: the empty path names none, so
    // nothing is read or written anywhere else.
    const text folder = core_program_folder();
    return folder.empty() ? text() : folder + "/Data.TXT";
}
