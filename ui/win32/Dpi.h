#pragma once
// Dots per inch. The forms are laid out in design pixels at 96 dpi; their windows are placed and their
// fonts made at the dpi of the monitor they are on: each length times dpi / 96, rounded.
#include "ui/win32/WindowsApi.h"

#include "platform/win32/Win32Dpi.h"
#include "ui/model/Types.h"

namespace sp::ui::win32 {

inline constexpr int kDesignDpi = 96;

// The platform layer finds the dpi (platform/win32/Win32Dpi.h); the question boxes use it as well.
using sp::DpiAtPoint;
using sp::DpiOfWindow;

inline int Scale(int length, int dpi) { return ScaleToDpi(length, dpi); }
inline RECT ScaleRect(const TRect& bounds, int dpi) {
    const int left = Scale(bounds.Left, dpi), top = Scale(bounds.Top, dpi);
    return RECT{left, top, left + Scale(bounds.Width, dpi), top + Scale(bounds.Height, dpi)};
}

}  // namespace sp::ui::win32
