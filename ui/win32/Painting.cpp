/*
 * Fills rectangles and builds one-pixel frame rings from such fills, leaving the context's
 * background colour as it was.
 */
#include "ui/win32/Painting.h"

namespace sp::ui::win32 {

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const COLORREF previous = SetBkColor(dc, color);
    // With no text, ETO_OPAQUE still fills the rectangle with the background colour.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

void Frame3D(HDC dc, RECT& rect, COLORREF topLeft, COLORREF bottomRight, int width) {
    for (int i = 0; i < width && rect.right > rect.left && rect.bottom > rect.top; ++i) {
        FillSolid(dc, {rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
        FillSolid(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
        // Drawn after the top and left edges, so the top-right and bottom-left corners take
        // bottomRight.
        FillSolid(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
        FillSolid(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
        InflateRect(&rect, -1, -1);
    }
}

}  // namespace sp::ui::win32
