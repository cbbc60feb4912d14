// 超级列表框EX: the multi-column list. Rows of cells that hold a text (GBK) and a picture; row
// marks; a current row. Rows live in the component's own storage and only the rows in view are
// drawn and decoded, so a million rows cost no widget and no conversion per row. Header 30 pixels
// high, every row 40.
#pragma once

#include "platform/layout.h"
#include "platform/text.h"

#include <QAbstractScrollArea>
#include <memory>

class SuperListBox : public QAbstractScrollArea {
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
    struct storage;
    storage& rows();
    const storage& rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::unique_ptr<storage> d;
};
using 超级列表框EX = SuperListBox;

// The list operations. Rows and columns count from 1; a row or column that the list does not
// have is passed over (reads give the empty text). Deleting the current row leaves no row
// current.
// Options of ui_list_insert_column beyond the title, as the layout gives them: kind (1: picture
// column), picture width and height, alignment, whether the picture column is fixed, and a font
// description made by ui_make_font (empty: the list's font).
struct list_column_options {
    int kind = 0;
    int picture_width = 0;
    int picture_height = 0;
    int alignment = 0;
    bool picture_fixed = false;
    byte_set font;
};
int ui_list_insert_column(SuperListBox& list, int position, int width, const text& title,
                          const list_column_options& options = {});
int ui_list_column_count(const SuperListBox& list);
int ui_list_row_count(const SuperListBox& list);
// Appends an empty row; returns its number.
int ui_list_add_row(SuperListBox& list);
bool ui_list_delete_row(SuperListBox& list, int row);
text ui_list_get_cell_text(const SuperListBox& list, int row, int column);
// The same text as a view of the list's own bytes (empty for a cell the list does not have),
// valid until the list changes.
void ui_list_get_cell_text(const SuperListBox& list, int row, int column, std::string_view& out);
// The texts of all the row's cells, column 1 first, as the view form above gives them one by one,
// in `out` (cleared first; its room is kept): one per column, none for a row the list does not
// have. The row is read once, however many columns it has.
void ui_list_get_row_texts(const SuperListBox& list, int row, std::vector<std::string_view>& out);
// `copy` is the layout's logical option; the cell keeps its own copy either way.
void ui_list_set_cell_text(SuperListBox& list, int row, int column, const text& value,
                           bool copy = false);
void ui_list_set_cell_picture(SuperListBox& list, int row, int column, int picture_value);
int ui_list_get_cell_picture(const SuperListBox& list, int row, int column);
// Marks or unmarks a row. `make_current` (the first option) also makes it the current row; the
// second option (`redraw`) asks for a redraw.
void ui_list_set_row_selected(SuperListBox& list, int row, bool state, bool make_current = false,
                              bool redraw = true);
void ui_list_scroll_to_row(SuperListBox& list, int row);
void ui_list_refresh(SuperListBox& list);
