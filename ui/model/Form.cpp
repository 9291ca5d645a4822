#include "ui/model/Form.h"

#include "ui/model/Application.h"
#include "ui/model/StdControls.h"

namespace sp::ui {

TForm::TForm(std::string name, TApplication& application)
    : TControl(std::move(name), nullptr), application_(application) {
    // Controls start out visible, so a form has to switch that off itself.
    Hide();
    application_.FormCreated(*this);
}

TForm::~TForm() {
    application_.Loop().Forget(*this);
    application_.FormDestroyed(*this);
}

void TForm::Close() {
    if (modal_) {
        // Only records the result, without asking OnCloseQuery; ShowModal hides the form once its
        // loop returns.
        ModalResult = mrCancel;
        return;
    }
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    if (!canClose) return;
    Hide();
    if (application_.MainForm() == this) application_.Terminate();
}

TModalResult TForm::ShowModal() {
    modal_ = true;
    // Clears the result of an earlier run.
    ModalResult = mrNone;
    Show();
    application_.RunModal(*this);
    if (ModalResult == mrNone) ModalResult = mrCancel;
    Hide();
    modal_ = false;
    return ModalResult;
}

void TForm::SetActiveControl(TControl* control) {
    if (control == activeControl_) return;
    activeControl_ = control;
    // Reported by the form, not by the control; clearing the focus reports nothing.
    if (control) Changed(ControlProperty::Focus);
}

TControl* TForm::FindButton(bool wantDefault) {
    TControl* found = nullptr;
    ForEach([&](TControl& control) {
        // ForEach cannot be stopped early, so found makes later visits do nothing and the first
        // match in tree order wins.
        if (found || control.Kind() != ControlKind::Button) return;
        const auto& button = static_cast<TButton&>(control);
        if (wantDefault ? button.Default : button.Cancel) found = &control;
    });
    return found;
}

bool TForm::PressEnter() {
    auto* button = static_cast<TButton*>(FindButton(true));
    return button && button->UserClick();
}

bool TForm::PressEscape() {
    auto* button = static_cast<TButton*>(FindButton(false));
    return button && button->UserClick();
}

bool TForm::UserClose() {
    if (!Showing() || BorderStyle == TFormBorderStyle::bsNone || !BorderIcons.SystemMenu) return false;
    if (application_.BoxShowing()) return false;
    application_.Deliver([this] { Close(); });
    return true;
}

void TForm::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    application_.Loop().Post(*this, message, wParam, lParam);
}

void TForm::ReceiveMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Captures by reference, so the action must finish before Deliver returns.
    application_.Deliver([&] { HandleMessage(message, wParam, lParam); });
}

}  // namespace sp::ui
