#include "ui/model/Application.h"

#include <algorithm>

#include "ui/model/Form.h"

namespace sp::ui {

ModalAnswer TApplication::MessageDlg(const std::string& text, const std::string& caption, MessageKind kind,
                                     MessageButtons buttons) {
    MessageBoxRequest request{text, caption, kind, buttons, Terminated()};
    struct Showing {
        int& count;
        explicit Showing(int& c) : count(c) { ++count; }
        ~Showing() { --count; }
    } showing(boxesShowing_);
    return dialogs_.ShowMessageBox(request);
}

ModalAnswer TApplication::Confirm(const std::string& text) {
    return MessageDlg(text, kConfirmCaption, MessageKind::Confirmation, MessageButtons::YesNo);
}

ModalAnswer TApplication::Error(const std::string& text, MessageButtons buttons) {
    return MessageDlg(text, kErrorCaption, MessageKind::Error, buttons);
}

void TApplication::ShowException(const std::exception& error) {
    MessageDlg(error.what(), Title, MessageKind::Error, MessageButtons::Ok);
}

void TApplication::Deliver(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TApplication::FormCreated(TForm& form) {
    forms_.push_back(&form);
    if (observer_) observer_->FormCreated(form);
}

void TApplication::FormDestroyed(TForm& form) {
    std::erase(forms_, &form);
    std::erase(modalForms_, &form);
    if (mainForm_ == &form) mainForm_ = nullptr;
    if (observer_) observer_->FormDestroyed(form);
}

void TApplication::RunModal(TForm& form) {
    modalForms_.push_back(&form);
    // ModalResult has to be mrNone on entry, or the loop's end condition already holds. Nested
    // calls stack up, the innermost form last.
    loop_.RunModal([&form] { return form.ModalResult != mrNone; });
    std::erase(modalForms_, &form);
}

}  // namespace sp::ui
