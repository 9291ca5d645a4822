// A complete installation of the demo product on a fresh simulated Windows, from the start of the program
// to the finish page: the install log line for line, every registry value, the shortcuts, the files and
// the uninstaller in the Windows directory.
#include <gtest/gtest.h>

#include "support/SimWindows.h"

namespace sp::test {
namespace {

// Runs one complete installation on a simulated Windows and then checks what it left behind. The
// fixture starts the setup program and answers its three questions with Yes before each test body,
// so a test begins on the finish page and mostly just reads the simulated file system, registry,
// links and dialogs. Two tests go one step further and press Finish to see what is started. Each
// test gets its own simulated machine, so nothing carries over between them.
constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCR = RegistryRoot::ClassesRoot;
// Ends in a backslash so that file names can be appended directly; values expected without it,
// such as the App Paths "Path", are spelled out instead.
const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";
const std::string kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Norvane.exe";

struct CompleteInstallation : ::testing::Test {
    SimWindows windows;
    void SetUp() override {
        // The order matters: the program has to be running before its wizard can be driven, and
        // the answers are used up in the order in which the questions appear.
        windows.StartSetup();
        // Create the missing destination, back up, make shortcuts.
        windows.Install({ModalAnswer::Yes, ModalAnswer::Yes, ModalAnswer::Yes});
    }
};

TEST_F(CompleteInstallation, EndsOnTheFinishPageWithEveryQuestionAsked) {
    TfrmSetup& wizard = windows.Wizard();
    EXPECT_EQ(windows.Main().WizardState, 3);
    EXPECT_TRUE(wizard.Visible());
    EXPECT_TRUE(wizard.pnlFinish.Visible());
    EXPECT_EQ(wizard.btnNext.Caption(), "Finish");
    EXPECT_FALSE(windows.Copy().Visible());
    EXPECT_EQ(windows.dialogs.Texts(),
              (std::vector<std::string>{
                  "The directory: \r\rC:\\Program Files\\Norvane\r\r does not exist.  Do you want to create it ? ",
                  "Do you want to backup replaced files ?  ",
                  "Create shortcuts on the Desktop and Programs menu ?",
              }));
    for (const auto& box : windows.dialogs.Shown()) {
        EXPECT_EQ(box.request.kind, MessageKind::Confirmation);
        EXPECT_EQ(box.request.buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(wizard.DestDir, kDest);
    // The progress dialog is hidden by now, but its controls keep their last state, which shows
    // that the registry step was the last one announced.
    EXPECT_EQ(windows.Copy().lblCopyStatus.Caption(), "Creating Registry Entries...");
    EXPECT_EQ(windows.Copy().Progress.Progress(), 100);
}

TEST_F(CompleteInstallation, WritesTheInstallLogLineForLine) {
    EXPECT_EQ(windows.Lines(kDest + "install.log"), ExpectedDemoLog());
}

TEST_F(CompleteInstallation, ExpandsTheFilesAndPutsTheUninstallerIntoTheWindowsDirectory) {
    for (const auto& file : DemoFiles()) {
        // The uninstaller is the one archive file that goes to the Windows directory. Each file is
        // looked for in its own place and must be absent from the other, so a copy left in both
        // places fails too.
        const bool uninstaller = file.name == "unnorv.exe";
        EXPECT_EQ(windows.fs.FileBytes((uninstaller ? "C:\\WINDOWS\\" : kDest) + file.name), file.bytes) << file.name;
        EXPECT_EQ(windows.fs.FileExists((uninstaller ? kDest : "C:\\WINDOWS\\") + file.name), false) << file.name;
    }
    EXPECT_EQ(windows.fs.GetDosDateTime(kDest + "README.TXT"), kDemoFileTime);
    EXPECT_TRUE(windows.fs.DirectoryExists(kDest + "Backup"));
    // The backup question was answered Yes, so the folder is made even though a fresh destination
    // had nothing to move into it.
    EXPECT_TRUE(windows.fs.Files(kDest + "Backup").empty());
    // A stream still open here would mean that the run left a file, such as the log or an
    // extracted one, unclosed.
    EXPECT_EQ(windows.fs.OpenStreams(), 0);
}

TEST_F(CompleteInstallation, WritesEveryRegistryValue) {
    auto& reg = windows.registry;
    EXPECT_EQ(reg.GetString(HKLM, kUninstallKey, "DisplayName"), "Norvane");
    EXPECT_EQ(reg.GetString(HKLM, kUninstallKey, "UninstallString"),
              "\"C:\\WINDOWS\\unnorv.exe\" C:\\Program Files\\Norvane\\install.log");
    // An empty value name reads the key's default value.
    EXPECT_EQ(reg.GetString(HKLM, kAppPathKey, ""), "C:\\Program Files\\Norvane\\Norvane.exe");
    EXPECT_EQ(reg.GetString(HKLM, kAppPathKey, "Path"), "C:\\Program Files\\Norvane");
    EXPECT_EQ(reg.GetString(HKCR, "ftp\\DefaultIcon", ""), "C:\\Program Files\\Norvane\\Norvane.exe,0");
    EXPECT_EQ(reg.GetString(HKCR, "ftp\\shell\\open\\command", ""), "\"C:\\Program Files\\Norvane\\Norvane.exe\" \"%1\"");
}

TEST_F(CompleteInstallation, MakesThreeLinksToTheProgram) {
    const auto& links = windows.links.Links();
    // Has to be an ASSERT: the loop below indexes paths by the number of links, so a fourth link
    // would read past the array.
    ASSERT_EQ(links.size(), 3u);
    const char* paths[] = {"C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk", "C:\\WINDOWS\\SendTo\\Norvane.lnk",
                           "C:\\WINDOWS\\Desktop\\Norvane.lnk"};
    for (size_t i = 0; i < links.size(); ++i) {
        const TLinkData& data = links[i].data;
        EXPECT_EQ(links[i].linkPath, paths[i]);
        EXPECT_EQ(data.FileName, kDest + "Norvane.exe");
        EXPECT_EQ(data.Description, "Norvane");
        EXPECT_EQ(data.Options, (TLinkDataOptions{ldoUseDesc, ldoUseIcon, ldoUseWorkDir}));
        EXPECT_EQ(data.IconPath, "");
        EXPECT_EQ(data.IconIndex, 0);
        // The working directory keeps its trailing backslash, unlike the "Path" value in the
        // registry.
        EXPECT_EQ(data.WorkDir, kDest);
        EXPECT_EQ(data.Arguments, "");
        EXPECT_TRUE(windows.fs.FileExists(paths[i]));
    }
}

TEST_F(CompleteInstallation, FinishStartsTheProgramQuotedThenTheReadmeAndEnds) {
    TfrmSetup& wizard = windows.Wizard();
    // Both boxes start unchecked, so one click each turns them on; the next test shows that Finish
    // starts nothing without these clicks.
    wizard.chkRunProgram.UserClick();
    wizard.chkReadme.UserClick();
    windows.Press(wizard.btnNext);
    EXPECT_EQ(windows.processes.Started(),
              (std::vector<std::string>{"\"C:\\Program Files\\Norvane\\Norvane.exe\"",
                                        "\"C:\\WINDOWS\\notepad.exe\" C:\\Program Files\\Norvane\\readme.txt"}));
    EXPECT_TRUE(windows.application.Terminated());
    EXPECT_EQ(windows.dialogs.Shown().size(), 3u);  // no question at the end
}

TEST_F(CompleteInstallation, FinishWithNothingCheckedJustEnds) {
    windows.Press(windows.Wizard().btnNext);
    EXPECT_TRUE(windows.processes.Started().empty());
    EXPECT_TRUE(windows.application.Terminated());
}

}  // namespace
}  // namespace sp::test
