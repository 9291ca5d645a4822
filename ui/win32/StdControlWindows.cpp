#include "ui/win32/StdControlWindows.h"

#include <algorithm>

#include "ui/model/Form.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Gdi.h"
#include "ui/win32/GdiCache.h"
#include "ui/win32/Painting.h"
#include "ui/win32/WindowLayer.h"

namespace sp::ui::win32 {
namespace {

std::string WindowText(HWND window) {
    // The extra byte holds the terminating null, and the resize below cuts it off again: for "Hi"
    // the buffer has 3 bytes, GetWindowTextA returns 2, and 2 remain.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The colour seen behind a control; one without a parent falls back to its own colour.
COLORREF ParentColor(const TControl& control) {
    return ToColorRef(control.Parent() ? control.Parent()->Color() : control.Color());
}

}  // namespace

// --- push buttons

HWND ButtonWindow::CreateHandle(HWND parent, int id) {
    const DWORD kind = button_.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    return CreateSystemWindow("BUTTON", ChildStyle() | kind, 0, parent, id);
}

void ButtonWindow::Command(WORD code) {
    if (code == BN_CLICKED) button_.UserClick();
}

// --- check boxes

HWND CheckBoxWindow::CreateHandle(HWND parent, int id) {
    HWND handle = CreateSystemWindow("BUTTON", ChildStyle() | BS_AUTOCHECKBOX, 0, parent, id);
    Update(ControlProperty::Caption);
    Update(ControlProperty::Checked);
    return handle;
}

void CheckBoxWindow::Command(WORD code) {
    if (code != BN_CLICKED) return;
    // The box has toggled itself (or was set by another program before it told us): the model follows,
    // unless it refuses, and the box then shows the model's state again.
    const bool shown = SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Only a difference counts as a click; when the model already agrees, a second UserClick would
    // be one too many.
    if (shown != box_.Checked()) box_.UserClick();
    // Sent even after an accepted click: it then changes nothing, but after a refusal it undoes
    // the box's own toggle.
    Update(ControlProperty::Checked);
}

// The box and the gap before the text (13 and up to 6 design pixels, as the system draws them), then the
// text on one line: the window grows to the right, and downward for a font taller than the layout's.
SIZE CheckBoxWindow::FitContent(SIZE size) {
    const std::string& caption = box_.Caption();
    if (caption.empty()) return size;
    ScreenDC screen;
    SelectedObject font(screen.Get(), WindowFont());
    RECT text{0, 0, 0, 0};
    const UINT prefix = box_.ShowAccelChar ? 0 : DT_NOPREFIX;
    ::DrawTextA(screen.Get(), caption.c_str(), -1, &text, DT_SINGLELINE | DT_CALCRECT | prefix);
    return SIZE{std::max<LONG>(size.cx, Scaled(kBoxWidth + kBoxGap) + text.right + 1), std::max(size.cy, text.bottom)};
}

HBRUSH CheckBoxWindow::ControlColor(HDC dc) {
    SetBkColor(dc, ParentColor(box_));
    SetTextColor(dc, ToColorRef(box_.Font().Color));
    // The brush fills the area around the caption and SetBkColor the area behind its letters, so
    // both use the same parent colour. The cache keeps the brush alive after this returns.
    return Layer().Gdi().Brush(box_.Parent() ? box_.Parent()->Color() : box_.Color());
}

void CheckBoxWindow::Update(ControlProperty property) {
    if (!Handle()) return;
    if (property == ControlProperty::Checked) {
        SendMessageA(Handle(), BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (property == ControlProperty::Caption) {
        SetWindowTextA(Handle(), box_.SystemText().c_str());
        Place();
    } else {
        ControlWindow::Update(property);
    }
}

// --- edit boxes

HWND EditWindow::CreateHandle(HWND parent, int id) {
    DWORD style = ChildStyle() | ES_AUTOHSCROLL | ES_LEFT;
    if (edit_.PasswordChar) style |= ES_PASSWORD;
    if (edit_.ReadOnly()) style |= ES_READONLY;
    HWND handle = CreateSystemWindow("EDIT", style, WS_EX_CLIENTEDGE, parent, id);
    if (!handle) return handle;
    // The cast keeps characters above 127 from being sign-extended into a different WPARAM value.
    if (edit_.PasswordChar) SendMessageA(handle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(edit_.PasswordChar), 0);
    ShowModelText();
    return handle;
}

void EditWindow::ShowModelText() {
    // SetWindowTextA sends EN_CHANGE before it returns, so the flag is up exactly while Command
    // must ignore it.
    settingText_ = true;
    SetWindowTextA(Handle(), edit_.Text().c_str());
    settingText_ = false;
}

void EditWindow::Command(WORD code) {
    if (code != EN_CHANGE || settingText_) return;
    const std::string typed = WindowText(Handle());
    // The model has the last word: if it refuses the text, or keeps a different one, the window is
    // set back to what the model holds.
    if (!edit_.UserSetText(typed) || edit_.Text() != typed) ShowModelText();
}

HBRUSH EditWindow::ControlColor(HDC dc) {
    SetBkColor(dc, ToColorRef(edit_.Color()));
    SetTextColor(dc, ToColorRef(edit_.Font().Color));
    return Layer().Gdi().Brush(edit_.Color());
}

void EditWindow::Update(ControlProperty property) {
    if (!Handle()) return;
    switch (property) {
    case ControlProperty::Text:
        // Text that already matches is left alone, because setting it again would move the caret
        // to the start while the user types.
        if (WindowText(Handle()) != edit_.Text()) ShowModelText();
        break;
    case ControlProperty::ReadOnly: SendMessageA(Handle(), EM_SETREADONLY, edit_.ReadOnly(), 0); break;
    case ControlProperty::Caption: break;  // an edit box shows its text, not a caption
    default: ControlWindow::Update(property); break;
    }
}

// --- labels

LabelWindow::LabelWindow(TLabel& label, WindowLayer& layer) : ControlWindow(label, layer), label_(&label) {}

// Exactly one of label_ and dirLabel_ is set, depending on the constructor; the other stays null,
// and the methods below tell the two kinds apart by that.
LabelWindow::LabelWindow(TDirLabel& label, WindowLayer& layer) : ControlWindow(label, layer), dirLabel_(&label) {}

const std::string& LabelWindow::Text() const { return dirLabel_ ? dirLabel_->DirName() : label_->Caption(); }

UINT LabelWindow::DrawFlags() const {
    if (dirLabel_) return DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS;
    UINT flags = label_->ShowAccelChar() ? DT_EXPANDTABS : DT_EXPANDTABS | DT_NOPREFIX;
    if (label_->WordWrap) flags |= DT_WORDBREAK;
    if (label_->Alignment == TAlignment::taCenter) flags |= DT_CENTER;
    if (label_->Alignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
    return flags;
}

HWND LabelWindow::CreateHandle(HWND parent, int id) {
    // The style says how the label draws its text, as a static control's does (SS_NOPREFIX).
    const DWORD prefix = (DrawFlags() & DT_NOPREFIX) ? SS_NOPREFIX : 0;
    return CreateOwnWindow(dirLabel_ ? "TDirLabel" : "TLabel", ChildStyle() | prefix, 0, parent, id);
}

void LabelWindow::Created() {
    SetWindowTextA(Handle(), Text().c_str());
    FitToText();
}

SIZE LabelWindow::TextSize(int width) const {
    ScreenDC screen;
    SelectedObject font(screen.Get(), WindowFont());
    RECT rect{0, 0, width, 0};
    const std::string& text = Text();
    ::DrawTextA(screen.Get(), text.empty() ? " " : text.c_str(), -1, &rect, DrawFlags() | DT_CALCRECT);
    return SIZE{rect.right, rect.bottom};
}

// The model keeps design pixels: the text's size at the window's dpi, rounded up to them.
void LabelWindow::FitToText() {
    if (!label_ || !label_->AutoSize || !Handle()) return;
    const SIZE size = TextSize(label_->WordWrap ? Scaled(label_->Width()) : 0);
    const int dpi = Dpi();
    auto design = [dpi](LONG pixels) { return static_cast<int>((pixels * kDesignDpi + dpi - 1) / dpi); };
    label_->SetBounds(label_->Left(), label_->Top(), label_->WordWrap ? label_->Width() : design(size.cx),
                      design(size.cy));
}

// A label that wraps its words grows downward until every line shows, and to the right when a word is
// wider than it; one that does not wrap grows to the right.
SIZE LabelWindow::FitContent(SIZE size) {
    if (dirLabel_) return size;  // the path is shortened to the width with an ellipsis
    const SIZE text = TextSize(label_->WordWrap ? size.cx : 0);
    return SIZE{std::max(size.cx, text.cx), std::max(size.cy, text.cy)};
}

void LabelWindow::Update(ControlProperty property) {
    if (!Handle()) return;
    switch (property) {
    case ControlProperty::Caption:
        SetWindowTextA(Handle(), Text().c_str());
        FitToText();
        Place();
        Invalidate();
        break;
    case ControlProperty::Font:
        SetWindowFont();
        FitToText();
        Place();
        Invalidate();
        break;
    case ControlProperty::Enabled:
        ControlWindow::Update(property);
        Invalidate();
        break;
    default: ControlWindow::Update(property); break;
    }
}

void LabelWindow::Paint(HDC dc, const RECT& rect) {
    if (!label_ || !label_->Transparent) FillSolid(dc, rect, ParentColor(Control()));
    SelectedObject font(dc, WindowFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Control().Enabled() ? ToColorRef(Control().Font().Color) : GetSysColor(COLOR_GRAYTEXT));
    RECT box = rect;
    ::DrawTextA(dc, Text().c_str(), -1, &box, DrawFlags());
}

void LabelWindow::PaintBackground(HDC dc, const RECT& rect) {
    if (!label_ || !label_->Transparent) return;
    FillSolid(dc, rect, ParentColor(Control()));
    const TControl* parent = Control().Parent();
    if (!parent) return;
    for (const TControl* sibling : parent->Controls()) {
        if (sibling == &Control()) break;
        if (!sibling->Visible()) continue;
        ControlWindow* window = Layer().ControlWindowOf(*sibling);
        if (!window || !window->Handle()) continue;
        RECT below{};
        GetWindowRect(window->Handle(), &below);
        MapWindowPoints(HWND_DESKTOP, Handle(), reinterpret_cast<POINT*>(&below), 2);
        window->PaintTo(dc, {below.left, below.top});
    }
}

LRESULT LabelWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow();
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Lets the mouse reach the window beneath, as if the label were not there.
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefaultProc(message, wParam, lParam);
    }
}

// --- panels

HWND PanelWindow::CreateHandle(HWND parent, int id) {
    // WS_CLIPCHILDREN keeps the panel's fill off its child windows, and WS_EX_CONTROLPARENT lets
    // Tab navigation enter them.
    return CreateOwnWindow("TPanel", ChildStyle() | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent, id);
}

void PanelWindow::Paint(HDC dc, const RECT& rect) {
    RECT inside = rect;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (TPanelBevel bevel : {panel_.BevelOuter, panel_.BevelInner}) {
        if (bevel == TPanelBevel::bvLowered) Frame3D(dc, inside, shadow, highlight, Scaled(panel_.BevelWidth));
        if (bevel == TPanelBevel::bvRaised) Frame3D(dc, inside, highlight, shadow, Scaled(panel_.BevelWidth));
    }
    FillSolid(dc, inside, ToColorRef(panel_.Color()));
    if (panel_.Caption().empty()) return;
    SelectedObject font(dc, WindowFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(panel_.Font().Color));
    ::DrawTextA(dc, panel_.Caption().c_str(), -1, &inside, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

LRESULT PanelWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow();
    default: return DefaultProc(message, wParam, lParam);
    }
}

// --- group boxes

HWND GroupBoxWindow::CreateHandle(HWND parent, int id) {
    return CreateOwnWindow("TGroupBox", ChildStyle() | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent, id);
}

void GroupBoxWindow::Paint(HDC dc, const RECT& rect) {
    FillSolid(dc, rect, ToColorRef(Control().Color()));
    SelectedObject font(dc, WindowFont());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // An etched frame whose top edge runs through the middle of the caption's line.
    RECT frame{rect.left, rect.top + metrics.tmHeight / 2 - 1, rect.right, rect.bottom};
    RECT inner = frame;
    inner.left += 1, inner.top += 1;
    Frame3D(dc, inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT), 1);
    inner = frame;
    inner.right -= 1, inner.bottom -= 1;
    Frame3D(dc, inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW), 1);
    const std::string& caption = Control().Caption();
    if (caption.empty()) return;
    RECT text{rect.left + Scaled(8), rect.top, rect.right - Scaled(8), rect.top + metrics.tmHeight};
    ::DrawTextA(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_CALCRECT);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, ToColorRef(Control().Color()));
    SetTextColor(dc, Control().Enabled() ? ToColorRef(Control().Font().Color) : GetSysColor(COLOR_GRAYTEXT));
    ::DrawTextA(dc, caption.c_str(), -1, &text, DT_SINGLELINE);
}

void GroupBoxWindow::Update(ControlProperty property) {
    ControlWindow::Update(property);
    if (property == ControlProperty::Caption || property == ControlProperty::Enabled) Invalidate();
}

LRESULT GroupBoxWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow();
    default: return DefaultProc(message, wParam, lParam);
    }
}

// --- bevels

HWND BevelWindow::CreateHandle(HWND parent, int id) { return CreateOwnWindow("TBevel", ChildStyle(), 0, parent, id); }

void BevelWindow::Paint(HDC dc, const RECT& rect) {
    FillSolid(dc, rect, ParentColor(bevel_));
    COLORREF first = GetSysColor(COLOR_BTNSHADOW);
    COLORREF second = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Swapping the two colours turns the sunken look into a raised one for the shapes below.
    if (bevel_.Style == TBevelStyle::bsRaised) std::swap(first, second);
    const LONG w = rect.right - rect.left;
    const LONG h = rect.bottom - rect.top;
    auto row = [&](LONG y, COLORREF color) { FillSolid(dc, {rect.left, rect.top + y, rect.right, rect.top + y + 1}, color); };
    auto column = [&](LONG x, COLORREF color) {
        FillSolid(dc, {rect.left + x, rect.top, rect.left + x + 1, rect.bottom}, color);
    };
    switch (bevel_.Shape) {
    case TBevelShape::bsBox: {
        RECT box = rect;
        Frame3D(dc, box, first, second, 1);
        break;
    }
    case TBevelShape::bsFrame: {
        // Two frames one pixel apart, each in a single colour; the second overwrites the first
        // where they cross.
        RECT outer{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
        Frame3D(dc, outer, first, first, 1);
        RECT inner{rect.left + 1, rect.top + 1, rect.right, rect.bottom};
        Frame3D(dc, inner, second, second, 1);
        break;
    }
    case TBevelShape::bsTopLine: row(0, first), row(1, second); break;
    // Counted from the far edge: with a height of 50 the rows are 48 and 49, the last two inside.
    case TBevelShape::bsBottomLine: row(h - 2, first), row(h - 1, second); break;
    case TBevelShape::bsLeftLine: column(0, first), column(1, second); break;
    case TBevelShape::bsRightLine: column(w - 2, first), column(w - 1, second); break;
    }
}

LRESULT BevelWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow();
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefaultProc(message, wParam, lParam);
    }
}

}  // namespace sp::ui::win32
