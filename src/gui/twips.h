#pragma once

#include <QtGlobal>

#include <cmath>

// Window measures are given in twips (1/1440 inch); the screen's logical DPI says how many pixels
// an inch has (15 twips a pixel at 96 dpi).
namespace Twips {

inline int toPixels(int twips, qreal dpi)
{
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}
inline int toTwips(int pixels, qreal dpi)
{
    return static_cast<int>(std::lround(pixels * 1440.0 / dpi));
}

} // namespace Twips
