/*
 * Starts a program from a command line and reports only whether it was created, without waiting
 * for it.
 */
#include "platform/win32/Win32Processes.h"

#include <vector>

#include "platform/win32/Win32Api.h"

namespace sp {

bool Win32Processes::StartProcess(const std::string& commandLine) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');  // CreateProcessA may write into its command line
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Closing these handles does not end the new process; keeping them would leak two handles on
    // each start.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace sp
