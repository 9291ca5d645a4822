// The shortcuts of an installation: one question, then up to three links to the installed program.
#include "setup/Main.h"
#include "setup/Setup.h"
#include "setup/SetupProgram.h"

namespace sp {

void TfrmSetup::CreateShortcuts(const std::string& DestDir) {
    // Only No declines; a box closed without an answer goes on.
    if (Application().Confirm("Create shortcuts on the Desktop and Programs menu ?") == ModalAnswer::No) return;
    const TSetupControl& settings = Settings();
    Shortcut.Description = settings.ProgramName;
    Shortcut.FileName = DestDir + settings.ExeName;
    const struct {
        bool wanted;
        const char* folder;
    } links[] = {
        {settings.ShortcutStartMenu, "Programs"},
        {settings.ShortcutSendTo, "SendTo"},
        {settings.ShortcutDesktop, "Desktop"},
    };
    for (const auto& link : links) {
        if (!link.wanted) continue;
        Shortcut.LinkFolder = link.folder;
        LogFile->WriteLine(kLogCreateFile, Shortcut.CreateLink());
    }
}

}  // namespace sp
