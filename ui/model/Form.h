#pragma once
// TForm: the model of a top-level window. It starts hidden; Show and Hide change its visibility, Close
// asks OnCloseQuery first (which may veto) and ends the program when the form is the main form, and
// ShowModal runs a modal loop until a modal result is set. A form also receives the private messages
// posted to it through the event loop. The bounds of a form are its position on the screen and the size
// of its client area; the window layer adds the frame that BorderStyle asks for.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/EventLoop.h"
#include "ui/model/Control.h"

namespace sp::ui {

class TApplication;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poScreenCenter };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// Buttons of the title bar.
struct TBorderIcons {
    bool SystemMenu = true;  // the system menu and the close box
    bool Minimize = true;
    bool Maximize = true;
    static TBorderIcons None() { return {false, false, false}; }
};

using TCloseQueryEvent = std::function<void(bool& CanClose)>;

class TForm : public TControl, public MessageReceiver {
public:
    TForm(std::string name, TApplication& application);
    ~TForm() override;
    ControlKind Kind() const override { return ControlKind::Form; }
    TApplication& Application() const { return application_; }

    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons BorderIcons;
    TFormStyle FormStyle = TFormStyle::fsNormal;
    TPosition Position = TPosition::poDesigned;
    TWindowState WindowState = TWindowState::wsNormal;
    TModalResult ModalResult = mrNone;
    TCloseQueryEvent OnCloseQuery;

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }

    // Closing: a modal form takes the result mrCancel; any other form asks OnCloseQuery and, unless
    // vetoed, hides; the main form then ends the program.
    void Close();
    // Shows the form and handles events until a modal result is set (mrCancel when the loop ends
    // without one); hides the form again and returns the result.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }

    TControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TControl* control);

    // Keys and the close box as the user presses them: Enter clicks the default button, Escape the
    // cancel button (when they can be reached), the close box closes the form when it has one.
    // False when nothing happened.
    bool PressEnter();
    bool PressEscape();
    bool UserClose();

    // Posts a private message to the form; it arrives through HandleMessage at a later turn of the loop.
    void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void ReceiveMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

protected:
    virtual void HandleMessage(uint32_t /*message*/, uintptr_t /*wParam*/, intptr_t /*lParam*/) {}

private:
    TControl* FindButton(bool wantDefault);

    TApplication& application_;
    TControl* activeControl_ = nullptr;
    bool modal_ = false;
};

}  // namespace sp::ui
