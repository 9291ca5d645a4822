/*
 * Rectangles and ellipses are filled one row at a time: the code clips the rows to the bitmap and
 * hands FillSpan a half-open column range for each. Pies are only tested, pixel by pixel: a
 * PieGeometry holds one ellipse's centre and radii, its Slice turns two points into a PieSlice,
 * and a pixel belongs to the slice when InsideEllipse holds and Contains accepts its
 * DirectionOfPixel. Ellipses and pies judge a pixel by its centre, at x + 0.5 and y + 0.5.
 */
#include "components/GlimGradientShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sp::gradient {
namespace {

// The covered range [first, last) of one axis of a rectangle.
std::pair<int64_t, int64_t> Covered(int64_t from, int64_t to) {
    // Equal ends give an empty range, while 5 to 4 gives [5, 6) and 5 to 2 gives [3, 6).
    return to >= from ? std::pair{from, to} : std::pair{to + 1, from + 1};
}

Box Normalised(const Box& box) {
    return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
            std::max(box.top, box.bottom)};
}

double Degrees(double dx, double dy) {
    // Rows grow downwards, so dy is negated to put 0 degrees straight up; dx = -1, dy = 0 gives
    // -90, which becomes 270.
    double degrees = std::atan2(dx, -dy) * (180.0 / std::numbers::pi);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double Modulo360(double value) {
    // fmod keeps the sign of its argument, so -90 stays -90 until 360 is added.
    double reduced = std::fmod(value, 360.0);
    return reduced < 0 ? reduced + 360.0 : reduced;
}

}  // namespace

void FillRectangle(GradientBitmap& bitmap, const Box& box, ui::TColor color) {
    auto [left, right] = Covered(box.left, box.right);
    auto [top, bottom] = Covered(box.top, box.bottom);
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, bitmap.Height());
    for (int64_t y = top; y < bottom; ++y) bitmap.FillSpan(y, left, right, color);
}

void FillEllipse(GradientBitmap& bitmap, const Box& box, ui::TColor color) {
    Box b = Normalised(box);
    double centreX = (static_cast<double>(b.left) + static_cast<double>(b.right)) / 2;
    double centreY = (static_cast<double>(b.top) + static_cast<double>(b.bottom)) / 2;
    double radiusX = (static_cast<double>(b.right) - static_cast<double>(b.left)) / 2;
    double radiusY = (static_cast<double>(b.bottom) - static_cast<double>(b.top)) / 2;
    // A box without width or height covers nothing, and leaving here also avoids dividing by a
    // zero radius.
    if (radiusX <= 0 || radiusY <= 0) return;
    int64_t top = std::max<int64_t>(b.top, 0);
    int64_t bottom = std::min<int64_t>(b.bottom, bitmap.Height());
    for (int64_t y = top; y < bottom; ++y) {
        double ny = (static_cast<double>(y) + 0.5 - centreY) / radiusY;
        double k = 1 - ny * ny;
        if (k <= 0) continue;
        double half = radiusX * std::sqrt(k);
        // Pixels x with |x + 0.5 - centreX| < half.
        auto first = static_cast<int64_t>(std::floor(centreX - half - 0.5)) + 1;
        // The rim itself is excluded: with centreX 2 and half 1.5, first is 1 and last is 3, so
        // column 0, whose centre is exactly 1.5 away, stays unpainted.
        auto last = static_cast<int64_t>(std::ceil(centreX + half - 0.5));
        bitmap.FillSpan(y, first, last, color);
    }
}

PieSlice::PieSlice(double from, double to)
    : from_(from), span_(Modulo360(from - to)) {}

// Both edge rays are included, so adjoining slices share them. With from 90 and span 90, direction
// 45 lies 45 along the sweep and is inside; 180 lies 270 along and is outside.
bool PieSlice::Contains(double direction) const { return span_ > 0 && Modulo360(from_ - direction) <= span_; }

PieGeometry::PieGeometry(const Box& box)
    : box_(Normalised(box)),
      centreX_((static_cast<double>(box_.left) + static_cast<double>(box_.right)) / 2),
      centreY_((static_cast<double>(box_.top) + static_cast<double>(box_.bottom)) / 2),
      radiusX_((static_cast<double>(box_.right) - static_cast<double>(box_.left)) / 2),
      radiusY_((static_cast<double>(box_.bottom) - static_cast<double>(box_.top)) / 2) {}

bool PieGeometry::InsideEllipse(int64_t x, int64_t y) const {
    if (radiusX_ <= 0 || radiusY_ <= 0) return false;
    double nx = (static_cast<double>(x) + 0.5 - centreX_) / radiusX_;
    double ny = (static_cast<double>(y) + 0.5 - centreY_) / radiusY_;
    return nx * nx + ny * ny < 1;
}

double PieGeometry::DirectionOfPixel(int64_t x, int64_t y) const {
    return Degrees(static_cast<double>(x) + 0.5 - centreX_, static_cast<double>(y) + 0.5 - centreY_);
}

double PieGeometry::DirectionOfPoint(const Point& point) const {
    // A point is an exact coordinate, so it gets no half-pixel shift as a pixel does.
    return Degrees(static_cast<double>(point.x) - centreX_, static_cast<double>(point.y) - centreY_);
}

PieSlice PieGeometry::Slice(const Point& from, const Point& to) const {
    return PieSlice(DirectionOfPoint(from), DirectionOfPoint(to));
}

}  // namespace sp::gradient
