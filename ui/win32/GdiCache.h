#pragma once
// The fonts and brushes the windows draw with, made once per distinct value and kept while the window
// layer lives.
#include "ui/win32/WindowsApi.h"

#include <map>
#include <tuple>

#include "ui/model/Types.h"
#include "ui/win32/Gdi.h"

namespace sp::ui::win32 {

// A model colour as the GDI takes it: system colours (top bit set) are looked up by their index.
COLORREF ToColorRef(TColor color);

class GdiCache {
public:
    // The font of the model's name, character height (not cell height, in design pixels at 96 dpi,
    // made for dpi) and styles.
    HFONT Font(const TFont& font, int dpi);
    HBRUSH Brush(TColor color);

private:
    using FontKey = std::tuple<std::string, int, bool, bool, bool, int>;
    std::map<FontKey, FontHandle> fonts_;
    std::map<COLORREF, BrushHandle> brushes_;
};

}  // namespace sp::ui::win32
