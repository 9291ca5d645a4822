#pragma once
// InstallEngine: the installation run without windows. It creates the install log (ending first when the
// destination holds another product's), lists the embedded archive, keeps the user's "sites.ini", backs up the files it will replace when asked to, expands the
// archive through Comp (the uninstaller into the Windows directory), writes the registry entries and the
// shortcuts, and closes the log. What it does and the one question it has (the shortcuts) go through an
// InstallReport; the wizard drives it with the progress dialog, the unattended installation with none.
#include <memory>
#include <string>
#include <vector>

#include "archive/Compress.h"
#include "components/Link.h"
#include "format/SetupCtl.h"
#include "setup/InstallLog.h"
#include "setup/InstallReport.h"
#include "setup/SetupServices.h"

namespace sp {

class InstallEngine {
public:
    // settings and winDir (the Windows directory with a trailing backslash) are read when the run needs
    // them; both outlive the engine.
    InstallEngine(const SetupServices& services, const TSetupControl& settings, const std::string& winDir,
                  InstallReport& report);
    ~InstallEngine();
    InstallEngine(const InstallEngine&) = delete;
    InstallEngine& operator=(const InstallEngine&) = delete;

    // Installs into destination (given without a trailing backslash), backing up the files it replaces
    // when backupFiles is set. entries receives the archive's entries. An error ends the run where it
    // happens: it is reported (RunFailed) and raised on; the log keeps the lines written up to then.
    void RunInstall(const std::string& destination, bool backupFiles, EntryList& entries);

    std::string DestDir;       // the destination with a trailing backslash, set by the run
    bool BackupFiles = false;  // back up the files the run replaces
    // The uninstall entry also gets QuietUninstallString (a product's setup, built with its settings).
    bool WriteQuietUninstallString = false;
    std::unique_ptr<InstallLog> LogFile;

    // Files that the last run could not replace (in use, read-only).
    const std::vector<std::string>& FilesNotReplaced() const { return filesNotReplaced_; }

    // Comp's handlers: before each file it writes, with the file's progress, and for a file left as it was.
    void CompCheckFile(std::string& filepath, TCProcessMode mode);
    void CompShowProgress(int32_t& PercentageDone);
    void CompFileNotReplaced(const std::string& filepath);
    void CreateRegistryEntries(const std::string& DestDir);
    void CreateShortcuts(const std::string& DestDir);

    TCompress Comp;
    TLink Shortcut;

private:
    void Install(const std::string& destination, EntryList& entries);
    // What the run does to the destination before the expansion: the index of an entry "sites.ini" that
    // must not replace the one there (or -1), and the names of the files to move into the backup.
    struct DestinationPlan {
        int kept = -1;
        std::vector<std::string> backups;
    };
    DestinationPlan PlanDestination(const EntryList& entries, const std::string& backupDirectory);
    bool NeedsBackup(const EntryList::Item& entry, const std::string& backupDirectory);
    bool IsEntryCopy(const std::string& path, const TCompressedFileInfo& info);
    // Raise EInstallFailed, naming the file, when a backup cannot be made.
    void MakeBackups(const std::vector<std::string>& names, const std::string& backupDirectory);
    void MakeBackup(const std::string& file, const std::string& backup);
    void RefuseDestination(const std::string& destination, const std::string& logPath);
    void ExpandNamingTheFile(Stream& stream, EntryList& entries);
    void WriteLog(const std::string& tag, const std::string& value);
    void WritePendingCopy();
    std::string Now();

    SetupServices services_;
    const TSetupControl& settings_;
    const std::string& winDir_;
    InstallReport& report_;
    std::vector<std::string> filesNotReplaced_;  // skipped (in use, read-only), links the shell did not write
    std::string pendingCopy_;                    // the file being written, whose "Copy: " line follows it
};

}  // namespace sp
