#pragma once
// The gradient control as the forms hold it: a graphic control (no window of its own) that fills its
// rectangle with a colour gradient. The model keeps the properties with their stored defaults; the
// window layer paints them with the gradient painter.
#include <cstdint>

#include "ui/model/Control.h"

namespace sp::ui {

enum class TGradientStyle : uint8_t {
    gsHorizontal,
    gsVertical,
    gsElliptic,
    gsRectangle,
    gsVertCenter,
    gsHorizCenter,
    gsRadial1,
    gsRadial2,
};

class TGradientControl : public TControl {
public:
    TGradientControl(std::string name, TControl* parent) : TControl(std::move(name), parent) {
        SetBounds(0, 0, 75, 75);
    }
    ControlKind Kind() const override { return ControlKind::Gradient; }

    TColor BeginColor() const { return beginColor_; }
    TColor EndColor() const { return endColor_; }
    TGradientStyle GradientStyle() const { return style_; }
    int32_t Steps() const { return steps_; }
    int32_t StartAngle() const { return startAngle_; }
    bool Ctl3D() const { return ctl3D_; }

    void SetBeginColor(TColor value) { Set(beginColor_, value); }
    void SetEndColor(TColor value) { Set(endColor_, value); }
    void SetGradientStyle(TGradientStyle value) { Set(style_, value); }
    void SetSteps(int32_t value) { Set(steps_, value); }
    void SetStartAngle(int32_t value) { Set(startAngle_, value); }
    void SetCtl3D(bool value) { Set(ctl3D_, value); }

private:
    template <typename T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed(ControlProperty::Look);
    }

    TColor beginColor_ = 0x800000;
    TColor endColor_ = 0xFFFF00;
    TGradientStyle style_ = TGradientStyle::gsVertical;
    int32_t steps_ = 255;
    int32_t startAngle_ = 0;
    bool ctl3D_ = false;
};

}  // namespace sp::ui
