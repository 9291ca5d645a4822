#pragma once
// Modal message boxes: the confirmation questions of the setup (question icon, Yes and No, Yes the default
// button, Escape answering No), error boxes with Retry and Cancel, and the general error box in which the
// program reports a failure that ended an action.
#include <string>

namespace sp {

enum class MessageKind { Confirmation, Error, Information };
enum class MessageButtons { YesNo, RetryCancel, Ok };

// The button that closed a box. Closed: the box was closed without a button (its close box, or at once
// because the end of the program had been requested).
enum class ModalAnswer { Yes, No, Ok, Retry, Cancel, Closed };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageKind kind = MessageKind::Confirmation;
    MessageButtons buttons = MessageButtons::YesNo;
    // The end of the program has been requested: the box closes at once, without waiting for an answer,
    // and the answer is Closed.
    bool closeAtOnce = false;
};

// Standard captions of the boxes.
inline constexpr const char* kConfirmCaption = "Confirm";
inline constexpr const char* kErrorCaption = "Error";

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the box modally and returns how it was closed. Yes/No boxes: Enter answers Yes, Escape No,
    // the close box Closed. Retry/Cancel boxes: Escape and the close box answer Cancel. Ok boxes: Ok.
    virtual ModalAnswer ShowMessageBox(const MessageBoxRequest& request) = 0;
};

}  // namespace sp
