// 图片框 and 图形按钮 of the core library: a picture fitted into the box; neither has an event.
#pragma once

#include "platform/layout.h"

#include <QWidget>

class PlainPicture : public QWidget {
public:
    PlainPicture(const unit_layout& layout, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
};
using 图片框 = PlainPicture;
using 图形按钮 = PlainPicture;
