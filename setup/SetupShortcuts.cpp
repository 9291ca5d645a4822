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
        // A link the shell did not write is not logged, or the uninstaller would delete the file in its
        // place (a read-only link of the user's); the user hears of it with the files not replaced.
        bool saved = false;
        std::string path = Shortcut.CreateLink(saved);
        if (saved) {
            WriteLog(kLogCreateFile, path);
        } else {
            filesNotReplaced_.push_back(std::move(path));
        }
    }
}

}  // namespace sp
