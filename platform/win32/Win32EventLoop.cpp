#include "platform/win32/Win32EventLoop.h"

#include <utility>

#include "base/PlatformErrors.h"

namespace sp {
namespace {

constexpr const char* kWindowClass = "SpEventLoopWindow";

}  // namespace

Win32EventLoop::Win32EventLoop() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &Win32EventLoop::WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);  // a second loop finds the class registered already
    window_ = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    if (!window_) throw EWindowError("Cannot create the event loop's window");
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32EventLoop::~Win32EventLoop() {
    if (window_) DestroyWindow(window_);
}

void Win32EventLoop::Post(MessageReceiver& receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    posted_.push_back(Posted{&receiver, message, wParam, lParam});
    PostMessageA(window_, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

void Win32EventLoop::Forget(MessageReceiver& receiver) {
    // The entry stays in the queue without a receiver, since its window message is still to come
    // and would otherwise take the next entry.
    for (auto& posted : posted_)
        if (posted.receiver == &receiver) posted.receiver = nullptr;
}

LRESULT CALLBACK Win32EventLoop::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* loop = reinterpret_cast<Win32EventLoop*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (loop && message >= WM_USER) {
        try {
            loop->Deliver(message);
        } catch (...) {
            loop->pending_ = std::current_exception();  // never through the system's frames
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Win32EventLoop::Deliver(UINT message) {
    if (posted_.empty()) return;
    const Posted posted = posted_.front();
    // Taken off before the call, because the receiver may post or process messages itself.
    posted_.pop_front();
    if (posted.receiver && posted.message == message)
        posted.receiver->ReceiveMessage(posted.message, posted.wParam, posted.lParam);
}

void Win32EventLoop::Dispatch(MSG& message) {
    if (!(filter_ && filter_(message))) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The exchange clears pending_ first, so the same error is not raised again after the next
    // message.
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
}

void Win32EventLoop::ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageA has taken WM_QUIT off the queue, so the flag has to tell the loops
            // outside.
            terminated_ = true;
            return;
        }
        Dispatch(message);
    }
}

bool Win32EventLoop::WaitAndDispatch() {
    MSG message;
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        terminated_ = true;
        return false;
    }
    Dispatch(message);
    return true;
}

void Win32EventLoop::RunModal(const std::function<bool()>& finished) {
    // The condition is asked before each wait, so a call that is already finished does not block.
    while (!finished() && !terminated_ && WaitAndDispatch()) {
    }
}

void Win32EventLoop::Run() {
    while (!terminated_ && WaitAndDispatch()) {
    }
}

void Win32EventLoop::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

}  // namespace sp
