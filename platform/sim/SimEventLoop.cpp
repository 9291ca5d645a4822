/*
 * Keeps messages and input in one queue and handles them on the caller's thread when a loop turns.
 * The three loops share HandleOne and differ in when they stop.
 */
#include "platform/sim/SimEventLoop.h"

#include <algorithm>

namespace sp::sim {

void SimEventLoop::Post(MessageReceiver& receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    queue_.push_back(Event{&receiver, message, wParam, lParam, {}});
}

void SimEventLoop::Forget(MessageReceiver& receiver) {
    // Events hold a bare pointer to their receiver, so a receiver must be forgotten before it is
    // destroyed while messages for it wait.
    std::erase_if(queue_, [&](const Event& event) { return event.receiver == &receiver; });
}

void SimEventLoop::QueueInput(std::function<void()> input) {
    queue_.push_back(Event{nullptr, 0, 0, 0, std::move(input)});
}

size_t SimEventLoop::PendingMessages() const {
    return static_cast<size_t>(
        std::count_if(queue_.begin(), queue_.end(), [](const Event& event) { return event.receiver != nullptr; }));
}

bool SimEventLoop::HandleOne() {
    if (queue_.empty()) return false;
    // Taken off the queue before it runs, because the handler may post, forget or turn a nested
    // loop.
    Event event = std::move(queue_.front());
    queue_.pop_front();
    if (event.receiver)
        event.receiver->ReceiveMessage(event.message, event.wParam, event.lParam);
    else if (event.input)
        event.input();
    return true;
}

void SimEventLoop::ProcessMessages() {
    ++processCalls_;
    // The count is fixed at the start, so messages posted by a handler wait for a later call. The
    // empty test covers handlers that shorten the queue themselves.
    for (size_t waiting = queue_.size(); waiting > 0 && !queue_.empty(); --waiting) HandleOne();
}

void SimEventLoop::RunModal(const std::function<bool()>& finished) {
    while (!finished() && !terminated_) {
        if (!HandleOne()) {
            ++idleModalExits_;
            return;
        }
    }
}

void SimEventLoop::Run() {
    while (!terminated_ && HandleOne()) {
    }
}

}  // namespace sp::sim
