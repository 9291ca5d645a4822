// The installation run: backups, the kept "sites.ini", the expansion through Comp with its file-check and
// progress handlers, the registry and shortcut steps, the install log, and the finish page.
#include "platform/Clock.h"
#include "setup/InstallErrors.h"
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

    const DestinationPlan plan = PlanDestination();
    MakeBackups(plan.backups, backupDirectory);
    if (plan.kept != -1) entries.Delete(static_cast<size_t>(plan.kept));

    filesNotReplaced_.clear();
    if (auto stream = Comp.OpenArchiveResource("data", "")) {
        Application().ProcessMessages();
        ExpandNamingTheFile(*stream, entries);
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

    ReportFilesNotReplaced();
    pnlFinish.Show();
    btnNext.SetCaption("Finish");
    owner_.WizardState = 3;
    Show();
    Repaint();
}

// Expands the listed entries; an error met while a file was written ends the run naming that file.
void TfrmSetup::ExpandNamingTheFile(Stream& stream, EntryList& entries) {
    try {
        Comp.ExpandArchive(stream, entries);
    } catch (const Exception& error) {
        if (Comp.FailedFile.empty()) throw;
        throw InstallFailure(Comp.FailedFile, Comp.FailedForSpace ? kDiskFullText : error.Message());
    }
}

// Files that could not be replaced (in use, read-only) were skipped; the user hears of them in one box.
void TfrmSetup::ReportFilesNotReplaced() {
    if (filesNotReplaced_.empty()) return;
    std::string text = "Setup could not replace these files, because they are in use or read-only:\r\n";
    for (const auto& path : filesNotReplaced_) text += "\r\n" + path;
    text += "\r\n\r\nThey were left as they were. Close the programs that use them and run Setup again.";
    Application().MessageDlg(text, Application().Title, MessageKind::Information, MessageButtons::Ok);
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
