// Registry entries and shortcuts of an installation: RegisterExt off, no ftp protocol, earlier entries,
// no rights under HKEY_LOCAL_MACHINE, the shortcut question's answers, switches off, a missing shell folder.
#include <gtest/gtest.h>

#include <map>

#include "support/SimWindows.h"

namespace sp::test {
namespace {

// Installs with varied settings and prepared registries, then compares the registry, the links and
// the tail of the install log. A test first changes the simulated machine, then calls the
// fixture's start helper, which creates the destination and stores the settings before the program
// starts, and last runs the installation with scripted answers. As the destination already exists,
// the first answer goes to the backup question and the second to the shortcut question, or to an
// error box if the run fails earlier. The last two tests look at the uninstall entry value by
// value, with the types of the values included.
constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCR = RegistryRoot::ClassesRoot;
constexpr auto HKCU = RegistryRoot::CurrentUser;
const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";
const std::string kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Norvane.exe";
const char* kShortcutQuestion = "Create shortcuts on the Desktop and Programs menu ?";

struct SetupRegistry : ::testing::Test {
    // Held by pointer so that a test can swap in another machine. The swap has to come before
    // Start, which prepares and starts whichever machine is current.
    std::unique_ptr<SimWindows> windows = std::make_unique<SimWindows>();
    void Start(const TSetupControl& settings = {}) {
        // With the folder in place the setup does not ask whether to create it, so the answer
        // lists here are one shorter than for a fresh machine.
        windows->fs.MakeDirectories(kDest + ".");
        // The settings must be stored before StartSetup, so that the program finds them when it
        // starts.
        windows->SetSettingsResource(settings);
        windows->StartSetup();
    }
    std::vector<std::string> Log() { return windows->Lines(kDest + "install.log"); }
    // The log's lines from "RegKey: " on.
    std::vector<std::string> Tail() {
        auto lines = Log();
        auto from = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("RegKey: "); });
        // Without a "RegKey: " line both iterators are the end and the result is empty, so a run
        // that stopped earlier gives a tail of size 0.
        return {from, lines.end()};
    }
};

TEST_F(SetupRegistry, WithoutRegisterExtTheFtpEntriesStayAndTheLogNamesTheAppPathKey) {
    TSetupControl settings;
    // This switch also decides which key the log names: the App Paths key here, and
    // "ftp\shell\open\command" when it is on.
    settings.RegisterExt = false;
    Start(settings);
    windows->Install({ModalAnswer::No, ModalAnswer::No});
    EXPECT_EQ(windows->registry.GetString(HKCR, "ftp\\DefaultIcon", ""), sim::kPreviousFtpIcon);
    EXPECT_EQ(windows->registry.GetString(HKCR, "ftp\\shell\\open\\command", ""), sim::kPreviousFtpCommand);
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
    // Replaces the machine built by the fixture with one that has no ftp protocol registered.
    windows = std::make_unique<SimWindows>(SimWindowsOptions{false});
    Start();
    windows->Install({ModalAnswer::No, ModalAnswer::Yes});
    EXPECT_FALSE(windows->registry.KeyExists(HKCR, "ftp"));
    // The RegKey line follows the RegisterExt setting and not the registry: it names the ftp
    // command key although that key was neither found nor created.
    EXPECT_EQ(Log(), ExpectedDemoLog());
}

TEST_F(SetupRegistry, OnlyTheCommandKeyPresentIsStillWritten) {
    // Removes one of the two ftp keys. Each is checked for itself, so the missing one stays
    // missing while the other still gets its new command.
    windows->registry.DeleteKey(HKCR, "ftp\\DefaultIcon");
    Start();
    windows->Install({ModalAnswer::No, ModalAnswer::No});
    EXPECT_FALSE(windows->registry.KeyExists(HKCR, "ftp\\DefaultIcon"));
    EXPECT_EQ(windows->registry.GetString(HKCR, "ftp\\shell\\open\\command", ""),
              "\"C:\\Program Files\\Norvane\\Norvane.exe\" \"%1\"");
}

TEST_F(SetupRegistry, EarlierEntriesAreOverwrittenValueByValue) {
    // Two of these four values are among those that the setup writes with default settings,
    // DisplayName and the App Paths default value. Publisher and Extra are not, and must survive,
    // which they would not if the keys were deleted and made anew.
    windows->registry.SetString(HKLM, kUninstallKey, "DisplayName", "Norvane 2.60");
    windows->registry.SetString(HKLM, kUninstallKey, "Publisher", "Kelmar");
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
    // The Ok is for the error box; the run fails before it reaches the shortcut question.
    windows->Install({ModalAnswer::No, ModalAnswer::Ok});
    ASSERT_EQ(windows->dialogs.Shown().size(), 2u);
    EXPECT_EQ(windows->dialogs.Shown()[1].request.text,
              "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane: the key cannot be "
              "created");
    EXPECT_EQ(windows->dialogs.Shown()[1].request.kind, MessageKind::Error);
    EXPECT_EQ(windows->dialogs.Shown()[1].request.caption, "Setup");
    auto log = Log();
    // Seven lines are the two opening lines and five Copy lines. The files are copied before the
    // registry is touched, so they are in place and logged when the error comes.
    EXPECT_EQ(log.size(), 7u);
    EXPECT_EQ(log.back(), "Copy: C:\\Program Files\\Norvane\\whatsnew.txt");
    EXPECT_TRUE(windows->Copy().Visible());
    // State 2 is where a failed run stays; a completed one reaches 3. The progress dialog also
    // remains on screen.
    EXPECT_EQ(windows->Main().WizardState, 2);
}

TEST_F(SetupRegistry, ShortcutQuestionAnsweredNoOrClosed) {
    Start();
    windows->Install({ModalAnswer::No, ModalAnswer::Closed});
    EXPECT_EQ(windows->dialogs.Shown().back().request.text, kShortcutQuestion);
    EXPECT_EQ(windows->links.Links().size(), 3u);  // closed counts as Yes
    EXPECT_EQ(Log(), ExpectedDemoLog());
}

TEST_F(SetupRegistry, WithEveryShortcutSwitchOffTheQuestionIsStillAsked) {
    TSetupControl settings;
    // The switches are looked at only after the question, so a Yes here makes no link and adds no
    // log line.
    settings.ShortcutDesktop = settings.ShortcutSendTo = settings.ShortcutStartMenu = false;
    Start(settings);
    windows->Install({ModalAnswer::No, ModalAnswer::Yes});
    EXPECT_EQ(windows->dialogs.Texts().back(), kShortcutQuestion);
    EXPECT_TRUE(windows->links.Links().empty());
    // The RegKey line, three created files and the completion line, the same as when the shortcuts
    // are declined.
    EXPECT_EQ(Tail().size(), 5u);
}

TEST_F(SetupRegistry, EachSwitchMakesItsOwnLinkInOrder) {
    TSetupControl settings;
    settings.ShortcutSendTo = false;
    Start(settings);
    windows->Install({ModalAnswer::No, ModalAnswer::Yes});
    const auto tail = Tail();
    // Two links instead of three: 1 RegKey line, 2 links, 3 created files and 1 completion line
    // make 7.
    ASSERT_EQ(tail.size(), 7u);
    EXPECT_EQ(tail[1], "CreateFile: C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk");
    EXPECT_EQ(tail[2], "CreateFile: C:\\WINDOWS\\Desktop\\Norvane.lnk");
}

TEST_F(SetupRegistry, AMissingShellFolderEndsTheRunAfterTheLinksMadeBeforeIt) {
    // The links are made in the order Start Menu, SendTo, Desktop, so losing the second folder
    // leaves exactly one link behind.
    windows->registry.DeleteValue(HKCU, sim::kShellFoldersKey, "SendTo");
    Start();
    windows->Install({ModalAnswer::No, ModalAnswer::Yes, ModalAnswer::Ok});
    ASSERT_EQ(windows->dialogs.Shown().size(), 3u);
    EXPECT_EQ(windows->dialogs.Shown()[2].request.text, "\"SendTo\" item not found in registry");
    EXPECT_EQ(windows->links.Links().size(), 1u);
    // The tail stops at the link that was made: the created files and the completion line are
    // written only after the shortcuts, so an aborted run can be told by their absence.
    EXPECT_EQ(Tail(), (std::vector<std::string>{"RegKey: ftp\\shell\\open\\command",
                                                "CreateFile: C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk"}));
    EXPECT_TRUE(windows->Copy().Visible());
    EXPECT_FALSE(windows->Wizard().Visible());
}

// The values of the uninstall entry by name, "type:data" (the data of a number as its decimal value).
std::map<std::string, std::string> EntryValues(const sim::SimRegistry& registry, const std::string& key) {
    std::map<std::string, std::string> values;
    for (const auto& entry : registry.ReadBack()) {
        // Key paths are compared without regard to ASCII letter case, as registry keys are
        // case-insensitive.
        if (entry.root != HKLM || !SameTextAscii(entry.keyPath, key)) continue;
        const auto number = sim::DWordValue(entry.value);
        // The prefix keeps the type visible in the comparison: the number 7 becomes "dword:7"
        // while the text 7 would be "sz:7", so a value written with the wrong type does not pass.
        values[entry.name] = number ? "dword:" + std::to_string(*number)
                                    : (entry.value.type == sim::SimValueType::String ? "sz:" : "other:") + entry.value.data;
    }
    return values;
}

// Another product's setup (what setuppack builds from the Quillmate product file): its log names no file
// of Norvane's, and its uninstall entry carries the Apps & Features values, the size and the two switches
// as numbers.
TEST_F(SetupRegistry, AnotherProductsRunLogsItsOwnFilesAndFillsItsAppsAndFeaturesEntry) {
    // This test repeats the steps of Start by hand, because Start would create Norvane's folder
    // and not this one.
    const std::string dest = "C:\\Program Files\\Quillmate FTP\\";
    TSetupControl settings;
    settings.ProgramName = "Quillmate";
    settings.CaptionName = "Quillmate FTP 3.1";
    // The "%" resolves to C:\Program Files, so this setting and dest above have to name the same
    // folder.
    settings.TargetPath = "%\\Quillmate FTP";
    settings.ExeName = "Quill.exe";
    settings.ShortcutSendTo = false;
    settings.RegisterExt = false;
    settings.AccountText.clear();
    // Relative to the destination. They show up in the log as CreateFile lines, after the links
    // and in this order.
    settings.CreatedFiles = {"quill.ini", "logs\\quill.log"};
    settings.Publisher = "Quillmate Software";
    settings.DisplayVersion = "3.1";
    settings.URLInfoAbout = "https://quillmate.example/";
    settings.EstimatedSize = 7;
    // Takes the place of the demo archive and so has to be added before StartSetup. The
    // uninstaller in it gets no Copy line in the log below.
    windows->resources.Add("TCOMPRESS", "DATA",
                           MakeArchive({{"Quill.exe", {'M', 'Z'}}, {"docs\\README.TXT", {'r'}}, {"unnorv.exe", {'M', 'Z'}}}));
    windows->fs.MakeDirectories(dest + ".");
    windows->SetSettingsResource(settings);
    windows->StartSetup();
    windows->Install({ModalAnswer::No, ModalAnswer::Yes});

    EXPECT_EQ(windows->Lines(dest + "install.log"), (std::vector<std::string>{
                                                       "*** Install started: 11/8/2000 10:13:48 AM",
                                                       "AppName: Quillmate",
                                                       "Copy: " + dest + "Quill.exe",
                                                       "Copy: " + dest + "docs\\README.TXT",
                                                       "RegKey: Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Quill.exe",
                                                       "CreateFile: C:\\WINDOWS\\Start Menu\\Programs\\Quillmate.lnk",
                                                       "CreateFile: C:\\WINDOWS\\Desktop\\Quillmate.lnk",
                                                       "CreateFile: " + dest + "quill.ini",
                                                       "CreateFile: " + dest + "logs\\quill.log",
                                                       "*** Install Completed: 11/8/2000 10:14:02 AM",
                                                   }));
    // Comparing the whole map also catches a value too many. DisplayName comes from ProgramName
    // and not from CaptionName, and InstallLocation has no trailing backslash.
    EXPECT_EQ(EntryValues(windows->registry, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmate"),
              (std::map<std::string, std::string>{
                  {"DisplayName", "sz:Quillmate"},
                  {"UninstallString", "sz:\"C:\\WINDOWS\\unnorv.exe\" " + dest + "install.log"},
                  {"QuietUninstallString", "sz:\"C:\\WINDOWS\\unnorv.exe\" /S " + dest + "install.log"},
                  {"DisplayVersion", "sz:3.1"},
                  {"Publisher", "sz:Quillmate Software"},
                  {"URLInfoAbout", "sz:https://quillmate.example/"},
                  {"DisplayIcon", "sz:" + dest + "Quill.exe"},
                  {"InstallLocation", "sz:C:\\Program Files\\Quillmate FTP"},
                  {"EstimatedSize", "dword:7"},
                  {"NoModify", "dword:1"},
                  {"NoRepair", "dword:1"},
              }));
}

// Without any of Publisher, DisplayVersion and URLInfoAbout the entry is as it always was (with the quiet
// command of a setup built with its settings), whatever size the settings carry; any one of them is
// written with the icon, folder, size and the two switches (the other two, empty, are left out).
TEST_F(SetupRegistry, TheAppsAndFeaturesValuesComeWithAnyOfTheirThreeSettingsOnly) {
    // The empty string stands for the round in which none of the three settings is given.
    for (const char* given : {"", "Publisher", "DisplayVersion", "URLInfoAbout"}) {
        // Each round needs a fresh machine: values are overwritten one by one and not cleared, so
        // the Publisher of one round would still be counted in the next.
        windows = std::make_unique<SimWindows>();
        TSetupControl settings;
        // Set in the empty round as well, to show that a size alone does not bring in the further
        // values.
        settings.EstimatedSize = 12;
        if (std::string(given) == "Publisher") settings.Publisher = "Kelmar";
        if (std::string(given) == "DisplayVersion") settings.DisplayVersion = "2.70";
        if (std::string(given) == "URLInfoAbout") settings.URLInfoAbout = "http://kelmar.example/";
        Start(settings);
        windows->Install({ModalAnswer::No, ModalAnswer::No});
        const auto values = EntryValues(windows->registry, kUninstallKey);
        // The name and the two commands; the one given and the five that come with it.
        EXPECT_EQ(values.size(), *given ? 9u : 3u) << given;
        EXPECT_EQ(values.count("EstimatedSize"), *given ? 1u : 0u) << given;
        // at() throws for a missing name, and the empty round has no InstallLocation.
        if (*given) {
            EXPECT_EQ(values.at("InstallLocation"), "sz:C:\\Program Files\\Norvane") << given;
        }
        EXPECT_EQ(Tail().size(), 5u) << given;  // RegKey, Norvane's three files, completion
    }
}

}  // namespace
}  // namespace sp::test
