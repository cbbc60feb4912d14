// 标签EX: multi-line text (lines parted by CR LF) in a font and colour, on a clear ground; the
// lines stand as far apart as the font sets them, or as the layout's line height.
#pragma once

#include "platform/layout.h"

#include <QWidget>

class Label : public QWidget {
public:
    Label(const unit_layout& layout, QWidget* parent);
    void set_label_caption(const text& caption);
    const text& label_caption() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    text caption_;
    QString shown_;
    int line_height_;
    int colour_;
};
using 标签EX = Label;
