/*
 * Turns a message request into one MessageBoxA call and the pressed button back into a
 * ModalAnswer; the kind picks the icon.
 */
#include "apps/uninstaller/Win32MessageBoxes.h"

#include "platform/win32/Win32Api.h"

namespace sp {
namespace {

// The box has no owner window to disable, so MB_TASKMODAL blocks the thread's other top-level
// windows instead.
UINT Style(const MessageBoxRequest& request) {
    UINT style = MB_SETFOREGROUND | MB_TASKMODAL;
    switch (request.kind) {
        case MessageKind::Confirmation: style |= MB_ICONQUESTION; break;
        case MessageKind::Error: style |= MB_ICONERROR; break;
        case MessageKind::Information: style |= MB_ICONINFORMATION; break;
    }
    switch (request.buttons) {
        case MessageButtons::YesNo: style |= MB_YESNO | MB_DEFBUTTON1; break;
        case MessageButtons::RetryCancel: style |= MB_RETRYCANCEL; break;
        case MessageButtons::Ok: style |= MB_OK; break;
    }
    return style;
}

}  // namespace

ModalAnswer Win32MessageBoxes::ShowMessageBox(const MessageBoxRequest& request) {
    // Such a request is answered without showing a box.
    if (request.closeAtOnce) return ModalAnswer::Closed;
    switch (MessageBoxA(nullptr, request.text.c_str(), request.caption.c_str(), Style(request))) {
        case IDYES: return ModalAnswer::Yes;
        case IDNO: return ModalAnswer::No;
        case IDOK: return ModalAnswer::Ok;
        case IDRETRY: return ModalAnswer::Retry;
        case IDCANCEL: return ModalAnswer::Cancel;
        // MessageBoxA returns 0 when it fails, which ends here as Closed.
        default: return ModalAnswer::Closed;
    }
}

}  // namespace sp
