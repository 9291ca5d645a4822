/*
 * Puts up the full-screen backdrop and, from it, the wizard. Construction lays out the gradient
 * and titles, then FormCreate fills the shared values (EntryList, WinDir, the expanded TargetPath)
 * and posts WM_STARTSETUP. HandleMessage passes that message to WMStartSetup, which creates the
 * wizard and fills its texts from SetupControl. The wizard keeps a reference to this form, so the
 * form has to outlive it.
 */
#include "setup/Main.h"

#include "setup/Setup.h"
#include "setup/SetupPaths.h"
#include "setup/SetupProgram.h"

namespace sp {
namespace {

ui::TFont TitleFont(ui::TColor color) {
    ui::TFont font;
    font.Name = "Arial";
    font.Height = 48;
    font.Style.bold = true;
    font.Style.italic = true;
    font.Color = color;
    return font;
}

void MakeTitleLabel(ui::TLabel& label, const ui::TRect& bounds, ui::TColor color) {
    label.SetBounds(bounds);
    label.AutoSize = false;
    label.Transparent = true;
    label.WordWrap = false;
    label.SetFont(TitleFont(color));
}

}  // namespace

// SetupControl is the form's own copy, so expanding its TargetPath leaves the caller's settings as
// they were. FormCreate comes last because it uses the labels, SetupControl and program_.
TfrmMain::TfrmMain(SetupProgram& program, const TSetupControl& settings)
    : ui::TForm("frmMain", program.application),
      Gradi("Gradi", this),
      lblBottom("lblBottom", this),
      lblTop("lblTop", this),
      SetupControl(settings),
      program_(program) {
    BorderStyle = ui::TFormBorderStyle::bsNone;
    BorderIcons = ui::TBorderIcons::None();
    SetColor(ui::clBtnFace);
    SetFont(ui::TFont{});
    SetClientSize(536, 348);
    Gradi.SetAlign(ui::TAlign::alClient);
    Gradi.SetBeginColor(ui::clBlue);
    Gradi.SetEndColor(ui::clBlack);
    Gradi.SetSteps(100);
    // The black copy sits 4 to the left of the white one and 4 below it (12, 20 against 16, 16),
    // which makes it the shadow.
    MakeTitleLabel(lblBottom, {12, 20, 365, 77}, ui::clBlack);
    MakeTitleLabel(lblTop, {16, 16, 369, 93}, ui::clWhite);
    OnCloseQuery = [this](bool& CanClose) { FormCloseQuery(CanClose); };
    FormCreate();
}

TfrmMain::~TfrmMain() {
    // The wizard refers back to this form, so it goes first, while EntryList and the other members
    // still exist.
    frmSetup.reset();
    FormDestroy();
}

void TfrmMain::FormCreate() {
    WizardState = 0;
    lblTop.SetCaption(SetupControl.CaptionName);
    lblBottom.SetCaption(SetupControl.CaptionName);
    SetCaption(SetupControl.CaptionName + " Setup");
    EntryList = std::make_unique<sp::EntryList>();
    WinDir = program_.services.fileSystem.WindowsDirectory() + "\\";
    WindowState = ui::TWindowState::wsNormal;
    SetBounds(0, 0, program_.services.screen.Width(), program_.services.screen.Height());
    // Expanded before the message is posted: WMStartSetup offers TargetPath as the destination
    // when the command line gives none.
    SetupControl.TargetPath = ExpandTargetPath(SetupControl.TargetPath, GetProgramFilesDir());
    // Posted rather than called, so that the constructor has returned before the wizard is built
    // on this form.
    Post(WM_STARTSETUP, 0, 0);
}

std::string TfrmMain::GetProgramFilesDir() { return ProgramFilesDirectory(program_.services.registry); }

void TfrmMain::HandleMessage(uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_STARTSETUP) WMStartSetup();
}

void TfrmMain::WMStartSetup() {
    frmSetup = std::make_unique<TfrmSetup>(*this, program_);
    TfrmSetup& wizard = *frmSetup;
    // The path page starts at the command line's destination (/D=, /DIR=) when it names one.
    const std::string& given = program_.commandLine.destination;
    const std::string& target = given.empty() ? SetupControl.TargetPath : given;
    const std::string& name = SetupControl.ProgramName;
    wizard.SetCaption(SetupControl.CaptionName + " Setup");
    wizard.lblDestPath.SetDirName(target);
    wizard.Browser.InitialDir = ExtractFilePath(target);
    wizard.lblWelcome.SetCaption("Welcome to the " + name + " Setup program.  This program will install " + name +
                                 " on your computer.");
    wizard.lblFinish.SetCaption(name + " has been successfully installed on your computer.  You can run it by "
                                       "double-clicking on its icon.");
    wizard.Label10.SetCaption(AccountCaption(SetupControl));
    wizard.chkRunProgram.SetCaption(RunProgramCaption(SetupControl));
    // pnlStart is the page left showing, in step with WizardState 0.
    wizard.pnlPath.Hide();
    wizard.pnlCustom.Hide();
    wizard.pnlFinish.Hide();
    wizard.Browser.TargetFolder = name;
    wizard.Show();
}

void TfrmMain::FormCloseQuery(bool& CanClose) {
    if (Application().Confirm(kCancelSetupQuestion) == ModalAnswer::Yes)
        Application().Terminate();
    else
        CanClose = false;
}

void TfrmMain::FormDestroy() { EntryList.reset(); }

}  // namespace sp
