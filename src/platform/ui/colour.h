// Colours as layouts and component properties give them: integers 0xBBGGRR, red in the lowest
// byte.
#pragma once

#include <QColor>

namespace platform {

inline QColor colour_from_bbggrr(int bbggrr) {
    return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

} // namespace platform
