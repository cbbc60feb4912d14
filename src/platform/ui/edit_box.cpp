// 编辑框EX: one line of text typed by the user, read as GBK.
#include "platform/ui/edit_box.h"

#include "platform/ui/button.h"
#include "platform/ui/font.h"

#include <QRegularExpression>

#include <limits>

EditBox::EditBox(const unit_layout& layout, QWidget* parent) : QLineEdit(parent) {
    // A line edit cuts what passes 32,767 characters without a word; a field may be as long as
    // the record file allows, so the box takes as much as a line edit can hold.
    setMaxLength(std::numeric_limits<int>::max());
    if (layout.font_face)
        setFont(platform::layout_font(gbk(layout.font_face), layout.font_size));
    if (layout.text)
        setText(gbk_to_qstring(gbk(layout.text)));
    replace_line_breaks();
    connect(this, &QLineEdit::textChanged, this, [this] { replace_line_breaks(); });
    connect(this, &QLineEdit::returnPressed, this, [this] { press_default_button(); });
    if (!layout.visible)
        hide();
}

::text EditBox::edit_box_content() const {
    return qstring_to_gbk(text());
}

// Each line break, whichever of CR LF, CR or LF it is, becomes one space; the cursor keeps its
// place in the text around it.
void EditBox::replace_line_breaks() {
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    const QString now = text();
    if (!now.contains(QLatin1Char('\r')) && !now.contains(QLatin1Char('\n')))
        return;
    QString before_cursor = now.left(cursorPosition());
    before_cursor.replace(line_break, QStringLiteral(" "));
    QString whole = now;
    whole.replace(line_break, QStringLiteral(" "));
    setText(whole);
    setCursorPosition(static_cast<int>(before_cursor.size()));
}

// The windows name no default button. Enter presses the one button beside this box that has a
// handler bound to its click; with none, or more than one, Enter does nothing.
void EditBox::press_default_button() {
    if (!parentWidget())
        return;
    Button* only = nullptr;
    for (QPushButton* candidate :
         parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        auto* button = dynamic_cast<Button*>(candidate);
        if (!button || !button->on_click || !button->isEnabled())
            continue;
        if (only)
            return;
        only = button;
    }
    if (only)
        only->click();
}
