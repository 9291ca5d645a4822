#pragma once
// The gradient painter: fills a GradientBitmap with one of eight gradient styles and, if asked, a sunken
// two-pixel frame. A pure function of the properties and the bitmap's size; pixels that no band of a
// style covers keep what the bitmap held.
#include <cstdint>

#include "components/GlimGradientBitmap.h"
#include "ui/model/Gradient.h"

namespace sp {

struct GradientProperties {
    ui::TColor beginColor = 0x800000;
    ui::TColor endColor = 0xFFFF00;
    ui::TGradientStyle style = ui::TGradientStyle::gsVertical;
    int32_t steps = 255;
    int32_t startAngle = 0;
    bool ctl3D = false;

    bool operator==(const GradientProperties&) const = default;
};

namespace gradient {

// a * b / c with the product in 64 bits and the quotient truncated toward zero; 0 when c is 0.
int64_t ScaledQuotient(int64_t a, int64_t b, int64_t c);

// The colour of index t out of n between begin and end, channel by channel; the top bytes are ignored.
// n = 0 gives the begin colour.
ui::TColor ColorOf(int64_t t, int64_t n, ui::TColor begin, ui::TColor end);

// The band of gsVertical / gsHorizontal that covers row (column) `pixel` of `length`, with `steps` + 1
// bands: the i with q(i, length, steps + 1) <= pixel < q(i + 1, length, steps + 1).
int64_t BandOf(int64_t pixel, int64_t length, int64_t steps);

// The frame colours.
inline constexpr ui::TColor kFrameGrey = 0x808080;
inline constexpr ui::TColor kFrameWhite = 0xFFFFFF;
inline constexpr ui::TColor kFrameBlack = 0x000000;
inline constexpr ui::TColor kFrameSilver = 0xC0C0C0;

}  // namespace gradient

// Paints the style (and the frame when ctl3D is set) over the whole bitmap.
void PaintGradient(const GradientProperties& properties, GradientBitmap& bitmap);

}  // namespace sp
