#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "components/GlimGradientPainter.h"

namespace sp {
namespace {

using gradient::BandOf;
using gradient::ColorOf;
using gradient::ScaledQuotient;
using ui::TGradientStyle;

// Marks pixels the painter left alone. It has parts of all three channels, so the blends of pure
// blue, red and black used here cannot produce it by accident.
constexpr ui::TColor kUntouched = 0x00123456;
// Colours are laid out as 0x00BBGGRR: blue is the high byte and red the low one.
constexpr ui::TColor kBlue = 0xFF0000;
constexpr ui::TColor kRed = 0x0000FF;

// The marker must be laid down after SetSize and before PaintGradient, because some styles, step
// counts and the rectangle's margin leave pixels as they were.
GradientBitmap Painted(const GradientProperties& properties, int32_t width, int32_t height) {
    GradientBitmap bitmap;
    bitmap.SetSize(width, height);
    for (int32_t y = 0; y < height; ++y) bitmap.FillSpan(y, 0, width, kUntouched);
    PaintGradient(properties, bitmap);
    return bitmap;
}

// The start angle and the 3D frame keep the defaults of GradientProperties; tests that need them
// set them on the result.
GradientProperties Style(TGradientStyle style, ui::TColor begin, ui::TColor end, int32_t steps = 255) {
    GradientProperties p;
    p.style = style;
    p.beginColor = begin;
    p.endColor = end;
    p.steps = steps;
    return p;
}

TEST(GradientArithmetic, ScaledQuotientTruncatesTowardZero) {
    struct Case {
        int64_t a, b, c, expected;
    };
    // 1 * -255 / 100 is -2.55 and must give -2, where rounding down would give -3. The product of
    // two 31-bit values needs 64 bits before the division, and a divisor of 0 yields 0 instead of
    // a fault.
    for (const Case& k : std::vector<Case>{{1, -255, 100, -2},
                                           {1, 255, 100, 2},
                                           {99, -255, 100, -252},
                                           {50, -255, 100, -127},
                                           {1, 768, 101, 7},
                                           {51, 768, 101, 387},
                                           {0x7FFFFFFF, 0x7FFFFFFF, 1, 0x3FFFFFFF00000001},  // 64-bit product
                                           {-7, 3, 2, -10},
                                           {5, 5, 0, 0}}) {
        EXPECT_EQ(ScaledQuotient(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
    }
}

TEST(GradientArithmetic, ColourOfAnIndexPerChannel) {
    struct Case {
        int64_t t, n;
        ui::TColor begin, end, expected;
    };
    // Each channel is begin + ScaledQuotient(t, end - begin, n). For 1 of 3 from green to red,
    // green is 255 - 85 = 0xAA and red is 0 + 85 = 0x55.
    for (const Case& k : std::vector<Case>{
             {1, 100, kBlue, 0, 0xFD0000},             // 255 + q(1, -255, 100) = 253, not 252
             {0, 100, kBlue, 0, kBlue},
             {100, 100, kBlue, 0, 0},
             {50, 100, kBlue, 0, 0x800000},
             {1, 3, 0x00FF00, 0x0000FF, 0x00AA55},     // red rises while green falls
             {7, 7, 0x123456, 0xABCDEF, 0xABCDEF},     // index n gives the end colour exactly
             {0, 0, 0x123456, 0xABCDEF, 0x123456},     // no steps: the begin colour
             {0, 9, 0x80FF0000, 0x0000FF, kBlue},      // a system colour's top byte is ignored
             {9, 9, 0x0000FF00, 0xFF0000FF, kRed},
         }) {
        EXPECT_EQ(ColorOf(k.t, k.n, k.begin, k.end), k.expected) << k.t << "/" << k.n;
    }
}

// One expected stripe; firstRow and lastRow are both inclusive.
struct Band {
    int64_t band, firstRow, lastRow;
    ui::TColor color;
};

// The start-up backdrop: gsVertical, Steps 100, blue to black, 768 rows, 101 bands.
TEST(GradientBands, BackdropOf768Rows) {
    GradientBitmap bitmap = Painted(Style(TGradientStyle::gsVertical, kBlue, 0, 100), 3, 768);
    // Band i starts at i * 768 / 101, truncated: band 1 runs from row 7 to 14, since band 2 starts
    // at 1536 / 101 = 15. Bands are therefore 7 or 8 rows high.
    for (const Band& b : std::vector<Band>{{0, 0, 6, 255u << 16},
                                           {1, 7, 14, 253u << 16},
                                           {50, 380, 386, 128u << 16},
                                           {99, 752, 759, 3u << 16},
                                           {100, 760, 767, 0}}) {
        // One row beyond each end is tested too, so an edge that is off by one fails. The first
        // and last bands have no neighbour on one side, hence the range check.
        for (int64_t row = b.firstRow - 1; row <= b.lastRow + 1; ++row) {
            if (row < 0 || row >= 768) continue;
            bool inside = row >= b.firstRow && row <= b.lastRow;
            EXPECT_EQ(BandOf(row, 768, 100) == b.band, inside) << "row " << row;
            if (inside) {
                EXPECT_EQ(bitmap.Pixel(2, static_cast<int32_t>(row)), b.color) << "row " << row;
            }
        }
    }
    // With more rows than bands, none may be skipped: all 101 indices must turn up.
    std::vector<bool> seen(101);
    for (int64_t row = 0; row < 768; ++row) seen[BandOf(row, 768, 100)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 101);
}

// The wizard's side panel: gsVertical, Steps 255, black to blue, 255 rows, 256 bands.
TEST(GradientBands, PanelOf255RowsSkipsBandZero) {
    GradientBitmap bitmap = Painted(Style(TGradientStyle::gsVertical, 0, kBlue, 255), 2, 255);
    for (int32_t row = 0; row < 255; ++row) {
        // Band 1 starts at 1 * 255 / 256 = 0, just like band 0, which is left with no rows. Each
        // later band i covers the single row i - 1, so the pure begin colour is not shown and the
        // last row reaches full blue.
        EXPECT_EQ(BandOf(row, 255, 255), row + 1);
        EXPECT_EQ(bitmap.Pixel(0, row), static_cast<ui::TColor>(row + 1) << 16) << "row " << row;
        EXPECT_EQ(bitmap.Pixel(1, row), bitmap.Pixel(0, row));
    }
}

// Filling band after band, as the bands are defined, gives the same rows as the per-row lookup; also
// with more bands than rows, where some bands cover nothing.
TEST(GradientBands, EveryRowBelongsToTheBandThatCoversIt) {
    struct Case {
        int64_t length, steps;
    };
    for (const Case& k : std::vector<Case>{{768, 100}, {255, 255}, {10, 3}, {7, 40}, {1, 0}, {5, 0}, {3, 1000}, {1000, 999}}) {
        // -1 stays in a row no band covers, and would then differ from BandOf.
        std::vector<int64_t> filled(k.length, -1);
        for (int64_t i = 0; i <= k.steps; ++i) {
            // The end of a band is the start of the next, so there are no gaps or overlaps. With 7
            // rows and 40 steps, bands 0 to 4 are empty, and band 5 takes row 0 because 5 * 7 / 41
            // = 0 and 6 * 7 / 41 = 1.
            for (int64_t row = ScaledQuotient(i, k.length, k.steps + 1); row < ScaledQuotient(i + 1, k.length, k.steps + 1); ++row) {
                filled[row] = i;
            }
        }
        for (int64_t row = 0; row < k.length; ++row) EXPECT_EQ(BandOf(row, k.length, k.steps), filled[row]) << k.length << "/" << k.steps;
    }
}

TEST(GradientBands, HorizontalIsVerticalOnItsSide) {
    GradientBitmap across = Painted(Style(TGradientStyle::gsHorizontal, kRed, 0x00FF00, 9), 37, 3);
    GradientBitmap down = Painted(Style(TGradientStyle::gsVertical, kRed, 0x00FF00, 9), 3, 37);
    for (int32_t i = 0; i < 37; ++i) {
        for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(across.Pixel(i, j), down.Pixel(j, i));
    }
    // The first column is in band 0 and the last in band 9 of 9, so both ends show their exact
    // colours.
    EXPECT_EQ(across.Pixel(0, 0), kRed);
    EXPECT_EQ(across.Pixel(36, 2), 0x00FF00u);
}

TEST(GradientBands, StepsBelowOneAndUnknownStyles) {
    // Steps of -1 leave no band to paint, while 0 gives one band over the whole image in the begin
    // colour, as ColorOf returns that for n = 0.
    for (TGradientStyle style : {TGradientStyle::gsHorizontal, TGradientStyle::gsVertical, TGradientStyle::gsRectangle}) {
        GradientBitmap none = Painted(Style(style, kBlue, kRed, -1), 4, 4);
        EXPECT_EQ(std::count(none.Pixels().begin(), none.Pixels().end(), kUntouched), 16);
        GradientBitmap one = Painted(Style(style, kBlue, kRed, 0), 4, 4);
        EXPECT_EQ(std::count(one.Pixels().begin(), one.Pixels().end(), kBlue), 16);
    }
    // 8 matches no style, and the painter must then leave the image as it is.
    GradientBitmap unknown = Painted(Style(static_cast<TGradientStyle>(8), kBlue, kRed), 4, 4);
    EXPECT_EQ(std::count(unknown.Pixels().begin(), unknown.Pixels().end(), kUntouched), 16);
}

// Centre styles: row r shows index min(r, H - r) out of H div 2; the mirrored one-row fills (top H - i,
// bottom H - i - 1) cover row H - i.
TEST(GradientCentre, RowsAndColumnsMirrorAboutTheMiddle) {
    struct Case {
        int32_t size;
        std::vector<int64_t> indices;
    };
    for (const Case& k : std::vector<Case>{{6, {0, 1, 2, 3, 2, 1}},
                                           {7, {0, 1, 2, 3, 3, 2, 1}},
                                           {2, {0, 1}},
                                           {1, {0}}}) {
        // The half is rounded down. For size 7 it is 3, and rows 3 and 4 both show index 3, the
        // end colour; for size 6 only row 3 does. Size 1 gives a half of 0, where the begin colour
        // is used.
        int64_t half = k.size / 2;
        GradientBitmap rows = Painted(Style(TGradientStyle::gsVertCenter, kBlue, kRed), 2, k.size);
        GradientBitmap columns = Painted(Style(TGradientStyle::gsHorizCenter, kBlue, kRed), k.size, 2);
        for (int32_t r = 0; r < k.size; ++r) {
            ui::TColor expected = ColorOf(k.indices[r], half, kBlue, kRed);
            EXPECT_EQ(rows.Pixel(1, r), expected) << "height " << k.size << " row " << r;
            EXPECT_EQ(columns.Pixel(r, 1), expected) << "width " << k.size << " column " << r;
        }
    }
}

// gsRectangle on 10 x 10 with Steps 5: dx = dy = 1, the first rectangle already moved in by one, so row
// and column 0 keep what the image held.
TEST(GradientRectangle, NestedRectanglesFromTheEdge) {
    GradientBitmap bitmap = Painted(Style(TGradientStyle::gsRectangle, 0, 0x0000FF, 5), 10, 10);
    // The index expected at pixel (i, i), with -1 for untouched. Later rectangles paint over
    // earlier ones, so the index climbs inwards; it stops at 4, and the end colour, index 5, does
    // not appear on the diagonal.
    const std::vector<int64_t> diagonal = {-1, 0, 1, 2, 3, 4, 4, 3, 2, 1};
    for (int32_t i = 0; i < 10; ++i) {
        ui::TColor expected = diagonal[i] < 0 ? kUntouched : ColorOf(diagonal[i], 5, 0, 0x0000FF);
        EXPECT_EQ(bitmap.Pixel(i, i), expected) << i;
        EXPECT_EQ(bitmap.Pixel(0, i), kUntouched);
        EXPECT_EQ(bitmap.Pixel(i, 0), kUntouched);
    }
    // The first rectangle reaches the right edge, and the second begins a row lower, so this
    // corner keeps index 0.
    EXPECT_EQ(bitmap.Pixel(9, 1), ColorOf(0, 5, 0, 0x0000FF));
}

TEST(GradientShapes, EllipticRunsFromTheEdgeToTheMiddle) {
    GradientBitmap bitmap = Painted(Style(TGradientStyle::gsElliptic, 0, kRed), 200, 200);
    EXPECT_EQ(bitmap.Pixel(101, 101), kRed);             // the last, smallest ellipse
    // From black to red a pixel's value is simply its red level, so this asks for a nearly black
    // corner.
    EXPECT_LT(bitmap.Pixel(0, 0), 20u);                   // the corner lies in the first few only
    EXPECT_EQ(std::count(bitmap.Pixels().begin(), bitmap.Pixels().end(), kUntouched), 0);
}

// On the screen, angle 0 points up and angles grow clockwise; the colour index rises from the start
// angle for half a turn (gsRadial1) or a quarter turn (gsRadial2).
TEST(GradientShapes, RadialColoursFollowTheAngle) {
    struct Case {
        TGradientStyle style;
        int32_t x, y;
        int64_t index;
    };
    // The centre is near (100, 100), so (190, 100) points right, at 90 degrees. After its peak the
    // index falls again: in gsRadial1 the upper left, 315 degrees clockwise, gives 45 like its
    // mirror image, and gsRadial2 is back at 0 straight down.
    for (const Case& k : std::vector<Case>{{TGradientStyle::gsRadial1, 100, 10, 0},
                                           {TGradientStyle::gsRadial1, 190, 100, 90},
                                           {TGradientStyle::gsRadial1, 100, 190, 179},
                                           {TGradientStyle::gsRadial1, 30, 30, 45},
                                           {TGradientStyle::gsRadial2, 190, 100, 89},
                                           {TGradientStyle::gsRadial2, 100, 190, 0},
                                           {TGradientStyle::gsRadial2, 170, 30, 45}}) {
        GradientBitmap bitmap = Painted(Style(k.style, 0, kRed), 200, 200);
        int64_t divisor = k.style == TGradientStyle::gsRadial1 ? 180 : 90;
        int64_t red = bitmap.Pixel(k.x, k.y) & 0xFF;
        // A tolerance of 2 red levels is less than one index in gsRadial2 (255 / 90 is about 2.8)
        // and little more than one in gsRadial1 (about 1.4).
        EXPECT_NEAR(red, ColorOf(k.index, divisor, 0, kRed), 2) << k.x << "," << k.y;
    }
}

TEST(GradientShapes, StartAngleCountsModulo360) {
    for (TGradientStyle style : {TGradientStyle::gsRadial1, TGradientStyle::gsRadial2}) {
        for (int32_t size : {40, 150}) {  // small controls check every slice, large ones the nearby ones
            GradientProperties base = Style(style, kBlue, kRed);
            base.startAngle = 127;
            GradientBitmap expected = Painted(base, size, size * 3 / 4);
            // All of these equal 127 modulo 360, including the largest 32-bit value: 2147483647 =
            // 5965232 * 360 + 127. Negative angles must wrap upwards, as -233 + 360 = 127.
            for (int32_t angle : {127 + 360, 127 - 360, 127 - 720, 2147483647}) {
                GradientProperties p = base;
                p.startAngle = angle;
                EXPECT_EQ(Painted(p, size, size * 3 / 4).Pixels(), expected.Pixels()) << angle;
            }
            GradientProperties other = base;
            other.startAngle = 0;
            // Guards against a painter that ignores the angle, which would pass the comparisons
            // above.
            EXPECT_NE(Painted(other, size, size * 3 / 4).Pixels(), expected.Pixels());
        }
    }
}

// Pixels inside a 20 x 12 control, one table for every style, blue 255 to red 255: index t out of N is
// red q(t, 255, N) and blue 255 + q(t, -255, N). Each value follows from the painter's rules by hand:
// - gsHorizontal, Steps 6: band i spans columns q(i, 20, 7) to q(i + 1, 20, 7) - 1, so the bands are
//   0-1, 2-4, 5-7, 8-10, 11-13, 14-16, 17-19; gsVertical, Steps 6: rows 0, 1-2, 3-4, 5, 6-7, 8-9, 10-11.
// - gsRectangle, Steps 4: dx 2.5, dy 1.5; the rectangles after truncation are (2,1)-(19,12),
//   (5,3)-(17,11), (7,4)-(14,9), (10,6)-(12,8) (right and bottom exclusive); columns 0, 1 and 19 and
//   row 0 keep what the image held.
// - gsVertCenter: row r shows index min(r, 12 - r) of 6; gsHorizCenter: column c index min(c, 20 - c) of 10.
// - gsElliptic: box k (k = i + 1 steps in) is trunc(-5 + 15k/155), trunc(-3 + 9k/155), trunc(29 - 15k/155),
//   trunc(19 - 9k/155); a pixel takes the last ellipse that holds its centre. (2,8): k 82 gives the box
//   (2,1)-(21,14), which holds 2.5,8.5, and from k 83 the left edge is 3. (12,10): k 137 gives
//   (8,4)-(15,11), from k 138 the bottom is 10. (18,8): k 103 gives (4,2)-(19,13), from k 104 the right
//   edge is 18. The corner's centre lies outside even the first ellipse.
// - The radial styles: centre (10,6), r 10; the point of a is (10 + round(10 sin a), 6 - round(10 cos a)).
//   (15,6) lies at 95.2 degrees: P(91) = P(92) = (20,6) at 90, P(93) = P(94) = (20,7) at 95.7, so slices
//   91 and 92 hold it, 92 last. (4,3) at 294.4: P(291) to P(296) = (1,2) at 294.0, P(297) = (1,1) at 299.0:
//   slice 296 last. (6,10) at 217.9: P(214) to P(220) = (4,14) at 216.9, P(221) = (3,14) at 221.2: slice
//   220. (14,2) at 52.1: P(49) = (18,-1) at 48.8, P(50) = P(51) = (18,0) at 53.1: slice 49. With
//   StartAngle 90 the slice of 49 is drawn as a = 409, index 449 - 409 = 40.
TEST(GradientPixels, InteriorPixelsOfEveryStyle) {
    struct Case {
        TGradientStyle style;
        int32_t steps, startAngle, x, y;
        ui::TColor expected;
    };
    const std::vector<Case> cases = {
        {TGradientStyle::gsHorizontal, 6, 0, 1, 5, 0xFF0000},   // band 0 of 6
        {TGradientStyle::gsHorizontal, 6, 0, 2, 5, 0xD5002A},   // band 1
        {TGradientStyle::gsHorizontal, 6, 0, 7, 0, 0xAA0055},   // band 2
        {TGradientStyle::gsHorizontal, 6, 0, 8, 11, 0x80007F},  // band 3
        {TGradientStyle::gsHorizontal, 6, 0, 13, 3, 0x5500AA},  // band 4
        {TGradientStyle::gsHorizontal, 6, 0, 14, 6, 0x2B00D4},  // band 5
        {TGradientStyle::gsHorizontal, 6, 0, 17, 9, 0x0000FF},  // band 6
        {TGradientStyle::gsVertical, 6, 0, 9, 0, 0xFF0000},
        {TGradientStyle::gsVertical, 6, 0, 3, 1, 0xD5002A},
        {TGradientStyle::gsVertical, 6, 0, 19, 2, 0xD5002A},
        {TGradientStyle::gsVertical, 6, 0, 0, 3, 0xAA0055},
        {TGradientStyle::gsVertical, 6, 0, 10, 5, 0x80007F},  // band 3 is the one row 5
        {TGradientStyle::gsVertical, 6, 0, 10, 6, 0x5500AA},
        {TGradientStyle::gsVertical, 6, 0, 5, 9, 0x2B00D4},
        {TGradientStyle::gsVertical, 6, 0, 5, 10, 0x0000FF},
        {TGradientStyle::gsRectangle, 4, 0, 1, 5, kUntouched},
        {TGradientStyle::gsRectangle, 4, 0, 19, 5, kUntouched},
        {TGradientStyle::gsRectangle, 4, 0, 5, 0, kUntouched},
        {TGradientStyle::gsRectangle, 4, 0, 2, 5, 0xFF0000},   // index 0 of 4
        {TGradientStyle::gsRectangle, 4, 0, 18, 11, 0xFF0000},
        {TGradientStyle::gsRectangle, 4, 0, 4, 3, 0xFF0000},
        {TGradientStyle::gsRectangle, 4, 0, 5, 3, 0xC0003F},   // index 1
        {TGradientStyle::gsRectangle, 4, 0, 16, 10, 0xC0003F},
        {TGradientStyle::gsRectangle, 4, 0, 6, 4, 0xC0003F},
        {TGradientStyle::gsRectangle, 4, 0, 7, 4, 0x80007F},   // index 2
        {TGradientStyle::gsRectangle, 4, 0, 13, 8, 0x80007F},
        {TGradientStyle::gsRectangle, 4, 0, 9, 6, 0x80007F},
        {TGradientStyle::gsRectangle, 4, 0, 12, 6, 0x80007F},
        {TGradientStyle::gsRectangle, 4, 0, 10, 6, 0x4000BF},  // index 3
        {TGradientStyle::gsRectangle, 4, 0, 11, 6, 0x4000BF},
        {TGradientStyle::gsVertCenter, 255, 0, 3, 0, 0xFF0000},  // index 0 of 6
        {TGradientStyle::gsVertCenter, 255, 0, 3, 2, 0xAA0055},  // 2
        {TGradientStyle::gsVertCenter, 255, 0, 15, 6, 0x0000FF},  // 6, the middle row
        {TGradientStyle::gsVertCenter, 255, 0, 0, 7, 0x2B00D4},   // 5
        {TGradientStyle::gsVertCenter, 255, 0, 8, 9, 0x80007F},   // 3
        {TGradientStyle::gsVertCenter, 255, 0, 19, 11, 0xD5002A},  // 1
        {TGradientStyle::gsHorizCenter, 255, 0, 0, 0, 0xFF0000},   // index 0 of 10
        {TGradientStyle::gsHorizCenter, 255, 0, 3, 4, 0xB3004C},   // 3
        {TGradientStyle::gsHorizCenter, 255, 0, 10, 6, 0x0000FF},  // 10, the middle column
        {TGradientStyle::gsHorizCenter, 255, 0, 11, 5, 0x1A00E5},  // 9
        {TGradientStyle::gsHorizCenter, 255, 0, 13, 2, 0x4D00B2},  // 7
        {TGradientStyle::gsHorizCenter, 255, 0, 19, 11, 0xE60019},  // 1
        {TGradientStyle::gsElliptic, 255, 0, 0, 0, kUntouched},
        {TGradientStyle::gsElliptic, 255, 0, 2, 8, 0x7A0085},    // ellipse 81 of 155
        {TGradientStyle::gsElliptic, 255, 0, 18, 8, 0x5800A7},   // 102
        {TGradientStyle::gsElliptic, 255, 0, 12, 10, 0x2000DF},  // 136
        {TGradientStyle::gsElliptic, 255, 0, 10, 6, 0x0000FF},   // 155, box (10,6)-(13,9)
        {TGradientStyle::gsElliptic, 255, 0, 12, 8, 0x0000FF},
        {TGradientStyle::gsRadial1, 255, 0, 15, 6, 0x7D0082},   // slice 92: index 92 of 180
        {TGradientStyle::gsRadial1, 255, 0, 4, 3, 0xA60059},    // slice 296: index 359 - 296 = 63
        {TGradientStyle::gsRadial1, 255, 0, 6, 10, 0x3B00C4},   // slice 220: index 139
        {TGradientStyle::gsRadial1, 255, 0, 14, 2, 0xBA0045},   // slice 49: index 49
        {TGradientStyle::gsRadial1, 255, 90, 14, 2, 0xC70038},  // index 40
        {TGradientStyle::gsRadial2, 255, 0, 15, 6, 0x0900F6},   // slice 92: index 179 - 92 = 87 of 90
        {TGradientStyle::gsRadial2, 255, 0, 4, 3, 0x4D00B2},    // slice 296: index 359 - 296 = 63
        {TGradientStyle::gsRadial2, 255, 0, 6, 10, 0x8E0071},   // slice 220: index 220 - 180 = 40
        {TGradientStyle::gsRadial2, 255, 0, 14, 2, 0x75008A},   // slice 49: index 49
    };
    for (const Case& k : cases) {
        GradientProperties p = Style(k.style, kBlue, kRed, k.steps);
        p.startAngle = k.startAngle;
        const GradientBitmap bitmap = Painted(p, 20, 12);
        EXPECT_EQ(bitmap.Pixel(k.x, k.y), k.expected)
            << "style " << static_cast<int>(k.style) << " angle " << k.startAngle << " pixel " << k.x << "," << k.y;
    }
}

// The frame: outer ring grey / white, inner ring black / silver; top-right and bottom-left corners take
// the second colour.
TEST(GradientFrame, TwoSunkenRings) {
    // Equal begin and end colours make the inside plain red, so only the frame decides the
    // pattern.
    GradientProperties p = Style(TGradientStyle::gsVertical, kRed, kRed, 1);
    p.ctl3D = true;
    GradientBitmap bitmap = Painted(p, 6, 5);
    const ui::TColor G = gradient::kFrameGrey, W = gradient::kFrameWhite, B = gradient::kFrameBlack,
                     S = gradient::kFrameSilver, R = kRed;
    // Indexed by row, then column. Two rings, each one pixel wide, leave just 2 x 1 pixels of
    // gradient in a 6 x 5 image.
    const std::vector<std::vector<ui::TColor>> expected = {
        {G, G, G, G, G, W},
        {G, B, B, B, S, W},
        {G, B, R, R, S, W},
        {G, S, S, S, S, W},
        {W, W, W, W, W, W},
    };
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(bitmap.Pixel(x, y), expected[y][x]) << x << "," << y;
    }
}

}  // namespace
}  // namespace sp
