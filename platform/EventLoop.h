#pragma once
// The program's one event loop: private messages posted to a window and delivered at a later turn,
// processing of pending events from inside long work, modal loops, and the request that ends the loop.
#include <cstdint>
#include <functional>

namespace sp {

// The window system's first user message number; private messages are numbered from it.
inline constexpr uint32_t kWmUser = 0x0400;

// Whoever receives posted messages (a form's window).
class MessageReceiver {
public:
    virtual void ReceiveMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

protected:
    ~MessageReceiver() = default;
};

class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Queues a message for the receiver; it is delivered when the loop next turns.
    virtual void Post(MessageReceiver& receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Drops the messages still queued for a receiver that goes away.
    virtual void Forget(MessageReceiver& receiver) = 0;
    // Handles every event that is pending now, then returns (from inside long work).
    virtual void ProcessMessages() = 0;
    // Handles events until `finished` answers true or the end of the program has been requested.
    virtual void RunModal(const std::function<bool()>& finished) = 0;
    // Handles events until the end of the program has been requested.
    virtual void Run() = 0;
    // Requests the end: the loop stops at its next turn; work under way is not interrupted.
    virtual void Terminate() = 0;
    virtual bool Terminated() const = 0;
};

}  // namespace sp
