/*
 * Has a window's own thread measure its texts and brings the report back through shared memory.
 * MeasureInOwnProcess loads the hook library, makes the block, hooks the thread, sends one marked
 * message and copies out what the hook left. The block must exist before the message goes out,
 * because the hook only opens it by name. Library, mapping and view are released by Owned on every
 * return path, while the hook is removed by hand.
 */
#include "FitHook.h"

namespace e2e {
namespace {

constexpr WPARAM kMagicW = 0xE2E0F17;  // as tests/e2e/fit/FitHook.cpp
constexpr LPARAM kMagicL = 0x7E47F17;
// The hook maps the same number of bytes and cuts its report to fit: 262144 hold the flag, up to
// 262142 characters and the closing zero.
constexpr DWORD kReportBytes = 256 * 1024;
constexpr UINT kMeasureTimeoutMs = 10000;

// A system object released by `release` when it goes (a handle, a library, a view of shared memory).
template <typename T, auto release>
class Owned {
public:
    explicit Owned(T value) : value_(value) {}
    ~Owned() {
        if (value_) release(value_);
    }
    // A copy would release the same object a second time.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T Get() const { return value_; }

private:
    T value_;
};

using OwnedHandle = Owned<HANDLE, &CloseHandle>;
using LoadedLibrary = Owned<HMODULE, &FreeLibrary>;
// A view of the shared block: the first byte says whether the hook wrote it, the report follows.
using ReportView = Owned<char*, &UnmapViewOfFile>;

std::string Error(const std::string& what) { return what + " (error " + std::to_string(GetLastError()) + ")"; }

}  // namespace

bool MeasureInOwnProcess(HWND window, const std::string& hookLibrary, std::string& report, std::string& error) {
    // Declared first so that it is destroyed last, after the view and the mapping.
    LoadedLibrary loaded(LoadLibraryA(hookLibrary.c_str()));
    HMODULE library = loaded.Get();
    if (!library) {
        error = Error("cannot load " + hookLibrary);
        return false;
    }
    const auto hookProc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(GetProcAddress(library, "TextFitHook")));
    if (!hookProc) {
        error = hookLibrary + " has no TextFitHook";
        return false;
    }
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    const std::string name = "e2e_driver.text_fit." + std::to_string(process);
    OwnedHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kReportBytes, name.c_str()));
    ReportView view(mapping.Get() ? static_cast<char*>(MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, kReportBytes))
                                  : nullptr);
    if (!view.Get()) {
        error = Error("no shared memory for the report");
        return false;
    }
    // Creating a mapping whose name already exists opens the existing block, so a flag left by an
    // earlier report has to be cleared.
    view.Get()[0] = 0;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, hookProc, library, thread);
    if (!hook) {
        error = Error("the window's thread could not be hooked");
        return false;
    }
    DWORD_PTR result = 0;
    // The hook runs before the window procedure gets the message, so the report is complete once
    // this call returns.
    const LRESULT sent = SendMessageTimeoutA(window, WM_NULL, kMagicW, kMagicL, SMTO_ABORTIFHUNG, kMeasureTimeoutMs, &result);
    UnhookWindowsHookEx(hook);
    if (!sent || !view.Get()[0]) {
        error = "the window's process wrote no measurement";
        return false;
    }
    report = view.Get() + 1;
    return true;
}

}  // namespace e2e
