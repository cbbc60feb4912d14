// 图片框EX: a picture over a skin. Its visibility and opacity may be written from any thread:
// a write from another thread is posted to the UI thread, in order.
#pragma once

#include "platform/layout.h"
#include "platform/ui/posted_value.h"

#include <QWidget>

class QGraphicsOpacityEffect;

class PictureBox : public QWidget {
public:
    PictureBox(const unit_layout& layout, QWidget* parent);
    void set_picture_box_visible(int visible);
    void set_picture_box_opacity(int opacity);
    // The last values written (also before a posted write has taken effect).
    int picture_box_visible() const;
    int picture_box_opacity() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const unit_layout& layout_;
    QImage picture_;
    QGraphicsOpacityEffect* effect_;
    platform::posted_value visible_, opacity_;
};
using 图片框EX = PictureBox;
