// Small builders that keep the window tables short: a unit with its class, name and box, and
// the skin pieces and title-bar buttons the tables use.
#pragma once

#include "platform/layout.h"

namespace layout_detail {

inline unit_layout unit(unit_class kind, const char* name, int left, int top, int width,
                        int height) {
    unit_layout u;
    u.kind = kind;
    u.name = name;
    u.left = left;
    u.top = top;
    u.width = width;
    u.height = height;
    return u;
}

// A label with its text in a face and size (none: the platform's font) and a colour 0xBBGGRR.
inline unit_layout label(const char* name, int left, int top, int width, int height,
                         const char* text, const char* face = nullptr, int size = 0,
                         int colour = 0x000000) {
    unit_layout u = unit(unit_class::label, name, left, top, width, height);
    u.text = text;
    u.font_face = face;
    u.font_size = size;
    u.text_colour = colour;
    return u;
}

// A window of the given size at the layouts' place on the screen, 50 pixels from the left and top.
inline window_layout window(const char* name, int width, int height,
                            const char* created_event = nullptr) {
    window_layout w;
    w.name = name;
    w.left = 50;
    w.top = 50;
    w.width = width;
    w.height = height;
    w.created_event = created_event;
    return w;
}

// A picture drawn with the same margin on every side.
inline skin_piece piece(const byte_set& picture, int margin = 0) {
    return skin_piece{&picture, margin, margin, margin, margin, 0};
}

inline skin_piece piece(const byte_set& picture, int left, int top, int right, int bottom) {
    return skin_piece{&picture, left, top, right, bottom, 0};
}

// A flat fill of 0xAARRGGBB.
inline skin_piece fill(unsigned argb, int margin) {
    return skin_piece{nullptr, margin, margin, margin, margin, argb};
}

inline title_button title_looks(const byte_set& normal, const byte_set& hover,
                                const byte_set& pressed) {
    return title_button{piece(normal), piece(hover), piece(pressed)};
}

} // namespace layout_detail
