#include "setup/UnattendedSetup.h"

#include "archive/EntryList.h"
#include "setup/AccountReport.h"
#include "setup/InstallEngine.h"
#include "setup/SetupPaths.h"
#include "format/SetupSettingsIni.h"
#include "setup/SettingsResource.h"

namespace sp {
namespace {

class Unattended {
public:
    Unattended(const SetupServices& services, const SetupCommandLine& line, RunAccount* account)
        : services_(services), line_(line), account_(account) {}

    SetupExitCode Run() {
        TSetupControl settings;
        try {
            settings = LoadSetupSettings(services_.resources);
        } catch (const std::exception& error) {
            return Finish(SetupExitCode::Failed, std::string("Failed: ") + error.what());
        }
        std::string destination =
            line_.destination.empty()
                ? ExpandTargetPath(settings.TargetPath, ProgramFilesDirectory(services_.registry))
                : line_.destination;
        FileSystem& fileSystem = services_.fileSystem;
        // The command line's destination has been held to this already; the product's default has not.
        const std::string fault = DestinationFault(destination, fileSystem.WindowsDirectory());
        if (!fault.empty()) return Finish(SetupExitCode::DestinationNotMade, "Failed: " + fault);
        const bool backup = !line_.noBackup;
        AccountRunStart(account_, settings.CaptionName + " Setup, unattended", destination, backup);
        if (!ForceDirectories(fileSystem, destination) || !fileSystem.DirectoryExists(destination))
            return Finish(SetupExitCode::DestinationNotMade,
                          "Failed: the destination folder " + destination + " cannot be made");
        return Install(settings, destination, backup);
    }

private:
    SetupExitCode Install(const TSetupControl& settings, const std::string& destination, bool backup) {
        QuietReport quiet(!line_.noIcons);
        AccountReport report(quiet, account_);
        const std::string winDir = services_.fileSystem.WindowsDirectory() + "\\";
        InstallEngine engine(services_, settings, winDir, report);
        engine.WriteQuietUninstallString = HasSettingsResource(services_.resources);
        EntryList entries;
        try {
            engine.RunInstall(destination, backup, entries);
        } catch (const std::exception&) {
            return Finish(SetupExitCode::Failed, "");  // the report has written the error
        }
        return Finish(engine.FilesNotReplaced().empty() ? SetupExitCode::Success : SetupExitCode::FilesNotReplaced,
                      "");
    }

    SetupExitCode Finish(SetupExitCode code, const std::string& line) {
        if (account_ && !line.empty()) account_->Line(line);
        return AccountExitCode(account_, code);
    }

    const SetupServices& services_;
    const SetupCommandLine& line_;
    RunAccount* account_;
};

}  // namespace

SetupExitCode RunUnattendedSetup(const SetupServices& services, const SetupCommandLine& line, RunAccount* account) {
    return Unattended(services, line, account).Run();
}

}  // namespace sp
