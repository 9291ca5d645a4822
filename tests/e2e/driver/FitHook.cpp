#include "FitHook.h"

namespace e2e {
namespace {

constexpr WPARAM kMagicW = 0xE2E0F17;  // as tests/e2e/fit/FitHook.cpp
constexpr LPARAM kMagicL = 0x7E47F17;
constexpr DWORD kReportBytes = 256 * 1024;
constexpr UINT kMeasureTimeoutMs = 10000;

// A handle closed when it goes.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() {
        if (handle_) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// A library loaded for one scope.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::string& path) : module_(LoadLibraryA(path.c_str())) {}
    ~LoadedLibrary() {
        if (module_) FreeLibrary(module_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    HMODULE Get() const { return module_; }

private:
    HMODULE module_;
};

// A view of the shared block: the first byte says whether the hook wrote it, the report follows.
class ReportView {
public:
    explicit ReportView(HANDLE mapping)
        : view_(mapping ? static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kReportBytes)) : nullptr) {}
    ~ReportView() {
        if (view_) UnmapViewOfFile(view_);
    }
    ReportView(const ReportView&) = delete;
    ReportView& operator=(const ReportView&) = delete;
    char* Get() const { return view_; }

private:
    char* view_;
};

std::string Error(const std::string& what) { return what + " (error " + std::to_string(GetLastError()) + ")"; }

}  // namespace

bool MeasureInOwnProcess(HWND window, const std::string& hookLibrary, std::string& report, std::string& error) {
    LoadedLibrary loaded(hookLibrary);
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
    ReportView view(mapping.Get());
    if (!view.Get()) {
        error = Error("no shared memory for the report");
        return false;
    }
    view.Get()[0] = 0;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, hookProc, library, thread);
    if (!hook) {
        error = Error("the window's thread could not be hooked");
        return false;
    }
    DWORD_PTR result = 0;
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
