#pragma once
// The progress gauge's window: a bar in the fore colour over the back colour, filled to the value's share
// of the range, with the percentage written in its middle (in the back colour where it lies over the bar).
// The window's text is the percentage ("42%"), for programs that read it.
#include "ui/model/StdControls.h"
#include "ui/win32/ControlWindow.h"

namespace sp::ui::win32 {

class GaugeWindow : public ControlWindow {
public:
    GaugeWindow(TGauge& gauge, WindowLayer& layer) : ControlWindow(gauge, layer), gauge_(gauge) {}

protected:
    HWND CreateHandle(HWND parent, int id) override;
    void Created() override;
    void Update(ControlProperty property) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& rect) override;

private:
    std::string PercentText() const;

    TGauge& gauge_;
};

}  // namespace sp::ui::win32
