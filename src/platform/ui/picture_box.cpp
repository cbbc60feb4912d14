// The picture box: its skin, then its picture fitted into the box. Visibility and opacity writes
// from a worker thread (the toolbar fades) are handed to the UI thread in the order written.
#include "platform/ui/picture_box.h"

#include "platform/ui/skinned.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

PictureBox::PictureBox(const unit_layout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout), effect_(new QGraphicsOpacityEffect(this)),
      visible_(layout.visible ? 1 : 0), opacity_(layout.opacity) {
    setGeometry(layout.left, layout.top, layout.width, layout.height);
    if (layout.picture && !layout.picture->empty()) {
        picture_.loadFromData(layout.picture->data(), static_cast<int>(layout.picture->size()));
    }
    effect_->setOpacity(layout.opacity / 255.0);
    setGraphicsEffect(effect_);
    setVisible(layout.visible);
}

// Both values are kept as written; Qt's effect itself keeps its opacity between 0 and 1.
void PictureBox::set_picture_box_visible(int visible) {
    visible_.set(this, visible, [this](int v) {
        setVisible(v != 0);
        platform::notify_property_written(this, "picture_box_visible", v);
    });
}

void PictureBox::set_picture_box_opacity(int opacity) {
    opacity_.set(this, opacity, [this](int v) {
        effect_->setOpacity(v / 255.0);
        platform::notify_property_written(this, "picture_box_opacity", v);
    });
}

int PictureBox::picture_box_visible() const {
    return visible_.get();
}

int PictureBox::picture_box_opacity() const {
    return opacity_.get();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    platform::draw_skin_piece(painter, rect(), layout_.look.normal);
    if (picture_.isNull()) {
        return;
    }
    // A picture wider than the box (the separator lines) is squeezed to the box's width and keeps
    // its height; any other picture keeps its size. Either is centred and clipped to the box.
    QRect target;
    if (picture_.width() > width()) {
        target = QRect(0, (height() - picture_.height()) / 2, width(), picture_.height());
    } else {
        target = QRect((width() - picture_.width()) / 2, (height() - picture_.height()) / 2,
                       picture_.width(), picture_.height());
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, picture_);
}
