#pragma once
// ControlWindow: the window of one control model, kept in step with it both ways. The model tells the
// window about every change (ControlObserver); the window reports what the user does to the model
// (clicks, typing, picks), which raises the model's events. Every control has one window: system
// controls (BUTTON, EDIT, LISTBOX, COMBOBOX) where the system has the control, windows of the project's
// own classes for the rest (forms, panels, labels, group boxes, bevels, the gauge, the gradient).
#include "ui/win32/WindowsApi.h"

#include "ui/model/Control.h"

namespace sp::ui::win32 {

class FormWindow;
class WindowLayer;

class ControlWindow : public ControlObserver {
public:
    ControlWindow(TControl& control, WindowLayer& layer) : control_(control), layer_(layer) {}
    virtual ~ControlWindow();
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    TControl& Control() const { return control_; }
    WindowLayer& Layer() const { return layer_; }
    HWND Handle() const { return handle_; }

    // Creates the window below parent with the control id and brings it in step with the model; from
    // then on the window follows the model.
    void Create(HWND parent, int id);
    // The model is going away: from now on the window answers every message with the system's default
    // and nothing touches the model again.
    void Detach();
    bool Detached() const { return detached_; }

    // Notifications that the parent window receives about this control.
    virtual void Command(WORD /*code*/) {}
    // The brush for WM_CTLCOLOR*: nullptr leaves the system's colours.
    virtual HBRUSH ControlColor(HDC /*dc*/) { return nullptr; }
    virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }

    // Draws what the control shows into dc with its top-left corner at origin; controls drawn as
    // transparent paint the controls beneath them this way before their own picture.
    void PaintTo(HDC dc, POINT origin);

    // The dots per inch the window is laid out for: its form's.
    virtual int Dpi() const;
    // The window as a form's window, or null when it is a control's.
    virtual FormWindow* AsForm() { return nullptr; }
    // A length of the design (pixels at 96 dpi) in the window's pixels.
    int Scaled(int length) const;
    // The control's font, made for the window's dpi.
    HFONT WindowFont() const;
    // Places the window at its bounds scaled to the dpi, grown to what its content needs (FitContent)
    // and kept within its parent's client area.
    void Place();
    // The font or the dpi changed: the window takes the new font and its place again.
    void Relayout();

    // The window of a handle made by this layer, or nullptr.
    static ControlWindow* FromHandle(HWND handle);
    // The window procedure of the project's own classes and of subclassed system controls.
    static LRESULT CALLBACK SharedProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual HWND CreateHandle(HWND parent, int id) = 0;
    // Runs once the window exists and follows the model.
    virtual void Created() {}
    // The size the window needs for what it shows, at least size (its scaled bounds): a text in a font
    // wider than the one the layout was made for makes it grow to the right or downward.
    virtual SIZE FitContent(SIZE size) { return size; }
    // Whether the window is kept within its parent's client area (a drop-down's list is not).
    virtual bool StaysInParent() const { return true; }
    // The control's picture in rect of dc (windows of the project's own classes): by default its colour.
    virtual void Paint(HDC dc, const RECT& rect);
    // What lies beneath the picture, painted first (nothing by default: the picture covers the window).
    virtual void PaintBackground(HDC /*dc*/, const RECT& /*rect*/) {}
    // WM_PAINT of the project's own classes: background and picture drawn off screen, then copied in one go.
    LRESULT PaintWindow();
    // Brings one property of the model to the window (nothing while there is no window, except where a
    // form makes its window on demand).
    virtual void Update(ControlProperty property);
    // Messages to the window itself; the default passes them on to the class's own procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    // A window of a system class, for this control.
    HWND CreateSystemWindow(const char* className, DWORD style, DWORD exStyle, HWND parent, int id);
    // A window of one of the project's own classes (registered on first use), for this control.
    HWND CreateOwnWindow(const char* className, DWORD style, DWORD exStyle, HWND parent, int id);
    // Routes a system control's messages through WindowProc first.
    void Subclass();

    // The styles every child window takes from the model.
    DWORD ChildStyle() const;
    void SetWindowFont();
    // Schedules the control, and whatever is stacked over it, to be drawn again.
    void Invalidate();
    // Fills rect of dc with the colour beneath the control: its parent's colour.
    void FillParentColor(HDC dc, const RECT& rect);

private:
    void ControlChanged(TControl& control, ControlProperty property) override;
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_SETFONT and WM_GETFONT of the project's own classes.
    LRESULT OwnFontMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND handle);

    TControl& control_;
    WindowLayer& layer_;
    HWND handle_ = nullptr;
    WNDPROC originalProc_ = nullptr;
    HFONT font_ = nullptr;  // what WM_SETFONT gave a window of the project's own classes
    bool detached_ = false;
};

}  // namespace sp::ui::win32
