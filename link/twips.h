// Window geometry is laid out in twips (1/1440 inch); widgets take pixels.
#pragma once

#include <QRect>
#include <cmath>

namespace velor {

// 1 px = 15 twips at 96 dpi; Qt scales logical pixels on other densities.
constexpr int kTwipsPerPixel = 15;

// A length in twips as whole pixels, rounded to the nearest (halves away
// from zero).
inline int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// A rectangle given in twips, in pixels.
inline QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

} // namespace velor
