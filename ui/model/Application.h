#pragma once
// TApplication: the program's application object. It holds the title and the main form, runs the event
// loop, shows message boxes (a box asked for after the end of the program was requested closes at once)
// and reports, in the general error box, every error that an action of the user or a message handler
// raises, so that the program carries on.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/EventLoop.h"
#include "ui/model/Types.h"

namespace sp::ui {

class TForm;

// Learns of forms as they come and go (a window layer creates their windows). FormCreated is called from
// the form's base constructor, before the form's controls exist: a window layer builds the windows when
// the form is first shown (its Visible changes), by which time the form is complete.
class ApplicationObserver {
public:
    virtual void FormCreated(TForm& form) = 0;
    virtual void FormDestroyed(TForm& form) = 0;

protected:
    ~ApplicationObserver() = default;
};

class TApplication {
public:
    TApplication(EventLoop& loop, Dialogs& dialogs) : loop_(loop), dialogs_(dialogs) {}
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Title;

    EventLoop& Loop() { return loop_; }
    Dialogs& DialogService() { return dialogs_; }

    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }
    const std::vector<TForm*>& Forms() const { return forms_; }
    // The innermost form shown modally, or nullptr.
    TForm* ModalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }

    // Runs the event loop until the end is requested.
    void Run() { loop_.Run(); }
    void Terminate() { loop_.Terminate(); }
    bool Terminated() const { return loop_.Terminated(); }
    void ProcessMessages() { loop_.ProcessMessages(); }

    ModalAnswer MessageDlg(const std::string& text, const std::string& caption, MessageKind kind,
                           MessageButtons buttons);
    // True while a message box is up. No form takes a close request of the user's then, so that the
    // answer to one question is never pre-empted by a second (the windows disable themselves as well).
    bool BoxShowing() const { return boxesShowing_ > 0; }
    // A confirmation: question icon, Yes and No, Yes the default, Escape No.
    ModalAnswer Confirm(const std::string& text);
    // An error box with the given buttons.
    ModalAnswer Error(const std::string& text, MessageButtons buttons);
    // The general error box: the error's message under the application's title.
    void ShowException(const std::exception& error);

    // Runs an action of the user or a message handler; an error it raises is shown, not passed on.
    void Deliver(const std::function<void()>& action);

    void SetObserver(ApplicationObserver* observer) { observer_ = observer; }

    // Called by TForm.
    void FormCreated(TForm& form);
    void FormDestroyed(TForm& form);
    void RunModal(TForm& form);

private:
    EventLoop& loop_;
    Dialogs& dialogs_;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    std::vector<TForm*> modalForms_;
    ApplicationObserver* observer_ = nullptr;
    int boxesShowing_ = 0;
};

}  // namespace sp::ui
