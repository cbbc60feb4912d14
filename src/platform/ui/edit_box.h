// 编辑框EX: a single-line edit box. It takes at most max_text_length characters, and no line break:
// every CR LF, CR or LF that reaches it (pasted, dropped or set) becomes one space. A paste or drop
// that would take it past its limit is refused whole and the user is told. Enter runs the window's
// default button, if any, once for each press: a held key's repeats press nothing.
#pragma once

#include "platform/layout.h"
#include "platform/ui/held_key.h"

#include <QClipboard>
#include <QLineEdit>

class EditBox : public QLineEdit {
public:
    // The longest text a box takes, in UTF-16 code units (a character outside the Basic
    // Multilingual Plane counts twice), as a line edit counts them. A line edit lays its whole
    // text out at each paint, the cursor's blinks included, so the limit is one that the box
    // paints within a frame. Under Xvfb here (bench/edit_paste.cpp), with Chinese, Latin and
    // characters outside GBK mixed: at 8,192 one paint takes 8 ms, a paste is on the screen after
    // 23 ms and 5 s of idle cost 71 ms of CPU (13 ms with a short text); at a line edit's usual
    // 32,767 they were 19 ms (more than a frame), 83 ms and 274 ms. No real source, account or
    // password comes near it.
    static constexpr int max_text_length = 8'192;

    EditBox(const unit_layout& layout, QWidget* parent);
    // The box's text as GBK (`::text`: QLineEdit::text() hides the type's name here); a character
    // that GBK lacks takes its GB18030 form.
    ::text edit_box_content() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether the box can take `added`, its line breaks made spaces, in place of `replaced`
    // characters of its own without passing max_text_length.
    bool fits(const QString& added, qsizetype replaced = 0) const;
    void tell_too_long();
    // Takes the clipboard's text in place of the selection, as a paste does, or refuses it whole.
    void paste_from(QClipboard::Mode mode);
    void replace_line_breaks();
    void press_default_button();

    held_key held_;
};
using 编辑框EX = EditBox;
