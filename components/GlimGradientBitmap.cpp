/*
 * Resizes the image and fills clipped runs of pixels within one row.
 */
#include "components/GlimGradientBitmap.h"

#include <algorithm>
#include <cstddef>

namespace sp {

void GradientBitmap::SetSize(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An equal size keeps the old pixels, so a painter must cover whatever it wants replaced.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void GradientBitmap::FillSpan(int64_t y, int64_t left, int64_t right, ui::TColor color) {
    if (y < 0 || y >= height_) return;
    // In an image 10 wide, -3 to 4 fills columns 0 to 3, and 12 to 15 fills nothing.
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, width_);
    if (left >= right) return;
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(width_));
    std::fill(row + left, row + right, color);
}

}  // namespace sp
