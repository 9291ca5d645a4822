// The unattended installation (setup /S) on the simulated Windows: the same installation as the wizard's,
// the command line's destination and answers, the exit code of each outcome with the /LOG account that
// says why, a refused command line that changes nothing, /?, and the QuietUninstallString that removes
// the installation again without a box. No message box may appear: the simulated dialogs fail the test
// on any box that a test did not script.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/SimRemoval.h"
#include "setup/SetupCommand.h"
#include "format/SetupSettingsIni.h"
#include "support/SimWindows.h"
#include "uninstall/CommandLine.h"
#include "uninstall/Uninstaller.h"

namespace sp::test {
namespace {

constexpr auto HKLM = RegistryRoot::LocalMachine;
const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";
const std::string kAccount = "C:\\SETUP\\run.txt";

// The entry's side: the wizard must not run, and the console is there or not.
struct FrontEnd : SetupFrontEnd {
    bool console = false;
    std::string written;
    bool WriteToConsole(const std::string& text) override {
        if (console) written += text;
        return console;
    }
    SetupExitCode RunWizard(const SetupCommandLine&, RunAccount*) override {
        ADD_FAILURE() << "the wizard ran";
        return SetupExitCode::Cancelled;
    }
};

SetupExitCode RunSetup(SimWindows& windows, const std::string& arguments, FrontEnd&& frontEnd = {}) {
    return RunSetupCommand(windows.Services(), windows.dialogs, frontEnd, arguments);
}

std::vector<std::string> RegistryDump(const SimWindows& windows) {
    std::vector<std::string> lines;
    for (const auto& entry : windows.registry.ReadBack())
        lines.push_back(std::to_string(static_cast<int>(entry.root)) + "\\" + entry.keyPath + "|" + entry.name + "=" +
                        std::to_string(static_cast<int>(entry.value.type)) + ":" + entry.value.data);
    return lines;
}

std::vector<std::string> LinkDump(const SimWindows& windows) {
    std::vector<std::string> lines;
    for (const auto& link : windows.links.Links())
        lines.push_back(link.linkPath + "|" + link.data.FileName + "|" + link.data.Description + "|" +
                        link.data.WorkDir + "|" + link.data.IconPath);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(UnattendedSetup, InstallsExactlyWhatTheWizardInstallsWithBackupAndShortcuts) {
    SimWindows wizard, quiet;
    for (SimWindows* windows : {&wizard, &quiet}) {
        windows->fs.PutFile(kDest + "README.TXT", std::string("old readme"));
        windows->fs.PutFile(kDest + "sites.ini", std::string("[My sites]\r\n"));
    }
    wizard.StartSetup();
    wizard.Install({ModalAnswer::Yes, ModalAnswer::Yes});
    EXPECT_EQ(RunSetup(quiet, "/S"), SetupExitCode::Success);
    EXPECT_TRUE(quiet.dialogs.Shown().empty());
    EXPECT_EQ(quiet.FilesAndBytes(), wizard.FilesAndBytes());
    EXPECT_EQ(quiet.Text(kDest + "Backup\\README.TXT"), "old readme");
    EXPECT_EQ(RegistryDump(quiet), RegistryDump(wizard));
    EXPECT_EQ(LinkDump(quiet), LinkDump(wizard));
    EXPECT_EQ(quiet.links.Links().size(), 3u);
}

TEST(UnattendedSetup, TheCommandLinesDestinationIsMadeWithItsParentsAndNamedEverywhere) {
    for (const char* arguments : {"/S /D=C:\\Other Place\\Quill", "/VERYSILENT /DIR=\"C:\\Other Place\\Quill\""}) {
        SCOPED_TRACE(arguments);
        SimWindows windows;
        EXPECT_EQ(RunSetup(windows, arguments), SetupExitCode::Success);
        auto expected = ExpectedDemoLog();
        for (auto& line : expected)
            if (const auto at = line.find(kDest); at != std::string::npos) line.replace(at, kDest.size(), "C:\\Other Place\\Quill\\");
        EXPECT_EQ(windows.Lines("C:\\Other Place\\Quill\\install.log"), expected);
        EXPECT_EQ(windows.registry.GetString(HKLM, kUninstallKey, "UninstallString"),
                  "\"C:\\WINDOWS\\unnorv.exe\" C:\\Other Place\\Quill\\install.log");
        EXPECT_FALSE(windows.fs.DirectoryExists("C:\\Program Files\\Norvane"));
    }
}

TEST(UnattendedSetup, NoIconsMakesNoShortcutAndNoBackupLeavesTheOldFilesToBeReplaced) {
    SimWindows windows;
    windows.fs.PutFile(kDest + "README.TXT", std::string("old readme"));
    EXPECT_EQ(RunSetup(windows, "/s /noicons /nobackup"), SetupExitCode::Success);
    EXPECT_TRUE(windows.links.Links().empty());
    EXPECT_FALSE(Has(windows.Lines(kDest + "install.log"), ".lnk"));
    EXPECT_FALSE(windows.fs.DirectoryExists(kDest + "Backup"));
    EXPECT_EQ(windows.Text(kDest + "README.TXT"), "Norvane 2.70\r\nThe FTP client.\r\n");
}

TEST(UnattendedSetup, EachOutcomeHasItsExitCodeAndTheAccountSaysWhy) {
    const struct {
        const char* name;
        std::function<void(SimWindows&)> arrange;
        SetupExitCode code;
        const char* accountSays;
        const char* arguments = "/S";
    } cases[] = {
        {"installed", [](SimWindows&) {}, SetupExitCode::Success, "Exit code 0: installed"},
        {"a file in the destination's way",
         [](SimWindows& w) { w.fs.PutFile("C:\\Program Files\\Norvane", std::string("in the way")); },
         SetupExitCode::DestinationNotMade, "Failed: the destination folder C:\\Program Files\\Norvane cannot be made"},
        {"the uninstall key cannot be created", [](SimWindows& w) { w.faults.FailNth(sim::kFaultRegCreate, 1); },
         SetupExitCode::Failed,
         "Failed: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane: the key cannot be created"},
        {"the disk fills", [](SimWindows& w) { w.fs.SetFreeSpace('C', 30000); }, SetupExitCode::Failed,
         "the disk is full"},
        {"a read-only file", [](SimWindows& w) {
             w.fs.PutFile(kDest + "README.TXT", std::string("read-only"), kFileAttributeReadOnly);
         },
         SetupExitCode::FilesNotReplaced, "Not replaced (in use or read-only): C:\\Program Files\\Norvane\\README.TXT",
         "/S /NOBACKUP"},
        {"a default destination that is the Windows folder",
         [](SimWindows& w) {
             w.registry.SetString(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                                  "C:\\WINDOWS");
             TSetupControl settings;
             settings.TargetPath = "%";
             w.SetSettingsResource(settings);
         },
         SetupExitCode::DestinationNotMade, "Failed: the destination \"C:\\WINDOWS\" is the Windows folder"},
        {"settings that cannot be read",
         [](SimWindows& w) { w.resources.Add(kSetupSettingsResourceType, kSetupSettingsResourceName, {'x', '=', '1'}); },
         SetupExitCode::Failed, "Failed: Setup settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimWindows windows;
        c.arrange(windows);
        EXPECT_EQ(RunSetup(windows, std::string(c.arguments) + " /LOG=" + kAccount), c.code);
        const auto account = windows.Lines(kAccount);
        EXPECT_TRUE(Has(account, c.accountSays)) << windows.Text(kAccount);
        EXPECT_TRUE(account.back().starts_with("Exit code " + std::to_string(static_cast<int>(c.code)) + ": "))
            << account.back();
        EXPECT_TRUE(windows.dialogs.Shown().empty());
    }
}

TEST(UnattendedSetup, TheAccountTellsEachStepAndEachFile) {
    SimWindows windows;
    EXPECT_EQ(RunSetup(windows, "/S /LOG=" + kAccount), SetupExitCode::Success);
    const auto account = windows.Lines(kAccount);
    for (const char* line : {"Destination: C:\\Program Files\\Norvane", "Backup of replaced files: yes", "Copying Files",
                             "Expanding unnorv.exe", "Install log: Copy: C:\\Program Files\\Norvane\\Norvane.exe",
                             "Creating Registry Entries...", "Shortcuts: yes",
                             "Install log: CreateFile: C:\\WINDOWS\\Desktop\\Norvane.lnk"})
        EXPECT_TRUE(Has(account, line)) << line << "\n" << windows.Text(kAccount);
}

TEST(UnattendedSetup, ARefusedCommandLineChangesNothingAndShowsABoxOnlyWithoutS) {
    for (const char* arguments : {"/S /X", "/S /D=Quill", "/S /DIR=..\\Quill", "/S /LOG", "/X", "/D=Quill",
                                  // The Windows folder: the uninstaller would refuse its log.
                                  "/S /D=C:\\WINDOWS", "/S /D=c:\\windows\\", "/S /DIR=C:/Windows", "/D=C:\\Windows"}) {
        SCOPED_TRACE(arguments);
        SimWindows windows;
        const bool silent = std::string(arguments).starts_with("/S");
        if (!silent) windows.dialogs.Answer(ModalAnswer::Ok);
        const auto files = windows.fs.AllFiles();
        const auto registry = RegistryDump(windows);
        const bool withAccount = std::string(arguments) != "/S /LOG";
        // /LOG first: after /D= everything is the destination.
        EXPECT_EQ(RunSetup(windows, (withAccount ? "/LOG=" + kAccount + " " : "") + arguments),
                  SetupExitCode::BadCommandLine);
        auto after = windows.fs.AllFiles();
        std::erase(after, kAccount);
        EXPECT_EQ(after, files);
        EXPECT_EQ(RegistryDump(windows), registry);
        if (withAccount) {
            EXPECT_TRUE(Has(windows.Lines(kAccount), "Bad command line: ")) << windows.Text(kAccount);
        }
        EXPECT_EQ(windows.dialogs.Shown().size(), silent ? 0u : 1u);
        if (!silent) {
            EXPECT_EQ(windows.dialogs.Shown()[0].request.kind, MessageKind::Error);
        }
    }
}

TEST(UnattendedSetup, AnAccountThatCannotBeWrittenRefusesTheRun) {
    SimWindows windows;
    EXPECT_EQ(RunSetup(windows, "/S /LOG=C:\\NoSuchFolder\\run.txt"), SetupExitCode::BadCommandLine);
    EXPECT_FALSE(windows.fs.DirectoryExists("C:\\Program Files\\Norvane"));
}

TEST(UnattendedSetup, HelpGoesToTheConsoleOrIntoABox) {
    SimWindows windows;
    FrontEnd console;
    console.console = true;
    EXPECT_EQ(RunSetupCommand(windows.Services(), windows.dialogs, console, "/?"), SetupExitCode::Success);
    EXPECT_EQ(console.written, SetupUsageText());
    EXPECT_TRUE(windows.dialogs.Shown().empty());
    windows.dialogs.Answer(ModalAnswer::Ok);
    EXPECT_EQ(RunSetup(windows, "/?"), SetupExitCode::Success);
    ASSERT_EQ(windows.dialogs.Shown().size(), 1u);
    EXPECT_EQ(windows.dialogs.Shown()[0].request.text, SetupUsageText());
    EXPECT_FALSE(windows.fs.DirectoryExists("C:\\Program Files\\Norvane"));
}

// /? runs nothing: an account it names keeps the record of the run before, or ends with the exit code as
// every account does; it is never left empty.
TEST(UnattendedSetup, HelpLeavesAnEarlierAccountItsRecordOrEndsWithItsExitCode) {
    for (const char* arguments : {"/? /LOG=C:\\SETUP\\run.txt", "/LOG=C:\\SETUP\\run.txt /S /?"}) {
        SCOPED_TRACE(arguments);
        SimWindows windows;
        windows.fs.PutFile(kAccount, std::string("Exit code 0: installed\r\n"));
        FrontEnd console;
        console.console = true;
        EXPECT_EQ(RunSetupCommand(windows.Services(), windows.dialogs, console, arguments), SetupExitCode::Success);
        const auto account = windows.Lines(kAccount);
        EXPECT_TRUE(!account.empty() && account.back().starts_with("Exit code 0: ")) << windows.Text(kAccount);
    }
}

// The uninstaller's quiet run of command's log.
UninstallStatus QuietUninstall(SimWindows& windows, const UninstallCommand& command) {
    sim::SimRemoval removal{windows.registry, windows.fs};
    UninstallServices services{windows.fs, windows.registry, removal, windows.dialogs};
    return RunUninstall(services, command.logPath, UninstallMode::Quiet);
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// What an installation and its uninstall leave of files: those there before, and the uninstaller.
std::vector<std::string> WithTheUninstaller(std::vector<std::string> files) {
    files.push_back("C:\\WINDOWS\\unnorv.exe");
    return Sorted(files);
}

// However the product or the command line spells the destination, the installation's log and uninstall
// entry name it plainly, so that the uninstaller can remove it again.
TEST(UnattendedSetup, WhateverTheSpellingOfTheDestinationTheInstallationCanBeUninstalled) {
    const struct {
        const char* targetPath;  // the product's default destination
        const char* arguments;
        const char* folder;      // where it is installed
    } cases[] = {
        {"%\\Kelmar\\Norvane\\", "/S", "C:\\Program Files\\Kelmar\\Norvane"},
        {"%\\Norvane", "/S /D=C:/Apps/Quill/", "C:\\Apps\\Quill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        SimWindows windows;
        TSetupControl settings;
        settings.TargetPath = c.targetPath;
        windows.SetSettingsResource(settings);
        const auto filesBefore = windows.fs.AllFiles();
        ASSERT_EQ(RunSetup(windows, c.arguments), SetupExitCode::Success);
        const std::string log = std::string(c.folder) + "\\install.log";
        EXPECT_EQ(windows.registry.GetString(HKLM, kUninstallKey, "UninstallString"),
                  "\"C:\\WINDOWS\\unnorv.exe\" " + log);

        const auto quiet = windows.registry.GetString(HKLM, kUninstallKey, "QuietUninstallString");
        EXPECT_EQ(QuietUninstall(windows, ParseUninstallCommandLine(quiet.value_or(""))), UninstallStatus::Removed);
        EXPECT_EQ(Sorted(windows.fs.AllFiles()), WithTheUninstaller(filesBefore));
        EXPECT_FALSE(windows.fs.DirectoryExists(c.folder));
    }
}

// A link the shell cannot write (here a read-only link of the user's in its place) is not logged: the
// run ends as one that could not replace a file, says which, and the uninstaller leaves the user's file.
TEST(UnattendedSetup, ALinkTheShellDidNotWriteIsNamedNotLoggedAndOutlivesTheUninstall) {
    SimWindows windows;
    const std::string usersLink = "C:\\WINDOWS\\Desktop\\Norvane.lnk";
    windows.fs.PutFile(usersLink, "the user's own link", kFileAttributeReadOnly);
    EXPECT_EQ(RunSetup(windows, "/S /LOG=" + kAccount), SetupExitCode::FilesNotReplaced);

    const auto log = windows.Lines(kDest + "install.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), "CreateFile: " + usersLink), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "CreateFile: C:\\WINDOWS\\SendTo\\Norvane.lnk"), 1);
    const auto account = windows.Lines(kAccount);
    EXPECT_EQ(std::count(account.begin(), account.end(), "Not replaced (in use or read-only): " + usersLink), 1);

    const auto quiet = windows.registry.GetString(HKLM, kUninstallKey, "UninstallString");
    EXPECT_EQ(QuietUninstall(windows, ParseUninstallCommandLine(quiet.value_or(""))), UninstallStatus::Removed);
    EXPECT_EQ(windows.Text(usersLink), "the user's own link");
    EXPECT_FALSE(windows.fs.FileExists("C:\\WINDOWS\\SendTo\\Norvane.lnk"));
}

// Wherever the run stops (the archive ends early, the disk is full) and whether a file was the user's or
// read-only, the log names exactly the files the run put in place: a file left as it was (the user's, of
// the same name) is never handed to the uninstaller, and one that was written is never left out, also
// when the run stops right after it.
TEST(UnattendedSetup, TheLogNamesEveryFileTheRunPutInPlaceAndNoOtherWhereverItStops) {
    const auto archive = MakeArchive(DemoFiles());
    struct Stop {
        size_t archiveLength;
        double freeSpace;
    };
    std::vector<Stop> stops;
    for (size_t length = 40; length < archive.size(); length += 97) stops.push_back({length, 1e9});
    for (double space = 0; space < 60000; space += 700) stops.push_back({archive.size(), space});
    for (const auto& stop : stops) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE("archive of " + std::to_string(stop.archiveLength) + " bytes, " +
                         std::to_string(static_cast<long long>(stop.freeSpace)) + " bytes free" + (readOnly ? ", README.TXT read-only" : ""));
            SimWindows windows;
            windows.resources.Add("TCOMPRESS", "DATA",
                                  std::vector<uint8_t>(archive.begin(), archive.begin() + stop.archiveLength));
            for (const char* name : {"Norvane.exe", "Norvane.hlp", "README.TXT", "whatsnew.txt"})
                windows.fs.PutFile(kDest + name, std::string("the user's ") + name,
                                   readOnly && std::string(name) == "README.TXT" ? kFileAttributeReadOnly : 0);
            windows.fs.SetFreeSpace('C', stop.freeSpace);
            RunSetup(windows, "/S /NOBACKUP");

            const auto log = windows.Lines(kDest + "install.log");
            for (const auto& file : DemoFiles()) {
                const std::string path = kDest + file.name;
                if (file.name == "unnorv.exe" || !windows.fs.FileExists(path)) continue;
                const bool written = windows.fs.FileBytes(path) == file.bytes;
                EXPECT_EQ(std::count(log.begin(), log.end(), "Copy: " + path), written ? 1 : 0) << file.name;
                if (!written) {
                    EXPECT_EQ(windows.Text(path), "the user's " + file.name);
                }
            }
        }
    }
}

// A setup with a settings resource also writes the quiet uninstall command into its uninstall entry; the
// bare stub does not. The quiet command removes everything again without a box.
TEST(UnattendedSetup, QuietUninstallStringOnlyWithASettingsResourceAndItRemovesWithoutABox) {
    SimWindows bare;
    EXPECT_EQ(RunSetup(bare, "/S"), SetupExitCode::Success);
    EXPECT_FALSE(bare.registry.GetString(HKLM, kUninstallKey, "QuietUninstallString"));

    SimWindows built;
    built.SetSettingsResource(TSetupControl{});
    const auto filesBefore = built.fs.AllFiles();
    const auto registryBefore = RegistryDump(built);
    EXPECT_EQ(RunSetup(built, "/S /D=C:\\Other Place\\Quill"), SetupExitCode::Success);
    const auto quiet = built.registry.GetString(HKLM, kUninstallKey, "QuietUninstallString");
    EXPECT_EQ(quiet, "\"C:\\WINDOWS\\unnorv.exe\" /S C:\\Other Place\\Quill\\install.log");
    std::vector<std::string> names;
    for (const auto& entry : built.registry.ReadBack())
        if (entry.keyPath == kUninstallKey) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DisplayName", "QuietUninstallString", "UninstallString"}));

    const UninstallCommand command = ParseUninstallCommandLine(quiet.value_or(""));
    ASSERT_TRUE(command.quiet);
    EXPECT_EQ(QuietUninstall(built, command), UninstallStatus::Removed);
    EXPECT_TRUE(built.dialogs.Shown().empty());
    EXPECT_EQ(Sorted(built.fs.AllFiles()), WithTheUninstaller(filesBefore));
    EXPECT_FALSE(built.fs.DirectoryExists("C:\\Other Place\\Quill"));
    EXPECT_FALSE(built.registry.KeyExists(HKLM, kUninstallKey));
}

// A destination that is a junction leads where the junction does. One into the Windows folder or a
// drive's root is refused as those folders are by name: the uninstaller refuses a log held there, so
// an installation there could never be removed. Either nothing is changed or the quiet uninstall
// removes everything again.
TEST(UnattendedSetup, ADestinationThatIsAJunctionToTheWindowsFolderOrADrivesRootIsRefusedOrRemovable) {
    const struct {
        const char* target;     // where the junction C:\Apps\Quill leads
        const char* arguments;
    } cases[] = {
        {"C:\\WINDOWS", "/S /D=C:\\Apps\\Quill"},
        {"D:\\", "/S /DIR=C:\\Apps\\Quill"},
        {"C:\\", "/S /D=C:\\Apps\\Quill\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + ", a junction to " + c.target);
        SimWindows windows;
        windows.fs.AddDrive('D');
        ASSERT_TRUE(windows.fs.MakeDirectories("C:\\Apps"));
        ASSERT_TRUE(windows.fs.MakeJunction("C:\\Apps\\Quill", c.target));
        const auto files = Sorted(windows.fs.AllFiles());
        const auto registry = RegistryDump(windows);
        if (RunSetup(windows, c.arguments) == SetupExitCode::Success) {
            const auto quiet = windows.registry.GetString(HKLM, kUninstallKey, "UninstallString");
            EXPECT_EQ(QuietUninstall(windows, ParseUninstallCommandLine(quiet.value_or(""))), UninstallStatus::Removed);
            EXPECT_EQ(Sorted(windows.fs.AllFiles()), WithTheUninstaller(files));
        } else {
            EXPECT_EQ(Sorted(windows.fs.AllFiles()), files);
            EXPECT_EQ(RegistryDump(windows), registry);
        }
    }
}

// The account is the one record of the files a run could not replace (the install log names none): an
// account cut short (its drive full) must not end in "installed, but some files could not be
// replaced", which sends the reader to the account for names it does not hold.
TEST(UnattendedSetup, AnAccountCutShortNeverPassesForTheRecordOfAnInstallation) {
    for (double space = 0; space < 2000; space += 40) {
        SCOPED_TRACE(std::to_string(static_cast<int>(space)) + " bytes free for the account");
        SimWindows windows;
        windows.fs.AddDrive('D');
        windows.fs.SetFreeSpace('D', space);
        windows.fs.PutFile(kDest + "README.TXT", std::string("read-only"), kFileAttributeReadOnly);
        const SetupExitCode code = RunSetup(windows, "/S /NOBACKUP /LOG=D:\\run.txt");
        const auto account = windows.Lines("D:\\run.txt");
        const std::string last = account.empty() ? "" : account.back();
        if (code == SetupExitCode::Success || code == SetupExitCode::FilesNotReplaced) {
            EXPECT_TRUE(last.starts_with("Exit code " + std::to_string(static_cast<int>(code)) + ": "))
                << "exit code " << static_cast<int>(code) << ", the account ends: " << last;
        }
    }
}

}  // namespace
}  // namespace sp::test
