// 超级列表框EX: the multi-column list. A table view over ListModel with a 30-pixel header and rows
// 40 pixels high; the row marks are the view's selection (one row at a time, or several with
// list_multi_select), and the current row is the selected one. The ui_list_* operations below are
// thin functions over the model and the view.
#pragma once

#include "platform/layout.h"
#include "platform/text.h"
#include "platform/ui/list_model.h"

#include <QTableView>
#include <memory>

class ListDelegate;

class SuperListBox : public QTableView {
public:
    explicit SuperListBox(QWidget* parent = nullptr);
    SuperListBox(const unit_layout& layout, QWidget* parent);
    ~SuperListBox() override;

    // The selected (current) row, 0 when none.
    int list_current_row() const;
    // 1: several rows may be marked at once; 0: one at a time (marking a row unmarks the others).
    void set_list_multi_select(int on);
    int list_multi_select() const;

    // Observers for tests and the program: first row in view (from 1), whether a row is marked.
    int first_visible_row() const;
    bool row_selected(int row) const;
    ListModel& rows() { return *model_; }
    const ListModel& rows() const { return *model_; }

    // Scrolls the rows only as far as brings the row (from 1) whole into view.
    void scroll_to_row(int row);
    // Lays out and redraws everything.
    void refresh();
    // No current row while none is selected.
    void drop_unselected_current();

    // The cell under a point of the rows' area. A row's band spans the whole width: right of the
    // last column, a point on it gives the row's last cell.
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    // The bands, as far as they are in view, of the rows that the selection touches.
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    // Sets the rows' offset to whole rows from the scroll bar; true when it changed.
    bool align_first_row();

    ListModel* model_;
    ListDelegate* delegate_;
};
using 超级列表框EX = SuperListBox;

// The list operations. Rows and columns count from 1; a row or column that the list does not
// have is passed over (reads give the empty text). Deleting the current row leaves no row
// current.
int ui_list_insert_column(SuperListBox& list, int position, int width, const text& title,
                          const list_column_options& options = {});
int ui_list_column_count(const SuperListBox& list);
int ui_list_row_count(const SuperListBox& list);
// Appends an empty row; returns its number.
int ui_list_add_row(SuperListBox& list);
// Appends one row for each line of `bytes` (ended by CR LF, LF or CR, as core_split_lines parts
// them), its fields parted at `separator` in the columns `columns` names (from 1), as line_fields
// reads them. The rows keep `bytes` and part a line only when a cell is read. Returns the rows
// added; `last_line` receives the last line. Throws std::bad_alloc, with the list unchanged, when
// memory runs out.
int ui_list_add_lines(SuperListBox& list, std::shared_ptr<const text> bytes,
                      std::string_view separator, const int_list& columns,
                      std::string_view* last_line = nullptr);
bool ui_list_delete_row(SuperListBox& list, int row);
text ui_list_get_cell_text(const SuperListBox& list, int row, int column);
// The same text as a view of the list's own bytes (empty for a cell the list does not have),
// valid until the list changes.
void ui_list_get_cell_text(const SuperListBox& list, int row, int column, std::string_view& out);
// The texts of all the row's cells, column 1 first, as views valid until the list changes, in
// `out` (cleared first; its room is kept): one per column, none for a row the list does not have.
void ui_list_get_row_texts(const SuperListBox& list, int row, std::vector<std::string_view>& out);
// `copy` is the layout's logical option; the cell keeps its own copy either way.
void ui_list_set_cell_text(SuperListBox& list, int row, int column, const text& value,
                           bool copy = false);
void ui_list_set_cell_picture(SuperListBox& list, int row, int column, int picture_value);
int ui_list_get_cell_picture(const SuperListBox& list, int row, int column);
// Marks or unmarks a row. `make_current` (the first option) also makes it the current row; the
// second option (`redraw`) asks for a redraw, which the view does on every change anyway.
void ui_list_set_row_selected(SuperListBox& list, int row, bool state, bool make_current = false,
                              bool redraw = true);
void ui_list_scroll_to_row(SuperListBox& list, int row);
void ui_list_refresh(SuperListBox& list);
