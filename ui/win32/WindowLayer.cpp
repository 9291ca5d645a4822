#include "ui/win32/WindowLayer.h"

#include <algorithm>

#include "ui/model/DirectoryListBox.h"
#include "ui/model/StdControls.h"
#include "ui/win32/DirectoryWindows.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/GaugeWindow.h"
#include "ui/win32/GradientWindow.h"
#include "ui/win32/StdControlWindows.h"

namespace sp::ui::win32 {
namespace {

// True when the window is a form's window of this program.
bool IsFormWindow(HWND handle) {
    ControlWindow* window = ControlWindow::FromHandle(handle);
    return window && window->AsForm();
}

}  // namespace

WindowLayer::WindowLayer(TApplication& application, HINSTANCE instance)
    : application_(application), instance_(instance) {
    application_.SetObserver(this);
    // Forms made before the observer was set were never announced to this layer, so they are taken
    // in here.
    for (TForm* form : application_.Forms()) FormCreated(*form);
}

WindowLayer::~WindowLayer() {
    application_.SetObserver(nullptr);
    // Forms that outlive the layer keep their models; only the windows go.
    for (auto& [form, window] : forms_) window->StopObserving();
    forms_.clear();
}

// The returned pointer leads into the set's own string. A std::set never moves its elements, so it
// stays valid for the layer's life, even when the caller's name is gone.
const char* WindowLayer::OwnClass(const std::string& name) {
    auto found = classes_.find(name);
    if (found != classes_.end()) return found->c_str();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &ControlWindow::SharedProc;
    windowClass.hInstance = instance_;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(1));
    windowClass.lpszClassName = name.c_str();
    RegisterClassExA(&windowClass);
    return classes_.insert(name).first->c_str();
}

void WindowLayer::ReportError(const std::exception& error) { application_.ShowException(error); }

// The casts are unchecked: Kind() must match the control's real class, and a new kind needs its
// own case here or it gets no window.
std::unique_ptr<ControlWindow> WindowLayer::MakeWindow(TControl& control) {
    switch (control.Kind()) {
    case ControlKind::Button: return std::make_unique<ButtonWindow>(static_cast<TButton&>(control), *this);
    case ControlKind::CheckBox: return std::make_unique<CheckBoxWindow>(static_cast<TCheckBox&>(control), *this);
    case ControlKind::Edit: return std::make_unique<EditWindow>(static_cast<TEdit&>(control), *this);
    case ControlKind::Label: return std::make_unique<LabelWindow>(static_cast<TLabel&>(control), *this);
    case ControlKind::DirLabel: return std::make_unique<LabelWindow>(static_cast<TDirLabel&>(control), *this);
    case ControlKind::Panel: return std::make_unique<PanelWindow>(static_cast<TPanel&>(control), *this);
    case ControlKind::GroupBox: return std::make_unique<GroupBoxWindow>(static_cast<TGroupBox&>(control), *this);
    case ControlKind::Bevel: return std::make_unique<BevelWindow>(static_cast<TBevel&>(control), *this);
    case ControlKind::Gauge: return std::make_unique<GaugeWindow>(static_cast<TGauge&>(control), *this);
    case ControlKind::Gradient:
        return std::make_unique<GradientWindow>(static_cast<TGradientControl&>(control), *this);
    case ControlKind::DirectoryListBox:
        return std::make_unique<DirectoryListWindow>(static_cast<TDirectoryListBox&>(control), *this);
    case ControlKind::DriveComboBox:
        return std::make_unique<DriveComboWindow>(static_cast<TDriveComboBox&>(control), *this);
    case ControlKind::Form: return nullptr;  // forms are top-level windows of their own
    }
    return nullptr;
}

FormWindow* WindowLayer::WindowOf(const TForm& form) const {
    const auto found = forms_.find(&form);
    return found == forms_.end() ? nullptr : found->second.get();
}

ControlWindow* WindowLayer::ControlWindowOf(const TControl& control) const {
    const TForm* form = control.OwnerForm();
    FormWindow* window = form ? WindowOf(*form) : nullptr;
    return window ? window->WindowFor(control) : nullptr;
}

HWND WindowLayer::OwnerFor(const TForm& form) {
    const TForm* main = application_.MainForm();
    if (main == &form) return nullptr;
    if (form.Modal()) {
        HWND active = GetActiveWindow();
        if (IsFormWindow(active)) return active;
    }
    FormWindow* mainWindow = main ? WindowOf(*main) : nullptr;
    if (!mainWindow) return nullptr;
    mainWindow->EnsureWindows();
    return mainWindow->Handle();
}

bool WindowLayer::PreTranslate(MSG& msg) {
    if (!msg.hwnd) return false;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!IsFormWindow(root)) return false;
    return IsDialogMessageA(root, &msg) != FALSE;
}

void WindowLayer::BeginModal(FormWindow& modal) {
    std::vector<HWND>& disabled = disabledByModal_[&modal];
    for (auto& [form, window] : forms_) {
        HWND handle = window->Handle();
        // Windows already disabled are left out. If main form M shows A and A shows B, A's list
        // holds M and B's list holds A; ending B enables A while M stays disabled.
        if (window.get() == &modal || !handle || !IsWindowEnabled(handle)) continue;
        EnableWindow(handle, FALSE);
        disabled.push_back(handle);
    }
}

void WindowLayer::EndModal(FormWindow& modal) {
    const auto found = disabledByModal_.find(&modal);
    if (found == disabledByModal_.end()) return;
    // A listed window may have been destroyed while the modal form was up, hence the check of each
    // handle.
    for (HWND handle : found->second)
        if (IsWindow(handle)) EnableWindow(handle, TRUE);
    disabledByModal_.erase(found);
}

void WindowLayer::FormCreated(TForm& form) { forms_.emplace(&form, std::make_unique<FormWindow>(form, *this)); }

void WindowLayer::FormDestroyed(TForm& form) {
    const auto found = forms_.find(&form);
    if (found == forms_.end()) return;
    // The form's controls are gone by now (they are destroyed before the form itself): no window may
    // reach them while the windows are taken down.
    found->second->DetachAll();
    // The other windows are enabled before this one is destroyed, so that the system can activate
    // one of them next. It also drops the entry keyed by this window's address.
    EndModal(*found->second);
    // The window leaves the map before it is destroyed, so lookups made by messages during the
    // destruction no longer find it.
    std::unique_ptr<FormWindow> window = std::move(found->second);
    forms_.erase(found);
    window.reset();
}

}  // namespace sp::ui::win32
