// The wizard's pages and its forward button: the account page of a custom edition and its button rule,
// the questions of the path page, Browse, the layout, and Cancel on each page.
#include <gtest/gtest.h>

#include <functional>

#include "support/SimWindows.h"

namespace sp::test {
namespace {

// Where a standard edition installs when neither the registry nor Browse says otherwise. It has no
// trailing backslash, so tests add one before a subdirectory's name.
const std::string kDest = "C:\\Program Files\\Norvane";

// The settings resource has to be in place before StartSetup. A test that needs other settings, a
// registry value or an extra drive prepares it before the setup starts.
struct Wizard : ::testing::Test {
    SimWindows windows;
    void Start(bool custom = false) {
        TSetupControl settings;
        settings.Custom = custom;
        windows.SetSettingsResource(settings);
        windows.StartSetup();
    }
    TfrmSetup& W() { return windows.Wizard(); }
    int State() { return windows.Main().WizardState; }
};

TEST_F(Wizard, StandardEditionGoesFromWelcomeToThePathPage) {
    Start();
    windows.Press(W().btnNext);
    // The standard edition jumps over state 1, which belongs to the account page, so one press
    // leads straight to state 2.
    EXPECT_EQ(State(), 2);
    EXPECT_FALSE(W().pnlStart.Visible());
    EXPECT_FALSE(W().pnlCustom.Visible());
    EXPECT_TRUE(W().pnlPath.Showing());
    EXPECT_TRUE(W().btnNext.Enabled());
    EXPECT_TRUE(windows.dialogs.Shown().empty());
}

TEST_F(Wizard, CustomEditionAsksForAnAccountAndEnablesNextOnlyWhenBothBoxesAreFilled) {
    Start(true);
    windows.Press(W().btnNext);
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(W().pnlCustom.Showing());
    EXPECT_FALSE(W().pnlPath.Visible());
    EXPECT_TRUE(W().txtUser.Focused());
    EXPECT_FALSE(W().btnNext.Enabled());
    // The disabled button must refuse a click and also Enter, which reaches it as the form's
    // default button. Otherwise the page could be passed with empty boxes.
    EXPECT_FALSE(W().btnNext.UserClick());
    EXPECT_FALSE(W().PressEnter());

    // The steps build on each other, since each one changes one box and leaves the other as it
    // was. Emptying the user box while the password is still "secret" disables Next, and typing
    // "a" enables it again at once.
    struct Step {
        ui::TEdit* box;
        const char* text;
        bool enabled;
    } steps[] = {
        {&W().txtUser, "anonymous", false},
        {&W().txtPass, "s", true},
        {&W().txtPass, "secret", true},
        {&W().txtUser, "", false},
        {&W().txtUser, "a", true},
        {&W().txtPass, "", false},
        {&W().txtPass, "x", true},
    };
    for (const auto& step : steps) {
        // A refused text would falsify every later step, so the test stops here instead of
        // carrying on.
        ASSERT_TRUE(step.box->UserSetText(step.text));
        EXPECT_EQ(W().btnNext.Enabled(), step.enabled) << step.box->Name() << "=" << step.text;
    }
    // The same key press that was refused while the boxes were empty now moves the wizard on.
    EXPECT_TRUE(W().PressEnter());
    EXPECT_EQ(State(), 2);
    EXPECT_FALSE(W().pnlCustom.Visible());
    EXPECT_TRUE(W().pnlPath.Showing());
    EXPECT_TRUE(W().btnNext.Enabled());
}

TEST_F(Wizard, AccountPageLayout) {
    Start(true);
    EXPECT_EQ(W().txtPass.PasswordChar, '*');
    EXPECT_EQ(W().txtUser.PasswordChar, '\0');
    EXPECT_LT(W().txtUser.TabOrder, W().txtPass.TabOrder);
    EXPECT_EQ(W().Label10.Caption(), "Enter your username and password for the Kelmar FTP server");
    EXPECT_EQ(W().Label8.Caption(), "Username:");
    EXPECT_EQ(W().Label9.Caption(), "Password:");
    EXPECT_EQ(W().txtUser.Bounds(), (ui::TRect{32, 128, 217, 21}));
    EXPECT_EQ(W().txtPass.Bounds(), (ui::TRect{32, 184, 217, 21}));
}

TEST_F(Wizard, MissingDestinationAnsweredNoOrClosedStaysOnThePathPage) {
    Start();
    windows.Press(W().btnNext);
    // The second round starts from where the first one ended, so it also shows that a refusal
    // leaves the page usable and that the question is asked again.
    for (ModalAnswer answer : {ModalAnswer::No, ModalAnswer::Closed}) {
        windows.dialogs.Answer(answer);
        windows.Press(W().btnNext);
        EXPECT_EQ(State(), 2);
        EXPECT_TRUE(W().Visible());
        EXPECT_TRUE(W().pnlPath.Showing());
        EXPECT_FALSE(windows.fs.DirectoryExists(kDest));
    }
    // The list covers the whole test, so it holds two copies of the question, one for each round.
    EXPECT_EQ(windows.dialogs.Texts(),
              std::vector<std::string>(
                  2, "The directory: \r\rC:\\Program Files\\Norvane\r\r does not exist.  Do you want to create it ? "));
    EXPECT_FALSE(windows.Copy().Visible());
}

TEST_F(Wizard, MissingDestinationAnsweredYesIsCreatedWithItsParents) {
    // The expected destination is this registry value with the folder Norvane added. The test
    // makes none of the directories on drive D, so the whole chain down to Norvane has to be
    // created.
    windows.registry.SetString(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                               "ProgramFilesDir", "D:\\Programs\\Net");
    windows.fs.AddDrive('D');
    Start();
    // The answers are used up in the order of the questions: create the directory, back up
    // replaced files, create shortcuts.
    windows.dialogs.Answer({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::Yes});
    // Visibility has to be read while the question is up. By the time the press returns, the
    // wizard has already reached state 3 and the moment is gone.
    windows.dialogs.OnShow([&](const MessageBoxRequest& box) {
        // The backup question comes once the wizard has gone from the screen.
        if (box.text.starts_with("Do you want to backup")) {
            EXPECT_FALSE(W().Visible());
        }
    });
    windows.Press(W().btnNext);
    windows.Press(W().btnNext);
    EXPECT_TRUE(windows.fs.DirectoryExists("D:\\Programs\\Net\\Norvane"));
    // The missing Backup directory shows that the second answer, No, went to the backup question.
    EXPECT_FALSE(windows.fs.DirectoryExists("D:\\Programs\\Net\\Norvane\\Backup"));
    EXPECT_EQ(State(), 3);
    EXPECT_TRUE(windows.fs.FileExists("D:\\Programs\\Net\\Norvane\\Norvane.exe"));
}

TEST_F(Wizard, ExistingDestinationBringsOnlyTheBackupQuestion) {
    // With the directory already there the creation question drops out, so two answers are enough
    // where a new destination takes three.
    windows.fs.MakeDirectories(kDest);
    Start();
    windows.dialogs.Answer({ModalAnswer::Yes, ModalAnswer::Yes});
    windows.Press(W().btnNext);
    windows.Press(W().btnNext);
    EXPECT_EQ(windows.dialogs.Texts(), (std::vector<std::string>{"Do you want to backup replaced files ?  ",
                                                                 "Create shortcuts on the Desktop and Programs menu ?"}));
    EXPECT_TRUE(windows.fs.DirectoryExists(kDest + "\\Backup"));
    EXPECT_EQ(State(), 3);
}

TEST_F(Wizard, BrowseTakesThePickedDirectoryAndCancelKeepsTheOldOne) {
    windows.fs.MakeDirectories("C:\\Apps");
    Start();
    windows.Press(W().btnNext);
    // The click is queued before Browse is pressed because the dialog is served by the event loop
    // while that press is still being handled. A click written after the press would come too
    // late.
    windows.loop.QueueInput([&] { W().Browser.Dialog()->btnCancel.UserClick(); });
    windows.Press(W().Button1);
    EXPECT_EQ(W().lblDestPath.DirName(), kDest);
    windows.loop.QueueInput([&] {
        TfrmBrowse& dialog = *W().Browser.Dialog();
        EXPECT_EQ(dialog.txtPath.Text(), "C:\\Program Files\\Norvane");
        // Opening the first row brings the directories of the drive into the list. Apps is then
        // found by its text, so the test does not depend on its row number.
        dialog.DirectoryBox.UserOpen(0);
        const auto& items = dialog.DirectoryBox.Items();
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[i].text == "Apps") dialog.DirectoryBox.UserOpen(i);
        dialog.PressEnter();
    });
    windows.Press(W().Button1);
    // The setup's own folder name is added to the picked directory: C:\Apps becomes
    // C:\Apps\Norvane.
    EXPECT_EQ(W().lblDestPath.DirName(), "C:\\Apps\\Norvane");
    // C:\Apps exists but its Norvane folder does not, so the creation question comes first and
    // needs the Yes.
    windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::No});
    // DestDir carries a trailing backslash, while the label shows the same path without one.
    EXPECT_EQ(W().DestDir, "C:\\Apps\\Norvane\\");
    EXPECT_TRUE(windows.fs.FileExists("C:\\Apps\\Norvane\\install.log"));
}

std::vector<std::string> RegistryDump(const SimWindows& windows) {
    std::vector<std::string> lines;
    for (const auto& entry : windows.registry.ReadBack())
        lines.push_back(entry.keyPath + "|" + entry.name + "=" + entry.value.data);
    return lines;
}

// A destination the uninstaller would not act on (a drive's root, the Windows folder) is refused on the
// path page with a box, before the directory and backup questions and before anything is made: the
// wizard stays on the page.
TEST(WizardDestination, ADriveRootOrTheWindowsFolderIsRefusedBeforeAnythingIsMade) {
    const struct {
        const char* name;
        std::function<void(SimWindows&)> arrange;  // before the start
        std::function<void(SimWindows&)> choose;   // on the path page
        const char* boxHas;
    } cases[] = {
        {"the root that Browse proposes to a setup started from a drive's root",
         [](SimWindows& w) {
             // The default's parent is missing, so the list opens at the program's folder, which is the
             // current directory already: the path box keeps it bare.
             w.fs.AddDrive('E');
             w.environment.SetModuleFileName("E:\\SETUP.EXE");
             w.environment.ChangeCurrentDirectory("E:\\");
             TSetupControl settings;
             settings.TargetPath = "%\\Kelmar\\Norvane";
             w.SetSettingsResource(settings);
         },
         [](SimWindows& w) {
             w.loop.QueueInput([&w] { w.Wizard().Browser.Dialog()->PressEnter(); });
             w.Press(w.Wizard().Button1);
             EXPECT_EQ(w.Wizard().lblDestPath.DirName(), "E:\\");
         },
         "the destination \"E:\\\" is the root of a drive"},
        {"the Windows folder handed to the wizard", [](SimWindows& w) { w.commandLine.destination = "c:\\windows\\"; },
         [](SimWindows&) {}, "the destination \"c:\\windows\\\" is the Windows folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimWindows windows;
        c.arrange(windows);
        windows.StartSetup();
        windows.Press(windows.Wizard().btnNext);
        c.choose(windows);
        const auto files = windows.fs.AllFiles();
        const auto registry = RegistryDump(windows);
        windows.dialogs.Answer(ModalAnswer::Ok);
        windows.Press(windows.Wizard().btnNext);

        ASSERT_EQ(windows.dialogs.Shown().size(), 1u);
        EXPECT_EQ(windows.dialogs.Shown()[0].request.kind, MessageKind::Error);
        EXPECT_NE(windows.dialogs.Texts()[0].find(c.boxHas), std::string::npos) << windows.dialogs.Texts()[0];
        EXPECT_EQ(windows.Main().WizardState, 2);
        EXPECT_TRUE(windows.Wizard().Visible());
        EXPECT_TRUE(windows.Wizard().pnlPath.Showing());
        EXPECT_FALSE(windows.Copy().Visible());
        EXPECT_EQ(windows.fs.AllFiles(), files);
        EXPECT_EQ(RegistryDump(windows), registry);
    }
}

// A default destination with a trailing backslash is installed under its plain name: the log's paths and
// the uninstall command name the folder as the uninstaller reads it.
TEST_F(Wizard, ADefaultDestinationWithATrailingBackslashIsInstalledUnderItsPlainName) {
    TSetupControl settings;
    settings.TargetPath = "%\\Kelmar\\Norvane\\";
    windows.SetSettingsResource(settings);
    windows.StartSetup();
    windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::No});
    EXPECT_EQ(windows.dialogs.Texts()[0],
              "The directory: \r\rC:\\Program Files\\Kelmar\\Norvane\r\r does not exist.  Do you want to create it ? ");
    EXPECT_EQ(W().DestDir, "C:\\Program Files\\Kelmar\\Norvane\\");
    EXPECT_EQ(windows.registry.GetString(RegistryRoot::LocalMachine,
                                         "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane",
                                         "UninstallString"),
              "\"C:\\WINDOWS\\unnorv.exe\" C:\\Program Files\\Kelmar\\Norvane\\install.log");
}

TEST_F(Wizard, CancelOnTheFinishPageAsksAndYesEndsWithoutTheFinishActions) {
    Start();
    windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::No});
    // Checking the box gives the finish page something to start. Without it, the empty process
    // list at the end would prove nothing.
    W().chkRunProgram.UserClick();
    windows.dialogs.Answer(ModalAnswer::Yes);
    windows.Press(W().btnCancel);
    EXPECT_EQ(windows.dialogs.Texts().back(), "Are you sure you want to cancel Setup?");
    EXPECT_TRUE(windows.application.Terminated());
    // Running the loop once more lets anything still waiting in it come through, so a late start
    // would show up in the list below.
    windows.RunLoop();
    EXPECT_TRUE(windows.processes.Started().empty());
}

TEST_F(Wizard, FinishStartsTheReadmeAloneWhenOnlyItIsChecked) {
    Start();
    windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::No});
    EXPECT_FALSE(W().chkReadme.Checked());
    EXPECT_FALSE(W().chkRunProgram.Checked());
    W().chkReadme.UserClick();
    EXPECT_TRUE(W().PressEnter());
    EXPECT_EQ(windows.processes.Started(),
              (std::vector<std::string>{"\"C:\\WINDOWS\\notepad.exe\" C:\\Program Files\\Norvane\\readme.txt"}));
    EXPECT_TRUE(windows.application.Terminated());
}

TEST_F(Wizard, FrameAndPagesLayout) {
    Start();
    TfrmSetup& w = W();
    EXPECT_EQ(w.ClientWidth(), 471);
    EXPECT_EQ(w.ClientHeight(), 330);
    EXPECT_EQ(w.BorderStyle, ui::TFormBorderStyle::bsSingle);
    EXPECT_FALSE(w.BorderIcons.SystemMenu);
    EXPECT_FALSE(w.UserClose());  // no close box
    EXPECT_EQ(w.FormStyle, ui::TFormStyle::fsStayOnTop);
    EXPECT_EQ(w.Position, ui::TPosition::poScreenCenter);
    EXPECT_EQ(w.Font().Name, "MS Sans Serif");
    EXPECT_EQ(w.Font().Height, 11);
    // The rectangles are left, top, width and height, and they tile the client area. Downwards,
    // 287 for the pages, 2 for the bevel and 41 for the button panel make 330; across, 137 for the
    // side panel and 334 for a page make 471.
    EXPECT_EQ(w.Panel1.Bounds(), (ui::TRect{0, 289, 471, 41}));
    EXPECT_EQ(w.Bevel1.Bounds(), (ui::TRect{0, 287, 471, 2}));
    EXPECT_EQ(w.Panel2.Bounds(), (ui::TRect{0, 0, 137, 287}));
    EXPECT_EQ(w.Panel3.Bounds(), (ui::TRect{16, 16, 120, 257}));
    EXPECT_EQ(w.GlimGradient1.BeginColor(), ui::clBlack);
    EXPECT_EQ(w.GlimGradient1.EndColor(), ui::clBlue);
    EXPECT_EQ(w.GlimGradient1.Steps(), 255);
    // All four pages lie on the same spot, so the wizard changes pages by showing one and hiding
    // the others.
    for (auto* page : {&w.pnlStart, &w.pnlCustom, &w.pnlPath, &w.pnlFinish})
        EXPECT_EQ(page->Bounds(), (ui::TRect{137, 0, 334, 287})) << page->Name();
    EXPECT_EQ(w.btnNext.Bounds(), (ui::TRect{304, 8, 73, 25}));
    EXPECT_EQ(w.btnNext.Caption(), "&Next >>");
    EXPECT_TRUE(w.btnNext.Default);
    EXPECT_EQ(w.btnCancel.Bounds(), (ui::TRect{385, 8, 73, 25}));
    EXPECT_EQ(w.btnCancel.Caption(), "&Cancel");
    EXPECT_EQ(w.Label2.Caption(),
              "It is recommended that you close all other Windows programs before proceeding.  Select Cancel to "
              "exit and close any programs that are running.");
    EXPECT_EQ(w.Label3.Caption(), "Click Next to continue");
    EXPECT_EQ(w.Label5.Caption(),
              "Select a directory for the program to be installed in.  It is recommended that you use the default "
              "path.");
    EXPECT_EQ(w.Label6.Caption(), "To change the directory, click on Browse and select a new directory.");
    EXPECT_EQ(w.grpPathname.Caption(), " Destination Pathname ");
    EXPECT_EQ(w.grpPathname.Bounds(), (ui::TRect{16, 224, 297, 49}));
    EXPECT_EQ(w.lblDestPath.Bounds(), (ui::TRect{12, 21, 195, 13}));
    EXPECT_EQ(w.Button1.Caption(), "&Browse");
    EXPECT_EQ(w.chkReadme.Caption(), "View the README file now");
    EXPECT_EQ(w.chkRunProgram.Caption(), "Run Norvane now");
    EXPECT_LT(w.chkReadme.TabOrder, w.chkRunProgram.TabOrder);
    EXPECT_EQ(w.Label1.Caption(), "Click Finish to complete Setup.");
    EXPECT_EQ(w.Label11.Caption(), "Click Next to continue");
    EXPECT_EQ(w.Label7.Caption(), "Click Next to continue");
}

// The finish page's option and the account page's request name the product: given in the settings, or
// built from ProgramName; the compiled-in settings give Norvane's own texts.
TEST(WizardTexts, TheRunOptionAndTheAccountRequestNameTheProduct) {
    const struct {
        const char* programName;
        const char* runProgramText;
        const char* accountText;  // nullptr: the compiled-in value
        const char* runCaption;
        const char* accountCaption;
    } cases[] = {
        {"Norvane", "", nullptr, "Run Norvane now", "Enter your username and password for the Kelmar FTP server"},
        {"Kelmar", "", nullptr, "Run Kelmar now", "Enter your username and password for the Kelmar FTP server"},
        {"Quillmate", "", "", "Run Quillmate now", "Enter your username and password for the Quillmate server"},
        {"Quillmate", "Start Quillmate", "Sign in to Quillmate Cloud", "Start Quillmate", "Sign in to Quillmate Cloud"},
    };
    for (const auto& c : cases) {
        SimWindows windows;
        TSetupControl settings;
        settings.ProgramName = c.programName;
        settings.Custom = true;
        settings.RunProgramText = c.runProgramText;
        if (c.accountText != nullptr) settings.AccountText = c.accountText;
        windows.SetSettingsResource(settings);
        windows.StartSetup();
        EXPECT_EQ(windows.Wizard().chkRunProgram.Caption(), c.runCaption) << c.programName;
        EXPECT_EQ(windows.Wizard().Label10.Caption(), c.accountCaption) << c.programName;
        EXPECT_EQ(windows.Wizard().Browser.TargetFolder, c.programName);
    }
}

// A product's text is shown as it is, "&" included ("AT&T"): no label of the setup's own forms has an
// accelerator, and the finish page's check box, whose system window takes "&" for the accelerator's
// mark, is given each "&" doubled while its caption stays the product's text. The Browse dialog's
// labels keep their accelerators; its path box proposes the product's folder.
TEST(WizardTexts, AProductNameWithAnAmpersandIsShownAsItIs) {
    const struct {
        const char* runProgramText;
        const char* runCaption;
        const char* systemText;
    } cases[] = {
        {"", "Run AT&T now", "Run AT&&T now"},
        {"Start AT&T && &Co", "Start AT&T && &Co", "Start AT&&T &&&& &&Co"},
    };
    for (const auto& c : cases) {
        SimWindows windows;
        TSetupControl settings;
        settings.ProgramName = "AT&T";
        settings.CaptionName = "AT&T 2.0";
        settings.TargetPath = "%\\AT&T";
        settings.Custom = true;
        settings.AccountText = "";
        settings.RunProgramText = c.runProgramText;
        windows.SetSettingsResource(settings);
        windows.StartSetup();
        TfrmSetup& w = windows.Wizard();
        EXPECT_EQ(windows.Main().lblTop.Caption(), "AT&T 2.0");
        EXPECT_EQ(w.lblWelcome.Caption(),
                  "Welcome to the AT&T Setup program.  This program will install AT&T on your computer.");
        EXPECT_EQ(w.Label10.Caption(), "Enter your username and password for the AT&T server");
        EXPECT_EQ(w.lblFinish.Caption().substr(0, 5), "AT&T ");
        int labels = 0;
        for (ui::TControl* form : {static_cast<ui::TControl*>(&windows.Main()), static_cast<ui::TControl*>(&w),
                                   static_cast<ui::TControl*>(&windows.Copy())})
            form->ForEach([&labels](ui::TControl& control) {
                if (control.Kind() != ui::ControlKind::Label) return;
                ++labels;
                EXPECT_FALSE(static_cast<ui::TLabel&>(control).ShowAccelChar()) << control.Name();
            });
        EXPECT_EQ(labels, 16);
        EXPECT_EQ(w.chkRunProgram.Caption(), c.runCaption);
        EXPECT_EQ(w.chkRunProgram.SystemText(), c.systemText);
        EXPECT_EQ(w.chkReadme.SystemText(), "View the README file now");
        EXPECT_EQ(w.btnNext.Caption(), "&Next >>");

        windows.Press(w.btnNext);
        ASSERT_TRUE(w.txtUser.UserSetText("u"));
        ASSERT_TRUE(w.txtPass.UserSetText("p"));
        windows.Press(w.btnNext);
        windows.loop.QueueInput([&w] {
            TfrmBrowse& dialog = *w.Browser.Dialog();
            EXPECT_EQ(dialog.txtPath.Text(), "C:\\Program Files\\AT&T");
            EXPECT_FALSE(dialog.lblText.ShowAccelChar());
            for (const ui::TLabel* label : {&dialog.Label1, &dialog.Label2, &dialog.Label3})
                EXPECT_TRUE(label->ShowAccelChar()) << label->Caption();
            dialog.btnCancel.UserClick();
        });
        windows.Press(w.Button1);
        EXPECT_EQ(w.lblDestPath.DirName(), "C:\\Program Files\\AT&T");
    }
}

}  // namespace
}  // namespace sp::test
