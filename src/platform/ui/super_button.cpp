// 超级按钮EX: skin of the current state, the icon at the left and the caption beside it.
#include "platform/ui/super_button.h"

#include "platform/ui/colour.h"
#include "platform/ui/font.h"
#include "platform/ui/skinned.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The icon's box: 48x48, this far from the left edge, centred in height; the caption begins a
// little to the right of it.
constexpr int icon_size = 48;
constexpr int icon_left = 24;
constexpr int caption_gap = 14;
} // namespace

// The button's look, caption, colour, icon and pointer state. Every setter and event writes here
// and calls update, and paintEvent reads from here.
struct SuperButton::state {
    skin look;
    QString caption;
    QFont font;
    int selected = 0;
    int text_colour = 0xFFFFFF;
    byte_set icon_png;
    QImage icon;
    bool hover = false;
    bool pressed = false;
};

SuperButton::SuperButton(const unit_layout& layout, QWidget* parent)
    : QWidget(parent), d(std::make_shared<state>()) {
    d->look = layout.look;
    // A null text gives an empty caption, and a null font face keeps the widget's own font.
    d->caption = gbk_to_qstring(gbk(layout.text ? layout.text : ""));
    d->font =
        layout.font_face ? platform::layout_font(gbk(layout.font_face), layout.font_size) : font();
    // -1 keeps the default 0xFFFFFF.
    if (layout.text_colour != -1)
        d->text_colour = layout.text_colour;
    // Goes through the setter, so the icon is decoded the same way as a later change.
    if (layout.picture)
        set_super_button_icon(*layout.picture);
    if (!layout.visible)
        hide();
}

int SuperButton::super_button_selected() const {
    return d->selected;
}

void SuperButton::set_super_button_selected(int selected) {
    // Any nonzero value is stored as 1, so the getter returns only 0 or 1.
    d->selected = selected != 0 ? 1 : 0;
    update();
}

void SuperButton::set_super_button_icon(const byte_set& png) {
    // Decodes only when the bytes change. Bytes that do not decode leave a null icon, which is not
    // drawn, but the getter still returns those bytes.
    if (png != d->icon_png) {
        d->icon_png = png;
        d->icon = QImage::fromData(png.data(), static_cast<int>(png.size()));
    }
    update();
}

const byte_set& SuperButton::super_button_icon() const {
    return d->icon_png;
}

void SuperButton::set_super_button_text_colour(int bbggrr) {
    d->text_colour = bbggrr;
    update();
}

int SuperButton::super_button_text_colour() const {
    return d->text_colour;
}

void SuperButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Selected wins over pressed, and pressed over hover, so a selected button never shows its
    // pressed or hover skin.
    const skin_piece& piece = d->selected  ? d->look.selected
                              : d->pressed ? d->look.pressed
                              : d->hover   ? d->look.hover
                                           : d->look.normal;
    platform::draw_skin_piece(p, rect(), piece);

    const QRect icon_box(icon_left, (height() - icon_size) / 2, icon_size, icon_size);
    if (!d->icon.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(icon_box, d->icon);
    }
    // right() is left + width − 1, so the caption starts at 24 + 48 + 14 = 86.
    const int caption_left = icon_box.right() + 1 + caption_gap;
    p.setFont(d->font);
    p.setPen(platform::colour_from_bbggrr(d->text_colour));
    p.drawText(QRect(caption_left, 0, width() - caption_left, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, d->caption);
}

void SuperButton::enterEvent(QEnterEvent*) {
    d->hover = true;
    update();
}

void SuperButton::leaveEvent(QEvent*) {
    d->hover = false;
    update();
}

void SuperButton::mousePressEvent(QMouseEvent* event) {
    // Other buttons neither press nor later click.
    if (event->button() != Qt::LeftButton)
        return;
    d->pressed = true;
    update();
}

void SuperButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a left press on this button. A press that began elsewhere does
    // nothing.
    if (event->button() != Qt::LeftButton || !d->pressed)
        return;
    d->pressed = false;
    update();
    // A press that ends outside the button is no click.
    if (rect().contains(event->position().toPoint()) && on_click)
        on_click();
}
