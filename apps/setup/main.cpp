// setup.exe: the setup program's entry. It confines the DLL search to the system directory, starts COM
// for the process and hands its arguments to the portable setup (setup/SetupCommand): the wizard, bound
// to real windows, or the unattended installation (/S), which creates no window at all. Settings and
// archive come from the program's own resources ("SETUPINI"/"SETTINGS" when present, else the
// compiled-in values; "TCOMPRESS"/"DATA"). The exit code is the setup's (setup/SetupCommandLine.h). The
// manifest asks for administrator rights up front, so the program never starts itself again.
#include <exception>
#include <string>

#include "apps/setup/SafeDllSearch.h"
#include "platform/win32/Win32AnsiText.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32ComScope.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32EventLoop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32ModuleResources.h"
#include "platform/win32/Win32ProcessEnvironment.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32ShellLinks.h"
#include "setup/SetupCommand.h"
#include "setup/SetupProgram.h"
#include "ui/model/Application.h"
#include "ui/win32/WindowLayer.h"

namespace {

bool WriteAll(HANDLE output, const std::string& text) {
    DWORD written = 0;
    return WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

// The windowed side of the setup: the wizard on real windows, and the console for /?.
class Win32FrontEnd : public sp::SetupFrontEnd {
public:
    Win32FrontEnd(HINSTANCE instance, const sp::SetupServices& services, sp::Win32Dialogs& dialogs)
        : instance_(instance), services_(services), dialogs_(dialogs) {}

    // Output that the caller redirected (a file, a pipe) is used as it stands; otherwise the console of
    // the process that started the setup, when it has one.
    bool WriteToConsole(const std::string& text) override {
        HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        if (output && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN)
            return WriteAll(output, text);
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
        HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        const bool written = console != INVALID_HANDLE_VALUE && WriteAll(console, "\r\n" + text);
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        FreeConsole();
        return written;
    }

    sp::SetupExitCode RunWizard(const sp::SetupCommandLine& line, sp::RunAccount* account) override {
        sp::Win32EventLoop loop;
        sp::ui::TApplication application(loop, dialogs_);
        sp::ui::win32::WindowLayer windows(application, instance_);
        loop.SetMessageFilter([&windows](MSG& message) { return windows.PreTranslate(message); });
        sp::SetupProgram program(services_, application);
        program.commandLine = line;
        program.account = account;
        return program.Execute();
    }

private:
    HINSTANCE instance_;
    const sp::SetupServices& services_;
    sp::Win32Dialogs& dialogs_;
};

int RunSetup(HINSTANCE instance, const std::string& arguments) {
    sp::Win32FileSystem fileSystem;
    // Unattended: the system shows no box of its own either (a drive without its disk, say).
    if (sp::ParseSetupCommandLine(arguments, fileSystem.WindowsDirectory()).silent)
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    sp::Win32Registry registry;
    sp::Win32ModuleResources resources;
    sp::Win32ShellLinks shellLinks;
    sp::Win32Processes processes;
    sp::Win32Clock clock;
    sp::Win32Screen screen;
    sp::Win32ProcessEnvironment environment;
    const sp::SetupServices services{fileSystem, registry, resources, shellLinks,
                                     processes,  clock,    screen,    environment};
    sp::Win32Dialogs dialogs;
    Win32FrontEnd frontEnd(instance, services, dialogs);
    try {
        return static_cast<int>(sp::RunSetupCommand(services, dialogs, frontEnd, arguments));
    } catch (const std::exception&) {
        // Every error of a run is reported where it happens; this one (memory, say) has nowhere to go.
        return static_cast<int>(sp::SetupExitCode::Failed);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    sp::RestrictDllSearchToSystem();
    sp::UseSystemLeadBytes();
    sp::Win32ComScope com;
    return RunSetup(instance, arguments ? arguments : "");
}
