// picture_object: a non-visual container of decoded pictures, fetched by number from 1. A
// picture's value stays valid for the whole run, also after the object that gave it is gone, so a
// list cell keeps showing it.
#pragma once

#include "platform/text.h"

#include <vector>

class QImage;

struct picture_object {
    std::vector<int> pictures; // picture values, picture n at n - 1
};

void ui_picture_object_create(picture_object& object);
void ui_picture_object_destroy(picture_object& object);
void ui_picture_object_reset(picture_object& object);
// Decodes PNG (or JPEG) bytes and appends the picture. Bytes that do not decode append an empty
// picture (value 0), so numbering stays as the caller counts.
void ui_picture_object_add_picture(picture_object& object, const byte_set& png);
// The value of picture n (from 1) that ui_list_set_cell_picture shows; 0 when there is none.
int ui_picture_object_get_picture(const picture_object& object, int n);

namespace platform {
// The decoded picture behind a picture value; a null image for 0 or an unknown value. Decoding
// the same bytes twice gives the same value.
const QImage& picture_for_value(int value);
int picture_value_for_bytes(const byte_set& bytes);
} // namespace platform
