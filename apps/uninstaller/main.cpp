// unnorv.exe: Norvane's uninstaller. The whole rest of its command line is the path of the install log
// (the uninstall entry starts it as "<WinDir>unnorv.exe" <DestDir>install.log), after "/S" for a run
// without any question or box (the entry's QuietUninstallString). Like the setup, it takes DLLs from the
// system directory only, before anything else loads one.
#include "platform/win32/Win32Api.h"

#include <exception>
#include <string>

#include "apps/setup/SafeDllSearch.h"
#include "platform/win32/Win32AnsiText.h"
#include "platform/win32/Win32Removal.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Registry.h"
#include "uninstall/CommandLine.h"
#include "uninstall/PlainPath.h"
#include "uninstall/UninstallTexts.h"
#include "uninstall/Uninstaller.h"

namespace {

// A log path typed by hand may be relative to the current directory; the uninstall entry's is full.
std::string FullLogPath(const std::string& path) {
    if (path.empty() || sp::IsPlainFullPath(path)) return path;
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    sp::RestrictDllSearchToSystem();
    sp::UseSystemLeadBytes();
    const sp::UninstallCommand command = sp::ParseUninstallCommandLine(GetCommandLineA());
    // Unattended: the system shows no box of its own either (a drive without its disk, say).
    if (command.quiet) SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const sp::UninstallMode mode = command.quiet ? sp::UninstallMode::Quiet : sp::UninstallMode::Ask;
    sp::Win32Dialogs dialogs;
    try {
        sp::Win32FileSystem fileSystem;
        sp::Win32Registry registry;
        sp::Win32Removal removal;
        sp::UninstallServices services{fileSystem, registry, removal, dialogs};
        return static_cast<int>(sp::RunUninstall(services, FullLogPath(command.logPath), mode));
    } catch (const std::exception& error) {
        // Before the log names the product (the run names it in its own boxes from then on); never when
        // unattended.
        if (mode == sp::UninstallMode::Ask) {
            sp::MessageBoxRequest request;
            request.text = sp::StoppedText(sp::kUninstallCaption, error.what());
            request.caption = sp::kUninstallCaption;
            request.kind = sp::MessageKind::Error;
            request.buttons = sp::MessageButtons::Ok;
            dialogs.ShowMessageBox(request);
        }
        return static_cast<int>(sp::UninstallStatus::Incomplete);
    }
}
