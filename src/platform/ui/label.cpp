// The label: its text top-left in its box, word-wrapped, on a clear ground.
#include "platform/ui/label.h"

#include "platform/ui/colour.h"
#include "platform/ui/font.h"

#include <QFont>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Turns CR LF into LF, so that splitting on LF when painting gives one paragraph per line.
QString shown_text(const text& caption) {
    QString s = gbk_to_qstring(caption);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

// A negative line height becomes 0, which paints with the font's own spacing; a negative colour
// becomes 0, black.
Label::Label(const unit_layout& layout, QWidget* parent)
    : QWidget(parent), caption_(gbk(layout.text ? layout.text : "")), shown_(shown_text(caption_)),
      line_height_(std::max(0, layout.line_height)),
      colour_(layout.text_colour < 0 ? 0 : layout.text_colour) {
    setGeometry(layout.left, layout.top, layout.width, layout.height);
    // The layout's font is set only when it names both a face and a positive size; otherwise the
    // widget keeps its inherited font.
    if (layout.font_face && layout.font_size > 0) {
        setFont(platform::layout_font(gbk(layout.font_face), layout.font_size));
    }
}

// Keeps the GBK caption for label_caption and the converted text for painting, then schedules a
// repaint.
void Label::set_label_caption(const text& caption) {
    caption_ = caption;
    shown_ = shown_text(caption_);
    update();
}

const text& Label::label_caption() const {
    return caption_;
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(platform::colour_from_bbggrr(colour_));
    painter.setFont(font());
    if (line_height_ == 0) {
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown_);
        return;
    }
    // Each line, a wrapped part of one too, begins the line height below the one before it.
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    int top = 0;
    // With a 50-pixel box and line height 20, one-line paragraphs start at 0, 20 and 40; the next
    // would start at 60, so painting stops.
    for (const QString& paragraph : shown_.split(QLatin1Char('\n'))) {
        if (top >= height())
            break;
        QTextLayout lines(paragraph, font(), this);
        lines.setTextOption(option);
        lines.beginLayout();
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            line.setLineWidth(width());
            line.setPosition(QPointF(0, top));
            top += line_height_;
        }
        lines.endLayout();
        // Lines already carry their own positions, so the layout is drawn at the origin.
        lines.draw(&painter, QPointF(0, 0));
    }
}
