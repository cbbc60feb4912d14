// The embedded pictures: every one decodes to its size and kind, the sidebar twins share their
// shapes, and the skins carry the colours the windows are drawn with.
#include "layout/pictures.h"

#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

enum class kind { png, jpeg };

struct picture {
    const char* name;
    const byte_set& (*bytes)();
    int width;
    int height;
    kind format;
};

const picture all_pictures[] = {
    {"row_icon", row_icon_png, 32, 32, kind::png},
    {"nav_document_grey", nav_document_grey_png, 48, 48, kind::png},
    {"nav_key_grey", nav_key_grey_png, 48, 48, kind::png},
    {"nav_box_grey", nav_box_grey_png, 48, 48, kind::png},
    {"nav_persons_grey", nav_persons_grey_png, 48, 48, kind::png},
    {"nav_coin_grey", nav_coin_grey_png, 48, 48, kind::png},
    {"nav_person_grey", nav_person_grey_png, 48, 48, kind::png},
    {"nav_document_green", nav_document_green_png, 48, 48, kind::png},
    {"nav_key_green", nav_key_green_png, 48, 48, kind::png},
    {"nav_box_green", nav_box_green_png, 48, 48, kind::png},
    {"nav_persons_green", nav_persons_green_png, 48, 48, kind::png},
    {"nav_coin_green", nav_coin_green_png, 48, 48, kind::png},
    {"toolbar_add", toolbar_add_png, 32, 32, kind::png},
    {"toolbar_edit", toolbar_edit_png, 32, 32, kind::png},
    {"toolbar_delete", toolbar_delete_png, 32, 32, kind::png},
    {"toolbar_copy", toolbar_copy_png, 32, 32, kind::png},
    {"sidebar_background", sidebar_background_png, 80, 50, kind::png},
    {"sidebar_button_hover", sidebar_button_hover_png, 80, 50, kind::png},
    {"sidebar_button_selected", sidebar_button_selected_png, 80, 50, kind::png},
    {"separator_line", separator_line_png, 800, 1, kind::png},
    {"page_background", page_background_png, 926, 618, kind::png},
    {"list_area", list_area_png, 109, 82, kind::png},
    {"list_header", list_header_png, 66, 18, kind::png},
    {"list_column_divider", list_column_divider_png, 1, 13, kind::png},
    {"list_row_divider", list_row_divider_png, 18, 1, kind::png},
    {"list_white", list_white_png, 10, 8, kind::png},
    {"list_white_wide", list_white_wide_png, 49, 10, kind::png},
    {"list_highlight", list_highlight_png, 27, 12, kind::png},
    {"main_minimise_normal", main_minimise_normal_png, 30, 31, kind::png},
    {"main_minimise_hover", main_minimise_hover_png, 30, 31, kind::png},
    {"main_minimise_pressed", main_minimise_pressed_png, 30, 31, kind::png},
    {"main_close_normal", main_close_normal_png, 30, 31, kind::png},
    {"main_close_hover", main_close_hover_png, 30, 31, kind::png},
    {"main_close_pressed", main_close_pressed_png, 30, 31, kind::png},
    {"frame_minimise_normal", frame_minimise_normal_png, 30, 30, kind::png},
    {"frame_minimise_hover", frame_minimise_hover_png, 30, 30, kind::png},
    {"frame_minimise_pressed", frame_minimise_pressed_png, 30, 30, kind::png},
    {"frame_maximise_normal", frame_maximise_normal_png, 30, 30, kind::png},
    {"frame_maximise_hover", frame_maximise_hover_png, 30, 30, kind::png},
    {"frame_maximise_pressed", frame_maximise_pressed_png, 30, 30, kind::png},
    {"frame_restore_normal", frame_restore_normal_png, 30, 30, kind::png},
    {"frame_restore_hover", frame_restore_hover_png, 30, 30, kind::png},
    {"frame_restore_pressed", frame_restore_pressed_png, 30, 30, kind::png},
    {"frame_close_normal", frame_close_normal_png, 30, 30, kind::png},
    {"frame_close_hover", frame_close_hover_png, 30, 30, kind::png},
    {"frame_close_pressed", frame_close_pressed_png, 30, 30, kind::png},
    {"logo", logo_png, 203, 87, kind::png},
    {"program_icon", program_icon_png, 128, 128, kind::png},
    {"sponsor_icon", sponsor_icon_jpg, 48, 48, kind::jpeg},
    {"emblem", emblem_png, 189, 168, kind::png},
    {"payment_small", payment_small_jpg, 171, 174, kind::jpeg},
    {"payment_large", payment_large_jpg, 154, 158, kind::jpeg},
};

const QRgb grey = qRgb(114, 130, 145);
const QRgb green = qRgb(79, 208, 79);
const QRgb toolbar_green = qRgb(99, 215, 102);
const QRgb window_colour = qRgb(240, 242, 239);

QImage decode(const byte_set& bytes) {
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()))
        .convertToFormat(QImage::Format_ARGB32);
}

bool has_png_magic(const byte_set& b) {
    static const std::uint8_t magic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() > 26 && std::equal(std::begin(magic), std::end(magic), b.begin());
}

bool has_jpeg_magic(const byte_set& b) {
    return b.size() > 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

// The pixel at x, y, alpha included.
QRgb at(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

bool all_pixels(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

// The box around every pixel that is not wholly transparent.
QRect ink_box(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Empty when every pixel that shows anything shows `colour` and at least `solid` pixels show it
// fully; otherwise what is wrong.
QString one_colour_fault(const QImage& image, QRgb colour, int solid = 20) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            if (qRgb(qRed(p), qGreen(p), qBlue(p)) != colour)
                return QString("pixel %1,%2 shows %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(p).name(), QColor(colour).name());
            opaque += qAlpha(p) == 255;
        }
    if (opaque < solid)
        return QString("%1 pixels show it fully, fewer than %2").arg(opaque).arg(solid);
    return {};
}

// How many pixels show `colour` fully; no fully opaque pixel shows another colour.
int opaque_pixels(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            if (p != (colour | 0xff000000u))
                return -1;
            ++count;
        }
    return count;
}

} // namespace

class pictures_test : public QObject {
    Q_OBJECT

private slots:
    void each_picture_decodes_to_its_size_and_kind_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(all_pictures)); ++i)
            QTest::newRow(all_pictures[i].name) << i;
    }

    void each_picture_decodes_to_its_size_and_kind() {
        QFETCH(int, index);
        const picture& p = all_pictures[index];
        const byte_set& bytes = p.bytes();
        // The bytes of the file committed under the picture's name, unchanged.
        const QString file = QString("%1.%2").arg(p.name, p.format == kind::png ? "png" : "jpg");
        QFile committed(QFINDTESTDATA("../src/layout/pictures/" + file));
        QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray file_bytes = committed.readAll();
        QVERIFY(bytes == byte_set(file_bytes.begin(), file_bytes.end()));
        QVERIFY(p.format == kind::png ? has_png_magic(bytes) : has_jpeg_magic(bytes));
        const QImage image = decode(bytes);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(p.width, p.height));
    }

    void sidebar_twins_share_their_shapes_data() {
        QTest::addColumn<void*>("grey_bytes");
        QTest::addColumn<void*>("green_bytes");
        QTest::addColumn<int>("room");
        const auto row = [](const char* name, const byte_set& g, const byte_set& n, int room) {
            QTest::newRow(name) << const_cast<void*>(static_cast<const void*>(&g))
                                << const_cast<void*>(static_cast<const void*>(&n)) << room;
        };
        row("document", nav_document_grey_png(), nav_document_green_png(), 26);
        row("key", nav_key_grey_png(), nav_key_green_png(), 26);
        row("box", nav_box_grey_png(), nav_box_green_png(), 26);
        row("persons", nav_persons_grey_png(), nav_persons_green_png(), 26);
        row("coin", nav_coin_grey_png(), nav_coin_green_png(), 30);
    }

    void sidebar_twins_share_their_shapes() {
        QFETCH(void*, grey_bytes);
        QFETCH(void*, green_bytes);
        QFETCH(int, room);
        const QImage g = decode(*static_cast<const byte_set*>(grey_bytes));
        const QImage n = decode(*static_cast<const byte_set*>(green_bytes));
        QVERIFY(g.hasAlphaChannel());
        QCOMPARE(g.convertToFormat(QImage::Format_Alpha8),
                 n.convertToFormat(QImage::Format_Alpha8));
        QCOMPARE(one_colour_fault(g, grey), QString());
        QCOMPARE(one_colour_fault(n, green), QString());
        const int edge = (48 - room) / 2;
        QVERIFY(QRect(edge, edge, room, room).contains(ink_box(g)));
    }

    void single_figure_is_grey_and_centred() {
        const QImage image = decode(nav_person_grey_png());
        QCOMPARE(one_colour_fault(image, grey), QString());
        QVERIFY(QRect(11, 11, 26, 26).contains(ink_box(image)));
    }

    void the_coin_leaves_its_dollar_sign_transparent() {
        const QImage coin = decode(nav_coin_grey_png());
        QCOMPARE(qAlpha(at(coin, 24, 24)), 0); // the sign's middle stroke
        QCOMPARE(qAlpha(at(coin, 14, 24)), 255);
    }

    void normal_pictures_are_the_six_greys_in_tag_order() {
        const auto& normal = nav_normal_pngs();
        const byte_set* expected[] = {&nav_document_grey_png(), &nav_key_grey_png(),
                                      &nav_box_grey_png(),      &nav_persons_grey_png(),
                                      &nav_coin_grey_png(),     &nav_person_grey_png()};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(&normal[i].get(), expected[i]);
        // Six different pictures: no two buttons share an icon.
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                QVERIFY2(normal[i].get() != normal[j].get(),
                         qPrintable(QString("tags %1 and %2").arg(i + 1).arg(j + 1)));
    }

    void toolbar_and_row_icons_are_green_on_clear_ground() {
        for (const auto* bytes : {&toolbar_add_png(), &toolbar_edit_png(), &toolbar_delete_png(),
                                  &toolbar_copy_png(), &row_icon_png()}) {
            const QImage image = decode(*bytes);
            QCOMPARE(one_colour_fault(image, toolbar_green), QString());
            QCOMPARE(qAlpha(at(image, 0, 0)), 0);
            QCOMPARE(qAlpha(at(image, 31, 31)), 0);
        }
    }

    void sidebar_skins_are_flat() {
        QVERIFY(all_pixels(decode(sidebar_background_png()), qRgb(20, 29, 38)));
        QVERIFY(all_pixels(decode(sidebar_button_hover_png()), qRgb(7, 11, 15)));
        QVERIFY(all_pixels(decode(page_background_png()), window_colour));
    }

    void selected_skin_points_a_triangle_at_the_page() {
        const QImage image = decode(sidebar_button_selected_png());
        const QRgb ground = qRgb(11, 16, 20);
        QCOMPARE(at(image, 0, 0), ground);
        QCOMPARE(at(image, 79, 0), ground);
        QCOMPARE(at(image, 40, 25), ground);
        // The base: the right column from row 12 to row 38.
        QCOMPARE(at(image, 79, 11), ground);
        for (int y = 12; y <= 38; ++y)
            QCOMPARE(at(image, 79, y), window_colour);
        QCOMPARE(at(image, 79, 39), ground);
        // The tip: column 66 at the middle row only.
        QCOMPARE(at(image, 66, 25), window_colour);
        QCOMPARE(at(image, 65, 25), ground);
        QCOMPARE(at(image, 66, 24), ground);
        QCOMPARE(at(image, 66, 26), ground);
        // The middle row is the triangle's full width, 14 pixels.
        for (int x = 66; x <= 79; ++x)
            QCOMPARE(at(image, x, 25), window_colour);
    }

    void separator_fades_out_at_both_ends() {
        const QImage image = decode(separator_line_png());
        QCOMPARE(qAlpha(at(image, 0, 0)), 0);
        QCOMPARE(qAlpha(at(image, 799, 0)), 0);
        QCOMPARE(at(image, 399, 0), qRgba(235, 235, 236, 255));
        QCOMPARE(at(image, 400, 0), qRgba(235, 235, 236, 255));
        for (int x = 1; x < 400; ++x) {
            QVERIFY(qAlpha(at(image, x, 0)) >= qAlpha(at(image, x - 1, 0)));
            QCOMPARE(qAlpha(at(image, x, 0)), qAlpha(at(image, 799 - x, 0)));
        }
        QVERIFY(qAlpha(at(image, 200, 0)) > 64 && qAlpha(at(image, 200, 0)) < 192);
    }

    void list_skin_tiles() {
        const QImage area = decode(list_area_png());
        const QRgb frame = qRgb(153, 166, 182);
        QCOMPARE(at(area, 0, 0), frame);
        QCOMPARE(at(area, 108, 40), frame);
        QCOMPARE(at(area, 50, 81), frame);
        QCOMPARE(at(area, 1, 1), qRgb(244, 247, 250));
        QCOMPARE(at(area, 107, 80), qRgb(244, 247, 250));

        const QImage header = decode(list_header_png());
        QCOMPARE(at(header, 30, 0), qRgb(255, 255, 255));
        QCOMPARE(at(header, 30, 8), qRgb(252, 252, 252));
        QCOMPARE(at(header, 30, 16), qRgb(232, 241, 251));
        QCOMPARE(at(header, 30, 17), qRgb(255, 255, 255));

        QVERIFY(all_pixels(decode(list_column_divider_png()), qRgb(240, 240, 240)));
        QVERIFY(all_pixels(decode(list_row_divider_png()), qRgb(240, 240, 240)));
        QVERIFY(all_pixels(decode(list_white_png()), qRgb(255, 255, 255)));
        QVERIFY(all_pixels(decode(list_white_wide_png()), qRgb(255, 255, 255)));
        QVERIFY(all_pixels(decode(list_highlight_png()), qRgb(51, 153, 255)));
    }

    void main_title_buttons() {
        const QImage minimise = decode(main_minimise_normal_png());
        QCOMPARE(qAlpha(at(minimise, 0, 0)), 0);
        QCOMPARE(ink_box(minimise), QRect(9, 17, 13, 2));
        QCOMPARE(at(minimise, 15, 17), qRgba(101, 101, 101, 255));
        for (const auto* bytes : {&main_minimise_hover_png(), &main_minimise_pressed_png()}) {
            const QImage lit = decode(*bytes);
            QCOMPARE(at(lit, 15, 17), qRgba(23, 215, 255, 255));
            QVERIFY(qAlpha(at(lit, 15, 22)) > 0); // the glow around the bar
            QCOMPARE(qAlpha(at(lit, 0, 0)), 0);
        }
        QVERIFY(ink_box(decode(main_minimise_pressed_png())).width() <
                ink_box(decode(main_minimise_hover_png())).width());

        const QImage close = decode(main_close_normal_png());
        QCOMPARE(qAlpha(at(close, 0, 0)), 0);
        const QRect cross = ink_box(close);
        QCOMPARE(cross.size(), QSize(10, 12));
        QCOMPARE(qAlpha(at(close, 15, 15)), 255); // where the two strokes cross
        QCOMPARE(one_colour_fault(close, qRgb(102, 102, 102), 12), QString());
        for (const auto* bytes : {&main_close_hover_png(), &main_close_pressed_png()}) {
            const QImage lit = decode(*bytes);
            QVERIFY(opaque_pixels(lit, qRgb(255, 102, 0)) >= 6);
            QVERIFY(qAlpha(at(lit, 15, 22)) > 0); // the glow around the cross
        }
        QVERIFY(ink_box(decode(main_close_pressed_png())).width() <
                ink_box(decode(main_close_hover_png())).width());
    }

    void frame_title_buttons_data() {
        QTest::addColumn<void*>("normal");
        QTest::addColumn<void*>("hover");
        QTest::addColumn<void*>("pressed");
        QTest::addColumn<QRgb>("hover_ground");
        QTest::addColumn<QRgb>("pressed_ground");
        const auto row = [](const char* name, const byte_set& a, const byte_set& b,
                            const byte_set& c, QRgb hover, QRgb pressed) {
            const auto ptr = [](const byte_set& s) {
                return const_cast<void*>(static_cast<const void*>(&s));
            };
            QTest::newRow(name) << ptr(a) << ptr(b) << ptr(c) << hover << pressed;
        };
        const QRgb white15 = qRgba(255, 255, 255, 38);
        const QRgb white30 = qRgba(255, 255, 255, 77);
        row("minimise", frame_minimise_normal_png(), frame_minimise_hover_png(),
            frame_minimise_pressed_png(), white15, white30);
        row("maximise", frame_maximise_normal_png(), frame_maximise_hover_png(),
            frame_maximise_pressed_png(), white15, white30);
        row("restore", frame_restore_normal_png(), frame_restore_hover_png(),
            frame_restore_pressed_png(), white15, white30);
        row("close", frame_close_normal_png(), frame_close_hover_png(), frame_close_pressed_png(),
            qRgb(212, 64, 39), qRgb(166, 42, 21));
    }

    void frame_title_buttons() {
        QFETCH(void*, normal);
        QFETCH(void*, hover);
        QFETCH(void*, pressed);
        QFETCH(QRgb, hover_ground);
        QFETCH(QRgb, pressed_ground);
        const QImage n = decode(*static_cast<const byte_set*>(normal));
        QCOMPARE(qAlpha(at(n, 0, 0)), 0);
        QVERIFY(opaque_pixels(n, qRgb(255, 255, 255)) >= 8);
        QCOMPARE(at(decode(*static_cast<const byte_set*>(hover)), 0, 0), hover_ground);
        QCOMPARE(at(decode(*static_cast<const byte_set*>(pressed)), 29, 29), pressed_ground);
    }

    void logo_stands_on_the_sidebar_colour() {
        const QImage logo = decode(logo_png());
        QCOMPARE(at(logo, 0, 0), qRgb(20, 29, 38));
        QCOMPARE(at(logo, 202, 86), qRgb(20, 29, 38));
    }

    void icon_and_emblem_are_32_bit_and_the_emblem_is_opaque() {
        for (const auto* bytes : {&program_icon_png(), &emblem_png()}) {
            QCOMPARE(int((*bytes)[24]), 8); // bits per channel
            QCOMPARE(int((*bytes)[25]), 6); // red, green, blue and alpha
        }
        const QImage emblem = decode(emblem_png());
        for (int y = 0; y < emblem.height(); ++y)
            for (int x = 0; x < emblem.width(); ++x)
                QCOMPARE(qAlpha(at(emblem, x, y)), 255);
        QCOMPARE(qAlpha(at(decode(program_icon_png()), 0, 0)), 0);
    }

    void sponsor_icon_is_light_on_dark() {
        const QImage icon = decode(sponsor_icon_jpg());
        QVERIFY(qGray(at(icon, 2, 2)) < 60);
        QVERIFY(qBlue(at(icon, 11, 24)) > 200); // the upright of the E
    }
};

QTEST_MAIN(pictures_test)
#include "layout_pictures_test.moc"
