// list_ops: the list operations and the record file's writer and reader.
#include "list/list_ops.h"

#include "platform/core.h"
#include "platform/ui/picture_object.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Every line of a written file ends with CR LF, the last one too; only CR LF parts lines.
constexpr std::string_view line_end = "\r\n";

// The most that a save reserves for its text on a guess; a larger text grows as it is built.
constexpr std::size_t largest_guess = std::size_t{1} << 31;
// The most fields that a load makes room for on a guess.
constexpr std::size_t largest_field_guess = std::size_t{1} << 26;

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

    // The whole content is built in memory and written in one call.
    text content;
    // Each row's texts are read in one pass, in place: nothing is copied but into the content.
    std::vector<std::string_view> cells;
    const auto cell_at = [&cells](int column) {
        return column >= 1 && static_cast<std::size_t>(column) <= cells.size()
                   ? cells[static_cast<std::size_t>(column) - 1]
                   : std::string_view();
    };
    for (int row = 1; row <= row_count; ++row) {
        ui_list_get_row_texts(list, row, cells);
        const std::size_t column_count = columns.size();
        for (std::size_t j = 0; j < column_count; ++j) {
            content += cell_at(columns[j]);
            if (j + 1 < column_count)
                content += separator;
        }
        content += line_end;
        // The first line gives the size to expect. Room that is reserved but never written
        // costs no memory, so the guess is generous and the text is not moved while it grows.
        if (row == 1 && row_count > 1) {
            const std::size_t line = std::max<std::size_t>(content.size(), 32);
            const auto rows = static_cast<std::size_t>(row_count);
            if (line <= largest_guess / 2 / rows)
                content.reserve(2 * line * rows);
        }
    }

    // The text's bytes are written where they lie: the content is not copied once more.
    return core_write_file(path, content);
}

int list_ops::load_file_into_list(const text& path, const text& separator, 超级列表框EX& list,
                                  int fill_list, const int_list& columns, int /*unused*/,
                                  text_list& fields_out, int collect) {
    // The file's text is kept whole, every byte of it (a zero byte is a byte of its field); lines
    // and fields are views into it, and only the fields that are kept become texts of their own.
    // A file that could not be read gives no line (the program says so when its window shows).
    text whole;
    core_read_file(path, whole);
    std::vector<std::string_view> lines;
    core_split_text(whole, line_end, lines);
    const std::size_t line_count = lines.size();
    int field_count = 0;
    std::vector<std::string_view> fields;

    if (fill_list != 0) {
        const std::size_t column_limit = columns.size();
        // Each line gives at most one field per column: room for that many, so that the list of
        // fields is not moved while it grows (room never written costs no memory).
        if (column_limit > 0 && line_count <= largest_field_guess / column_limit)
            fields_out.reserve(fields_out.size() + line_count * column_limit);
        for (std::size_t i = 0; i < line_count; ++i) {
            const std::string_view line = lines[i];
            core_split_text(line, separator, fields);
            field_count = static_cast<int>(fields.size());

            // Every line adds a row, also an empty one.
            ui_list_add_row(list);

            // A non-empty field beyond the last column has no column of its own: the last column
            // then receives the line's whole text from its own field onward, separators and all,
            // so that nothing is lost (a password "p|q" comes back as "p|q"). Without any column
            // such fields are passed over.
            const std::size_t used = std::min(fields.size(), column_limit);
            if (fields.size() > column_limit && column_limit > 0) {
                const bool beyond = std::any_of(fields.begin() + column_limit, fields.end(),
                                                [](std::string_view f) { return !f.empty(); });
                if (beyond) {
                    std::size_t offset = 0;
                    for (std::size_t k = 0; k + 1 < column_limit; ++k)
                        offset += fields[k].size() + separator.size();
                    fields[column_limit - 1] = line.substr(offset);
                }
            }

            const int row = ui_list_row_count(list);
            for (std::size_t k = 0; k < used; ++k) {
                if (fields[k].empty())
                    continue;
                text field(fields[k]);
                ui_list_set_cell_text(list, row, columns[k], field, true);
                fields_out.push_back(std::move(field));
            }
        }
    } else if (collect != 0) {
        for (std::size_t i = 0; i < line_count; ++i) {
            core_split_text(lines[i], separator, fields);
            field_count = static_cast<int>(fields.size());
            for (std::string_view field : fields)
                fields_out.emplace_back(field);
        }
    } else {
        // Neither mode: the file has been read and split, and nothing changes.
        return 0;
    }
    return field_count;
}

text record_file_path() {
    return core_program_folder() + "/Data.TXT";
}
