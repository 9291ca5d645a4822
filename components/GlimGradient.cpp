/*
 * Copies a control's properties through the setters and redraws the cached image only when it is
 * stale or its size differs.
 */
#include "components/GlimGradient.h"

#include <algorithm>

namespace sp {

void TGlimGradient::Assign(const ui::TGradientControl& control) {
    SetBeginColor(control.BeginColor());
    SetEndColor(control.EndColor());
    SetGradientStyle(control.GradientStyle());
    SetSteps(control.Steps());
    SetStartAngle(control.StartAngle());
    SetCtl3D(control.Ctl3D());
}

const GradientBitmap& TGlimGradient::Paint(int32_t width, int32_t height) {
    // Clamped as the buffer clamps its own size; otherwise a negative width would never match and
    // would redraw on each call.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (buffer_.Width() == width && buffer_.Height() == height && !needsRedraw_) return buffer_;
    buffer_.SetSize(width, height);
    PaintGradient(properties_, buffer_);
    needsRedraw_ = false;
    ++drawCount_;
    return buffer_;
}

}  // namespace sp
