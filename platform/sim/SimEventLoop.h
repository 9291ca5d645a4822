#pragma once
// The event loop for tests. Posted messages and user input wait in one queue, in the order they arrived;
// nothing happens until a loop turns: ProcessMessages handles what was waiting when it was called,
// RunModal and Run handle one event after the other until they are done, the end has been requested or
// the queue is empty (a real loop would wait for the user then; the test has no more input to give).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/EventLoop.h"

namespace sp::sim {

class SimEventLoop : public EventLoop {
public:
    void Post(MessageReceiver& receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void Forget(MessageReceiver& receiver) override;
    void ProcessMessages() override;
    void RunModal(const std::function<bool()>& finished) override;
    void Run() override;
    void Terminate() override { terminated_ = true; }
    bool Terminated() const override { return terminated_; }

    // User input (a click, a key) that arrives now and is handled at the next turn of a loop.
    void QueueInput(std::function<void()> input);

    size_t Pending() const { return queue_.size(); }
    size_t PendingMessages() const;
    int ProcessMessagesCalls() const { return processCalls_; }
    // How many times RunModal gave up because no input was left while the modal loop still waited.
    int IdleModalExits() const { return idleModalExits_; }

private:
    struct Event {
        MessageReceiver* receiver = nullptr;  // nullptr: user input
        uint32_t message = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        std::function<void()> input;
    };
    bool HandleOne();

    std::deque<Event> queue_;
    bool terminated_ = false;
    int processCalls_ = 0;
    int idleModalExits_ = 0;
};

}  // namespace sp::sim
