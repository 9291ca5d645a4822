#pragma once
// The shapes the gradient painter fills, rasterised into a GradientBitmap without outline:
// - a rectangle covers columns left to right - 1 and rows top to bottom - 1; on an axis given the wrong
//   way round (right < left, bottom < top) it covers the columns right + 1 to left (rows bottom + 1 to
//   top), so that a mirrored one-row rectangle (top t, bottom t - 1) covers row t;
// - an ellipse inscribed in a box covers the pixels whose centres lie strictly inside it (a box given the
//   wrong way round is turned the right way);
// - a pie slice of such an ellipse covers the pixels of the ellipse whose centres lie in the sector swept
//   counterclockwise (on the screen) from the ray through the first point to the ray through the second;
//   when both rays point the same way the slice covers nothing (its neighbours, which overlap it, cover
//   that direction; painting the whole ellipse instead would flood small controls with one colour).
#include <cstdint>

#include "components/GlimGradientBitmap.h"

namespace sp::gradient {

struct Box {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

struct Point {
    int64_t x = 0;
    int64_t y = 0;
};

void FillRectangle(GradientBitmap& bitmap, const Box& box, ui::TColor color);
void FillEllipse(GradientBitmap& bitmap, const Box& box, ui::TColor color);

// The slice between two rays, by their directions (degrees clockwise from straight up).
class PieSlice {
public:
    PieSlice(double from, double to);
    // True for a pixel whose centre lies in the direction given, measured the same way.
    bool Contains(double direction) const;

private:
    double from_;
    double span_;  // counterclockwise from `from`, 0 to 360; 0 when both rays point the same way
};

// One ellipse and the directions of points and pixels about its centre, for painting many slices of it.
class PieGeometry {
public:
    explicit PieGeometry(const Box& box);
    const Box& Bounds() const { return box_; }
    // True when the centre of pixel (x, y) lies strictly inside the ellipse.
    bool InsideEllipse(int64_t x, int64_t y) const;
    // Directions from the centre, in degrees clockwise from straight up, 0 to 360.
    double DirectionOfPixel(int64_t x, int64_t y) const;
    double DirectionOfPoint(const Point& point) const;
    // The slice swept counterclockwise from the ray through `from` to the ray through `to`.
    PieSlice Slice(const Point& from, const Point& to) const;

private:
    Box box_;
    double centreX_;
    double centreY_;
    double radiusX_;
    double radiusY_;
};

}  // namespace sp::gradient
