#include "ui/win32/GradientWindow.h"

#include "ui/win32/Gdi.h"
#include "ui/win32/WindowLayer.h"

namespace sp::ui::win32 {

GradientWindow::GradientWindow(TGradientControl& control, WindowLayer& layer)
    : ControlWindow(control, layer), control_(control) {
    // Assigned before the callback is set, so taking over the first values cannot call Invalidate.
    gradient_.Assign(control_);
    gradient_.OnInvalidate = [this] { Invalidate(); };
}

HWND GradientWindow::CreateHandle(HWND parent, int id) {
    return CreateOwnWindow("TGlimGradient", ChildStyle(), 0, parent, id);
}

void GradientWindow::Update(ControlProperty property) {
    if (property == ControlProperty::Look) {
        gradient_.Assign(control_);  // each changed property invalidates the window
        return;
    }
    ControlWindow::Update(property);
}

void GradientWindow::Refresh() {
    // The image is drawn for the window's own size (the scaled layout, cut at its parent's edge), so that
    // the bands and steps keep their look at any size.
    RECT client{};
    if (Handle()) GetClientRect(Handle(), &client);
    const GradientBitmap& image = gradient_.Paint(client.right, client.bottom);
    if (gradient_.DrawCount() == convertedDraw_) return;
    const std::vector<TColor>& pixels = image.Pixels();
    screenPixels_.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const TColor color = pixels[i];
        screenPixels_[i] = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    }
    convertedDraw_ = gradient_.DrawCount();
}

void GradientWindow::Paint(HDC dc, const RECT& rect) {
    // Must come first: it brings both the buffer and screenPixels_ to the current size.
    Refresh();
    const GradientBitmap& image = gradient_.Buffer();
    if (image.Width() <= 0 || image.Height() <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.Width();
    info.bmiHeader.biHeight = -image.Height();  // rows from the top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, rect.left, rect.top, static_cast<DWORD>(image.Width()), static_cast<DWORD>(image.Height()),
                      0, 0, 0, static_cast<UINT>(image.Height()), screenPixels_.data(), &info, DIB_RGB_COLORS);
    ++copies_;
}

LRESULT GradientWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return TGlimGradient::kEraseBackgroundResult;
    case WM_PAINT: {
        PaintScope paint(Handle());
        RECT client{};
        GetClientRect(Handle(), &client);
        Paint(paint.Get(), client);
        return 0;
    }
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefaultProc(message, wParam, lParam);
    }
}

}  // namespace sp::ui::win32
