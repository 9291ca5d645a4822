#pragma once
// The Windows message loop. Private messages are posted to a message-only window of the loop and handed
// to their receivers in the order they were posted. A window layer may install a filter that sees every
// message first (for dialog keys: Tab, Enter, Escape) and answers true when it handled it.
#include <deque>
#include <exception>
#include <functional>

#include "platform/EventLoop.h"
#include "platform/win32/Win32Api.h"

namespace sp {

class Win32EventLoop : public EventLoop {
public:
    using MessageFilter = std::function<bool(MSG& message)>;

    Win32EventLoop();
    ~Win32EventLoop() override;
    Win32EventLoop(const Win32EventLoop&) = delete;
    Win32EventLoop& operator=(const Win32EventLoop&) = delete;

    void Post(MessageReceiver& receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void Forget(MessageReceiver& receiver) override;
    void ProcessMessages() override;
    void RunModal(const std::function<bool()>& finished) override;
    void Run() override;
    void Terminate() override;
    bool Terminated() const override { return terminated_; }

    void SetMessageFilter(MessageFilter filter) { filter_ = std::move(filter); }

private:
    struct Posted {
        MessageReceiver* receiver;  // nullptr once forgotten
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Deliver(UINT message);
    // Filters, translates and dispatches one message; an error raised by a handler is raised here again.
    void Dispatch(MSG& message);
    // Waits for the next message; false when it is the end of the loop.
    bool WaitAndDispatch();

    HWND window_ = nullptr;
    std::deque<Posted> posted_;
    MessageFilter filter_;
    std::exception_ptr pending_;
    bool terminated_ = false;
};

}  // namespace sp
