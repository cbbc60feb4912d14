// The add-record window and the two information windows (about, sponsor). The three share one
// frame: minimise, maximise/restore and close, the title in "宋体" 12, no background of its own.
#include "layout/pictures.h"
#include "layout/unit_builders.h"
#include "layout/windows.h"

using namespace layout_detail;

namespace {

constexpr const char* yahei = "微软雅黑";
constexpr const char* songti = "宋体";

unit_layout frame(const char* title, const byte_set& icon, int size) {
    unit_layout u = unit(unit_class::window_frame, "窗口EX1", 0, 0, size, size);
    u.text = title;
    u.font_face = songti;
    u.font_size = 12;
    u.minimise = title_looks(frame_minimise_normal_png(), frame_minimise_hover_png(),
                             frame_minimise_pressed_png());
    u.maximise = title_looks(frame_maximise_normal_png(), frame_maximise_hover_png(),
                             frame_maximise_pressed_png());
    u.restore = title_looks(frame_restore_normal_png(), frame_restore_hover_png(),
                            frame_restore_pressed_png());
    u.close =
        title_looks(frame_close_normal_png(), frame_close_hover_png(), frame_close_pressed_png());
    u.icon = &icon;
    return u;
}

window_layout build_add_record_window() {
    window_layout w = window("add_record_window", 281, 199, "on_add_window_created");
    // Rows 32 pixels apart; each label ends where its edit box begins.
    w.units = {
        label("标签EX1", 28, 46, 80, 26, "来源目录："),
        label("标签EX2", 28, 78, 80, 26, "用户名："),
        label("标签EX3", 28, 110, 80, 26, "密码："),
        unit(unit_class::edit_box, "编辑框EX1", 108, 46, 140, 26),
        unit(unit_class::edit_box, "编辑框EX2", 108, 78, 140, 26),
        unit(unit_class::edit_box, "编辑框EX3", 108, 110, 140, 26),
    };
    unit_layout add = unit(unit_class::button, "按钮EX1", 177, 142, 72, 26);
    add.text = "添加";
    add.event = "on_add_record_clicked";
    w.units.push_back(add);
    w.units.push_back(frame("青禾密码管理器", program_icon_png(), 60));
    return w;
}

// Seventeen lines in three sections, each headed by a line that ends in hyphens. The label
// begins 38 pixels left of the window's edge: four full-width spaces (48 pixels at the label's
// 12-pixel font) indent each line so that it shows whole.
constexpr const char* about_text = "　　　　关于本程序----------------\r\n"
                                   "　　　　青禾密码管理器 V5.3\r\n"
                                   "　　　　一款简单的本地密码记录工具。\r\n"
                                   "　　　　提示一：请慢慢操作，\r\n"
                                   "　　　　不要连续快速地点击按钮。\r\n"
                                   "　　　　提示二：增删记录时请仔细核对。\r\n"
                                   "　　　　联系我们------------------\r\n"
                                   "　　　　联系方式：见项目主页\r\n"
                                   "　　　　交流群号：示例\r\n"
                                   "　　　　电子邮箱：示例\r\n"
                                   "　　　　欢迎反馈问题与建议。\r\n"
                                   "　　　　赞助我们------------------\r\n"
                                   "　　　　如果觉得好用，\r\n"
                                   "　　　　欢迎赞助我们！\r\n"
                                   "　　　　赞助账户：示例\r\n"
                                   "　　　　收款人：示例\r\n"
                                   "　　　　感谢您的支持！";

window_layout build_about_window() {
    window_layout w = window("about_window", 541, 285);
    unit_layout emblem = unit(unit_class::picture_button, "图形按钮1", 336, 40, 184, 152);
    emblem.picture = &emblem_png();
    // The lines stand 14 pixels apart, the line spacing of "宋体" at 12 pixels: all seventeen fit
    // the 248-pixel box. The face that stands in for "宋体" here sets them 15 apart, which would
    // cut the last line in half.
    unit_layout about = label("标签EX1", -38, 32, 366, 248, about_text, songti, 12);
    about.line_height = 14;
    w.units = {
        emblem,
        label("标签EX2", 432, 192, 96, 32, "V5.3", yahei, 24),
        about,
        frame("关于作者", program_icon_png(), 48),
    };
    return w;
}

unit_layout payment_picture(const char* name, int left, int top, int side,
                            const byte_set& picture) {
    unit_layout u = unit(unit_class::plain_picture, name, left, top, side, side);
    u.picture = &picture;
    return u;
}

window_layout build_sponsor_window() {
    window_layout w = window("sponsor_window", 627, 310);
    // Each amount stands at the right edge of its picture.
    w.units = {
        payment_picture("图片框1", 16, 56, 168, payment_small_jpg()),
        label("标签EX2", 184, 168, 88, 56, "1元", yahei, 24),
        payment_picture("图片框2", 280, 72, 152, payment_large_jpg()),
        label("标签EX3", 432, 168, 88, 56, "5元", yahei, 24),
        label("标签EX1", 0, 256, 624, 56, "感谢赞助！付款方式与账号为示例占位", yahei, 24),
        frame("赞助青禾", sponsor_icon_jpg(), 48),
    };
    return w;
}

} // namespace

const window_layout& add_record_window() {
    static const window_layout layout = build_add_record_window();
    return layout;
}

const window_layout& about_window() {
    static const window_layout layout = build_about_window();
    return layout;
}

const window_layout& sponsor_window() {
    static const window_layout layout = build_sponsor_window();
    return layout;
}
