#include "TextFit.h"

#include <cstdio>
#include <vector>

namespace e2e {
namespace {

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

}  // namespace

int DpiOf(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    const auto getDpi =
        reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpi)
        if (const UINT dpi = getDpi(window)) return static_cast<int>(dpi);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

namespace {

int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }

// How a control of this class lays out its text: the DrawText flags and the room it leaves (from its
// client size). heightOnly: the text may be cut on purpose sideways (a path shortened with an ellipsis,
// an edit box that scrolls); only a line's height must fit.
struct Layout {
    bool skip = false;
    bool heightOnly = false;
    UINT flags = DT_WORDBREAK | DT_EXPANDTABS;
    SIZE room{};
};

bool IsClass(HWND control, const char* name) { return lstrcmpiA(ClassOf(control).c_str(), name) == 0; }

Layout ButtonLayout(HWND control, SIZE client) {
    Layout layout;
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const LONG kind = style & BS_TYPEMASK;
    const int dpi = DpiOf(control);
    const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    switch (kind) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        // The raised edge and the focus rectangle inside it take two pixels on each side.
        layout.flags = lines;
        layout.room = {client.cx - 2 * Scaled(2, dpi), client.cy - 2 * Scaled(2, dpi)};
        break;
    case BS_GROUPBOX:
        // The caption sits in the top edge, indented past the frame's corner.
        layout.flags = DT_SINGLELINE;
        layout.room = {client.cx - 2 * Scaled(8, dpi), client.cy};
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        // The box (13 pixels at 96 dpi) and the gap before the text (up to 6 with a theme).
        layout.flags = lines;
        layout.room = {client.cx - Scaled(13, dpi) - Scaled(6, dpi), client.cy};
        break;
    default: layout.skip = true; break;
    }
    return layout;
}

Layout LayoutOf(HWND control, SIZE client) {
    Layout layout;
    layout.room = client;
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (IsClass(control, "Button")) return ButtonLayout(control, client);
    // A label of the window layer says through its style, as a static control does, whether it draws
    // "&" as the accelerator's mark.
    if (IsClass(control, "Static") || IsClass(control, "TLabel")) {
        const LONG kind = style & SS_TYPEMASK;
        layout.skip = kind == SS_ICON || kind == SS_BITMAP || kind == SS_ENHMETAFILE || kind == SS_OWNERDRAW;
        if (style & SS_NOPREFIX) layout.flags |= DT_NOPREFIX;
        return layout;
    }
    if (IsClass(control, "Edit") || IsClass(control, "ComboBox") || IsClass(control, "TDirLabel")) {
        layout.heightOnly = true;
        layout.flags = DT_SINGLELINE | DT_NOPREFIX;
        return layout;
    }
    if (IsClass(control, "TGroupBox")) {
        // The caption is indented 8 design pixels on each side.
        layout.flags = DT_SINGLELINE;
        layout.room = {client.cx - 2 * Scaled(8, DpiOf(control)), client.cy};
        return layout;
    }
    if (IsClass(control, "TPanel") || IsClass(control, "TGauge")) layout.flags = DT_SINGLELINE | DT_NOPREFIX;
    return layout;
}

// An owner-drawn list's rows must be as high as a line of its font.
bool ListRowsFit(HWND control, HDC dc, TextFit& fit) {
    const LRESULT rowHeight = SendMessageA(control, LB_GETITEMHEIGHT, 0, 0);
    if (rowHeight == LB_ERR) return false;
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    fit.measured = true;
    fit.needed = {0, metrics.tmHeight};
    fit.room = {0, static_cast<LONG>(rowHeight)};
    fit.fits = metrics.tmHeight <= static_cast<LONG>(rowHeight);
    return true;
}

void Measure(HDC dc, const std::string& text, const Layout& layout, TextFit& fit) {
    fit.measured = true;
    if (layout.heightOnly) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        fit.needed = {0, metrics.tmHeight};
        fit.room = {0, layout.room.cy};
        fit.fits = metrics.tmHeight <= layout.room.cy;
        return;
    }
    RECT box{0, 0, layout.room.cx, 0};
    DrawTextA(dc, text.c_str(), -1, &box, layout.flags | DT_CALCRECT);
    fit.needed = {box.right - box.left, box.bottom - box.top};
    fit.room = layout.room;
    fit.fits = fit.needed.cx <= fit.room.cx && fit.needed.cy <= fit.room.cy;
}

}  // namespace

TextFit MeasureTextFit(HWND control) {
    TextFit fit;
    RECT client{};
    GetClientRect(control, &client);
    const SIZE size{client.right, client.bottom};
    const bool list = IsClass(control, "ListBox");
    const std::string text = TextOf(control);
    if (text.empty() && !list) return fit;
    const Layout layout = LayoutOf(control, size);
    if (layout.skip) return fit;
    // In the control's own process (see FitHook.h): the handle is the font the control draws with.
    const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    if (!font) {
        fit.measured = true;
        fit.fits = false;
        fit.face = "(the control names no font: WM_GETFONT)";
        return fit;
    }
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    fit.face = face;
    fit.cellHeight = metrics.tmHeight;
    if (list)
        ListRowsFit(control, dc, fit);
    else
        Measure(dc, text, layout, fit);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return fit;
}

std::string MeasureWindowTexts(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    char header[256];
    std::snprintf(header, sizeof header, "window class=%s client=%ldx%ld dpi=%d\n", ClassOf(window).c_str(),
                  client.right, client.bottom, DpiOf(window));
    std::string report = header;
    std::vector<HWND> controls;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&controls));
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!IsWindowVisible(controls[i])) continue;
        const TextFit fit = MeasureTextFit(controls[i]);
        if (fit.measured) report += DescribeTextFit(i, controls[i], fit) + "\n";
    }
    return report;
}

std::string DescribeTextFit(size_t index, HWND control, const TextFit& fit) {
    char line[512];
    std::snprintf(line, sizeof line, "%s #%zu class=%s needs=%ldx%ld room=%ldx%ld font=\"%s\" cell=%d text=\"",
                  fit.fits ? "fits" : "CLIPPED", index, ClassOf(control).c_str(), fit.needed.cx, fit.needed.cy,
                  fit.room.cx, fit.room.cy, fit.face.c_str(), fit.cellHeight);
    return line + TextOf(control) + "\"";
}

}  // namespace e2e
