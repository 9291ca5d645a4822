// The wizard's side of the installation run: the engine installs into the destination while the progress
// dialog shows it (CopyDialogReport); then the finish page comes up.
#include "setup/Main.h"
#include "setup/Setup.h"
#include "setup/SetupProgram.h"

namespace sp {

void TfrmSetup::RunInstall() {
    const std::string destination = lblDestPath.DirName();
    DestDir = destination + "\\";
    AccountRunStart(program_.account, Settings().CaptionName + " Setup", destination, BackupFiles);
    try {
        Engine.RunInstall(destination, BackupFiles, *owner_.EntryList);
    } catch (const std::exception&) {
        // The destination was to be made on the path page; its creation is not checked there.
        const bool made = program_.services.fileSystem.DirectoryExists(destination);
        program_.runOutcome = made ? SetupExitCode::Failed : SetupExitCode::DestinationNotMade;
        throw;
    }
    program_.runOutcome = Engine.FilesNotReplaced().empty() ? SetupExitCode::Success : SetupExitCode::FilesNotReplaced;

    pnlFinish.Show();
    btnNext.SetCaption("Finish");
    owner_.WizardState = 3;
    Show();
    Repaint();
}

}  // namespace sp
