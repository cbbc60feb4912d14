// 窗口EX: the frame of a window. It draws the window's background, its title text and its
// title-bar buttons (top-right corner, close rightmost), and moves the window when its title bar
// is dragged. The window's system title is the frame's title text.
#pragma once

#include "platform/layout.h"

#include <QWidget>
#include <memory>

class WindowFrame : public QWidget {
public:
    WindowFrame(const unit_layout& layout, QWidget* window);
    // The box of a title-bar button in window coordinates; empty when the frame has none.
    QRect minimise_rect() const;
    QRect maximise_rect() const;
    QRect close_rect() const;
    static constexpr int title_bar_height = 31;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject*, QEvent*) override;

private:
    struct state;
    std::shared_ptr<state> d;
};
using 窗口EX = WindowFrame;
