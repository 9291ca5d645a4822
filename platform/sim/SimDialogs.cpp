/*
 * Answers a box from the script or with its default button, then records request and answer
 * together.
 */
#include "platform/sim/SimDialogs.h"

namespace sp::sim {

ModalAnswer DefaultAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo: return ModalAnswer::Yes;
    case MessageButtons::RetryCancel: return ModalAnswer::Retry;
    case MessageButtons::Ok: break;
    }
    return ModalAnswer::Ok;
}

ModalAnswer SimDialogs::ShowMessageBox(const MessageBoxRequest& request) {
    ModalAnswer answer = ModalAnswer::Closed;
    // A request with closeAtOnce set runs no hook and takes no scripted answer, but is still
    // recorded, as Closed.
    if (!request.closeAtOnce) {
        if (onShow_) onShow_(request);
        if (script_.empty()) {
            ++unscripted_;
            if (onUnscripted_) onUnscripted_(request);
            answer = DefaultAnswer(request.buttons);
        } else {
            answer = script_.front();
            script_.pop_front();
        }
    }
    // Recorded after the hooks have run, so a box shown from inside a hook is listed before this
    // one.
    shown_.push_back({request, answer});
    return answer;
}

std::vector<std::string> SimDialogs::Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : shown_) texts.push_back(box.request.text);
    return texts;
}

}  // namespace sp::sim
