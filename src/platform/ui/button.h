// 按钮EX: a push button with a caption; a click runs the bound handler.
#pragma once

#include "platform/layout.h"

#include <QPushButton>
#include <functional>

class Button : public QPushButton {
public:
    Button(const unit_layout& layout, QWidget* parent);
    std::function<void()> on_click;
};
using 按钮EX = Button;
