/*
 * Paints a progress bar and keeps the window's text equal to its percentage. A Progress change
 * sets the text and invalidates the window, and the WM_PAINT that follows draws from the model's
 * current values, so no progress is stored here.
 */
#include "ui/win32/GaugeWindow.h"

#include "ui/win32/Gdi.h"
#include "ui/win32/GdiCache.h"
#include "ui/win32/Painting.h"
#include "ui/win32/WindowLayer.h"

namespace sp::ui::win32 {

HWND GaugeWindow::CreateHandle(HWND parent, int id) {
    return CreateOwnWindow("TGauge", ChildStyle(), 0, parent, id);
}

void GaugeWindow::Created() { SetWindowTextA(Handle(), PercentText().c_str()); }

std::string GaugeWindow::PercentText() const { return std::to_string(gauge_.PercentDone()) + "%"; }

void GaugeWindow::Update(ControlProperty property) {
    if (!Handle()) return;
    if (property == ControlProperty::Progress) {
        SetWindowTextA(Handle(), PercentText().c_str());
        // No erase is asked for, as Paint covers the whole area itself.
        InvalidateRect(Handle(), nullptr, FALSE);
        return;
    }
    ControlWindow::Update(property);
}

void GaugeWindow::Paint(HDC dc, const RECT& rect) {
    RECT inside = rect;
    if (gauge_.BorderStyle == TBorderStyle::bsSingle) Frame3D(dc, inside, RGB(0, 0, 0), RGB(0, 0, 0), 1);
    const COLORREF fore = ToColorRef(gauge_.ForeColor);
    const COLORREF back = ToColorRef(gauge_.BackColor);
    const LONG width = inside.right - inside.left;
    // Multiplying first keeps the fraction: 198 pixels at 42 percent give 8316 / 100 = 83, whereas
    // 42 / 100 alone would be 0. The rest starts where the bar ends, so rounding leaves no gap.
    const LONG filled = width * gauge_.PercentDone() / 100;
    const RECT bar{inside.left, inside.top, inside.left + filled, inside.bottom};
    const RECT rest{bar.right, inside.top, inside.right, inside.bottom};
    FillSolid(dc, bar, fore);
    FillSolid(dc, rest, back);
    if (!gauge_.ShowText) return;
    const std::string text = PercentText();
    SelectedObject font(dc, WindowFont());
    SetBkMode(dc, TRANSPARENT);
    // The text in the fore colour over the empty part and in the back colour over the bar.
    for (const auto& [clip, color] : {std::pair{rest, fore}, std::pair{bar, back}}) {
        // One part is empty at 0 and at 100 percent.
        if (clip.right <= clip.left) continue;
        // Restoring the context drops this pass's clip; otherwise the second part would be
        // intersected with the first and its text would vanish.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        SetTextColor(dc, color);
        // Both passes centre the text in the whole inside, so the two colours meet within a
        // character.
        RECT box = inside;
        ::DrawTextA(dc, text.c_str(), -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        RestoreDC(dc, saved);
    }
}

LRESULT GaugeWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Reporting the background as erased avoids a flash before each paint.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow();
    default: return DefaultProc(message, wParam, lParam);
    }
}

}  // namespace sp::ui::win32
