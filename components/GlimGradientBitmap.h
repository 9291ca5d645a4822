#pragma once
// The gradient control's off-screen image: width x height pixels, row by row from the top, each a colour
// with red in the low byte, then green, then blue (the top byte 0). Fills clip to the image.
#include <cstdint>
#include <vector>

#include "ui/model/Types.h"

namespace sp {

class GradientBitmap {
public:
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // New dimensions (negative ones taken as 0); a changed size starts from black pixels.
    void SetSize(int32_t width, int32_t height);

    ui::TColor Pixel(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int32_t x, int32_t y, ui::TColor color) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[Index(x, y)] = color;
    }
    // Fills columns [left, right) of row y, clipped.
    void FillSpan(int64_t y, int64_t left, int64_t right, ui::TColor color);
    const std::vector<ui::TColor>& Pixels() const { return pixels_; }

private:
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<ui::TColor> pixels_;
};

}  // namespace sp
