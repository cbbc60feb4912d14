// Skin pieces are drawn on the UI thread only; their pictures are decoded once and kept for the
// run, keyed by the address of their bytes (the layout's pictures live as long as the program).
#include "platform/ui/skinned.h"

#include <QColor>
#include <QHash>
#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QtWidgets/qdrawutil.h>

#include <mutex>

namespace platform {

namespace {

const QPixmap& pixmap_for(const byte_set* bytes) {
    static QHash<const byte_set*, QPixmap> cache;
    auto it = cache.find(bytes);
    if (it == cache.end()) {
        QPixmap pixmap;
        if (!bytes->empty()) {
            pixmap.loadFromData(bytes->data(), static_cast<uint>(bytes->size()));
        }
        it = cache.insert(bytes, pixmap);
    }
    return *it;
}

std::mutex observer_mutex;
property_observer& observer() {
    static property_observer o;
    return o;
}

} // namespace

void draw_skin_piece(QPainter& painter, const QRect& rect, const skin_piece& piece) {
    if (rect.isEmpty()) {
        return;
    }
    if (piece.picture) {
        const QPixmap& pixmap = pixmap_for(piece.picture);
        if (pixmap.isNull()) {
            return;
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        qDrawBorderPixmap(&painter, rect,
                          QMargins(piece.left, piece.top, piece.right, piece.bottom), pixmap);
        painter.restore();
        return;
    }
    if ((piece.fill_argb >> 24) != 0) {
        painter.fillRect(rect, QColor::fromRgba(piece.fill_argb));
    }
}

void set_property_observer(property_observer o) {
    std::lock_guard lock(observer_mutex);
    observer() = std::move(o);
}

void notify_property_written(QWidget* unit, const char* property, int value) {
    property_observer o;
    {
        std::lock_guard lock(observer_mutex);
        o = observer();
    }
    if (o) {
        o(unit, property, value);
    }
}

} // namespace platform
