// 超级按钮EX: a 48x48 icon with its caption to the right, drawn over the skin of its state
// (normal, under the pointer, pressed, selected); a click runs the bound handler.
#pragma once

#include "platform/layout.h"

#include <QWidget>
#include <functional>
#include <memory>

class SuperButton : public QWidget {
public:
    SuperButton(const unit_layout& layout, QWidget* parent);

    int super_button_selected() const;
    void set_super_button_selected(int selected);
    // PNG bytes; the button keeps a decoded copy.
    void set_super_button_icon(const byte_set& png);
    const byte_set& super_button_icon() const;
    void set_super_button_text_colour(int bbggrr);
    int super_button_text_colour() const;

    std::function<void()> on_click;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    struct state;
    std::shared_ptr<state> d;
};
using 超级按钮EX = SuperButton;
