// Windows as data: a window is a frame and a table of units, listed front to back. The platform
// builds a window from its table (platform/window.h) and binds each unit's event to the handler
// that the table names.
#pragma once

#include "platform/text.h"

#include <vector>

// Which component a unit is.
enum class unit_class {
    window_frame,   // 窗口EX: frame, title bar, background of the whole window
    super_button,   // 超级按钮EX
    label,          // 标签EX
    edit_box,       // 编辑框EX
    button,         // 按钮EX
    picture_box,    // 图片框EX
    page_control,   // 选择夹EX
    toolbar,        // 工具条EX
    list_box,       // 超级列表框EX
    plain_picture,  // 图片框 (core library): shows a JPEG picture
    picture_button, // 图形按钮 (core library): shows a PNG picture
};

// One look of a skin: a picture drawn with nine-slice margins, or a flat fill (0xAARRGGBB), or
// nothing.
struct skin_piece {
    const byte_set* picture = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0; // margins that keep their size
    unsigned fill_argb = 0;                       // used when there is no picture; 0: none
};

// A skin: the looks behind a component in its states, and further pieces for a component that
// draws more than one area (the list: area and frame, header strip, column divider, row divider,
// plain white piece, highlight, in that order).
struct skin {
    skin_piece normal, hover, pressed, selected;
    std::vector<skin_piece> parts;
};

// One title-bar button of a frame: normal, under the pointer, pressed.
struct title_button {
    skin_piece normal, hover, pressed;
};

// A toolbar button: caption (UTF-8 in the source), 32x32 icon, width.
struct toolbar_item {
    const char* caption = "";
    const byte_set* icon = nullptr;
    int width = 110;
};

struct unit_layout {
    unit_class kind = unit_class::label;
    const char* name = ""; // the unit's name, e.g. "超级列表框EX1"
    int left = 0, top = 0, width = 0, height = 0;
    const char* parent = nullptr;    // the page control it stands on, or none
    int page = 0;                    // its page on that control, from 1
    int tag = 0;                     // 0: no tag
    const char* text = nullptr;      // caption, label text or title (UTF-8 in the source)
    const char* font_face = nullptr; // face name (UTF-8), none: the platform's font
    int font_size = 0;
    int line_height = 0;               // a label's pixels from line to line; 0: its font's own
    int text_colour = -1;              // 0xBBGGRR; -1: not given
    const byte_set* picture = nullptr; // icon or picture
    skin look;                         // the skin behind it
    bool visible = true;
    int opacity = 255;
    std::vector<toolbar_item> items; // toolbar buttons, left to right
    std::vector<const char*> pages;  // page captions of a page control
    // A frame's title bar: minimise, maximise, restore (the maximised look), close. A button
    // with no normal look is absent.
    title_button minimise, maximise, restore, close;
    const byte_set* icon = nullptr; // a frame's window icon
    const char* event = nullptr;    // the handler bound to its click or button event
};

struct window_layout {
    const char* name = ""; // e.g. "main_window"
    int left = 0, top = 0, width = 0, height = 0;
    const char* created_event = nullptr; // the handler bound to its created event
    std::vector<unit_layout> units;      // front to back; the frame last
};
