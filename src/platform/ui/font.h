// Font descriptions: the byte set that ui_make_font makes and the list takes for a column.
#pragma once

#include "platform/text.h"

class QFont;

// A new font description from a face (GBK), a size in pixels and six further settings (weight
// style, alpha, quality, pitch, colour 0xBBGGRR, and a last alpha as the list's layout stores
// them). The list uses face and size; the rest is kept in the description.
byte_set ui_make_font(const text& face, int size, int a, int b, int c, int d, int colour, int e);

namespace platform {
// The QFont a description stands for; a default font for an empty or malformed description.
QFont font_from_description(const byte_set& description);
// A QFont for a face named in the program's layouts ("微软雅黑", "宋体"), mapped to an installed
// CJK font, at the given pixel size.
QFont layout_font(const text& face, int size);
// Has Qt draw the Windows faces that the layouts name with the CJK font installed here; once a
// QGuiApplication exists, the first call does it and later calls do nothing.
void map_layout_fonts();
} // namespace platform
