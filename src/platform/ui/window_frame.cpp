// The window frame: background, title text, title-bar buttons and dragging by the title bar. It
// covers the whole window and follows its size.
#include "platform/ui/window_frame.h"

#include "platform/ui/font.h"
#include "platform/ui/skinned.h"

#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Every title-bar button is this wide. Buttons take slots of this width leftwards from the right
// edge.
constexpr int button_width = 30;
// The button height used when the chosen button's normal piece has no picture or its picture does
// not decode.
constexpr int default_button_height = 30;
const QColor light_ground(240, 242, 239);
// Frames without a background picture get a dark title band, so the white glyphs of their
// title-bar buttons show.
const QColor title_band(45, 58, 74);

// The ids start after none = 0, so a zero hover or pressed state means no button.
enum button_id { none = 0, minimise_button, maximise_button, close_button };

// A button exists only if its normal piece has a picture or a fill whose alpha byte (the top 8
// bits of the ARGB value) is nonzero. A fully transparent fill counts as no button.
bool has_look(const title_button& b) {
    return b.normal.picture != nullptr || (b.normal.fill_argb >> 24) != 0;
}

// Decodes the picture only to read its height; the constructor calls it once.
int picture_height(const skin_piece& piece) {
    if (!piece.picture || piece.picture->empty()) {
        return default_button_height;
    }
    QPixmap p;
    p.loadFromData(piece.picture->data(), static_cast<uint>(piece.picture->size()));
    return p.isNull() ? default_button_height : p.height();
}

bool has_background(const skin_piece& piece) {
    return piece.picture != nullptr || (piece.fill_argb >> 24) != 0;
}

} // namespace

struct WindowFrame::state {
    state(const unit_layout& l, QWidget* w) : layout(l), window(w) {}
    // The layout is held by reference, so the unit_layout must outlive the frame.
    const unit_layout& layout;
    QWidget* window;
    int button_height = default_button_height;
    QPixmap icon;
    int hover = none;
    int pressed = none;
    bool dragging = false;
    QPoint drag_start_global;
    QPoint drag_start_window;
};

WindowFrame::WindowFrame(const unit_layout& layout, QWidget* window)
    : QWidget(window), d(std::make_shared<state>(layout, window)) {
    // The frame fills the window, and eventFilter keeps it that way after each resize.
    setGeometry(window->rect());
    setMouseTracking(true);
    // The button height comes from the close button's normal picture, or from minimise's when
    // close has no look; maximise's picture is never read.
    const title_button& first = has_look(layout.close) ? layout.close : layout.minimise;
    d->button_height = picture_height(first.normal);
    if (layout.text) {
        window->setWindowTitle(gbk_to_qstring(gbk(layout.text)));
    }
    if (layout.icon && !layout.icon->empty()) {
        d->icon.loadFromData(layout.icon->data(), static_cast<uint>(layout.icon->size()));
        if (!d->icon.isNull()) {
            window->setWindowIcon(QIcon(d->icon));
        }
    }
    // Watching the window lets the frame see the window's resizes and state changes.
    window->installEventFilter(this);
}

QRect WindowFrame::close_rect() const {
    if (!has_look(d->layout.close)) {
        return {};
    }
    // Close takes the rightmost slot: in a 400-wide frame it spans x 370..399.
    return QRect(width() - button_width, 0, button_width, d->button_height);
}

QRect WindowFrame::maximise_rect() const {
    if (!has_look(d->layout.maximise)) {
        return {};
    }
    // Maximise sits left of close, or in the rightmost slot when there is no close. In a 400-wide
    // frame with close, it starts at x 340.
    int right = has_look(d->layout.close) ? width() - button_width : width();
    return QRect(right - button_width, 0, button_width, d->button_height);
}

QRect WindowFrame::minimise_rect() const {
    if (!has_look(d->layout.minimise)) {
        return {};
    }
    // Minimise moves left by one slot for each button present to its right. With both present in a
    // 400-wide frame, it starts at x 310.
    int right = width();
    if (has_look(d->layout.close)) {
        right -= button_width;
    }
    if (has_look(d->layout.maximise)) {
        right -= button_width;
    }
    return QRect(right - button_width, 0, button_width, d->button_height);
}

namespace {

// A button without a look has an empty rect, so it never matches; a point outside all three rects
// gives none.
int button_at(const WindowFrame& frame, QPoint p) {
    if (frame.close_rect().contains(p)) {
        return close_button;
    }
    if (frame.maximise_rect().contains(p)) {
        return maximise_button;
    }
    if (frame.minimise_rect().contains(p)) {
        return minimise_button;
    }
    return none;
}

} // namespace

void WindowFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const unit_layout& l = d->layout;
    bool background = has_background(l.look.normal);
    // Without a background piece, the frame draws a light ground with a dark band exactly as high
    // as the buttons.
    if (background) {
        platform::draw_skin_piece(painter, rect(), l.look.normal);
    } else {
        painter.fillRect(rect(), light_ground);
        painter.fillRect(QRect(0, 0, width(), d->button_height), title_band);
    }

    // The title text starts 10 pixels in, or 7 pixels past a 16-pixel icon. The icon box spans x
    // 8..23, so the text then starts at 30.
    int text_left = 10;
    if (!d->icon.isNull()) {
        int side = 16;
        QRect icon_box(8, (d->button_height - side) / 2, side, side);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(icon_box, d->icon);
        text_left = icon_box.right() + 7;
    }
    if (l.text && *l.text) {
        QFont font = this->font();
        // The layout's font is used only when both a face and a positive size are given; otherwise
        // the widget's font is used.
        if (l.font_face && l.font_size > 0) {
            font = platform::layout_font(gbk(l.font_face), l.font_size);
        }
        painter.setFont(font);
        painter.setPen(background ? QColor(60, 60, 60) : QColor(255, 255, 255));
        // The text stops short of room for three buttons, however many the frame has. std::max
        // keeps the width from going negative in a narrow window.
        int right = width() - 3 * button_width;
        painter.drawText(QRect(text_left, 0, std::max(0, right - text_left), d->button_height),
                         Qt::AlignLeft | Qt::AlignVCenter, gbk_to_qstring(gbk(l.text)));
    }

    auto draw_button = [&](const QRect& box, const title_button& b, int id) {
        if (box.isEmpty()) {
            return;
        }
        const skin_piece* piece = &b.normal;
        // The pressed look shows only while the pointer is still over the pressed button. Pressed
        // but moved off, or only hovered, shows the hover look.
        if (d->pressed == id && d->hover == id) {
            piece = &b.pressed;
        } else if (d->hover == id || d->pressed == id) {
            piece = &b.hover;
        }
        platform::draw_skin_piece(painter, box, *piece);
    };
    draw_button(minimise_rect(), l.minimise, minimise_button);
    // A maximised window shows the restore look in the maximise slot when the layout gives one.
    bool restore = d->window->isMaximized() && has_look(l.restore);
    draw_button(maximise_rect(), restore ? l.restore : l.maximise, maximise_button);
    draw_button(close_rect(), l.close, close_button);
}

void WindowFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    QPoint p = event->position().toPoint();
    d->pressed = button_at(*this, p);
    if (d->pressed != none) {
        update();
        return;
    }
    // A drag starts only above title_bar_height, which is fixed and need not equal the button
    // height.
    if (p.y() < title_bar_height) {
        d->dragging = true;
        d->drag_start_global = event->globalPosition().toPoint();
        // Both start points are kept, so each move places the window at its start plus the total
        // pointer travel since the press.
        d->drag_start_window = d->window->pos();
    }
}

void WindowFrame::mouseMoveEvent(QMouseEvent* event) {
    if (d->dragging) {
        // Example: pressed at global (500,300) with the window at (100,100). With the pointer at
        // (520,310), the window moves to (120,110).
        QPoint delta = event->globalPosition().toPoint() - d->drag_start_global;
        d->window->move(d->drag_start_window + delta);
        return;
    }
    int hover = button_at(*this, event->position().toPoint());
    if (hover != d->hover) {
        d->hover = hover;
        update();
    }
}

void WindowFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (d->dragging) {
        d->dragging = false;
        return;
    }
    // The press is cleared and repainted before any action, so the pressed shade is gone even if
    // the action closes or hides the window.
    int pressed = d->pressed;
    d->pressed = none;
    update();
    // The action runs only when the button is released over the same button that was pressed;
    // releasing anywhere else cancels it.
    if (pressed == none || button_at(*this, event->position().toPoint()) != pressed) {
        return;
    }
    // Hover is cleared so the button is not shaded if the window comes back after minimising or
    // restoring.
    d->hover = none;
    switch (pressed) {
    case close_button:
        d->window->close();
        break;
    case minimise_button:
        d->window->showMinimized();
        break;
    case maximise_button:
        if (d->window->isMaximized()) {
            d->window->showNormal();
        } else {
            d->window->showMaximized();
        }
        break;
    default:
        break;
    }
}

void WindowFrame::leaveEvent(QEvent*) {
    if (d->hover != none) {
        d->hover = none;
        update();
    }
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == d->window) {
        if (event->type() == QEvent::Resize) {
            // Keeps the frame covering the whole window after each resize.
            setGeometry(d->window->rect());
        } else if (event->type() == QEvent::WindowStateChange) {
            // Repaints so the maximise slot switches between the maximise and restore looks.
            update();
        }
    }
    // Every event is passed on; the frame only observes the window.
    return QWidget::eventFilter(watched, event);
}
