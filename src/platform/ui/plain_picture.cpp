// A plain picture: scaled to fit its box, aspect ratio kept, centred.
#include "platform/ui/plain_picture.h"

#include <QPainter>

PlainPicture::PlainPicture(const unit_layout& layout, QWidget* parent) : QWidget(parent) {
    setGeometry(layout.left, layout.top, layout.width, layout.height);
    if (layout.picture && !layout.picture->empty()) {
        // Missing or empty bytes leave the picture null, and paintEvent then draws nothing.
        picture_.loadFromData(layout.picture->data(), static_cast<int>(layout.picture->size()));
    }
}

void PlainPicture::paintEvent(QPaintEvent*) {
    // A box of zero width or height has nothing to fit into.
    if (picture_.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    // For example, a 200x100 picture in a 50x50 box becomes 50x25 and is placed at y = (50 − 25) /
    // 2 = 12.
    QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, picture_);
}
