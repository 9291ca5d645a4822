#pragma once
// WindowLayer: binds an application's forms to real windows. It learns of every form as it is created
// and destroyed, makes the form's window when the form is first shown (with a window for each of its
// controls), keeps the fonts and brushes, and registers the project's window classes.
#include "ui/win32/WindowsApi.h"

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ui/model/Application.h"
#include "ui/model/Form.h"
#include "ui/win32/GdiCache.h"

namespace sp::ui::win32 {

class ControlWindow;
class FormWindow;

class WindowLayer : public ApplicationObserver {
public:
    WindowLayer(TApplication& application, HINSTANCE instance);
    ~WindowLayer();
    WindowLayer(const WindowLayer&) = delete;
    WindowLayer& operator=(const WindowLayer&) = delete;

    TApplication& Application() const { return application_; }
    HINSTANCE Instance() const { return instance_; }
    GdiCache& Gdi() { return gdi_; }

    // Registers one of the project's window classes on first use; returns its name.
    const char* OwnClass(const std::string& name);
    // Reports an error that a window's message raised, in the application's general error box.
    void ReportError(const std::exception& error);

    // A window for a control of the kind the model names (not yet created).
    std::unique_ptr<ControlWindow> MakeWindow(TControl& control);

    FormWindow* WindowOf(const TForm& form) const;
    // The window bound to a control, or nullptr when it has none (yet).
    ControlWindow* ControlWindowOf(const TControl& control) const;
    // The owner window for a form's window about to be made: none for the main form; for a modal form the
    // active window of the program; else the main form's window (made, hidden, if need be).
    HWND OwnerFor(const TForm& form);
    // Dialog keys (Tab, Enter, Escape) for the windows of the layer's forms; true when msg was handled.
    bool PreTranslate(MSG& msg);

    // A modal form shows: every other enabled window of the program is disabled until it hides.
    void BeginModal(FormWindow& modal);
    void EndModal(FormWindow& modal);

    void FormCreated(TForm& form) override;
    void FormDestroyed(TForm& form) override;

private:
    TApplication& application_;
    HINSTANCE instance_;
    GdiCache gdi_;
    std::set<std::string> classes_;
    std::map<const TForm*, std::unique_ptr<FormWindow>> forms_;
    std::map<FormWindow*, std::vector<HWND>> disabledByModal_;
};

}  // namespace sp::ui::win32
