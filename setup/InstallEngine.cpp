// The installation run: the install log, the listing, the destination's plan and backups, the expansion
// through Comp with its file-check and progress handlers, then the registry and shortcut steps.
#include "setup/InstallEngine.h"

#include "format/InstallFolders.h"
#include "format/InstallLogTags.h"
#include "format/ResourceNames.h"
#include "platform/Clock.h"
#include "setup/InstallErrors.h"
#include "setup/InstallLogOwner.h"

namespace sp {

InstallEngine::InstallEngine(const SetupServices& services, const TSetupControl& settings, const std::string& winDir,
                             InstallReport& report)
    : Comp(services.fileSystem, services.resources),
      Shortcut(services.registry, services.fileSystem, services.shellLinks),
      services_(services),
      settings_(settings),
      winDir_(winDir),
      report_(report) {
    Comp.OnCheckFile = [this](std::string& filepath, TCProcessMode mode) { CompCheckFile(filepath, mode); };
    Comp.OnShowProgress = [this](int32_t& percentage) { CompShowProgress(percentage); };
    Comp.OnFileError = [this](const std::string& filepath) { CompFileNotReplaced(filepath); };
    Comp.MakeDirectories = true;
    Comp.ExceptionOnFileError = false;
    Comp.Key = 0;
    Comp.CheckSpaceBeforeExpand = false;

    Shortcut.Options = TLinkDataOptions{ldoUseDesc, ldoUseIcon, ldoUseWorkDir};
}

InstallEngine::~InstallEngine() = default;

std::string InstallEngine::Now() { return DateTimeToStr(services_.clock, services_.clock.Now()); }

void InstallEngine::WriteLog(const std::string& tag, const std::string& value) {
    LogFile->WriteLine(tag, value);
    report_.Logged(tag, value);
}

void InstallEngine::RunInstall(const std::string& destination, bool backupFiles, EntryList& entries) {
    BackupFiles = backupFiles;
    try {
        Install(destination, entries);
    } catch (const std::exception& error) {
        report_.RunFailed(error.what());
        throw;
    }
}

void InstallEngine::Install(const std::string& destination, EntryList& entries) {
    report_.BeginProgress("Copying Files");

    entries.Clear();
    DestDir = destination + "\\";
    const std::string backupDirectory = destination + "\\Backup\\";

    LogFile.reset();
    RefuseDestination(destination, DestDir + kInstallLogName);
    LogFile = std::make_unique<InstallLog>(services_.fileSystem, DestDir + kInstallLogName);
    WriteLog(kLogInstallStarted, Now());
    WriteLog(kLogAppName, settings_.ProgramName);

    Comp.TargetPath = destination;
    if (auto stream = Comp.OpenArchiveResource(kArchiveResourceName, "")) Comp.ListArchive(*stream, entries);

    const DestinationPlan plan = PlanDestination(entries, backupDirectory);
    MakeBackups(plan.backups, backupDirectory);
    Comp.TargetsMovedAway.clear();
    for (const auto& name : plan.backups) Comp.TargetsMovedAway.insert(AsciiUpper(DestDir + name));
    if (plan.kept != -1) entries.Delete(static_cast<size_t>(plan.kept));

    filesNotReplaced_.clear();
    if (auto stream = Comp.OpenArchiveResource(kArchiveResourceName, "")) {
        report_.ProcessPendingEvents();
        ExpandNamingTheFile(*stream, entries);
    }

    report_.CurrentFile("");
    report_.StatusLine("Creating Registry Entries...");
    report_.ProcessPendingEvents();

    CreateRegistryEntries(DestDir);
    CreateShortcuts(DestDir);

    report_.EndProgress();

    // The files the program makes itself, for the uninstaller (Norvane's three unless the product says).
    for (const auto& name : settings_.CreatedFiles) WriteLog(kLogCreateFile, DestDir + name);
    WriteLog(kLogInstallCompleted, Now());
    LogFile->Close();
    LogFile.reset();

    if (!filesNotReplaced_.empty()) report_.FilesNotReplaced(filesNotReplaced_);
}

// Another product's log in the destination stays that product's: the run ends before it writes anything.
// A folder that leads to a drive's root or the Windows folder (a junction, a volume mounted there) is
// refused as those folders are by name: the uninstaller would refuse its log. So is another product's
// folder, whose install log Setup would replace. (One throw for both: the stub is small.)
void InstallEngine::RefuseDestination(const std::string& destination, const std::string& logPath) {
    const std::string real = services_.fileSystem.FolderFinalPath(destination);
    const bool forbidden = !real.empty() && ForbiddenInstallFolder(real, winDir_) != ForbiddenFolder::None;
    const auto owner = forbidden ? std::nullopt : InstallLogOwner(services_.fileSystem, logPath);
    if (!forbidden && (!owner || *owner == settings_.ProgramName)) return;
    throw InstallFailure(forbidden ? destination : logPath,
                         forbidden ? "leads to a drive's root or the Windows folder"
                                   : "the install log of " + *owner +
                                         ", which Setup would replace: run Setup again and choose another folder");
}

// Expands the listed entries; an error met while a file was written ends the run naming that file.
void InstallEngine::ExpandNamingTheFile(Stream& stream, EntryList& entries) {
    try {
        Comp.ExpandArchive(stream, entries);
    } catch (const Exception& error) {
        // The file being written when the error came stays as it was: its line is not written. One
        // finished before an error between entries (a damaged header) still gets its line.
        if (pendingCopy_ == Comp.FailedFile) pendingCopy_.clear();
        WritePendingCopy();
        if (Comp.FailedFile.empty()) throw;
        throw InstallFailure(Comp.FailedFile, Comp.FailedForSpace ? kDiskFullText : error.Message());
    }
    WritePendingCopy();
}

// A file's "Copy: " line is written once the file is in place (when the next one is begun, or the
// expansion ends), so that the log never hands the uninstaller a file this run did not write.
void InstallEngine::WritePendingCopy() {
    if (pendingCopy_.empty()) return;
    WriteLog(kLogCopy, pendingCopy_);
    pendingCopy_.clear();
}

void InstallEngine::CompCheckFile(std::string& filepath, TCProcessMode) {
    WritePendingCopy();
    const std::string name = ExtractFileName(filepath);
    report_.CurrentFile(name);
    if (AsciiUpper(name) == "UNNORV.EXE") {
        filepath = winDir_ + name;
        return;
    }
    pendingCopy_ = filepath;
}

// A file left as it was gets no line: it may be anyone's, and it is not the uninstaller's to remove. The
// run names it at its end and asks for the programs that use it to be closed and Setup to be run again;
// that run writes the file and names it.
void InstallEngine::CompFileNotReplaced(const std::string& filepath) {
    filesNotReplaced_.push_back(filepath);
    pendingCopy_.clear();
}

void InstallEngine::CompShowProgress(int32_t& PercentageDone) {
    report_.Percent(PercentageDone);
    report_.ProcessPendingEvents();
}

}  // namespace sp
