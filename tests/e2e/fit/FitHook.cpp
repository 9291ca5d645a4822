// fit_hook.dll: the driver's fit command hooks a window's thread with this library (WH_CALLWNDPROC), so
// that the texts are measured inside the program that shows them, with the fonts it gave its controls.
// The driver then sends the window WM_NULL with the magic numbers below; the hook writes the report
// into the shared memory block that the driver made, named after the program's process.
#include <windows.h>

#include <cstring>
#include <string>

#include "TextFit.h"

namespace {

constexpr WPARAM kMagicW = 0xE2E0F17;
constexpr LPARAM kMagicL = 0x7E47F17;
constexpr DWORD kReportBytes = 256 * 1024;

std::string ReportName(DWORD process) { return "e2e_driver.text_fit." + std::to_string(process); }

void WriteReport(HWND window) {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, ReportName(GetCurrentProcessId()).c_str());
    if (!mapping) return;
    if (auto* block = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kReportBytes))) {
        const std::string report = e2e::MeasureWindowTexts(window);
        const size_t length = report.size() < kReportBytes - 2 ? report.size() : kReportBytes - 2;
        std::memcpy(block + 1, report.data(), length);
        block[1 + length] = '\0';
        block[0] = 1;  // written
        UnmapViewOfFile(block);
    }
    CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK TextFitHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call && call->message == WM_NULL && call->wParam == kMagicW && call->lParam == kMagicL)
        WriteReport(call->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
