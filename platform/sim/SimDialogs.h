#pragma once
// Message boxes for tests: every box shown is recorded with its text, caption, kind and buttons, and is
// answered from a script (Yes / No / Retry / Cancel / closed by its close box). A box shown with nothing
// scripted is answered with its default button (as Enter would) and counted as unscripted; a test can
// have such a box reported to it (OnUnscripted), so that a spurious or missing question does not go unseen.
#include <deque>
#include <functional>
#include <vector>

#include "platform/Dialogs.h"

namespace sp::sim {

struct RecordedMessageBox {
    MessageBoxRequest request;
    ModalAnswer answer;
};

class SimDialogs : public Dialogs {
public:
    ModalAnswer ShowMessageBox(const MessageBoxRequest& request) override;

    // Answers for the next boxes, in order.
    void Answer(ModalAnswer answer) { script_.push_back(answer); }
    void Answer(std::initializer_list<ModalAnswer> answers) { script_.insert(script_.end(), answers); }
    // Called when a box is shown (before the script is consulted): runs code while the box is up, as a
    // modal loop would. May itself script the answer.
    void OnShow(std::function<void(const MessageBoxRequest&)> hook) { onShow_ = std::move(hook); }
    // Called for a box that finds no scripted answer (before it is answered with its default button).
    void OnUnscripted(std::function<void(const MessageBoxRequest&)> hook) { onUnscripted_ = std::move(hook); }

    const std::vector<RecordedMessageBox>& Shown() const { return shown_; }
    // The texts of every box shown, in order.
    std::vector<std::string> Texts() const;
    size_t PendingAnswers() const { return script_.size(); }
    int Unscripted() const { return unscripted_; }
    void Clear() { shown_.clear(); }
    // Forgets the answers that no box has taken.
    void DropPendingAnswers() { script_.clear(); }

private:
    std::deque<ModalAnswer> script_;
    std::vector<RecordedMessageBox> shown_;
    std::function<void(const MessageBoxRequest&)> onShow_;
    std::function<void(const MessageBoxRequest&)> onUnscripted_;
    int unscripted_ = 0;
};

// The answer Enter gives on a box of these buttons.
ModalAnswer DefaultAnswer(MessageButtons buttons);

}  // namespace sp::sim
