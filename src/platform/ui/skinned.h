// Drawing a skin piece: a picture stretched with nine-slice margins, or a flat fill.
#pragma once

#include "platform/layout.h"

class QPainter;
class QRect;

namespace platform {
void draw_skin_piece(QPainter& painter, const QRect& rect, const skin_piece& piece);
} // namespace platform
