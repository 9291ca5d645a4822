#pragma once
// Small drawing helpers of the project's own controls.
#include "ui/win32/WindowsApi.h"

namespace sp::ui::win32 {

// Fills rect with one colour (no brush needed).
void FillSolid(HDC dc, const RECT& rect, COLORREF color);
// A frame width pixels wide: the top and left edges in topLeft, the right and bottom edges in
// bottomRight; rect shrinks to what lies inside it.
void Frame3D(HDC dc, RECT& rect, COLORREF topLeft, COLORREF bottomRight, int width);

}  // namespace sp::ui::win32
