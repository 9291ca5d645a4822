#pragma once
// TfrmSetup: the wizard. Four pages share one area (welcome, account, destination, finish); a single
// forward button steps through them, driven by the backdrop's WizardState, and hands over to the
// installation run on the destination page. The run expands the embedded archive through Comp, writes the
// install log, the registry entries and the shortcuts, and brings the wizard back on its finish page.
#include <memory>
#include <string>
#include <vector>

#include "archive/Compress.h"
#include "components/BrowseDir.h"
#include "components/Link.h"
#include "setup/InstallLog.h"
#include "setup/SetupCtl.h"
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
    TCompress Comp;
    TLink Shortcut;

    std::string DestDir;       // the destination with a trailing backslash, set by the run
    bool BackupFiles = false;  // the answer to the backup question
    std::unique_ptr<InstallLog> LogFile;

    void btnNextClick();
    void btnCancelClick();
    void txtUserChange();
    void Button1Click();

    void RunInstall();
    void CompCheckFile(std::string& filepath, TCProcessMode mode);
    void CompShowProgress(int32_t& PercentageDone);
    void CreateRegistryEntries(const std::string& DestDir);
    void CreateShortcuts(const std::string& DestDir);

private:
    void BuildFrame();
    void BuildPages();
    void NextFromPathPage();
    void Finish();
    // What the run does to the destination before the expansion: the index of an entry "sites.ini" that
    // must not replace the one there (or -1), and the names of the files to move into the backup.
    struct DestinationPlan {
        int kept = -1;
        std::vector<std::string> backups;
    };
    DestinationPlan PlanDestination();
    // Raise EInstallFailed, naming the file, when a backup cannot be made.
    void MakeBackups(const std::vector<std::string>& names, const std::string& backupDirectory);
    void MakeBackup(const std::string& file, const std::string& backup);
    void ExpandNamingTheFile(Stream& stream, EntryList& entries);
    void ReportFilesNotReplaced();
    const TSetupControl& Settings() const;
    std::string Now();

    TfrmMain& owner_;
    SetupProgram& program_;
    std::vector<std::string> filesNotReplaced_;  // skipped by the expansion: in use or read-only
};

}  // namespace sp
