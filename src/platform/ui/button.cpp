// 按钮EX: a push button whose click runs the bound handler.
#include "platform/ui/button.h"

#include "platform/ui/font.h"

Button::Button(const unit_layout& layout, QWidget* parent) : QPushButton(parent) {
    setText(gbk_to_qstring(gbk(layout.text ? layout.text : "")));
    if (layout.font_face)
        setFont(platform::layout_font(gbk(layout.font_face), layout.font_size));
    connect(this, &QPushButton::clicked, this, [this] {
        if (on_click)
            on_click();
    });
    if (!layout.visible)
        hide();
}
