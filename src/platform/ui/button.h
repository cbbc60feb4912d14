// 按钮EX: a push button with a caption; a click runs the bound handler.
#pragma once

#include "platform/layout.h"
#include "platform/ui/held_key.h"

#include <QPushButton>
#include <functional>

class Button : public QPushButton {
public:
    Button(const unit_layout& layout, QWidget* parent);
    std::function<void()> on_click;

protected:
    // A held Space clicks once, when it is let go or at its first repeat that Qt does not mark
    // as one; the presses that repeat it leave the button up, so no later release clicks.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    held_key held_;
};
using 按钮EX = Button;
