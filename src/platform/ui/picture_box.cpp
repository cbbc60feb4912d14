// The picture box: its skin, then its picture fitted into the box. Visibility and opacity writes
// from a worker thread (the toolbar fades) are handed to the UI thread in the order written.
#include "platform/ui/picture_box.h"

#include "platform/ui/skinned.h"

#include <QGraphicsOpacityEffect>
#include <QMetaObject>
#include <QPainter>
#include <QThread>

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

namespace {
bool on_ui_thread(const QObject* object) {
    return QThread::currentThread() == object->thread();
}
} // namespace

void PictureBox::set_picture_box_visible(int visible) {
    visible_.store(visible);
    auto apply = [this, visible] {
        setVisible(visible != 0);
        platform::notify_property_written(this, "picture_box_visible", visible);
    };
    if (on_ui_thread(this)) {
        apply();
    } else {
        QMetaObject::invokeMethod(this, apply, Qt::QueuedConnection);
    }
}

void PictureBox::set_picture_box_opacity(int opacity) {
    opacity_.store(opacity);
    auto apply = [this, opacity] {
        effect_->setOpacity(opacity / 255.0);
        platform::notify_property_written(this, "picture_box_opacity", opacity);
    };
    if (on_ui_thread(this)) {
        apply();
    } else {
        QMetaObject::invokeMethod(this, apply, Qt::QueuedConnection);
    }
}

int PictureBox::picture_box_visible() const {
    return visible_.load();
}

int PictureBox::picture_box_opacity() const {
    return opacity_.load();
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
