#pragma once
// Value types shared by the control models: colours, fonts, rectangles, alignment and the modal results.
#include <cstdint>
#include <string>

namespace sp::ui {

// A colour: red in the low byte, then green, then blue. Values with the top bit set name a system colour
// by its index (clBtnFace is the face colour of buttons).
using TColor = uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clBtnFace = clSystemColor | 15;   // COLOR_BTNFACE
inline constexpr TColor clWindow = clSystemColor | 5;     // COLOR_WINDOW
inline constexpr TColor clWindowText = clSystemColor | 8;  // COLOR_WINDOWTEXT

struct TFontStyles {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;  // character height in pixels (the cell less its internal leading)
    TFontStyles Style;
    TColor Color = clWindowText;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Left, top, width and height in pixels, relative to the parent's client area.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Modal results of forms and buttons.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

}  // namespace sp::ui
