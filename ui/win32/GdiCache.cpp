#include "ui/win32/GdiCache.h"

#include "ui/win32/Dpi.h"

namespace sp::ui::win32 {

COLORREF ToColorRef(TColor color) {
    if (color & clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

HFONT GdiCache::Font(const TFont& font, int dpi) {
    const FontKey key{font.Name, font.Height, font.Style.bold, font.Style.italic, font.Style.underline, dpi};
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        // A negative height asks for the character height, the cell less its internal leading.
        HFONT handle = CreateFontA(-Scale(font.Height, dpi), 0, 0, 0, font.Style.bold ? FW_BOLD : FW_NORMAL, font.Style.italic,
                                   font.Style.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                   font.Name.c_str());
        found = fonts_.emplace(key, FontHandle(handle)).first;
    }
    return found->second.Get();
}

HBRUSH GdiCache::Brush(TColor color) {
    // Keyed by the resolved colour, so a system colour that changes gets a new brush.
    const COLORREF value = ToColorRef(color);
    auto found = brushes_.find(value);
    if (found == brushes_.end()) found = brushes_.emplace(value, BrushHandle(CreateSolidBrush(value))).first;
    return found->second.Get();
}

}  // namespace sp::ui::win32
