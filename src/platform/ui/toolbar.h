// 工具条EX: buttons from its left edge, each a 32x32 icon with its caption, with the skin's shades
// under the pointer and when pressed; a click runs the bound handler with the button's number
// (from 1). Visibility and opacity may be written from any thread: a write from another thread is
// posted to the UI thread, in order.
#pragma once

#include "platform/layout.h"
#include "platform/ui/posted_value.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;

class Toolbar : public QWidget {
public:
    Toolbar(const unit_layout& layout, QWidget* parent);
    void set_toolbar_visible(int visible);
    void set_toolbar_opacity(int opacity);
    // The last values written (also before a posted write has taken effect).
    int toolbar_visible() const;
    int toolbar_opacity() const;
    // The box of button n (from 1) in the toolbar's coordinates.
    QRect button_rect(int n) const;

    std::function<void(int)> on_button;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    struct item {
        QString caption;
        QImage icon;
        int width;
    };
    // The button under a point, from 1; 0 for none.
    int button_at(const QPoint& pos) const;
    void apply_visible(int visible);
    void apply_opacity(int opacity);

    skin look_;
    std::vector<item> items_;
    QFont font_;
    QColor text_colour_;
    QGraphicsOpacityEffect* effect_;
    platform::posted_value visible_, opacity_;
    int hover_ = 0, pressed_ = 0;
};
using 工具条EX = Toolbar;
