#pragma once
// Whether each control's text fits the control, measured with the control's own font (WM_GETFONT) the way
// the control lays it out: word-wrapped labels and message texts at their client width, single lines of
// buttons, group boxes and check boxes (after the box) within the room they leave.
#include <windows.h>

#include <string>

namespace e2e {

struct TextFit {
    bool measured = false;  // false: a control without text, or one whose text is not laid out (icons)
    bool fits = true;
    SIZE needed{};          // what the text takes in the control's font
    SIZE room{};            // what the control gives it
    std::string face;       // the font's face name and cell height, for the report
    int cellHeight = 0;
};

// The window's dots per inch: its monitor's where the system tells (GetDpiForWindow, Windows 10 and
// Wine), else the screen's.
int DpiOf(HWND window);

// These run in the control's own process (a font handle means nothing in another one).
TextFit MeasureTextFit(HWND control);
// A line with the window's class, client size and dots per inch, then one line per visible control
// with text (DescribeTextFit; the index is the control's in the driver's dump).
std::string MeasureWindowTexts(HWND window);
// One line for the report: "fits" or "CLIPPED", the control, both sizes, the font and the text.
std::string DescribeTextFit(size_t index, HWND control, const TextFit& fit);

}  // namespace e2e
