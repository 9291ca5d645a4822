#include "components/GlimGradientPainter.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "components/GlimGradientShapes.h"

namespace sp {
namespace gradient {

int64_t ScaledQuotient(int64_t a, int64_t b, int64_t c) { return c == 0 ? 0 : a * b / c; }

ui::TColor ColorOf(int64_t t, int64_t n, ui::TColor begin, ui::TColor end) {
    ui::TColor color = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int64_t s = (begin >> shift) & 0xFF;
        int64_t e = (end >> shift) & 0xFF;
        int64_t channel = s + ScaledQuotient(t, e - s, n);
        color |= static_cast<ui::TColor>(channel & 0xFF) << shift;
    }
    return color;
}

int64_t BandOf(int64_t pixel, int64_t length, int64_t steps) {
    int64_t bands = steps + 1;
    // The smallest i + 1 with q(i + 1, length, bands) > pixel is ceil((pixel + 1) * bands / length).
    return ((pixel + 1) * bands + length - 1) / length - 1;
}

}  // namespace gradient

namespace {

using gradient::Box;
using gradient::ColorOf;
using gradient::Point;

struct Canvas {
    const GradientProperties& p;
    GradientBitmap& bitmap;
    int64_t w;
    int64_t h;

    ui::TColor Color(int64_t t, int64_t n) const { return ColorOf(t, n, p.beginColor, p.endColor); }
};

// gsVertical: each row takes the colour of the band that covers it (bands never overlap, so this is
// the picture of filling every band in turn, however many bands there are).
void PaintVertical(const Canvas& c) {
    if (c.p.steps < 0) return;
    for (int64_t y = 0; y < c.h; ++y) {
        c.bitmap.FillSpan(y, 0, c.w, c.Color(gradient::BandOf(y, c.h, c.p.steps), c.p.steps));
    }
}

void PaintHorizontal(const Canvas& c) {
    if (c.p.steps < 0 || c.w == 0) return;
    std::vector<ui::TColor> columns(static_cast<size_t>(c.w));
    for (int64_t x = 0; x < c.w; ++x) columns[x] = c.Color(gradient::BandOf(x, c.w, c.p.steps), c.p.steps);
    for (int64_t y = 0; y < c.h; ++y) {
        for (int64_t x = 0; x < c.w; ++x) c.bitmap.SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), columns[x]);
    }
}

void PaintElliptic(const Canvas& c) {
    double w = static_cast<double>(c.w);
    double h = static_cast<double>(c.h);
    double left = -w / 4, right = w + w / 4 + 4, top = -h / 4, bottom = h + h / 4 + 4;
    double dx = (w / 4 + w / 2) / 155, dy = (h / 4 + h / 2) / 155;
    for (int64_t i = 0; i <= 155; ++i) {
        left += dx;
        top += dy;
        right -= dx;
        bottom -= dy;
        Box box{static_cast<int64_t>(left), static_cast<int64_t>(top), static_cast<int64_t>(right),
                static_cast<int64_t>(bottom)};
        gradient::FillEllipse(c.bitmap, box, c.Color(i, 155));
    }
}

void PaintRectangle(const Canvas& c) {
    int64_t steps = c.p.steps;
    if (steps < 0) return;
    if (steps == 0) {  // one band of the begin colour, as the band styles give
        gradient::FillRectangle(c.bitmap, {0, 0, c.w, c.h}, c.Color(0, 0));
        return;
    }
    double w = static_cast<double>(c.w);
    double h = static_cast<double>(c.h);
    double dx = (w / 2) / static_cast<double>(steps), dy = (h / 2) / static_cast<double>(steps);
    double left = 0, right = w + 2, top = 0, bottom = h + 2;
    auto next = [&] {
        left += dx;
        top += dy;
        right -= dx;
        bottom -= dy;
        return Box{static_cast<int64_t>(left), static_cast<int64_t>(top), static_cast<int64_t>(right),
                   static_cast<int64_t>(bottom)};
    };
    Box box = next();
    for (int64_t i = 0; i <= steps; ++i) {
        Box following = i < steps ? next() : Box{};
        // A rectangle that the next one covers exactly would be painted over at once.
        bool repeated = i < steps && following.left == box.left && following.top == box.top &&
                        following.right == box.right && following.bottom == box.bottom;
        if (!repeated) gradient::FillRectangle(c.bitmap, box, c.Color(i, steps));
        box = following;
    }
}

void PaintVertCenter(const Canvas& c) {
    int64_t half = c.h / 2;
    for (int64_t i = 0; i <= half; ++i) {
        ui::TColor color = c.Color(i, half);
        gradient::FillRectangle(c.bitmap, {0, i, c.w, i + 1}, color);
        gradient::FillRectangle(c.bitmap, {0, c.h - i, c.w, c.h - i - 1}, color);
    }
}

void PaintHorizCenter(const Canvas& c) {
    int64_t half = c.w / 2;
    for (int64_t i = 0; i <= half; ++i) {
        ui::TColor color = c.Color(i, half);
        gradient::FillRectangle(c.bitmap, {i, 0, i + 1, c.h}, color);
        gradient::FillRectangle(c.bitmap, {c.w - i, 0, c.w - i - 1, c.h}, color);
    }
}

// The radial styles: 360 slices of 2 degrees, slice k starting at StartAngle + k, each drawn over the
// ones before. Each pixel takes the colour of the last slice that covers it.
class RadialPainter {
public:
    RadialPainter(const Canvas& c, bool twice) : c_(c), twice_(twice), geometry_(BoxOf(c)) {
        // Angles are reduced modulo 360 first: the same picture, and no overflow near the 32-bit limit.
        start_ = ((int64_t{c.p.startAngle} % 360) + 360) % 360;
        int64_t r = c.w > c.h ? c.w / 2 : c.h / 2;
        nearOnly_ = r >= 64;  // the rounded points then stray less than a degree from their angle
        for (int64_t k = 0; k < 360; ++k) {
            int64_t a = start_ + k;
            slices_.push_back(geometry_.Slice(PointOf(a + 2, r), PointOf(a, r)));
            colors_.push_back(c.Color(IndexOf(k), twice ? 90 : 180));
        }
    }

    void Paint() {
        const Box& box = geometry_.Bounds();
        for (int64_t y = std::max<int64_t>(box.top, 0); y < std::min<int64_t>(box.bottom, c_.h); ++y) {
            for (int64_t x = std::max<int64_t>(box.left, 0); x < std::min<int64_t>(box.right, c_.w); ++x) {
                if (!geometry_.InsideEllipse(x, y)) continue;
                int64_t k = LastSliceAt(geometry_.DirectionOfPixel(x, y));
                if (k >= 0) c_.bitmap.SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), colors_[k]);
            }
        }
    }

private:
    static Box BoxOf(const Canvas& c) { return {-(c.w / 4), -(c.h / 4), c.w + c.w / 4, c.h + c.h / 4}; }

    Point PointOf(int64_t degrees, int64_t r) const {
        long double radians = static_cast<long double>(degrees) * (std::numbers::pi_v<long double> / 180);
        return {c_.w / 2 + static_cast<int64_t>(std::nearbyint(std::sin(radians) * r)),
                c_.h / 2 - static_cast<int64_t>(std::nearbyint(std::cos(radians) * r))};
    }

    int64_t IndexOf(int64_t k) const {
        if (!twice_) return k < 180 ? k : 359 - k;
        if (k < 90) return k;
        if (k < 180) return 179 - k;
        if (k < 270) return k - 180;
        return 359 - k;
    }

    // The latest slice (highest k) containing the direction, or -1.
    int64_t LastSliceAt(double direction) const {
        int64_t last = -1;
        if (!nearOnly_) {
            for (int64_t k = 0; k < 360; ++k) {
                if (slices_[k].Contains(direction)) last = k;
            }
            return last;
        }
        auto base = static_cast<int64_t>(std::floor(direction));
        for (int64_t a = base - 5; a <= base + 3; ++a) {
            int64_t k = (((a - start_) % 360) + 360) % 360;
            if (k > last && slices_[k].Contains(direction)) last = k;
        }
        return last;
    }

    const Canvas& c_;
    bool twice_;
    gradient::PieGeometry geometry_;
    std::vector<gradient::PieSlice> slices_;
    std::vector<ui::TColor> colors_;
    int64_t start_ = 0;
    bool nearOnly_ = false;
};

// One ring on the rectangle (left, top) to (right, bottom), exclusive: top row and left column in the
// first colour, right column and bottom row (with the top-right and bottom-left corners) in the second.
void DrawRing(GradientBitmap& bitmap, int64_t left, int64_t top, int64_t right, int64_t bottom, ui::TColor first,
              ui::TColor second) {
    if (right <= left || bottom <= top) return;
    gradient::FillRectangle(bitmap, {left, top, right - 1, top + 1}, first);
    gradient::FillRectangle(bitmap, {left, top, left + 1, bottom - 1}, first);
    gradient::FillRectangle(bitmap, {right - 1, top, right, bottom}, second);
    gradient::FillRectangle(bitmap, {left, bottom - 1, right, bottom}, second);
}

void DrawFrame(const Canvas& c) {
    DrawRing(c.bitmap, 0, 0, c.w, c.h, gradient::kFrameGrey, gradient::kFrameWhite);
    DrawRing(c.bitmap, 1, 1, c.w - 1, c.h - 1, gradient::kFrameBlack, gradient::kFrameSilver);
}

}  // namespace

void PaintGradient(const GradientProperties& properties, GradientBitmap& bitmap) {
    Canvas c{properties, bitmap, bitmap.Width(), bitmap.Height()};
    switch (properties.style) {
        case ui::TGradientStyle::gsHorizontal: PaintHorizontal(c); break;
        case ui::TGradientStyle::gsVertical: PaintVertical(c); break;
        case ui::TGradientStyle::gsElliptic: PaintElliptic(c); break;
        case ui::TGradientStyle::gsRectangle: PaintRectangle(c); break;
        case ui::TGradientStyle::gsVertCenter: PaintVertCenter(c); break;
        case ui::TGradientStyle::gsHorizCenter: PaintHorizCenter(c); break;
        case ui::TGradientStyle::gsRadial1: RadialPainter(c, false).Paint(); break;
        case ui::TGradientStyle::gsRadial2: RadialPainter(c, true).Paint(); break;
        default: break;  // a style value above 7 paints nothing
    }
    if (properties.ctl3D) DrawFrame(c);
}

}  // namespace sp
