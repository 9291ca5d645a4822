// The installation run: backups, the kept "sites.ini", the expansion through Comp with its file-check and
// progress handlers, the registry and shortcut steps, the install log, and the finish page.
#include "platform/Clock.h"
#include "setup/Main.h"
#include "setup/Setup.h"
#include "setup/SetupProgram.h"

namespace sp {

std::string TfrmSetup::Now() {
    Clock& clock = program_.services.clock;
    return DateTimeToStr(clock, clock.Now());
}

void TfrmSetup::RunInstall() {
    TfrmCopy& copy = *program_.frmCopy;
    copy.lblCopyStatus.SetCaption("Copying Files");
    copy.Show();
    copy.Repaint();

    EntryList& entries = *owner_.EntryList;
    entries.Clear();
    const std::string destination = lblDestPath.DirName();
    DestDir = destination + "\\";
    const std::string backupDirectory = destination + "\\Backup\\";

    LogFile.reset();
    LogFile = std::make_unique<InstallLog>(program_.services.fileSystem, DestDir + "install.log");
    LogFile->WriteLine(kLogInstallStarted, Now());
    LogFile->WriteLine(kLogAppName, Settings().ProgramName);

    Comp.TargetPath = destination;
    if (auto stream = Comp.OpenArchiveResource("data", "")) Comp.ListArchive(*stream, entries);

    const int kept = PrepareDestination(backupDirectory);
    if (kept != -1) entries.Delete(static_cast<size_t>(kept));

    if (auto stream = Comp.OpenArchiveResource("data", "")) {
        Application().ProcessMessages();
        Comp.ExpandArchive(*stream, entries);
    }

    copy.lblFilename.SetCaption("");
    copy.lblCopyStatus.SetCaption("Creating Registry Entries...");
    Application().ProcessMessages();

    CreateRegistryEntries(DestDir);
    CreateShortcuts(DestDir);

    copy.Hide();
    copy.Repaint();

    LogFile->WriteLine(kLogCreateFile, DestDir + "norvane.ini");
    LogFile->WriteLine(kLogCreateFile, DestDir + "norvane.log");
    LogFile->WriteLine(kLogCreateFile, DestDir + "sites.ini");
    LogFile->WriteLine(kLogInstallCompleted, Now());
    LogFile->Close();
    LogFile.reset();

    pnlFinish.Show();
    btnNext.SetCaption("Finish");
    owner_.WizardState = 3;
    Show();
    Repaint();
}

int TfrmSetup::PrepareDestination(const std::string& backupDirectory) {
    FileSystem& fileSystem = program_.services.fileSystem;
    const EntryList& entries = *owner_.EntryList;
    int kept = -1;
    for (size_t i = 0; i < entries.Count(); ++i) {
        const std::string& name = entries[i].text;
        if (AsciiUpper(name) == "SITES.INI" && fileSystem.FileExists(DestDir + "sites.ini")) {
            kept = static_cast<int>(i);
            continue;
        }
        if (fileSystem.FileExists(DestDir + name) && BackupFiles) {
            // An older backup of the same name gives way; a move that fails leaves the file to be
            // overwritten.
            const std::string backup = backupDirectory + name;
            if (fileSystem.FileExists(backup)) fileSystem.DeleteFile(backup);
            fileSystem.MoveFile(DestDir + name, backup);
        }
    }
    return kept;
}

void TfrmSetup::CompCheckFile(std::string& filepath, TCProcessMode) {
    const std::string name = ExtractFileName(filepath);
    program_.frmCopy->lblFilename.SetCaption(name);
    if (AsciiUpper(name) == "UNNORV.EXE") {
        filepath = owner_.WinDir + name;
        return;
    }
    LogFile->WriteLine(kLogCopy, filepath);
}

void TfrmSetup::CompShowProgress(int32_t& PercentageDone) {
    program_.frmCopy->Progress.SetProgress(PercentageDone);
    Application().ProcessMessages();
}

}  // namespace sp
