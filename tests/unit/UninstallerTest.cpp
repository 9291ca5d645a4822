// The uninstaller against the simulated Windows: a Norvane installation as the setup leaves it, then
// what one and two uninstall runs remove, keep and say.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "uninstall/Uninstaller.h"
#include "uninstall/UninstallTexts.h"

namespace sp {
namespace {

using sim::SimDialogs;
using sim::SimRegistry;

constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCR = RegistryRoot::ClassesRoot;

const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kLog = kDest + "install.log";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";
const std::string kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Norvane.exe";

// Key deletion and directory removal over the simulated registry and drive. The simulated drive cannot
// remove a directory, so removed directories are recorded.
class SimRemoval : public Removal {
public:
    SimRemoval(SimRegistry& registry, SimFileSystem& fileSystem) : registry_(registry), fileSystem_(fileSystem) {}

    bool DeleteRegistryKey(RegistryRoot root, const std::string& path) override {
        if (failKeys || !registry_.KeyExists(root, path)) return false;
        return registry_.DeleteKey(root, path);
    }
    bool RemoveEmptyDirectory(const std::string& path) override {
        if (!fileSystem_.DirectoryExists(path) || !fileSystem_.Files(path).empty() ||
            !fileSystem_.SubDirectories(path).empty())
            return false;
        removedDirectories.push_back(path);
        return true;
    }

    bool failKeys = false;
    std::vector<std::string> removedDirectories;

private:
    SimRegistry& registry_;
    SimFileSystem& fileSystem_;
};

std::string LogText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// The log of a first installation with all shortcuts and RegisterExt True.
std::vector<std::string> FullLogLines() {
    return {"*** Install started: 11/8/2000 10:13:48 AM",
            "AppName: Norvane",
            "Copy: " + kDest + "Norvane.exe",
            "Copy: " + kDest + "Norvane.hlp",
            "Copy: " + kDest + "README.TXT",
            "Copy: " + kDest + "SITES.INI",
            "Copy: " + kDest + "whatsnew.txt",
            "RegKey: ftp\\shell\\open\\command",
            "CreateFile: C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk",
            "CreateFile: C:\\WINDOWS\\SendTo\\Norvane.lnk",
            "CreateFile: C:\\WINDOWS\\Desktop\\Norvane.lnk",
            "CreateFile: " + kDest + "norvane.ini",
            "CreateFile: " + kDest + "norvane.log",
            "CreateFile: " + kDest + "sites.ini",
            "*** Install Completed: 11/8/2000 10:14:02 AM"};
}

class UninstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Norvane.exe", "Norvane.hlp", "README.TXT", "SITES.INI", "whatsnew.txt", "norvane.ini"})
            files.PutFile(kDest + name, std::string("content of ") + name);
        for (const char* folder : {"Start Menu\\Programs", "SendTo", "Desktop"})
            files.PutFile(std::string("C:\\WINDOWS\\") + folder + "\\Norvane.lnk", "link");
        files.PutFile("C:\\WINDOWS\\unnorv.exe", "uninstaller");
        // Neighbours that belong to nobody in the log.
        files.PutFile("C:\\WINDOWS\\Desktop\\Other.lnk", "other link");
        files.PutFile("C:\\Program Files\\Other\\Other.exe", "other program");
        registry->SetString(HKLM, kUninstallKey, "DisplayName", "Norvane");
        registry->SetString(HKLM, kUninstallKey, "UninstallString", "C:\\WINDOWS\\unnorv.exe " + kLog);
        registry->SetString(HKLM, kAppPathKey, "", kDest + "Norvane.exe");
        registry->SetString(HKLM, kAppPathKey, "Path", "C:\\Program Files\\Norvane");
        registry->SetString(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", "DisplayName", "Other");
        registry->SetString(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Other.exe", "",
                            "C:\\Program Files\\Other\\Other.exe");
        registry->SetString(HKCR, "ftp\\DefaultIcon", "", kDest + "Norvane.exe,0");
        registry->SetString(HKCR, "ftp\\shell\\open\\command", "", "\"" + kDest + "Norvane.exe\" \"%1\"");
        WriteLog(FullLogLines());
    }

    void WriteLog(const std::vector<std::string>& lines) { files.PutFile(kLog, LogText(lines)); }

    UninstallStatus Run(const std::string& logPath = kLog) {
        UninstallServices services{files, *registry, removal, dialogs};
        return RunUninstall(services, logPath);
    }

    std::vector<std::string> Listed() const {
        return {kDest + "Norvane.exe", kDest + "Norvane.hlp", kDest + "README.TXT", kDest + "SITES.INI",
                kDest + "whatsnew.txt", kDest + "norvane.ini", "C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk",
                "C:\\WINDOWS\\SendTo\\Norvane.lnk", "C:\\WINDOWS\\Desktop\\Norvane.lnk", kLog};
    }

    // Every file of the drive less the ones given.
    std::vector<std::string> AllFilesBut(const std::vector<std::string>& gone) const {
        std::vector<std::string> left;
        for (const auto& path : files.AllFiles())
            if (std::none_of(gone.begin(), gone.end(), [&](const std::string& g) { return SameTextAscii(g, path); }))
                left.push_back(path);
        return left;
    }

    std::string LastText() const { return dialogs.Shown().empty() ? "" : dialogs.Shown().back().request.text; }

    SimFileSystem files;
    std::unique_ptr<SimRegistry> registry = sim::MakeFreshWindowsRegistry();
    SimRemoval removal{*registry, files};
    SimDialogs dialogs;
};

TEST_F(UninstallerTest, RemovesExactlyWhatTheLogListsAndTheProductKeys) {
    const auto expectedLeft = AllFilesBut(Listed());
    const auto registryBefore = registry->ReadBack().size();
    dialogs.Answer(ModalAnswer::Yes);

    EXPECT_EQ(Run(), UninstallStatus::Removed);

    EXPECT_EQ(files.AllFiles(), expectedLeft);
    EXPECT_FALSE(registry->KeyExists(HKLM, kUninstallKey));
    EXPECT_FALSE(registry->KeyExists(HKLM, kAppPathKey));
    EXPECT_TRUE(registry->KeyExists(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other"));
    EXPECT_TRUE(registry->KeyExists(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Other.exe"));
    EXPECT_EQ(registry->ReadBack().size(), registryBefore - 4);  // the four values of the two keys
    // The ftp handler is left as it is, and the summary says so.
    EXPECT_EQ(registry->GetString(HKCR, "ftp\\shell\\open\\command", ""), "\"" + kDest + "Norvane.exe\" \"%1\"");
    EXPECT_EQ(removal.removedDirectories, std::vector<std::string>{"C:\\Program Files\\Norvane"});

    ASSERT_EQ(dialogs.Shown().size(), 2u);
    const auto& question = dialogs.Shown()[0].request;
    EXPECT_EQ(question.text, "Remove Norvane and all of its components?");
    EXPECT_EQ(question.caption, "Norvane Uninstall");
    EXPECT_EQ(question.kind, MessageKind::Confirmation);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    const auto& summary = dialogs.Shown()[1].request;
    EXPECT_EQ(summary.kind, MessageKind::Information);
    EXPECT_EQ(summary.buttons, MessageButtons::Ok);
    EXPECT_NE(summary.text.find("Norvane has been removed from your computer."), std::string::npos);
    EXPECT_NE(summary.text.find("9 files were removed; 1 file was already gone."), std::string::npos) << summary.text;
    EXPECT_NE(summary.text.find("ftp:// addresses are still set to open with Norvane"), std::string::npos);
}

TEST_F(UninstallerTest, ASecondRunFindsNoLogAndChangesNothing) {
    dialogs.Answer(ModalAnswer::Yes);
    ASSERT_EQ(Run(), UninstallStatus::Removed);
    const auto filesAfterFirst = files.AllFiles();
    const auto registryAfterFirst = registry->ReadBack().size();
    dialogs.Clear();

    EXPECT_EQ(Run(), UninstallStatus::LogProblem);

    EXPECT_EQ(files.AllFiles(), filesAfterFirst);
    EXPECT_EQ(registry->ReadBack().size(), registryAfterFirst);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].request.kind, MessageKind::Error);
    EXPECT_EQ(dialogs.Shown()[0].request.caption, "Norvane Uninstall");
    EXPECT_NE(LastText().find("The install log was not found:\n    " + kLog), std::string::npos);
    EXPECT_NE(LastText().find("Nothing was changed."), std::string::npos);
}

TEST_F(UninstallerTest, AnswerOtherThanYesChangesNothing) {
    for (const ModalAnswer answer : {ModalAnswer::No, ModalAnswer::Closed}) {
        const auto filesBefore = files.AllFiles();
        const auto registryBefore = registry->ReadBack().size();
        dialogs.Clear();
        dialogs.Answer(answer);
        EXPECT_EQ(Run(), UninstallStatus::Cancelled);
        EXPECT_EQ(files.AllFiles(), filesBefore);
        EXPECT_EQ(registry->ReadBack().size(), registryBefore);
        EXPECT_EQ(dialogs.Shown().size(), 1u);  // the question only
    }
}

TEST_F(UninstallerTest, UnusableLogsChangeNothing) {
    files.PutFile(kDest + "notes.txt", "*** not a log\r\nCopy: " + kDest + "README.TXT\r\n");
    files.PutFile(kDest + "noname.log", "*** Install started: x\r\nCopy: " + kDest + "README.TXT\r\n");
    files.PutFile(kDest + "huge.log", "*** Install started: x\r\nAppName: Norvane\r\n" + std::string(5 << 20, 'x'));
    const struct {
        std::string logPath;
        const char* says;
    } cases[] = {
        {"", "needs the full path of the install log"},
        {"install.log", "must be given with its full path"},
        {"C:\\Program Files\\Norvane\\..\\Norvane\\install.log", "must be given with its full path"},
        {kDest + "missing.log", "The install log was not found"},
        {kDest, "must be given with its full path"},
        {"C:\\Program Files\\Norvane", "The install log was not found"},  // a folder
        {kDest + "notes.txt", "not an install log"},
        {kDest + "noname.log", "not an install log"},
        {kDest + "huge.log", "not an install log"},
    };
    const auto filesBefore = files.AllFiles();
    const auto registryBefore = registry->ReadBack().size();
    for (const auto& c : cases) {
        dialogs.Clear();
        EXPECT_EQ(Run(c.logPath), UninstallStatus::LogProblem) << c.logPath;
        ASSERT_EQ(dialogs.Shown().size(), 1u) << c.logPath;
        EXPECT_NE(LastText().find(c.says), std::string::npos) << c.logPath << ": " << LastText();
        EXPECT_EQ(dialogs.Shown()[0].request.kind, MessageKind::Error);
    }
    EXPECT_EQ(files.AllFiles(), filesBefore);
    EXPECT_EQ(registry->ReadBack().size(), registryBefore);
}

TEST_F(UninstallerTest, AFileInUseKeepsTheLogAndUninstallEntryForASecondRun) {
    auto held = files.Open(kDest + "Norvane.exe", FileOpenMode::Read);
    dialogs.Answer(ModalAnswer::Yes);

    EXPECT_EQ(Run(), UninstallStatus::Incomplete);

    EXPECT_TRUE(files.FileExists(kDest + "Norvane.exe"));
    EXPECT_FALSE(files.FileExists(kDest + "README.TXT"));
    EXPECT_TRUE(files.FileExists(kLog));
    EXPECT_TRUE(registry->KeyExists(HKLM, kUninstallKey));
    EXPECT_FALSE(registry->KeyExists(HKLM, kAppPathKey));
    EXPECT_TRUE(removal.removedDirectories.empty());
    EXPECT_EQ(dialogs.Shown().back().request.kind, MessageKind::Error);
    EXPECT_NE(LastText().find("Norvane could not be removed completely."), std::string::npos);
    EXPECT_NE(LastText().find("These could not be removed:\n    " + kDest + "Norvane.exe"), std::string::npos);
    EXPECT_NE(LastText().find("the install log and the uninstall entry have been kept"), std::string::npos);

    held.reset();
    dialogs.Answer(ModalAnswer::Yes);
    EXPECT_EQ(Run(), UninstallStatus::Removed);
    EXPECT_FALSE(files.FileExists(kDest + "Norvane.exe"));
    EXPECT_FALSE(files.FileExists(kLog));
    EXPECT_FALSE(registry->KeyExists(HKLM, kUninstallKey));
    EXPECT_NE(LastText().find("1 file was removed; 9 files were already gone."), std::string::npos) << LastText();
}

TEST_F(UninstallerTest, KeysThatCannotBeDeletedKeepTheLog) {
    removal.failKeys = true;
    dialogs.Answer(ModalAnswer::Yes);
    EXPECT_EQ(Run(), UninstallStatus::Incomplete);
    EXPECT_TRUE(files.FileExists(kLog));
    EXPECT_NE(LastText().find("HKEY_LOCAL_MACHINE\\" + kAppPathKey), std::string::npos) << LastText();
}

TEST_F(UninstallerTest, RemovesReadOnlyFiles) {
    files.PutFile(kDest + "README.TXT", "read only", kFileAttributeReadOnly);
    dialogs.Answer(ModalAnswer::Yes);
    EXPECT_EQ(Run(), UninstallStatus::Removed);
    EXPECT_FALSE(files.FileExists(kDest + "README.TXT"));
}

TEST_F(UninstallerTest, KeepsTheFolderWhenOtherFilesAreInIt) {
    files.PutFile(kDest + "Backup\\README.TXT", "the earlier readme");
    files.PutFile(kDest + "mine.txt", "the user's own");
    dialogs.Answer(ModalAnswer::Yes);
    EXPECT_EQ(Run(), UninstallStatus::Removed);
    EXPECT_TRUE(files.FileExists(kDest + "Backup\\README.TXT"));
    EXPECT_TRUE(files.FileExists(kDest + "mine.txt"));
    EXPECT_TRUE(removal.removedDirectories.empty());
    EXPECT_NE(LastText().find("The Norvane folder was not removed because it still holds other files."),
              std::string::npos);
}

TEST_F(UninstallerTest, LeavesPathsThatAreNotPlainFullPaths) {
    files.PutFile("C:\\WINDOWS\\win.ini", "[windows]");
    files.PutFile("C:\\relative.txt", "relative");
    files.SetCurrentDirectory("C:\\");
    auto lines = FullLogLines();
    lines.insert(lines.begin() + 2, {"Copy: C:\\Program Files\\Norvane\\..\\..\\WINDOWS\\win.ini",
                                     "CreateFile: relative.txt", "CreateFile: C:\\WINDOWS\\*.ini"});
    WriteLog(lines);
    dialogs.Answer(ModalAnswer::Yes);

    EXPECT_EQ(Run(), UninstallStatus::Removed);

    EXPECT_TRUE(files.FileExists("C:\\WINDOWS\\win.ini"));
    EXPECT_TRUE(files.FileExists("C:\\relative.txt"));
    EXPECT_NE(LastText().find("do not name a full path:\n    C:\\Program Files\\Norvane\\..\\..\\WINDOWS\\win.ini"
                              "\n    relative.txt\n    C:\\WINDOWS\\*.ini"),
              std::string::npos)
        << LastText();
}

TEST_F(UninstallerTest, AppPathKeyOfAnotherInstallationStays) {
    registry->SetString(HKLM, kAppPathKey, "", "D:\\Norvane\\Norvane.exe");
    dialogs.Answer(ModalAnswer::Yes);
    EXPECT_EQ(Run(), UninstallStatus::Removed);
    EXPECT_EQ(registry->GetString(HKLM, kAppPathKey, ""), "D:\\Norvane\\Norvane.exe");
    EXPECT_FALSE(registry->KeyExists(HKLM, kUninstallKey));
}

TEST_F(UninstallerTest, AppPathKeyNamedByTheRegKeyLine) {
    // RegisterExt False: the log names the application-path key; the ftp handler was never touched.
    registry->SetString(HKCR, "ftp\\shell\\open\\command", "", sim::kPreviousFtpCommand);
    auto lines = FullLogLines();
    std::replace(lines.begin(), lines.end(), std::string("RegKey: ftp\\shell\\open\\command"),
                 "RegKey: " + kAppPathKey);
    // Without a "Copy: " line for the program the key is still found through the log's folder.
    lines.erase(lines.begin() + 2);
    WriteLog(lines);
    dialogs.Answer(ModalAnswer::Yes);

    EXPECT_EQ(Run(), UninstallStatus::Removed);

    EXPECT_FALSE(registry->KeyExists(HKLM, kAppPathKey));
    EXPECT_TRUE(files.FileExists(kDest + "Norvane.exe"));  // not listed, so not removed
    EXPECT_EQ(LastText().find("ftp://"), std::string::npos);
}

TEST_F(UninstallerTest, NoFtpNoteWhenTheHandlerPointsElsewhere) {
    registry->SetString(HKCR, "ftp\\shell\\open\\command", "", sim::kPreviousFtpCommand);
    dialogs.Answer(ModalAnswer::Yes);
    EXPECT_EQ(Run(), UninstallStatus::Removed);
    EXPECT_EQ(LastText().find("ftp://"), std::string::npos);
}

TEST_F(UninstallerTest, AProductNameThatIsNoSingleKeyNameTouchesNoKey) {
    const std::string runKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    registry->SetString(HKLM, runKey, "Keep", "me");
    auto lines = FullLogLines();
    lines[1] = "AppName: ..\\Run";
    WriteLog(lines);
    dialogs.Answer(ModalAnswer::Yes);
    EXPECT_EQ(Run(), UninstallStatus::Removed);
    EXPECT_TRUE(registry->KeyExists(HKLM, runKey));
    EXPECT_TRUE(registry->KeyExists(HKLM, kUninstallKey));
}

TEST(UninstallSummary, ListsAtMostTenItems) {
    UninstallOutcome outcome;
    for (int i = 0; i < 12; ++i) outcome.notRemoved.push_back("C:\\N\\" + std::to_string(i));
    const std::string text = SummaryText("Norvane", outcome);
    EXPECT_NE(text.find("C:\\N\\9\n    ... and 2 more"), std::string::npos) << text;
    EXPECT_EQ(text.find("C:\\N\\10"), std::string::npos);
}

}  // namespace
}  // namespace sp
