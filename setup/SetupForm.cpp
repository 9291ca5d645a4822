// The wizard's layout: the frame (buttons, bevel, side panel with its gradient) and the four pages.
#include "setup/Main.h"
#include "setup/Setup.h"
#include "setup/SetupProgram.h"

namespace sp {
namespace {

// The size stays 0 by 0 and AutoSize is left alone, unlike in PlaceWrapped, where fixed bounds
// give the text a width to wrap in.
void PlaceLabel(ui::TLabel& label, int left, int top, const char* caption) {
    label.SetBounds(left, top, 0, 0);
    label.SetCaption(caption);
}

void PlaceWrapped(ui::TLabel& label, const ui::TRect& bounds, const char* caption) {
    label.SetBounds(bounds);
    label.AutoSize = false;
    label.WordWrap = true;
    label.SetCaption(caption);
}

// Each page fills the area that the aligned frame leaves, so the four lie on top of one another
// and visibility decides which is seen.
void MakePage(ui::TPanel& page) {
    page.BevelOuter = ui::TPanelBevel::bvNone;
    page.SetAlign(ui::TAlign::alClient);
}

}  // namespace

// Members are built in the order Setup.h declares them, whatever the order here, and that order
// matters: a panel comes before the controls that take its address, and report_ before
// accountReport_ before Engine, each being handed to the next. owner must have been through
// FormCreate already, as its SetupControl and WinDir go to Engine.
TfrmSetup::TfrmSetup(TfrmMain& owner, SetupProgram& program)
    : ui::TForm("frmSetup", program.application),
      Panel1("Panel1", this),
      btnNext("btnNext", &Panel1),
      btnCancel("btnCancel", &Panel1),
      Bevel1("Bevel1", this),
      Panel2("Panel2", this),
      Panel3("Panel3", &Panel2),
      GlimGradient1("GlimGradient1", &Panel3),
      pnlStart("pnlStart", this),
      lblWelcome("lblWelcome", &pnlStart),
      Label2("Label2", &pnlStart),
      Label3("Label3", &pnlStart),
      pnlCustom("pnlCustom", this),
      Label10("Label10", &pnlCustom),
      Label8("Label8", &pnlCustom),
      txtUser("txtUser", &pnlCustom),
      Label9("Label9", &pnlCustom),
      txtPass("txtPass", &pnlCustom),
      Label11("Label11", &pnlCustom),
      pnlPath("pnlPath", this),
      Label5("Label5", &pnlPath),
      Label6("Label6", &pnlPath),
      Label7("Label7", &pnlPath),
      grpPathname("grpPathname", &pnlPath),
      lblDestPath("lblDestPath", &grpPathname),
      Button1("Button1", &grpPathname),
      pnlFinish("pnlFinish", this),
      lblFinish("lblFinish", &pnlFinish),
      chkReadme("chkReadme", &pnlFinish),
      chkRunProgram("chkRunProgram", &pnlFinish),
      Label1("Label1", &pnlFinish),
      Browser(program.application, program.services.fileSystem, program.services.environment),
      owner_(owner),
      program_(program),
      report_(program),
      accountReport_(report_, program.account),
      Engine(program.services, owner.SetupControl, owner.WinDir, accountReport_) {
    SetCaption("Setup");
    BorderStyle = ui::TFormBorderStyle::bsSingle;
    BorderIcons = ui::TBorderIcons::None();
    FormStyle = ui::TFormStyle::fsStayOnTop;
    Position = ui::TPosition::poScreenCenter;
    SetColor(ui::clBtnFace);
    SetFont(ui::TFont{});
    BuildFrame();
    BuildPages();
    // The sizes fit together: a height of 330 less the bar's 41 and the bevel's 2 leaves 287, the
    // height given to Panel2; a width of 471 less Panel2's 137 leaves 334 for the pages.
    SetClientSize(471, 330);

    Browser.CaptionText = "Select Destination Directory";
    Browser.ReadOnly = true;
    Browser.TargetFolder = Settings().ProgramName;
    // Off unless the settings came from the program's own resource; it is set here because
    // Engine's constructor is not given it.
    Engine.WriteQuietUninstallString = program.settingsFromResource;
}

// Destruction runs in reverse: Engine goes before the reports it was given, and controls before
// their panels.
TfrmSetup::~TfrmSetup() = default;

void TfrmSetup::BuildFrame() {
    // The button bar lies along the bottom edge, the bevel's line just above it.
    Panel1.BevelOuter = ui::TPanelBevel::bvNone;
    Panel1.SetBounds(0, 0, 471, 41);
    Panel1.SetAlign(ui::TAlign::alBottom);
    // Both buttons are 25 high with 8 above and below in the bar of 41; they are 8 apart, as 304 +
    // 73 = 377 and btnCancel starts at 385.
    btnNext.SetBounds(304, 8, 73, 25);
    btnNext.SetCaption("&Next >>");
    btnNext.Default = true;
    btnNext.OnClick = [this] { btnNextClick(); };
    btnCancel.SetBounds(385, 8, 73, 25);
    btnCancel.SetCaption("&Cancel");
    btnCancel.OnClick = [this] { btnCancelClick(); };
    Bevel1.Shape = ui::TBevelShape::bsBottomLine;
    Bevel1.SetBounds(0, 0, 471, 2);
    Bevel1.SetAlign(ui::TAlign::alBottom);

    Panel2.BevelOuter = ui::TPanelBevel::bvNone;
    Panel2.SetBounds(0, 0, 137, 287);
    Panel2.SetAlign(ui::TAlign::alLeft);
    Panel3.BevelOuter = ui::TPanelBevel::bvLowered;
    Panel3.SetBounds(16, 16, 120, 257);
    GlimGradient1.SetAlign(ui::TAlign::alClient);
    GlimGradient1.SetBeginColor(ui::clBlack);
    GlimGradient1.SetEndColor(ui::clBlue);
}

void TfrmSetup::BuildPages() {
    MakePage(pnlStart);
    // Empty until WMStartSetup writes the welcome text with the product's name; lblFinish is
    // filled there as well.
    PlaceWrapped(lblWelcome, {16, 16, 281, 33}, "");
    PlaceWrapped(Label2, {16, 72, 305, 41},
                 "It is recommended that you close all other Windows programs before proceeding.  Select Cancel "
                 "to exit and close any programs that are running.");
    PlaceLabel(Label3, 16, 144, "Click Next to continue");

    MakePage(pnlCustom);
    // This caption, the path in lblDestPath and the caption of chkRunProgram are set again by
    // WMStartSetup before the wizard is shown.
    PlaceWrapped(Label10, {32, 16, 273, 25}, "Enter your username and password for the Kelmar FTP server");
    PlaceLabel(Label8, 32, 106, "Username:");
    txtUser.SetBounds(32, 128, 217, 21);
    txtUser.OnChange = [this] { txtUserChange(); };
    PlaceLabel(Label9, 32, 164, "Password:");
    txtPass.SetBounds(32, 184, 217, 21);
    txtPass.PasswordChar = '*';
    // The same handler serves both fields and gets no argument, so it cannot tell from the call
    // which one changed.
    txtPass.OnChange = [this] { txtUserChange(); };
    PlaceLabel(Label11, 32, 256, "Click Next to continue");

    MakePage(pnlPath);
    PlaceWrapped(Label5, {16, 16, 313, 33},
                 "Select a directory for the program to be installed in.  It is recommended that you use the "
                 "default path.");
    PlaceWrapped(Label6, {15, 64, 313, 33}, "To change the directory, click on Browse and select a new directory.");
    PlaceLabel(Label7, 16, 112, "Click Next to continue");
    grpPathname.SetBounds(16, 224, 297, 49);
    grpPathname.SetCaption(" Destination Pathname ");
    lblDestPath.SetBounds(12, 21, 195, 13);
    lblDestPath.SetDirName("C:\\Program Files\\Norvane");
    Button1.SetBounds(224, 16, 59, 23);
    Button1.SetCaption("&Browse");
    Button1.OnClick = [this] { Button1Click(); };

    MakePage(pnlFinish);
    PlaceWrapped(lblFinish, {16, 16, 305, 33}, "");
    chkReadme.SetBounds(16, 160, 153, 13);
    chkReadme.SetCaption("View the README file now");
    chkRunProgram.SetBounds(16, 192, 161, 13);
    chkRunProgram.SetCaption("Run Norvane now");
    chkRunProgram.ShowAccelChar = false;  // it names the product (RunProgramCaption)
    PlaceLabel(Label1, 16, 256, "Click Finish to complete Setup.");
}

// Refers to the backdrop's own SetupControl, so the expanded TargetPath is seen here, and the
// backdrop has to outlive the wizard.
const TSetupControl& TfrmSetup::Settings() const { return owner_.SetupControl; }

}  // namespace sp
