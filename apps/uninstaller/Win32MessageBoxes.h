#pragma once
// Message boxes through MessageBoxA, for the uninstaller.
#include "platform/Dialogs.h"

namespace sp {

class Win32MessageBoxes : public Dialogs {
public:
    ModalAnswer ShowMessageBox(const MessageBoxRequest& request) override;
};

}  // namespace sp
