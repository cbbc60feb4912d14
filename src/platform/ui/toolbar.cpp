// 工具条EX: the record toolbar's buttons, their shades, and visibility and opacity writes that
// may come from a fade thread.
#include "platform/ui/toolbar.h"

#include "platform/ui/colour.h"
#include "platform/ui/font.h"
#include "platform/ui/skinned.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
// The icon's side in pixels: paint draws each icon scaled into a square of this size, and the
// caption fitting below reserves the same width in every button.
constexpr int icon_size = 32;
// Pixels between the icon and its caption, counted the same way where captions are fitted and
// where they are drawn.
constexpr int caption_gap = 6;
// The toolbar stands on the light window: dark captions unless the layout gives a colour.
const QColor default_text_colour(51, 51, 51);
} // namespace

Toolbar::Toolbar(const unit_layout& layout, QWidget* parent)
    : QWidget(parent), look_(layout.look), effect_(new QGraphicsOpacityEffect(this)),
      visible_(layout.visible ? 1 : 0), opacity_(std::clamp(layout.opacity, 0, 255)) {
    font_ =
        layout.font_face ? platform::layout_font(gbk(layout.font_face), layout.font_size) : font();
    // -1 means the layout gives no colour; any other value is read as a BBGGRR number.
    text_colour_ = layout.text_colour == -1 ? default_text_colour
                                            : platform::colour_from_bbggrr(layout.text_colour);
    for (const toolbar_item& it : layout.items) {
        // A null caption becomes an empty one; icon bytes that do not decode leave a null QImage,
        // which paint skips.
        item made{gbk_to_qstring(gbk(it.caption ? it.caption : "")), QImage(), it.width};
        if (it.icon)
            made.icon = QImage::fromData(it.icon->data(), static_cast<int>(it.icon->size()));
        items_.push_back(std::move(made));
    }
    // A caption that would not fit beside its icon takes a smaller size of the same face, so that
    // no button draws into its neighbour.
    for (const item& it : items_) {
        // One font serves every button, so each item can only shrink it further. The loop stops at
        // 6 pixels or 4 points, so a caption may still not fit then. A font set in points reports
        // pixelSize -1, which sends it to the point branch.
        while (font_.pixelSize() > 6 || font_.pointSizeF() > 4) {
            // The caption's room: a 100-pixel button leaves 100 - 32 - 6 - 4 = 58 pixels.
            const int room = it.width - icon_size - caption_gap - 4;
            if (QFontMetrics(font_).horizontalAdvance(it.caption) <= room)
                break;
            if (font_.pixelSize() > 0)
                font_.setPixelSize(font_.pixelSize() - 1);
            else
                font_.setPointSizeF(font_.pointSizeF() - 0.5);
        }
    }
    setMouseTracking(true);
    // Maps 0..255 onto the effect's 0..1 range, so 128 gives about 0.5.
    effect_->setOpacity(opacity_.get() / 255.0);
    setGraphicsEffect(effect_);
    if (!visible_.get())
        hide();
}

void Toolbar::set_toolbar_visible(int visible) {
    // Any nonzero input is stored as 1. The posted value hands it to apply_visible, posting the
    // call to the UI thread when the write comes from another thread.
    visible_.set(this, visible != 0 ? 1 : 0, [this](int v) { apply_visible(v); });
}

void Toolbar::set_toolbar_opacity(int opacity) {
    opacity_.set(this, std::clamp(opacity, 0, 255), [this](int v) { apply_opacity(v); });
}

int Toolbar::toolbar_visible() const {
    return visible_.get();
}

int Toolbar::toolbar_opacity() const {
    return opacity_.get();
}

void Toolbar::apply_visible(int visible) {
    setVisible(visible != 0);
    // Hover and press are cleared so that no button is shaded when the toolbar shows again and no
    // earlier press can complete a click.
    if (!visible) {
        hover_ = 0;
        pressed_ = 0;
    }
    platform::notify_property_written(this, "toolbar_visible", visible);
}

void Toolbar::apply_opacity(int opacity) {
    effect_->setOpacity(opacity / 255.0);
    platform::notify_property_written(this, "toolbar_opacity", opacity);
}

// Buttons sit side by side from x = 0 in item order, so button n starts at the sum of the widths
// before it. With widths 80, 100, 60, button 3 starts at 180. An n out of range gives an empty
// rect, which contains no point.
QRect Toolbar::button_rect(int n) const {
    if (n < 1 || n > static_cast<int>(items_.size()))
        return QRect();
    int left = 0;
    for (int i = 0; i < n - 1; ++i)
        left += items_[i].width;
    return QRect(left, 0, items_[n - 1].width, height());
}

// A point right of the last button gives 0, and so does a point outside the toolbar's height.
int Toolbar::button_at(const QPoint& pos) const {
    for (int n = 1; n <= static_cast<int>(items_.size()); ++n)
        if (button_rect(n).contains(pos))
            return n;
    return 0;
}

void Toolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font_);
    p.setPen(text_colour_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QFontMetrics metrics(font_);
    for (int n = 1; n <= static_cast<int>(items_.size()); ++n) {
        const QRect box = button_rect(n);
        // A pressed button shows the pressed shade even while hovered. A button that is neither
        // pressed nor hovered gets no skin piece.
        if (n == pressed_)
            platform::draw_skin_piece(p, box, look_.pressed);
        else if (n == hover_)
            platform::draw_skin_piece(p, box, look_.hover);
        // Icon and caption side by side, the pair centred in the button.
        const item& it = items_[n - 1];
        const int caption_width = metrics.horizontalAdvance(it.caption);
        const int pair = icon_size + caption_gap + caption_width;
        // A pair wider than the button starts at the button's left edge instead of a negative
        // offset. For a 120-pixel button and an 80-pixel pair, left is 20.
        const int left = box.left() + std::max(0, (box.width() - pair) / 2);
        if (!it.icon.isNull())
            p.drawImage(QRect(left, (height() - icon_size) / 2, icon_size, icon_size), it.icon);
        const int caption_left = left + icon_size + caption_gap;
        p.drawText(QRect(caption_left, 0, box.right() + 1 - caption_left, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, it.caption);
    }
}

void Toolbar::mouseMoveEvent(QMouseEvent* event) {
    const int n = button_at(event->position().toPoint());
    if (n != hover_) {
        hover_ = n;
        update();
    }
}

void Toolbar::leaveEvent(QEvent*) {
    hover_ = 0;
    update();
}

void Toolbar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A press outside every button stores 0, which can never complete a click.
    pressed_ = button_at(event->position().toPoint());
    update();
}

void Toolbar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The pressed button is read before it is cleared, because the click test below needs it.
    const int pressed = pressed_;
    pressed_ = 0;
    // Hover is taken from the release point so the shade matches where the pointer is now.
    hover_ = button_at(event->position().toPoint());
    update();
    // A click is a press and a release on the same button.
    if (pressed != 0 && hover_ == pressed && on_button)
        on_button(pressed);
}
