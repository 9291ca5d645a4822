// The wizard's side of the installation run: the engine installs into the destination while the progress
// dialog shows it (CopyDialogReport); then the finish page comes up.
#include "setup/Main.h"
#include "setup/Setup.h"
#include "setup/SetupProgram.h"

namespace sp {

void TfrmSetup::RunInstall() {
    const std::string destination = lblDestPath.DirName();
    DestDir = destination + "\\";
    Engine.RunInstall(destination, BackupFiles, *owner_.EntryList);

    pnlFinish.Show();
    btnNext.SetCaption("Finish");
    owner_.WizardState = 3;
    Show();
    Repaint();
}

}  // namespace sp
