#pragma once
// The program's event loop on the window system's message queue. Private messages posted to a receiver
// travel through the queue to a message-only window of the loop and are handed to their receiver in the
// order they were posted; this keeps them apart from the window system's own messages of the same
// numbers. Every message passes the dialog-key hook first (Tab, Enter, Escape on the program's forms).
// Terminate requests the end: every loop returns at its next turn.
#include "ui/win32/WindowsApi.h"

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/EventLoop.h"

namespace sp::ui::win32 {

class Win32EventLoop : public EventLoop {
public:
    explicit Win32EventLoop(HINSTANCE instance);
    ~Win32EventLoop() override;
    Win32EventLoop(const Win32EventLoop&) = delete;
    Win32EventLoop& operator=(const Win32EventLoop&) = delete;

    // Called with each message before it is dispatched; true when the hook handled it.
    void SetPreTranslate(std::function<bool(MSG&)> hook) { preTranslate_ = std::move(hook); }

    void Post(MessageReceiver& receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void Forget(MessageReceiver& receiver) override;
    void ProcessMessages() override;
    void RunModal(const std::function<bool()>& finished) override;
    void Run() override;
    void Terminate() override;
    bool Terminated() const override { return terminated_; }

private:
    struct Posted {
        uint64_t sequence;
        MessageReceiver* receiver;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    static LRESULT CALLBACK LoopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DeliverPosted(uint64_t sequence);
    // Takes one message from the queue (waiting for one when asked) and handles it; false when none came.
    bool HandleOne(bool wait);

    HWND window_ = nullptr;
    std::deque<Posted> posted_;
    uint64_t nextSequence_ = 1;
    bool terminated_ = false;
    std::function<bool(MSG&)> preTranslate_;
};

}  // namespace sp::ui::win32
