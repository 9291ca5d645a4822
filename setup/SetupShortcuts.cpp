// The shortcuts of an installation: one question (through the run's report), then up to three links to the
// installed program.
#include "setup/InstallEngine.h"

namespace sp {

void InstallEngine::CreateShortcuts(const std::string& DestDir) {
    if (!report_.ShortcutsWanted()) return;
    const TSetupControl& settings = settings_;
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
        WriteLog(kLogCreateFile, Shortcut.CreateLink());
    }
}

}  // namespace sp
