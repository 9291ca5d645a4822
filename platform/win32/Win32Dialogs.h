#pragma once
// Message boxes on Windows. Questions are a small dialog of their own (question icon, the text, Yes as
// the default button and No), so that Escape answers No and the close box is told apart (Closed), which
// the system's message box cannot do for Yes/No boxes. Error boxes use MessageBoxA.
#include "platform/Dialogs.h"

namespace sp {

class Win32Dialogs : public Dialogs {
public:
    ModalAnswer ShowMessageBox(const MessageBoxRequest& request) override;
};

}  // namespace sp
