#include "ui/win32/ControlWindow.h"

#include <algorithm>

#include "ui/win32/Dpi.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/Gdi.h"
#include "ui/win32/GdiCache.h"
#include "ui/win32/WindowLayer.h"

namespace sp::ui::win32 {
namespace {

constexpr const char* kWindowProperty = "sp.ControlWindow";

}  // namespace

// The flag is set first because DestroyWindow sends messages synchronously, and those must no
// longer reach the model or the overrides of a derived class that is already gone. IsWindow covers
// system controls that were not subclassed: their WM_NCDESTROY does not pass through SharedProc,
// so handle_ keeps its value after a parent has taken them down.
ControlWindow::~ControlWindow() {
    detached_ = true;
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
}

ControlWindow* ControlWindow::FromHandle(HWND handle) {
    return handle ? static_cast<ControlWindow*>(GetPropA(handle, kWindowProperty)) : nullptr;
}

void ControlWindow::Attach(HWND handle) {
    handle_ = handle;
    SetPropA(handle, kWindowProperty, this);
}

void ControlWindow::Create(HWND parent, int id) {
    control_.SetObserver(this);
    HWND handle = CreateHandle(parent, id);
    if (!handle) return;
    if (!FromHandle(handle)) Attach(handle);
    SetWindowFont();
    Created();
    Place();
}

int ControlWindow::Dpi() const {
    const TForm* form = control_.OwnerForm();
    const FormWindow* window = form ? layer_.WindowOf(*form) : nullptr;
    return window && window != this ? window->Dpi() : kDesignDpi;
}

int ControlWindow::Scaled(int length) const { return Scale(length, Dpi()); }

HFONT ControlWindow::WindowFont() const { return layer_.Gdi().Font(control_.Font(), Dpi()); }

void ControlWindow::Place() {
    // Child windows only: a form's frame is placed on the screen by its own window.
    if (!handle_ || !(GetWindowLongPtrA(handle_, GWL_STYLE) & WS_CHILD)) return;
    RECT rect = ScaleRect(control_.Bounds(), Dpi());
    const SIZE scaled{rect.right - rect.left, rect.bottom - rect.top};
    const SIZE needed = FitContent(scaled);
    rect.right = rect.left + std::max(scaled.cx, needed.cx);
    rect.bottom = rect.top + std::max(scaled.cy, needed.cy);
    // Never beyond the parent's client area (a layout scaled past its monitor's edge is cut there too).
    RECT parent{};
    HWND parentHandle = GetParent(handle_);
    if (StaysInParent() && parentHandle && GetClientRect(parentHandle, &parent)) {
        rect.right = std::max(rect.left, std::min(rect.right, parent.right));
        rect.bottom = std::max(rect.top, std::min(rect.bottom, parent.bottom));
    }
    SetWindowPos(handle_, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlWindow::Relayout() {
    SetWindowFont();
    Place();
}

void ControlWindow::Detach() { detached_ = true; }

HWND ControlWindow::CreateSystemWindow(const char* className, DWORD style, DWORD exStyle, HWND parent, int id) {
    const RECT bounds = ScaleRect(control_.Bounds(), Dpi());
    HWND handle = CreateWindowExA(exStyle, className, control_.Caption().c_str(), style, bounds.left, bounds.top,
                                  bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), layer_.Instance(), nullptr);
    if (handle) Attach(handle);
    return handle;
}

HWND ControlWindow::CreateOwnWindow(const char* className, DWORD style, DWORD exStyle, HWND parent, int id) {
    const RECT bounds = ScaleRect(control_.Bounds(), Dpi());
    const char* registered = layer_.OwnClass(className);
    const bool child = (style & WS_CHILD) != 0;
    return CreateWindowExA(exStyle, registered, control_.Caption().c_str(), style, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr, layer_.Instance(),
                           this);
}

// Needs handle_ to be set already. The replaced procedure is kept because DefaultProc must forward
// to it: it implements the system control's behaviour.
void ControlWindow::Subclass() {
    originalProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlWindow::SharedProc)));
}

DWORD ControlWindow::ChildStyle() const {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (control_.Visible()) style |= WS_VISIBLE;
    if (!control_.Enabled()) style |= WS_DISABLED;
    if (control_.TabStop) style |= WS_TABSTOP;
    return style;
}

void ControlWindow::SetWindowFont() {
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont()), TRUE);
}

void ControlWindow::Invalidate() {
    if (!handle_) return;
    // Through the parent, so that the controls stacked over this one (transparent labels, which show it
    // through their letters) are drawn again as well.
    HWND parent = GetParent(handle_);
    // For a popup window GetParent returns the owner, whose client area does not contain it, so
    // the child style is tested as well.
    if (!parent || !(GetWindowLongPtrA(handle_, GWL_STYLE) & WS_CHILD)) {
        InvalidateRect(handle_, nullptr, TRUE);
        return;
    }
    RECT rect{};
    GetWindowRect(handle_, &rect);
    // Two points are one rectangle: its corners go from screen to parent coordinates. With the
    // parent's client area at screen (100, 50), a control at (110, 70)-(160, 95) becomes (10,
    // 20)-(60, 45).
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    RedrawWindow(parent, &rect, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ControlWindow::FillParentColor(HDC dc, const RECT& rect) {
    const TColor color = control_.Parent() ? control_.Parent()->Color() : control_.Color();
    FillRect(dc, &rect, layer_.Gdi().Brush(color));
}

void ControlWindow::PaintTo(HDC dc, POINT origin) {
    RECT client{};
    if (handle_) GetClientRect(handle_, &client);
    const RECT rect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    Paint(dc, rect);
}

void ControlWindow::Paint(HDC dc, const RECT& rect) { FillRect(dc, &rect, layer_.Gdi().Brush(control_.Color())); }

LRESULT ControlWindow::PaintWindow() {
    PaintScope paint(handle_);
    RECT client{};
    GetClientRect(handle_, &client);
    if (client.right <= 0 || client.bottom <= 0) return 0;
    // The bitmap is made compatible with the window's DC. A new memory DC holds a monochrome
    // bitmap, and one made compatible with that would lose the colours.
    BitmapHandle bitmap(CreateCompatibleBitmap(paint.Get(), client.right, client.bottom));
    MemoryDC buffer(paint.Get());  // goes first, giving the bitmap back before it is deleted
    buffer.Select(bitmap.Get());
    PaintBackground(buffer.Get(), client);
    Paint(buffer.Get(), client);
    BitBlt(paint.Get(), 0, 0, client.right, client.bottom, buffer.Get(), 0, 0, SRCCOPY);
    return 0;
}

void ControlWindow::ControlChanged(TControl& /*control*/, ControlProperty property) {
    if (detached_) return;
    Update(property);
}

void ControlWindow::Update(ControlProperty property) {
    if (!handle_) return;
    switch (property) {
    case ControlProperty::Caption:
        SetWindowTextA(handle_, control_.Caption().c_str());
        Place();
        break;
    case ControlProperty::Visible: ShowWindow(handle_, control_.Visible() ? SW_SHOWNA : SW_HIDE); break;
    case ControlProperty::Enabled: EnableWindow(handle_, control_.Enabled()); break;
    case ControlProperty::Bounds: Place(); break;
    case ControlProperty::Font: Relayout(); break;
    case ControlProperty::Color:
    case ControlProperty::Look: Invalidate(); break;
    case ControlProperty::Repaint:
        RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        break;
    default: break;
    }
}

LRESULT ControlWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(message, wParam, lParam);
}

LRESULT ControlWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (originalProc_) return CallWindowProcA(originalProc_, handle_, message, wParam, lParam);
    return DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT ControlWindow::OwnFontMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(font_);
    font_ = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam)) InvalidateRect(handle_, nullptr, TRUE);
    return 0;
}

LRESULT ControlWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (detached_) return DefaultProc(message, wParam, lParam);
    try {
        switch (message) {
        case WM_COMMAND:
            if (ControlWindow* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this) {
                if (!child->detached_) child->Command(HIWORD(wParam));
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (ControlWindow* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && !child->detached_)
                if (HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(wParam)))
                    return reinterpret_cast<LRESULT>(brush);
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (ControlWindow* child = FromHandle(item->hwndItem); child && !child->detached_)
                if (child->DrawItem(*item)) return TRUE;
            break;
        }
        case WM_SETFONT:
        case WM_GETFONT:
            // The project's own classes keep the font they are given and name it, as system controls do.
            if (!originalProc_) return OwnFontMessage(message, wParam, lParam);
            break;
        default: break;
        }
        return WindowProc(message, wParam, lParam);
    } catch (const std::exception& error) {
        layer_.ReportError(error);
    } catch (...) {
    }
    return 0;
}

// Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE; no object is attached
// yet, so they get the default procedure.
LRESULT CALLBACK ControlWindow::SharedProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (auto* window = static_cast<ControlWindow*>(create->lpCreateParams)) window->Attach(handle);
    }
    ControlWindow* window = FromHandle(handle);
    if (!window) return DefWindowProcA(handle, message, wParam, lParam);
    // This is the last message a window receives. The property and handle_ are cleared so that
    // neither side refers to the other, and the original procedure still gets the message to
    // release what it holds.
    if (message == WM_NCDESTROY) {
        RemovePropA(handle, kWindowProperty);
        const WNDPROC original = window->originalProc_;
        if (original) SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        window->handle_ = nullptr;
        return original ? CallWindowProcA(original, handle, message, wParam, lParam)
                        : DefWindowProcA(handle, message, wParam, lParam);
    }
    return window->Dispatch(message, wParam, lParam);
}

}  // namespace sp::ui::win32
