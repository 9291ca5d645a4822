#pragma once
// FormWindow: the top-level window of a form, with a window for each of its controls. The window is made
// when the form is first shown (the form's constructor has then set its border, style and controls);
// later controls get their windows the next time the form is shown. The frame follows the form's border
// style and title-bar buttons; the form's bounds give its position and the size of its client area,
// which a form centred on the screen takes when it shows.
//
// Keys: Tab moves between the controls (the system's dialog keys); Enter clicks the default button and
// Escape the cancel button; the close box and Alt+F4 close the form when it has a system menu, and always
// for the main form, whose close request can be vetoed.
#include <map>
#include <memory>

#include "ui/model/Form.h"
#include "ui/win32/ControlWindow.h"

namespace sp::ui::win32 {

class FormWindow : public ControlWindow {
public:
    FormWindow(TForm& form, WindowLayer& layer);
    ~FormWindow() override;

    TForm& Form() const { return form_; }
    // Makes the form's window (hidden) and a window for every control that has none.
    void EnsureWindows();
    ControlWindow* WindowFor(const TControl& control) const;
    // The form goes away: no window touches its models any more.
    void DetachAll();
    // The window layer goes away before the form: the models stop reporting to the windows.
    void StopObserving();
    // The dpi of the form's monitor, which every window of the form is laid out for.
    int Dpi() const override { return dpi_; }
    FormWindow* AsForm() override { return this; }

protected:
    HWND CreateHandle(HWND owner, int id) override;
    void Update(ControlProperty property) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    DWORD Style() const;
    DWORD ExStyle() const;
    void CreateControls(TControl& parent, HWND parentHandle);
    void ShowForm();
    void HideForm();
    void PlaceOnScreen();
    // The frame for the form's client size scaled to the dpi, at its scaled position or centred on the
    // screen, and no larger than its monitor.
    RECT FrameOnScreen() const;
    // WM_DPICHANGED: the form moved to a monitor of another dpi (or the user changed it); fonts, controls
    // and the frame are laid out for the new one.
    void DpiChanged(int dpi);
    // Gives the focus back to the control that had it, else to the model's active control, else to the
    // first control in the tab order.
    void RestoreFocus();
    void FocusActiveControl();

    TForm& form_;
    std::map<const TControl*, std::unique_ptr<ControlWindow>> controls_;
    int nextId_ = 100;  // clear of IDOK and IDCANCEL, which the dialog keys send
    HWND savedFocus_ = nullptr;
    bool shownModal_ = false;
    int dpi_ = 96;
};

}  // namespace sp::ui::win32
