/*
 * Runs the thread's message loop and delivers posted messages to receivers that have no window of
 * their own. Post stores the message in posted_ and sends only its sequence number through the
 * Windows queue to a hidden window, whose procedure looks the entry up and hands it over. The list
 * has no lock, so posting, forgetting and delivery belong on the loop's thread.
 */
#include "ui/win32/Win32EventLoop.h"

#include <algorithm>

namespace sp::ui::win32 {
namespace {

constexpr const char* kLoopClass = "SpEventLoopWindow";
constexpr UINT kPostedNote = WM_APP + 1;  // wParam: the posted message's sequence number

}  // namespace

Win32EventLoop::Win32EventLoop(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32EventLoop::LoopWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kLoopClass;
    RegisterClassExA(&windowClass);
    // A message-only window: it is never shown, but it can receive posted messages.
    window_ = CreateWindowExA(0, kLoopClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32EventLoop::~Win32EventLoop() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK Win32EventLoop::LoopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPostedNote) {
        // Empty until the constructor has stored the pointer.
        if (auto* loop = reinterpret_cast<Win32EventLoop*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
            loop->DeliverPosted(static_cast<uint64_t>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Win32EventLoop::Post(MessageReceiver& receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const uint64_t sequence = nextSequence_++;
    posted_.push_back(Posted{sequence, &receiver, message, wParam, lParam});
    ::PostMessageA(window_, kPostedNote, static_cast<WPARAM>(sequence), 0);
}

// Has to run before a receiver is destroyed, as the entries hold plain pointers; notes still
// queued then find no entry.
void Win32EventLoop::Forget(MessageReceiver& receiver) {
    std::erase_if(posted_, [&](const Posted& posted) { return posted.receiver == &receiver; });
}

void Win32EventLoop::DeliverPosted(uint64_t sequence) {
    const auto found = std::find_if(posted_.begin(), posted_.end(),
                                    [&](const Posted& posted) { return posted.sequence == sequence; });
    if (found == posted_.end()) return;  // its receiver went away
    const Posted posted = *found;
    // Copied and removed before the call, because the receiver may post or forget messages and so
    // change the list.
    posted_.erase(found);
    posted.receiver->ReceiveMessage(posted.message, posted.wParam, posted.lParam);
}

bool Win32EventLoop::HandleOne(bool wait) {
    MSG msg{};
    if (wait) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1) return false;
        if (got == 0) {  // WM_QUIT from elsewhere: the end of the program
            terminated_ = true;
            return false;
        }
    } else if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        return false;
    } else if (msg.message == WM_QUIT) {
        terminated_ = true;
        return false;
    }
    // A message the hook accepts counts as handled and is not dispatched.
    if (preTranslate_ && preTranslate_(msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void Win32EventLoop::ProcessMessages() {
    while (HandleOne(false)) {
    }
}

// The condition is tested only between messages, so whatever makes it true must happen while one
// is handled or be followed by one.
void Win32EventLoop::RunModal(const std::function<bool()>& finished) {
    while (!finished() && !terminated_) HandleOne(true);
}

void Win32EventLoop::Run() {
    while (!terminated_) HandleOne(true);
}

void Win32EventLoop::Terminate() {
    // Set before the wake-up message, so the loop sees it once that message is handled.
    terminated_ = true;
    ::PostMessageA(window_, WM_NULL, 0, 0);  // wakes a loop that waits for a message
}

}  // namespace sp::ui::win32
