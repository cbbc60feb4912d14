// 按钮EX: a push button whose click runs the bound handler.
#include "platform/ui/button.h"

#include "platform/ui/font.h"

#include <QKeyEvent>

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

void Button::keyPressEvent(QKeyEvent* event) {
    // The keys whose press and release click a push button.
    const int key = event->key();
    const bool clicks = key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return ||
                        key == Qt::Key_Enter;
    if (held_.repeats(*event) && clicks) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Button::keyReleaseEvent(QKeyEvent* event) {
    held_.repeats(*event);
    QPushButton::keyReleaseEvent(event);
}
