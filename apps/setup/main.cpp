// setup.exe: the setup program's entry. It confines the DLL search to the system directory, starts COM
// for the process, binds the application's forms to real windows and runs the setup: the backdrop, the
// wizard and the installation (setup/). Settings and archive come from the program's own resources
// ("SETUPINI"/"SETTINGS" when present, else the compiled-in values; "TCOMPRESS"/"DATA").
#include <exception>

#include "apps/setup/SafeDllSearch.h"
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
#include "setup/SetupProgram.h"
#include "ui/model/Application.h"
#include "ui/win32/WindowLayer.h"

namespace {

int RunSetup(HINSTANCE instance) {
    sp::Win32FileSystem fileSystem;
    sp::Win32Registry registry;
    sp::Win32ModuleResources resources;
    sp::Win32ShellLinks shellLinks;
    sp::Win32Processes processes;
    sp::Win32Clock clock;
    sp::Win32Screen screen;
    sp::Win32ProcessEnvironment environment;
    const sp::SetupServices services{fileSystem, registry, resources, shellLinks,
                                     processes,  clock,    screen,    environment};

    sp::Win32EventLoop loop;
    sp::Win32Dialogs dialogs;
    sp::ui::TApplication application(loop, dialogs);
    sp::ui::win32::WindowLayer windows(application, instance);
    loop.SetMessageFilter([&windows](MSG& message) { return windows.PreTranslate(message); });

    sp::SetupProgram program(services, application);
    try {
        program.Start();
        program.Run();
    } catch (const std::exception& error) {
        // What the start-up raises (settings that cannot be read) ends the program with its message.
        application.ShowException(error);
        return 1;
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    sp::RestrictDllSearchToSystem();
    sp::Win32ComScope com;
    return RunSetup(instance);
}
