// picture_renderer: renders the pictures listed in a recipe file from their SVG sources.
//
//   picture_renderer RECIPES SOURCE_DIR OUTPUT_DIR
//
// Each recipe line names an output file, its SVG source and options:
//   tint=R,G,B      the SVG is an ink mask: black paints, white erases. The output is the one
//                   colour R,G,B with the ink's coverage as its alpha, so two tints of one source
//                   have exactly the same alpha channel.
//   ground=R,G,B[,A] fill the whole picture with this colour before the SVG is drawn.
//   quality=N       JPEG quality (the output's extension chooses PNG or JPEG).
// The picture's size is the SVG's width and height.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct recipe {
    QString output;
    QString source;
    std::optional<QColor> tint;
    std::optional<QColor> ground;
    int quality = 92;
};

QColor parse_colour(const QString& value) {
    const QStringList parts = value.split(',');
    if (parts.size() < 3 || parts.size() > 4)
        return {};
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(),
                  parts.size() == 4 ? parts[3].toInt() : 255);
}

std::optional<recipe> parse_line(const QString& line, QString& error) {
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.size() < 2) {
        error = "needs an output and a source";
        return std::nullopt;
    }
    recipe r{words[0], words[1], {}, {}};
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QString key = words[i].section('=', 0, 0);
        const QString value = words[i].section('=', 1);
        if (key == "tint")
            r.tint = parse_colour(value);
        else if (key == "ground")
            r.ground = parse_colour(value);
        else if (key == "quality")
            r.quality = value.toInt();
        else {
            error = "unknown option " + words[i];
            return std::nullopt;
        }
    }
    return r;
}

QImage render(QSvgRenderer& svg, const std::optional<QColor>& ground) {
    QImage image(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground ? *ground : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    return image;
}

// Ink coverage: full where the mask is opaque black, none where it is white or clear.
QImage tinted(const QImage& mask, const QColor& colour) {
    QImage out(mask.size(), QImage::Format_ARGB32);
    for (int y = 0; y < mask.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            const int light = (qRed(in[x]) + qGreen(in[x]) + qBlue(in[x]) + 1) / 3;
            const int coverage = std::clamp(alpha - light, 0, 255);
            line[x] = coverage == 0 ? qRgba(0, 0, 0, 0)
                                    : qRgba(colour.red(), colour.green(), colour.blue(), coverage);
        }
    }
    return out;
}

bool make(const recipe& r, const QString& source_dir, const QString& output_dir) {
    QSvgRenderer svg(source_dir + '/' + r.source);
    if (!svg.isValid()) {
        std::fprintf(stderr, "%s: cannot read\n", qPrintable(r.source));
        return false;
    }
    QImage image;
    if (r.tint) {
        image = tinted(render(svg, std::nullopt), *r.tint);
    } else {
        image = render(svg, r.ground).convertToFormat(QImage::Format_ARGB32);
    }
    const bool jpeg = r.output.endsWith(".jpg");
    if (jpeg) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QImageWriter writer(output_dir + '/' + r.output, jpeg ? "jpeg" : "png");
    if (jpeg)
        writer.setQuality(r.quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.output), qPrintable(writer.errorString()));
        return false;
    }
    std::printf("%-34s %dx%d\n", qPrintable(r.output), image.width(), image.height());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: picture_renderer RECIPES SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    QTextStream in(&file);
    int number = 0;
    bool ok = true;
    while (!in.atEnd()) {
        ++number;
        const QString line = in.readLine().section('#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        QString error;
        const auto r = parse_line(line, error);
        if (!r) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, qPrintable(error));
            ok = false;
            continue;
        }
        ok = make(*r, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) && ok;
    }
    return ok ? 0 : 1;
}
