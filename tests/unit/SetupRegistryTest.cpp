// Registry entries and shortcuts of an installation: RegisterExt off, no ftp protocol, earlier entries,
// no rights under HKEY_LOCAL_MACHINE, the shortcut question's answers, switches off, a missing shell folder.
#include <gtest/gtest.h>

#include "support/SimWindows.h"

namespace sp::test {
namespace {

constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCR = RegistryRoot::ClassesRoot;
constexpr auto HKCU = RegistryRoot::CurrentUser;
// Ends in a backslash so that file names can be appended directly.
const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";
const std::string kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Norvane.exe";
const char* kShortcutQuestion = "Create shortcuts on the Desktop and Programs menu ?";

struct SetupRegistry : ::testing::Test {
    // Held by pointer so that a test can put a machine with other options in its place before
    // Start().
    std::unique_ptr<SimWindows> windows = std::make_unique<SimWindows>();
    // The settings resource has to be in place before StartSetup(), because the settings are read
    // at start-up. Changes a test makes to the registry also come before this call.
    void Start(const TSetupControl& settings = {}) {
        windows->fs.MakeDirectories(kDest + ".");
        windows->SetSettingsResource(settings);
        windows->StartSetup();
    }
    std::vector<std::string> Log() { return windows->Lines(kDest + "install.log"); }
    // The log's lines from "RegKey: " on.
    std::vector<std::string> Tail() {
        // Log() returns a new list, so it is kept in a local for the iterators to stay valid.
        // Without a "RegKey: " line the search ends at lines.end() and the result is empty.
        auto lines = Log();
        auto from = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("RegKey: "); });
        return {from, lines.end()};
    }
};

TEST_F(SetupRegistry, WithoutRegisterExtTheFtpEntriesStayAndTheLogNamesTheAppPathKey) {
    TSetupControl settings;
    settings.RegisterExt = false;
    Start(settings);
    // The answers are used in the order of the questions: first the backup, then the shortcuts.
    windows->Install({ModalAnswer::No, ModalAnswer::No});
    EXPECT_EQ(windows->registry.GetString(HKCR, "ftp\\DefaultIcon", ""), sim::kPreviousFtpIcon);
    EXPECT_EQ(windows->registry.GetString(HKCR, "ftp\\shell\\open\\command", ""), sim::kPreviousFtpCommand);
    // The "Path" value holds the directory without the closing backslash that kDest has.
    EXPECT_EQ(windows->registry.GetString(HKLM, kAppPathKey, "Path"), "C:\\Program Files\\Norvane");
    // Shortcuts declined: the fixed lines follow the RegKey line directly.
    EXPECT_EQ(Tail(), (std::vector<std::string>{
                          "RegKey: Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Norvane.exe",
                          "CreateFile: C:\\Program Files\\Norvane\\norvane.ini",
                          "CreateFile: C:\\Program Files\\Norvane\\norvane.log",
                          "CreateFile: C:\\Program Files\\Norvane\\sites.ini",
                          "*** Install Completed: 11/8/2000 10:14:02 AM",
                      }));
    EXPECT_TRUE(windows->links.Links().empty());
}

TEST_F(SetupRegistry, WithoutAnFtpProtocolNoFtpKeyIsCreatedAndTheLogStillNamesIt) {
    // The machine is replaced before Start(), so the setup only ever sees the registry without the
    // ftp keys.
    windows = std::make_unique<SimWindows>(SimWindowsOptions{false});
    Start();
    windows->Install({ModalAnswer::No, ModalAnswer::Yes});
    EXPECT_FALSE(windows->registry.KeyExists(HKCR, "ftp"));
    // The log is the same as on a machine with the ftp keys, so its RegKey line does not prove
    // that the key was written.
    EXPECT_EQ(Log(), ExpectedDemoLog());
}

TEST_F(SetupRegistry, OnlyTheCommandKeyPresentIsStillWritten) {
    // Each ftp key is looked at on its own: the missing DefaultIcon key is not created, while the
    // command key that exists still gets the new command.
    windows->registry.DeleteKey(HKCR, "ftp\\DefaultIcon");
    Start();
    windows->Install({ModalAnswer::No, ModalAnswer::No});
    EXPECT_FALSE(windows->registry.KeyExists(HKCR, "ftp\\DefaultIcon"));
    EXPECT_EQ(windows->registry.GetString(HKCR, "ftp\\shell\\open\\command", ""),
              "\"C:\\Program Files\\Norvane\\Norvane.exe\" \"%1\"");
}

// The keys are not emptied first. Values the setup writes replace the earlier ones, while
// "Publisher" and "Extra", which it does not write, survive.
TEST_F(SetupRegistry, EarlierEntriesAreOverwrittenValueByValue) {
    windows->registry.SetString(HKLM, kUninstallKey, "DisplayName", "Norvane 2.60");
    windows->registry.SetString(HKLM, kUninstallKey, "Publisher", "Kelmar");
    // An empty value name stands for the key's default value, which for App Paths is the program's
    // full path.
    windows->registry.SetString(HKLM, kAppPathKey, "", "D:\\Old\\Norvane.exe");
    windows->registry.SetString(HKLM, kAppPathKey, "Extra", "kept");
    Start();
    windows->Install({ModalAnswer::No, ModalAnswer::No});
    EXPECT_EQ(windows->registry.GetString(HKLM, kUninstallKey, "DisplayName"), "Norvane");
    EXPECT_EQ(windows->registry.GetString(HKLM, kUninstallKey, "Publisher"), "Kelmar");
    EXPECT_EQ(windows->registry.GetString(HKLM, kAppPathKey, ""), "C:\\Program Files\\Norvane\\Norvane.exe");
    EXPECT_EQ(windows->registry.GetString(HKLM, kAppPathKey, "Extra"), "kept");
}

TEST_F(SetupRegistry, NoRightsUnderLocalMachineEndTheRunBeforeTheRegKeyLine) {
    windows->registry.SetReadOnly(HKLM, true);
    Start();
    // The second answer goes to the error box: the run ends before the shortcut question is
    // reached.
    windows->Install({ModalAnswer::No, ModalAnswer::Ok});
    ASSERT_EQ(windows->dialogs.Shown().size(), 2u);
    EXPECT_EQ(windows->dialogs.Shown()[1].request.text,
              "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane: the key cannot be "
              "created");
    EXPECT_EQ(windows->dialogs.Shown()[1].request.kind, MessageKind::Error);
    EXPECT_EQ(windows->dialogs.Shown()[1].request.caption, "Setup");
    auto log = Log();
    // The files were copied and logged before the registry step failed, and they stay. The log
    // stops at the last Copy line, with neither a RegKey line nor a completion line.
    EXPECT_EQ(log.size(), 7u);
    EXPECT_EQ(log.back(), "Copy: C:\\Program Files\\Norvane\\whatsnew.txt");
    EXPECT_TRUE(windows->Copy().Visible());
    // State 2 is where an ended run stays, with the progress dialog still up. A run that completes
    // reaches 3.
    EXPECT_EQ(windows->Main().WizardState, 2);
}

TEST_F(SetupRegistry, ShortcutQuestionAnsweredNoOrClosed) {
    Start();
    windows->Install({ModalAnswer::No, ModalAnswer::Closed});
    EXPECT_EQ(windows->dialogs.Shown().back().request.text, kShortcutQuestion);
    // The three links are those for the Start menu, SendTo and the desktop, all switched on by
    // default.
    EXPECT_EQ(windows->links.Links().size(), 3u);  // closed counts as Yes
    EXPECT_EQ(Log(), ExpectedDemoLog());
}

TEST_F(SetupRegistry, WithEveryShortcutSwitchOffTheQuestionIsStillAsked) {
    TSetupControl settings;
    // The switches only decide which links are made. The question does not depend on them, so an
    // answer for it still has to be scripted.
    settings.ShortcutDesktop = settings.ShortcutSendTo = settings.ShortcutStartMenu = false;
    Start(settings);
    windows->Install({ModalAnswer::No, ModalAnswer::Yes});
    EXPECT_EQ(windows->dialogs.Texts().back(), kShortcutQuestion);
    EXPECT_TRUE(windows->links.Links().empty());
    // Five lines are the RegKey line, the three fixed CreateFile lines and the completion line.
    // Each link made would add one more.
    EXPECT_EQ(Tail().size(), 5u);
}

TEST_F(SetupRegistry, EachSwitchMakesItsOwnLinkInOrder) {
    TSetupControl settings;
    settings.ShortcutSendTo = false;
    Start(settings);
    windows->Install({ModalAnswer::No, ModalAnswer::Yes});
    const auto tail = Tail();
    // The five lines of a run without links plus two links. This has to hold before tail[1] and
    // tail[2] are read.
    ASSERT_EQ(tail.size(), 7u);
    EXPECT_EQ(tail[1], "CreateFile: C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk");
    EXPECT_EQ(tail[2], "CreateFile: C:\\WINDOWS\\Desktop\\Norvane.lnk");
}

TEST_F(SetupRegistry, AMissingShellFolderEndsTheRunAfterTheLinksMadeBeforeIt) {
    // The links are made in the order Start menu, SendTo, desktop. With the SendTo folder unknown,
    // the first link is already made and logged, and the desktop link is never reached.
    windows->registry.DeleteValue(HKCU, sim::kShellFoldersKey, "SendTo");
    Start();
    // The third answer closes the error box that the missing folder brings up after the shortcut
    // question.
    windows->Install({ModalAnswer::No, ModalAnswer::Yes, ModalAnswer::Ok});
    ASSERT_EQ(windows->dialogs.Shown().size(), 3u);
    EXPECT_EQ(windows->dialogs.Shown()[2].request.text, "\"SendTo\" item not found in registry");
    EXPECT_EQ(windows->links.Links().size(), 1u);
    // The link made before the error keeps its line, and the fixed lines and the completion line
    // are missing.
    EXPECT_EQ(Tail(), (std::vector<std::string>{"RegKey: ftp\\shell\\open\\command",
                                                "CreateFile: C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk"}));
    EXPECT_TRUE(windows->Copy().Visible());
    EXPECT_FALSE(windows->Wizard().Visible());
}

}  // namespace
}  // namespace sp::test
