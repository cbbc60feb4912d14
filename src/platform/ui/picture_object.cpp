// Picture objects and the process-wide register of decoded pictures behind picture values.
#include "platform/ui/picture_object.h"

#include <QImage>

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Every distinct picture content is decoded once and numbered from 1. Entries are never removed,
// so a value stays valid for the whole run and a reference to its image stays put (a deque does
// not move its elements when it grows).
struct picture_register {
    std::mutex mutex;
    std::unordered_map<std::string, int> value_of_bytes;
    std::deque<QImage> images; // value n at n - 1
};

picture_register& the_register() {
    static picture_register r;
    return r;
}

} // namespace

namespace platform {

int picture_value_for_bytes(const byte_set& bytes) {
    if (bytes.empty()) {
        return 0;
    }
    std::string key(bytes.begin(), bytes.end());
    picture_register& r = the_register();
    {
        std::lock_guard lock(r.mutex);
        if (auto found = r.value_of_bytes.find(key); found != r.value_of_bytes.end()) {
            return found->second;
        }
    }
    // Decode outside the lock; should two threads decode the same bytes at once, the first
    // entry wins and both get its value.
    QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
    if (image.isNull()) {
        return 0;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::lock_guard lock(r.mutex);
    if (auto found = r.value_of_bytes.find(key); found != r.value_of_bytes.end()) {
        return found->second;
    }
    r.images.push_back(std::move(image));
    const int value = static_cast<int>(r.images.size());
    r.value_of_bytes.emplace(std::move(key), value);
    return value;
}

const QImage& picture_for_value(int value) {
    static const QImage none;
    picture_register& r = the_register();
    std::lock_guard lock(r.mutex);
    if (value < 1 || static_cast<std::size_t>(value) > r.images.size()) {
        return none;
    }
    return r.images[static_cast<std::size_t>(value) - 1];
}

} // namespace platform

void ui_picture_object_create(picture_object& object) {
    object.pictures.clear();
}

void ui_picture_object_destroy(picture_object& object) {
    object.pictures.clear();
    object.pictures.shrink_to_fit();
}

void ui_picture_object_reset(picture_object& object) {
    object.pictures.clear();
}

void ui_picture_object_add_picture(picture_object& object, const byte_set& png) {
    object.pictures.push_back(platform::picture_value_for_bytes(png));
}

int ui_picture_object_get_picture(const picture_object& object, int n) {
    if (n < 1 || static_cast<std::size_t>(n) > object.pictures.size()) {
        return 0;
    }
    return object.pictures[static_cast<std::size_t>(n) - 1];
}
