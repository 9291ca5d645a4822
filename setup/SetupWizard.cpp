// The wizard's navigation: the forward button's steps, Cancel, the account page's button rule, Browse.
#include "platform/Processes.h"
#include "setup/Main.h"
#include "setup/Setup.h"
#include "setup/SetupPaths.h"
#include "setup/SetupProgram.h"

namespace sp {

void TfrmSetup::btnNextClick() {
    switch (owner_.WizardState) {
    case 0:
        pnlStart.Hide();
        if (Settings().Custom) {
            owner_.WizardState = 1;
            pnlCustom.Show();
            txtUser.SetFocus();
            // Both account fields must be filled before going on; txtUserChange enables the button
            // again once they are.
            btnNext.SetEnabled(false);
        } else {
            owner_.WizardState = 2;
            pnlPath.Show();
        }
        break;
    case 1:
        pnlCustom.Hide();
        pnlPath.Show();
        owner_.WizardState = 2;
        break;
    case 2: NextFromPathPage(); break;
    case 3: Finish(); break;
    default: break;
    }
}

void TfrmSetup::NextFromPathPage() {
    FileSystem& fileSystem = program_.services.fileSystem;
    // A destination the installation could not be removed from is refused before anything is made.
    std::string destination = lblDestPath.DirName();
    const std::string fault = DestinationFault(destination, owner_.WinDir);
    if (!fault.empty()) {
        Application().Error("Setup cannot install there: " + fault + ".\r\rPlease choose another directory.",
                            MessageButtons::Ok);
        return;
    }
    lblDestPath.SetDirName(destination);
    if (!fileSystem.DirectoryExists(destination)) {
        const std::string question = "The directory: \r\r" + destination + "\r\r does not exist.  Do you want to create it ? ";
        if (Application().Confirm(question) != ModalAnswer::Yes) return;
        ForceDirectories(fileSystem, destination);
    }
    Hide();
    pnlPath.Hide();
    BackupFiles = Application().Confirm("Do you want to backup replaced files ?  ") == ModalAnswer::Yes;
    if (BackupFiles) ForceDirectories(fileSystem, destination + "\\Backup");
    RunInstall();
}

void TfrmSetup::Finish() {
    Processes& processes = program_.services.processes;
    // The program's path is quoted: with blanks in it, an unquoted path could start another program
    // (C:\Program.exe) in its place.
    if (chkRunProgram.Checked()) processes.StartProcess(QuoteProgramPath(DestDir + Settings().ExeName));
    if (chkReadme.Checked()) processes.StartProcess(ReadmeCommandLine(owner_.WinDir, DestDir));
    Application().Terminate();
}

std::string ReadmeCommandLine(const std::string& windowsDirectory, const std::string& destDir) {
    return QuoteProgramPath(windowsDirectory + "notepad.exe") + " " + destDir + "readme.txt";
}

void TfrmSetup::btnCancelClick() { owner_.Close(); }

void TfrmSetup::txtUserChange() { btnNext.SetEnabled(!txtUser.Text().empty() && !txtPass.Text().empty()); }

void TfrmSetup::Button1Click() {
    // When Execute returns false the shown path stays as it was.
    if (Browser.Execute()) lblDestPath.SetDirName(Browser.Directory);
}

}  // namespace sp
