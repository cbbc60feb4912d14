// Drawing a skin piece: a picture stretched with nine-slice margins, or a flat fill.
#pragma once

#include "platform/layout.h"

class QPainter;
class QRect;

namespace platform {
void draw_skin_piece(QPainter& painter, const QRect& rect, const skin_piece& piece);
} // namespace platform

#include <functional>

class QWidget;

namespace platform {
// Test hook: called on the UI thread each time a visibility or opacity write takes effect on a
// toolbar or a picture box ("toolbar_visible", "toolbar_opacity", "picture_box_visible",
// "picture_box_opacity"). An empty function removes it.
using property_observer = std::function<void(QWidget* unit, const char* property, int value)>;
void set_property_observer(property_observer observer);
void notify_property_written(QWidget* unit, const char* property, int value);
} // namespace platform
