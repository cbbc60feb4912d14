// 编辑框EX: a single-line edit box. It takes a text of any length, and no line break: every CR LF,
// CR or LF that reaches it (pasted, dropped or set) becomes one space. Enter runs the window's
// default button, if any.
#pragma once

#include "platform/layout.h"

#include <QLineEdit>

class EditBox : public QLineEdit {
public:
    EditBox(const unit_layout& layout, QWidget* parent);
    // The box's text as GBK (`::text`: QLineEdit::text() hides the type's name here); a character
    // that GBK lacks takes its GB18030 form.
    ::text edit_box_content() const;

private:
    void replace_line_breaks();
    void press_default_button();
};
using 编辑框EX = EditBox;
