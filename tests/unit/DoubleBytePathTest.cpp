// Folder names in a double-byte code page on a simulated machine set to 932 (Japanese): characters whose
// second byte is '\', '|' or a letter a to z are part of the name. The wizard's path page and /D= accept
// such a destination and install into it (the folder picker's list: BrowseDirTest), and the uninstaller
// removes the installation from it and nothing else; on a single-byte machine the same bytes mean what
// they always did.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/SimAnsiCodePage.h"
#include "platform/sim/SimRemoval.h"
#include "setup/UnattendedSetup.h"
#include "support/SimWindows.h"
#include "uninstall/CommandLine.h"
#include "uninstall/Uninstaller.h"

namespace sp::test {
namespace {

// In code page 932 (written as bytes, the way the programs see them):
const std::string kSoft = "\x83\x5C\x83\x74\x83\x67";                     // "ソフト": 83 5C is "ソ"
const std::string kPortable = "\x83\x7C\x81\x5B\x83\x5E\x83\x75\x83\x8B";  // "ポータブル": 83 7C is "ポ"
const std::string kTable = "\x95\x5C";                                    // "表"
const std::string kPi = "\x83\x73";                                       // "ピ": 83 73, 's' as a byte
const std::string kGo = "\x83\x53";                                       // "ゴ": 83 53, 'S' as a byte

const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";

TEST(DoubleBytePaths, PathTextGoesByTheCharactersOfTheMachinesCodePage) {
    const struct {
        unsigned codePage;
        std::string path;
        std::string folderPart;  // ExtractFilePath
        std::string name;        // ExtractFileName
        std::string upper;       // AsciiUpper
    } cases[] = {
        {932, "c:\\" + kSoft, "c:\\", kSoft, "C:\\" + kSoft},
        {1252, "c:\\" + kSoft, "c:\\\x83\\", "\x83\x74\x83\x67", "C:\\\x83\\\x83T\x83G"},
        {932, "C:\\Apps\\" + kTable, "C:\\Apps\\", kTable, "C:\\APPS\\" + kTable},
        {1252, "C:\\Apps\\" + kTable, "C:\\Apps\\" + kTable, "", "C:\\APPS\\" + kTable},
        {932, "C:\\" + kPi + "\\a.txt", "C:\\" + kPi + "\\", "a.txt", "C:\\" + kPi + "\\A.TXT"},
        {1252, "C:\\" + kPi + "\\a.txt", "C:\\" + kPi + "\\", "a.txt", "C:\\" + kGo + "\\A.TXT"},
        // A lead byte at the very end stands alone.
        {932, "C:\\A\\\x83", "C:\\A\\", "\x83", "C:\\A\\\x83"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + " " + c.path);
        SimAnsiCodePage codePage(c.codePage);
        EXPECT_EQ(ExtractFilePath(c.path), c.folderPart);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(AsciiUpper(c.path), c.upper);
        EXPECT_TRUE(SameTextAscii(c.path, c.upper));
    }
    SimAnsiCodePage japanese(932);
    EXPECT_FALSE(SameTextAscii("C:\\" + kPi, "C:\\" + kGo));
}

// Every folder of drive C:, in order.
std::vector<std::string> Folders(SimFileSystem& fs, const std::string& folder = "C:") {
    std::vector<std::string> folders;
    for (const auto& name : fs.SubDirectories(folder + "\\")) {
        folders.push_back(folder + "\\" + name);
        const auto below = Folders(fs, folder + "\\" + name);
        folders.insert(folders.end(), below.begin(), below.end());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The shell folders of a fresh machine, which the first shortcuts make.
const std::vector<std::string> kShortcutFolders = {"C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\SendTo",
                                                   "C:\\WINDOWS\\Start Menu", "C:\\WINDOWS\\Start Menu\\Programs"};

// lines and more, sorted, each once.
std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    lines = Sorted(lines);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

// Destinations with a second byte '\' in a name, at its end and before a backslash, and a second byte '|'.
struct DoubleByteDestination {
    std::string given;               // as the user or the command line gives it
    std::string folder;              // the folder installed into
    std::vector<std::string> made;   // the folders the installation makes (when they are not there yet)
};

std::vector<DoubleByteDestination> DoubleByteDestinations() {
    const std::string soft = "C:\\" + kSoft;
    const std::string portable = "C:\\" + kPortable;
    const std::string table = "C:\\Apps\\" + kTable;
    return {
        {soft + "\\Norvane", soft + "\\Norvane", {soft, soft + "\\Norvane"}},
        {portable + "\\Norvane", portable + "\\Norvane", {portable, portable + "\\Norvane"}},
        {table + "\\", table, {"C:\\Apps", table}},
    };
}

// The demo's install log of an installation into folder, with all three shortcuts.
std::vector<std::string> DemoLogIn(const std::string& folder) {
    const std::string demo = "C:\\Program Files\\Norvane\\";
    auto lines = ExpectedDemoLog();
    for (auto& line : lines)
        if (const auto at = line.find(demo); at != std::string::npos) line.replace(at, demo.size(), folder + "\\");
    return lines;
}

// The installation is in d.folder, named so in its log and its uninstall entry, and made no other folder.
void ExpectInstalledIn(SimWindows& windows, const DoubleByteDestination& d,
                       const std::vector<std::string>& foldersBefore) {
    EXPECT_EQ(windows.Lines(d.folder + "\\install.log"), DemoLogIn(d.folder));
    for (const auto& file : DemoFiles()) {
        if (file.name == "unnorv.exe") continue;
        EXPECT_TRUE(windows.fs.FileExists(d.folder + "\\" + file.name)) << file.name;
    }
    EXPECT_EQ(windows.registry.GetString(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString"),
              "\"C:\\WINDOWS\\unnorv.exe\" " + d.folder + "\\install.log");
    EXPECT_EQ(Folders(windows.fs), With(With(foldersBefore, d.made), kShortcutFolders));
}

// The uninstaller started as the uninstall entry says, the question answered Yes.
UninstallStatus UninstallByTheEntry(SimWindows& windows) {
    const auto command = windows.registry.GetString(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString");
    sim::SimRemoval removal{windows.registry, windows.fs};
    UninstallServices services{windows.fs, windows.registry, removal, windows.dialogs};
    windows.dialogs.Answer({ModalAnswer::Yes, ModalAnswer::Ok});
    return RunUninstall(services, LogPathFromCommandLine(command.value_or("")));
}

TEST(DoubleBytePaths, TheWizardsPathPageInstallsIntoADoubleByteFolder) {
    SimAnsiCodePage japanese(932);
    for (const auto& d : DoubleByteDestinations()) {
        SCOPED_TRACE(d.folder);
        SimWindows windows;
        const auto foldersBefore = Folders(windows.fs);
        windows.commandLine.destination = d.given;
        windows.StartSetup();
        windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::Yes});
        ASSERT_EQ(windows.Main().WizardState, 3) << windows.dialogs.Texts()[0];
        EXPECT_EQ(windows.dialogs.Texts()[0],
                  "The directory: \r\r" + d.folder + "\r\r does not exist.  Do you want to create it ? ");
        EXPECT_EQ(windows.Wizard().DestDir, d.folder + "\\");
        ExpectInstalledIn(windows, d, foldersBefore);
    }
}

// /D= takes the folder; the uninstall entry's command removes the installation again, its folder with
// it, and leaves a file of the user's beside it.
TEST(DoubleBytePaths, UnattendedSetupInstallsThereAndTheUninstallerRemovesExactlyThat) {
    SimAnsiCodePage japanese(932);
    for (const auto& d : DoubleByteDestinations()) {
        SCOPED_TRACE(d.folder);
        SimWindows windows;
        const std::string keep = ExtractFilePath(d.folder) + "keep.txt";
        windows.fs.PutFile(keep, "the user's");
        const auto filesBefore = windows.fs.AllFiles();
        const auto foldersBefore = Folders(windows.fs);
        const auto line = ParseSetupCommandLine("/S /D=" + d.given, "C:\\WINDOWS");
        ASSERT_EQ(line.error, "");
        ASSERT_EQ(RunUnattendedSetup(windows.Services(), line, nullptr), SetupExitCode::Success);
        ExpectInstalledIn(windows, d, foldersBefore);

        EXPECT_EQ(UninstallByTheEntry(windows), UninstallStatus::Removed) << windows.dialogs.Texts().back();
        EXPECT_EQ(Sorted(windows.fs.AllFiles()), With(filesBefore, {"C:\\WINDOWS\\unnorv.exe"}));
        EXPECT_FALSE(windows.fs.DirectoryExists(d.folder));
        EXPECT_TRUE(windows.fs.FileExists(keep));
    }
}

// The machine's own folders with such names: the program-files folder gives the default destination
// and the folder Browse opens at, the shell folders take the shortcuts, and the uninstaller finds them
// there again.
TEST(DoubleBytePaths, ProgramFilesAndShellFoldersWithDoubleByteNamesServeAsTheyAre) {
    SimAnsiCodePage japanese(932);
    SimWindows windows;
    const std::string programFiles = "C:\\" + kSoft;
    const std::vector<std::pair<std::string, std::string>> shellFolders = {
        {"Programs", "C:\\Users\\" + kSoft + "\\Programs"},
        {"SendTo", "C:\\Users\\" + kPortable},
        {"Desktop", "C:\\Users\\" + kTable}};
    windows.registry.SetString(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                               "ProgramFilesDir", programFiles);
    for (const auto& [name, folder] : shellFolders)
        windows.registry.SetString(RegistryRoot::CurrentUser, sim::kShellFoldersKey, name, folder);
    const auto filesBefore = windows.fs.AllFiles();
    windows.StartSetup();
    EXPECT_EQ(windows.Wizard().lblDestPath.DirName(), programFiles + "\\Norvane");
    EXPECT_EQ(windows.Wizard().Browser.InitialDir, programFiles + "\\");
    windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::Yes});
    ASSERT_EQ(windows.Main().WizardState, 3);
    std::vector<std::string> links;
    for (const auto& [name, folder] : shellFolders) links.push_back(folder + "\\Norvane.lnk");
    for (const auto& link : links) EXPECT_TRUE(windows.fs.FileExists(link)) << link;

    EXPECT_EQ(UninstallByTheEntry(windows), UninstallStatus::Removed) << windows.dialogs.Texts().back();
    EXPECT_EQ(Sorted(windows.fs.AllFiles()), With(filesBefore, {"C:\\WINDOWS\\unnorv.exe"}));
}

// "ピ" and "ゴ" differ only where a to z would be raised in their second bytes: a log in one folder that
// names a file of the other names a file outside its own folder, which stays, and so does the file of
// that name in the installation's folder, which the log does not name.
TEST(DoubleBytePaths, TheUninstallerTellsFoldersApartThatDifferInASecondByteLetter) {
    SimAnsiCodePage japanese(932);
    const std::string own = "C:\\" + kPi + "\\Norvane\\";
    const std::string other = "C:\\" + kGo + "\\Norvane\\";
    SimFileSystem fs;
    auto registry = sim::MakeFreshWindowsRegistry();
    sim::SimRemoval removal{*registry, fs};
    sim::SimDialogs dialogs;
    fs.PutFile(own + "Norvane.exe", "program");
    fs.PutFile(own + "notes.txt", "the user's");
    fs.PutFile(other + "notes.txt", "another's");
    fs.PutFile(own + "install.log", "*** Install started: 11/8/2000 10:13:48 AM\r\nAppName: Norvane\r\nCopy: " + own +
                                        "Norvane.exe\r\nCopy: " + other +
                                        "notes.txt\r\n*** Install Completed: 11/8/2000 10:14:02 AM\r\n");
    UninstallServices services{fs, *registry, removal, dialogs};
    EXPECT_EQ(RunUninstall(services, own + "install.log", UninstallMode::Quiet), UninstallStatus::Refused);
    EXPECT_EQ(Sorted(fs.AllFiles()), Sorted({own + "notes.txt", other + "notes.txt"}));
}

// On a single-byte machine (1252) the same bytes are single characters: 5C is a backslash that separates
// names and 7C a '|' that no name may hold.
TEST(DoubleBytePaths, ASingleByteMachineReadsTheSameBytesAsBefore) {
    SimAnsiCodePage western(1252);
    const auto refused = ParseSetupCommandLine("/S /D=C:\\" + kPortable + "\\Norvane", "C:\\WINDOWS");
    EXPECT_NE(refused.error.find("is not a plain folder path"), std::string::npos) << refused.error;

    SimWindows windows;
    const auto line = ParseSetupCommandLine("/S /D=C:\\Apps\\" + kTable + "\\", "C:\\WINDOWS");
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.destination, "C:\\Apps\\\x95");
    const auto foldersBefore = Folders(windows.fs);
    ASSERT_EQ(RunUnattendedSetup(windows.Services(), line, nullptr), SetupExitCode::Success);
    EXPECT_EQ(Folders(windows.fs), With(With(foldersBefore, {"C:\\Apps", "C:\\Apps\\\x95"}), kShortcutFolders));

    windows.fs.MakeDirectories("C:\\" + kSoft);
    sim::SimProcessEnvironment env{windows.fs};
    env.ChangeCurrentDirectory("C:\\" + kSoft);
    ui::TDirectoryListBox list("DirectoryBox", nullptr, windows.fs, env);
    ASSERT_EQ(list.Items().size(), 3u);
    EXPECT_EQ(list.Items()[1].text, "\x83");
    EXPECT_EQ(list.Items()[2].text, "\x83\x74\x83\x67");
}

}  // namespace
}  // namespace sp::test
