#pragma once
// TGlimGradient: the gradient control's drawing state. It keeps the published properties, the off-screen
// image `Buffer` and `NeedsRedraw`; Paint hands the window layer the image to copy to the screen, drawn
// anew only after a property or the control's size changed.
#include <cstdint>
#include <functional>

#include "components/GlimGradientBitmap.h"
#include "components/GlimGradientPainter.h"
#include "ui/model/Gradient.h"

namespace sp {

class TGlimGradient {
public:
    static constexpr int32_t kDefaultWidth = 75;
    static constexpr int32_t kDefaultHeight = 75;
    // The answer to the erase-background message: handled, nothing drawn.
    static constexpr int32_t kEraseBackgroundResult = 1;

    TGlimGradient() = default;

    ui::TColor BeginColor() const { return properties_.beginColor; }
    ui::TColor EndColor() const { return properties_.endColor; }
    ui::TGradientStyle GradientStyle() const { return properties_.style; }
    int32_t Steps() const { return properties_.steps; }
    int32_t StartAngle() const { return properties_.startAngle; }
    bool Ctl3D() const { return properties_.ctl3D; }
    const GradientProperties& Properties() const { return properties_; }

    // A setter given the stored value does nothing; otherwise it stores the value, marks the image stale
    // and calls OnInvalidate. No value is clamped or checked.
    void SetBeginColor(ui::TColor value) { Set(properties_.beginColor, value); }
    void SetEndColor(ui::TColor value) { Set(properties_.endColor, value); }
    void SetGradientStyle(ui::TGradientStyle value) { Set(properties_.style, value); }
    void SetSteps(int32_t value) { Set(properties_.steps, value); }
    void SetStartAngle(int32_t value) { Set(properties_.startAngle, value); }
    void SetCtl3D(bool value) { Set(properties_.ctl3D, value); }
    // Takes the properties of the form's gradient control through the setters.
    void Assign(const ui::TGradientControl& control);

    bool NeedsRedraw() const { return needsRedraw_; }
    // The image for a control of width x height: Buffer as it is when it has that size and no property
    // changed, else Buffer drawn anew. The window layer copies it to (0, 0).
    const GradientBitmap& Paint(int32_t width, int32_t height);
    const GradientBitmap& Buffer() const { return buffer_; }
    // How many times Paint drew the image anew.
    uint64_t DrawCount() const { return drawCount_; }

    // Called when a property changed: the platform is to schedule a repaint.
    std::function<void()> OnInvalidate;

private:
    template <typename T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        needsRedraw_ = true;
        if (OnInvalidate) OnInvalidate();
    }

    GradientProperties properties_;
    GradientBitmap buffer_;
    bool needsRedraw_ = true;
    uint64_t drawCount_ = 0;
};

}  // namespace sp
