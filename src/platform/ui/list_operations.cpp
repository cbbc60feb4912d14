// The list operations: thin functions over the multi-column list's model and view.
#include "platform/ui/super_list_box.h"

#include "platform/ui/font.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace {

// Rows and columns are numbered from 1 on this side and from 0 in the model, so a valid row lies
// in 1..rowCount; 0, negatives and any row of an empty list are rejected.
bool has_row(const SuperListBox& list, int row) {
    return row >= 1 && row <= list.rows().rowCount();
}

// Both numbers must be in range. Callers turn every out-of-range cell into a no-op or an empty
// result rather than an error.
bool has_cell(const SuperListBox& list, int row, int column) {
    return has_row(list, row) && column >= 1 && column <= list.rows().columnCount();
}

} // namespace

int ui_list_insert_column(SuperListBox& list, int position, int width, const text& title,
                          const list_column_options& options) {
    const int count = list.rows().columnCount();
    // A position outside 1..count appends. With 3 columns, position 2 inserts at model index 1 and
    // returns 2, while position 0 or 9 inserts at index 3 and returns 4.
    const int at = position >= 1 && position <= count ? position - 1 : count;
    ListModel::column column;
    column.width = std::max(0, width);
    column.title = gbk_to_qstring(title);
    column.options = options;
    // An empty description leaves the column's font at its default.
    if (!options.font.empty())
        column.font = platform::font_from_description(options.font);
    list.rows().insert_column(at, std::move(column));
    // The width is set only after the model has the column, so the view has a section at that
    // index to size. A negative width is clamped to 0 here as in the model.
    list.setColumnWidth(at, std::max(0, width));
    return at + 1;
}

int ui_list_column_count(const SuperListBox& list) {
    return list.rows().columnCount();
}

int ui_list_row_count(const SuperListBox& list) {
    return list.rows().rowCount();
}

int ui_list_add_row(SuperListBox& list) {
    list.rows().add_row();
    // The count after adding, read from the model.
    return list.rows().rowCount();
}

int ui_list_add_lines(SuperListBox& list, std::shared_ptr<const text> bytes,
                      std::string_view separator, const int_list& columns,
                      std::string_view* last_line) {
    std::vector<int> targets;
    targets.reserve(columns.size());
    // Converted from 1-based to 0-based with no range check, so {1, 3} becomes {0, 2}.
    for (int column : columns)
        targets.push_back(column - 1);
    return list.rows().add_lines(std::move(bytes), separator, targets, last_line);
}

bool ui_list_delete_row(SuperListBox& list, int row) {
    if (!has_row(list, row))
        return false;
    // Gone with its row, the current row does not pass to a neighbour.
    if (list.currentIndex().row() == row - 1)
        list.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // The row leaves the model only after the current index is cleared above.
    list.rows().remove_row(row - 1);
    // Marks may have moved with the removal. A current index left on an unmarked row is cleared.
    list.drop_unselected_current();
    return true;
}

text ui_list_get_cell_text(const SuperListBox& list, int row, int column) {
    std::string_view cell;
    // The view is copied into owned text. It is empty for a cell outside the list.
    ui_list_get_cell_text(list, row, column, cell);
    return text(cell);
}

void ui_list_get_cell_text(const SuperListBox& list, int row, int column, std::string_view& out) {
    out = has_cell(list, row, column) ? list.rows().cell_text(row - 1, column - 1)
                                      : std::string_view();
}

void ui_list_get_row_texts(const SuperListBox& list, int row, std::vector<std::string_view>& out) {
    if (has_row(list, row))
        list.rows().row_texts(row - 1, out);
    else
        out.clear();
}

void ui_list_set_cell_text(SuperListBox& list, int row, int column, const text& value, bool) {
    // A cell keeps every byte of its text, zero bytes too; only its drawing stops at one.
    if (has_cell(list, row, column))
        list.rows().set_cell_text(row - 1, column - 1, value);
}

void ui_list_set_cell_picture(SuperListBox& list, int row, int column, int picture_value) {
    if (has_cell(list, row, column))
        list.rows().set_cell_picture(row - 1, column - 1, picture_value);
}

int ui_list_get_cell_picture(const SuperListBox& list, int row, int column) {
    // 0 outside the list, the same value as a cell with no picture.
    return has_cell(list, row, column) ? list.rows().cell_picture(row - 1, column - 1) : 0;
}

void ui_list_set_row_selected(SuperListBox& list, int row, bool state, bool make_current, bool) {
    const QModelIndex index = list.rows().index(row - 1, 0);
    // Both checks must pass before the selection model is touched.
    if (!has_row(list, row) || !index.isValid())
        return;
    QItemSelectionModel* marks = list.selectionModel();
    // Unmarking deselects only this row. Marking adds to the other marks when several are allowed,
    // and otherwise replaces them. Rows widens the change to the whole row.
    const QItemSelectionModel::SelectionFlags how = !state ? QItemSelectionModel::Deselect
                                                    : list.list_multi_select() != 0
                                                        ? QItemSelectionModel::Select
                                                        : QItemSelectionModel::ClearAndSelect;
    marks->select(index, how | QItemSelectionModel::Rows);
    if (make_current) {
        // Made current without scrolling to it, now or when the list is shown.
        const bool scrolls = list.hasAutoScroll();
        list.setAutoScroll(false);
        // NoUpdate leaves the marks as set above. With state false the row becomes current while
        // unmarked, so list_current_row reports 0 for it.
        marks->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        // Restores the previous setting rather than forcing it on.
        list.setAutoScroll(scrolls);
    }
}

void ui_list_scroll_to_row(SuperListBox& list, int row) {
    // An out-of-range row is ignored, and a row already in view does not scroll.
    list.scroll_to_row(row);
}

void ui_list_refresh(SuperListBox& list) {
    list.refresh();
}
