/*
 * Checks a gradient control's stored defaults, when it asks for a repaint and when it really
 * redraws. A setter that changes something calls OnInvalidate and marks the image stale; the next
 * Paint draws it and hands back the image.
 */
#include <gtest/gtest.h>

#include "components/GlimGradient.h"
#include "ui/model/Gradient.h"

namespace sp {
namespace {

using ui::TGradientStyle;

TEST(GlimGradient, DefaultsAsStored) {
    TGlimGradient g;
    EXPECT_EQ(g.BeginColor(), 0x800000u);
    EXPECT_EQ(g.EndColor(), 0xFFFF00u);
    EXPECT_EQ(g.GradientStyle(), TGradientStyle::gsVertical);
    EXPECT_EQ(g.Steps(), 255);
    EXPECT_EQ(g.StartAngle(), 0);
    EXPECT_FALSE(g.Ctl3D());
    EXPECT_TRUE(g.NeedsRedraw());
    EXPECT_EQ(TGlimGradient::kDefaultWidth, 75);
    EXPECT_EQ(TGlimGradient::kEraseBackgroundResult, 1);
}

// Drawn once per change of a property or of the size; every other paint hands back the same image.
TEST(GlimGradient, DrawsOnlyAfterAChange) {
    TGlimGradient g;
    int invalidated = 0;
    g.OnInvalidate = [&] { ++invalidated; };
    g.Paint(10, 20);
    g.Paint(10, 20);
    EXPECT_EQ(g.DrawCount(), 1u);
    EXPECT_FALSE(g.NeedsRedraw());

    // Each setter gets the value already held, so none may notify or make the image stale.
    g.SetSteps(255);
    g.SetBeginColor(0x800000);
    g.SetGradientStyle(TGradientStyle::gsVertical);
    g.SetCtl3D(false);
    g.SetStartAngle(0);
    g.SetEndColor(0xFFFF00);
    EXPECT_EQ(invalidated, 0);
    EXPECT_FALSE(g.NeedsRedraw());

    g.SetStartAngle(400);  // stored unchecked, though only the radial styles use it
    EXPECT_EQ(g.StartAngle(), 400);
    EXPECT_EQ(invalidated, 1);
    EXPECT_TRUE(g.NeedsRedraw());
    g.Paint(10, 20);
    EXPECT_EQ(g.DrawCount(), 2u);

    // The size alone differs here: a new width forces a redraw although no property was touched.
    const GradientBitmap& image = g.Paint(30, 20);
    EXPECT_EQ(g.DrawCount(), 3u);
    EXPECT_EQ(image.Width(), 30);
    EXPECT_EQ(image.Height(), 20);
}

TEST(GlimGradient, ImageFollowsTheProperties) {
    TGlimGradient g;
    g.SetBeginColor(0xFF0000);
    g.SetEndColor(0);
    g.SetSteps(100);
    const GradientBitmap& image = g.Paint(4, 768);
    // 100 steps make 101 bands; band 1 starts at row 768 / 101 = 7 and its blue is 255 - 2 = 253,
    // or 0xFD.
    EXPECT_EQ(image.Pixel(0, 7), 0xFD0000u);
    EXPECT_EQ(image.Pixel(3, 767), 0u);
}

TEST(GlimGradient, TakesTheFormControlsProperties) {
    ui::TGradientControl control("GlimGradient1", nullptr);
    control.SetBeginColor(ui::clBlack);
    control.SetEndColor(ui::clBlue);
    control.SetCtl3D(true);
    TGlimGradient g;
    int invalidated = 0;
    g.OnInvalidate = [&] { ++invalidated; };
    g.Assign(control);
    EXPECT_EQ(g.BeginColor(), ui::clBlack);
    EXPECT_EQ(g.EndColor(), ui::clBlue);
    EXPECT_TRUE(g.Ctl3D());
    // Three properties differ from the defaults (both colours and Ctl3D), one notification each.
    // Assigning the same control again changes nothing, so the count stays.
    EXPECT_EQ(invalidated, 3);
    g.Assign(control);
    EXPECT_EQ(invalidated, 3);
}

}  // namespace
}  // namespace sp
