// e2e_driver: drives the windows of another program for the end-to-end tests, one command per run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Commands.h"

namespace {

// The driver reads positions and sizes in the screen's own pixels, whatever the programs it drives
// declare: it is per-monitor aware (Windows 10 and Wine), else aware of the system's dots per inch.
void UseDevicePixels() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    const auto setContext = reinterpret_cast<SetContextFn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDpiAwarenessContext")));
    const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    if (!setContext || !setContext(perMonitorV2)) SetProcessDPIAware();
}

}  // namespace

int main(int argc, char** argv) {
    UseDevicePixels();
    e2e::Invocation call;
    int at = 1;
    for (; at < argc; ++at) {
        const std::string option = argv[at];
        if (option == "--class" && at + 1 < argc) {
            call.window.className = argv[++at];
        } else if (option == "--timeout" && at + 1 < argc) {
            call.timeoutSeconds = std::strtod(argv[++at], nullptr);
        } else if (option == "--hidden") {
            call.window.includeHidden = true;
        } else if (option == "--bmclick") {
            call.bmClick = true;
        } else {
            break;
        }
    }
    if (at >= argc) {
        e2e::PrintUsage();
        return 2;
    }
    call.command = argv[at++];
    for (; at < argc; ++at) call.arguments.emplace_back(argv[at]);
    const int status = e2e::RunCommand(call);
    std::fflush(stdout);
    return status;
}
