#pragma once
// TfrmSetup: the wizard. Four pages share one area (welcome, account, destination, finish); a single
// forward button steps through them, driven by the backdrop's WizardState, and hands over to the
// installation run on the destination page: RunInstall drives the installation engine (Engine) with the
// progress dialog, and brings the wizard back on its finish page.
#include <memory>
#include <string>
#include <vector>

#include "components/BrowseDir.h"
#include "format/SetupCtl.h"
#include "setup/AccountReport.h"
#include "setup/CopyDialogReport.h"
#include "setup/InstallEngine.h"
#include "ui/model/Form.h"
#include "ui/model/Gradient.h"
#include "ui/model/StdControls.h"

namespace sp {

class SetupProgram;
class TfrmMain;

class TfrmSetup : public ui::TForm {
public:
    // Created by the backdrop's WM_STARTSETUP handler, which owns it.
    TfrmSetup(TfrmMain& owner, SetupProgram& program);
    ~TfrmSetup() override;

    // Fixed frame.
    ui::TPanel Panel1;
    ui::TButton btnNext;
    ui::TButton btnCancel;
    ui::TBevel Bevel1;
    ui::TPanel Panel2;
    ui::TPanel Panel3;
    ui::TGradientControl GlimGradient1;
    // Welcome page.
    ui::TPanel pnlStart;
    ui::TLabel lblWelcome;
    ui::TLabel Label2;
    ui::TLabel Label3;
    // Account page.
    ui::TPanel pnlCustom;
    ui::TLabel Label10;
    ui::TLabel Label8;
    ui::TEdit txtUser;
    ui::TLabel Label9;
    ui::TEdit txtPass;
    ui::TLabel Label11;
    // Destination page.
    ui::TPanel pnlPath;
    ui::TLabel Label5;
    ui::TLabel Label6;
    ui::TLabel Label7;
    ui::TGroupBox grpPathname;
    ui::TDirLabel lblDestPath;
    ui::TButton Button1;
    // Finish page.
    ui::TPanel pnlFinish;
    ui::TLabel lblFinish;
    ui::TCheckBox chkReadme;
    ui::TCheckBox chkRunProgram;
    ui::TLabel Label1;

    // Components.
    TNorvBrowseDir Browser;

    std::string DestDir;       // the destination with a trailing backslash, set by the run
    bool BackupFiles = false;  // the answer to the backup question

    void btnNextClick();
    void btnCancelClick();
    void txtUserChange();
    void Button1Click();

    // Installs into the destination through Engine, the progress dialog showing the run, then shows
    // the finish page. An error ends the run with the progress dialog on screen.
    void RunInstall();

private:
    void BuildFrame();
    void BuildPages();
    void NextFromPathPage();
    void Finish();
    const TSetupControl& Settings() const;

    TfrmMain& owner_;
    SetupProgram& program_;
    CopyDialogReport report_;
    AccountReport accountReport_;  // the progress dialog's report, also written to the /LOG account

public:
    // The installation run (with the archive component Comp and the shell link writer Shortcut).
    InstallEngine Engine;
};

// The finish page's command that shows the product's readme file: Notepad named by its path in the
// Windows folder (windowsDirectory ends in a backslash). By its name alone, a program of that name
// beside the setup (in a downloads folder) would be found first, and run with the setup's rights.
std::string ReadmeCommandLine(const std::string& windowsDirectory, const std::string& destDir);

}  // namespace sp
