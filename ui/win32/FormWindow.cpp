#include "ui/win32/FormWindow.h"

#include <algorithm>
#include <vector>

#include "ui/model/Application.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/GdiCache.h"
#include "ui/win32/WindowLayer.h"

namespace sp::ui::win32 {
namespace {

bool IsContainer(const TControl& control) {
    return control.Kind() == ControlKind::Panel || control.Kind() == ControlKind::GroupBox;
}

// The order of a parent's child windows from the top down. Controls reached with Tab, and the containers
// that hold them, come first in their tab order (the order the dialog keys move in); the others follow
// in reverse order of creation, so that a later control is painted over an earlier one it overlaps.
std::vector<TControl*> WindowOrder(const TControl& parent) {
    std::vector<TControl*> tabbed;
    std::vector<TControl*> stacked;
    // Controls created as label A, edit B (TabOrder 1), button C (TabOrder 0) and label D come out
    // as C, B, D, A. The stable sort keeps controls with equal TabOrder in their order in the
    // parent.
    for (TControl* child : parent.Controls()) (child->TabStop || IsContainer(*child) ? tabbed : stacked).push_back(child);
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    tabbed.insert(tabbed.end(), stacked.rbegin(), stacked.rend());
    return tabbed;
}

// WM_DPICHANGED (Windows 8.1 and later; the headers name it only for newer targets).
constexpr UINT kDpiChangedMessage = 0x02E0;

bool CanTakeFocus(HWND window) { return window && IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window); }

}  // namespace

// Observing starts here rather than in Create, because the window is made only when the model
// reports that it became visible.
FormWindow::FormWindow(TForm& form, WindowLayer& layer) : ControlWindow(form, layer), form_(form) {
    form.SetObserver(this);
}

// Detaching comes first so that messages sent during destruction reach no model. DestroyWindow
// also takes the child windows down, before controls_ releases their objects; the base destructor
// then finds no handle left.
FormWindow::~FormWindow() {
    DetachAll();
    if (Handle()) DestroyWindow(Handle());
}

void FormWindow::DetachAll() {
    Detach();
    for (auto& [control, window] : controls_) window->Detach();
}

// The models must still be alive here, since their observers are reset; DetachAll alone does not
// touch them.
void FormWindow::StopObserving() {
    form_.SetObserver(nullptr);
    for (auto& [control, window] : controls_) const_cast<TControl*>(control)->SetObserver(nullptr);
    DetachAll();
}

ControlWindow* FormWindow::WindowFor(const TControl& control) const {
    if (&control == &form_) return const_cast<FormWindow*>(this);
    const auto found = controls_.find(&control);
    return found == controls_.end() ? nullptr : found->second.get();
}

DWORD FormWindow::Style() const {
    // WS_CLIPCHILDREN keeps the form's background fill from painting over its controls. WS_VISIBLE
    // is left out, so the window stays hidden until ShowForm.
    DWORD style = WS_CLIPCHILDREN;
    const bool systemMenu = form_.BorderIcons.SystemMenu;
    switch (form_.BorderStyle) {
    case TFormBorderStyle::bsNone: return style | WS_POPUP;
    case TFormBorderStyle::bsDialog: style |= WS_POPUP | WS_CAPTION; break;
    case TFormBorderStyle::bsSingle: style |= WS_OVERLAPPED | WS_CAPTION; break;
    case TFormBorderStyle::bsSizeable: style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME; break;
    }
    // The minimize and maximize boxes need WS_SYSMENU to appear, so they are considered only with
    // a system menu, and not for dialogs.
    if (systemMenu) {
        style |= WS_SYSMENU;
        if (form_.BorderStyle != TFormBorderStyle::bsDialog) {
            if (form_.BorderIcons.Minimize) style |= WS_MINIMIZEBOX;
            if (form_.BorderIcons.Maximize) style |= WS_MAXIMIZEBOX;
        }
    }
    return style;
}

DWORD FormWindow::ExStyle() const {
    DWORD exStyle = WS_EX_CONTROLPARENT;
    if (form_.BorderStyle == TFormBorderStyle::bsDialog) exStyle |= WS_EX_DLGMODALFRAME;
    if (form_.FormStyle == TFormStyle::fsStayOnTop) exStyle |= WS_EX_TOPMOST;
    return exStyle;
}

HWND FormWindow::CreateHandle(HWND owner, int /*id*/) {
    const std::string className = "T" + form_.Name();
    // The dpi of the monitor the window will open on (the owner's, else the primary one's), then the
    // window's own once it exists; its frame is final before its controls are made.
    RECT ownerRect{};
    if (!owner || !GetWindowRect(owner, &ownerRect)) ownerRect = RECT{};
    dpi_ = DpiAtPoint(POINT{ownerRect.left, ownerRect.top});
    HWND handle = CreateOwnWindow(className.c_str(), Style(), ExStyle(), owner, 0);
    if (!handle) return handle;
    dpi_ = DpiOfWindow(handle);
    PlaceOnScreen();
    return handle;
}

// Can be called repeatedly: windows that exist are kept, and only controls without one get a new
// window.
void FormWindow::EnsureWindows() {
    if (!Handle()) Create(Layer().OwnerFor(form_), 0);
    if (Handle()) CreateControls(form_, Handle());
}

void FormWindow::CreateControls(TControl& parent, HWND parentHandle) {
    for (TControl* child : WindowOrder(parent)) {
        ControlWindow* window = WindowFor(*child);
        if (!window) {
            auto made = Layer().MakeWindow(*child);
            // A control for which no window is made is skipped together with the controls inside
            // it, as they would have no parent window.
            if (!made) continue;
            window = made.get();
            // Stored before Create, so that WindowFor and DetachAll already know the window while
            // its creation messages run. The raw pointer was taken before the move.
            controls_.emplace(child, std::move(made));
            window->Create(parentHandle, nextId_++);
            // Each new window goes below its earlier siblings, which keeps the order worked out above.
            if (window->Handle())
                SetWindowPos(window->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        // Windows that already existed are descended into as well, which finds controls added to a
        // container since the last showing.
        if (window->Handle()) CreateControls(*child, window->Handle());
    }
}

RECT FormWindow::FrameOnScreen() const {
    RECT frame{0, 0, Scale(form_.ClientWidth(), dpi_), Scale(form_.ClientHeight(), dpi_)};
    AdjustWindowRectEx(&frame, Style(), FALSE, ExStyle());
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcMonitor;
    const int width = std::min<int>(frame.right - frame.left, area.right - area.left);
    const int height = std::min<int>(frame.bottom - frame.top, area.bottom - area.top);
    int x = Scale(form_.Left(), dpi_);
    int y = Scale(form_.Top(), dpi_);
    if (form_.Position == TPosition::poScreenCenter) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    return RECT{x, y, x + width, y + height};
}

void FormWindow::PlaceOnScreen() {
    const RECT frame = FrameOnScreen();
    SetWindowPos(Handle(), nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::DpiChanged(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    PlaceOnScreen();
    // Parents before children (the map holds every control; a parent's window is placed before the
    // windows inside it are kept within it).
    form_.ForEach([this](TControl& control) {
        if (&control == &form_) return;
        if (ControlWindow* window = WindowFor(control)) window->Relayout();
    });
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void FormWindow::ShowForm() {
    EnsureWindows();
    if (!Handle()) return;
    PlaceOnScreen();
    // The flag limits BeginModal to once per showing, even when the form is told to show again.
    // HideForm tests the flag and not Modal(), so each BeginModal is paired with its EndModal.
    if (form_.Modal() && !shownModal_) {
        shownModal_ = true;
        Layer().BeginModal(*this);
    }
    ShowWindow(Handle(), form_.WindowState == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    SetForegroundWindow(Handle());
}

void FormWindow::HideForm() {
    if (!Handle()) return;
    // The windows a modal form disabled come back before it hides, so that one of them takes over.
    if (shownModal_) {
        shownModal_ = false;
        Layer().EndModal(*this);
    }
    ShowWindow(Handle(), SW_HIDE);
}

void FormWindow::FocusActiveControl() {
    ControlWindow* window = form_.ActiveControl() ? WindowFor(*form_.ActiveControl()) : nullptr;
    if (!window || !window->Handle()) return;
    // The target is stored even while the form is inactive; RestoreFocus uses it on the next
    // activation. The focus moves at once only in the active form, so that it is not taken from
    // another window.
    savedFocus_ = window->Handle();
    if (Handle() && GetActiveWindow() == Handle() && CanTakeFocus(savedFocus_)) SetFocus(savedFocus_);
}

void FormWindow::RestoreFocus() {
    // The saved handle may belong to a window that has since been destroyed, hidden or disabled,
    // so it is checked again before use.
    HWND target = CanTakeFocus(savedFocus_) && IsChild(Handle(), savedFocus_) ? savedFocus_ : nullptr;
    if (!target && form_.ActiveControl())
        if (ControlWindow* window = WindowFor(*form_.ActiveControl()); window && CanTakeFocus(window->Handle()))
            target = window->Handle();
    if (!target) target = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    // The form itself is no target, because its WM_SETFOCUS handler calls this method.
    if (target && target != Handle()) SetFocus(target);
}

void FormWindow::Update(ControlProperty property) {
    switch (property) {
    // Visible is handled without a handle, since ShowForm makes the window on demand. Bounds
    // bypasses the base class because the model's size is that of the client area, which
    // PlaceOnScreen turns into the outer size.
    case ControlProperty::Visible: form_.Visible() ? ShowForm() : HideForm(); break;
    case ControlProperty::Bounds:
        if (Handle()) PlaceOnScreen();
        break;
    case ControlProperty::Focus: FocusActiveControl(); break;
    case ControlProperty::Font: break;  // each control follows on its own
    default: ControlWindow::Update(property); break;
    }
}

LRESULT FormWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(Handle(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, Layer().Gdi().Brush(form_.Color()));
        return 1;
    }
    case WM_CLOSE: {
        // A close request while a box is up (the task bar's, say) waits for no answer: it is dropped.
        if (Layer().Application().BoxShowing()) return 0;
        const bool hasCloseBox = form_.BorderStyle != TFormBorderStyle::bsNone && form_.BorderIcons.SystemMenu;
        if (hasCloseBox || Layer().Application().MainForm() == &form_)
            Layer().Application().Deliver([this] { form_.Close(); });
        return 0;
    }
    case WM_COMMAND:
        // Commands of the dialog keys (the controls' own notifications were handed to them already).
        if (LOWORD(wParam) == IDOK) form_.PressEnter();
        if (LOWORD(wParam) == IDCANCEL) form_.PressEscape();
        return 0;
    case DM_GETDEFID: return 0;  // Enter then arrives as IDOK, and PressEnter finds the default button
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(Handle(), focus)) savedFocus_ = focus;
        } else {
            RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS: RestoreFocus(); return 0;
    case kDpiChangedMessage: DpiChanged(HIWORD(wParam)); return 0;
    default: return DefaultProc(message, wParam, lParam);
    }
}

}  // namespace sp::ui::win32
