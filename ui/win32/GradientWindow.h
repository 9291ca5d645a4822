#pragma once
// The gradient control's window. TGlimGradient keeps the off-screen image and draws it anew only after a
// property or the size changed; the window converts a fresh image once into the screen's pixel order
// and answers every paint with one copy of it (SetDIBitsToDevice). The background is never erased: the
// image covers the whole window.
#include <cstdint>
#include <vector>

#include "components/GlimGradient.h"
#include "ui/model/Gradient.h"
#include "ui/win32/ControlWindow.h"

namespace sp::ui::win32 {

class GradientWindow : public ControlWindow {
public:
    GradientWindow(TGradientControl& control, WindowLayer& layer);

    // How many times the image was drawn anew, and how many copies went to the screen.
    uint64_t DrawCount() const { return gradient_.DrawCount(); }
    uint64_t CopyCount() const { return copies_; }

protected:
    HWND CreateHandle(HWND parent, int id) override;
    void Update(ControlProperty property) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // One copy of the image into dc at rect's top-left corner (also for transparent controls above it).
    void Paint(HDC dc, const RECT& rect) override;

private:
    // The image for the control's current size, in the device-independent bitmap's order (blue in the
    // low byte), converted only when TGlimGradient drew it anew.
    void Refresh();

    TGradientControl& control_;
    TGlimGradient gradient_;
    std::vector<uint32_t> screenPixels_;
    uint64_t convertedDraw_ = 0;
    uint64_t copies_ = 0;
};

}  // namespace sp::ui::win32
