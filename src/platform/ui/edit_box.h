// 编辑框EX: a single-line edit box. It takes no line break: a pasted text's line breaks become
// spaces. Enter runs the window's default button, if any.
#pragma once

#include "platform/layout.h"

#include <QLineEdit>

class EditBox : public QLineEdit {
public:
    EditBox(const unit_layout& layout, QWidget* parent);
    // The box's text as GBK; a character that GBK lacks takes its GB18030 form.
    text edit_box_content() const;
};
using 编辑框EX = EditBox;
