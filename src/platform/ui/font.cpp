// Font descriptions and the faces of the program's layouts.
#include "platform/ui/font.h"

#include <QFont>
#include <QGuiApplication>
#include <QString>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// A description: the marker "QF", a version byte, the face length (4 bytes, little-endian), the
// face bytes, then size and the six settings as 4-byte little-endian integers.
constexpr std::uint8_t marker_1 = 'Q';
constexpr std::uint8_t marker_2 = 'F';
constexpr std::uint8_t version = 1;
constexpr std::size_t setting_count = 7;

void put_int(byte_set& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::uint32_t get_int(const byte_set& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    }
    return v;
}

} // namespace

byte_set ui_make_font(const text& face, int size, int a, int b, int c, int d, int colour, int e) {
    byte_set out;
    out.reserve(3 + 4 + face.size() + 4 * setting_count);
    out.push_back(marker_1);
    out.push_back(marker_2);
    out.push_back(version);
    put_int(out, static_cast<std::uint32_t>(face.size()));
    out.insert(out.end(), face.begin(), face.end());
    for (int v : std::array{size, a, b, c, d, colour, e}) {
        put_int(out, static_cast<std::uint32_t>(v));
    }
    return out;
}

namespace platform {

QFont font_from_description(const byte_set& description) {
    const std::size_t head = 3 + 4;
    if (description.size() < head || description[0] != marker_1 || description[1] != marker_2 ||
        description[2] != version) {
        return QFont();
    }
    const std::size_t face_length = get_int(description, 3);
    if (face_length > description.size() - head ||
        description.size() - head - face_length != 4 * setting_count) {
        return QFont();
    }
    const text face(description.begin() + head, description.begin() + head + face_length);
    const int size = static_cast<int>(get_int(description, head + face_length));
    return layout_font(face, size);
}

void map_layout_fonts() {
    static std::atomic<bool> done{false};
    static std::mutex mutex;
    if (done.load(std::memory_order_acquire) || QGuiApplication::instance() == nullptr) {
        return;
    }
    std::lock_guard lock(mutex);
    if (done.load(std::memory_order_relaxed)) {
        return;
    }
    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    for (const char* face : {"微软雅黑", "宋体", "Microsoft YaHei", "SimSun"}) {
        const QString name = QString::fromUtf8(face);
        if (!QFont::substitutes(name).contains(cjk)) {
            QFont::insertSubstitution(name, cjk);
        }
    }
    done.store(true, std::memory_order_release);
}

QFont layout_font(const text& face, int size) {
    map_layout_fonts();
    QFont font;
    if (!face.empty()) {
        font.setFamily(gbk_to_qstring(face));
    }
    // Layout sizes are pixel heights: they fit the layouts' boxes (a 24 label in a 32-pixel box,
    // a 15 caption beside a 32-pixel icon in a 110-pixel toolbar button).
    if (size > 0) {
        font.setPixelSize(size);
    }
    return font;
}

} // namespace platform
