// A product file's settings end to end: setuppack reads the product file and writes the settings
// resource, the simulated Windows runs the setup built from it unattended, and the uninstaller started
// through its uninstall entry takes everything away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "apps/setuppack/ProductIni.h"
#include "format/RegistryPaths.h"
#include "format/ResourceNames.h"
#include "platform/sim/SimRemoval.h"
#include "setup/SetupCommand.h"
#include "support/NoWizard.h"
#include "support/SimWindows.h"
#include "uninstall/CommandLine.h"
#include "uninstall/Uninstaller.h"

namespace sp::test {
namespace {

namespace fs = std::filesystem;
constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCR = RegistryRoot::ClassesRoot;

class ProductEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sp-e2e-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Put("payload/Quill.exe", "MZ quill");
        Put("payload/bin/Quill App.exe", "MZ program");
        Put("payload/docs/guide.txt", "guide");
        Put("payload/unnorv.exe", "MZ uninstaller");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Put(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    Product Build(const std::string& setup) {
        return ParseProductFile("prod.ini", "[Setup]\n" + setup + "[Files]\nSource=payload\n", dir.string(), {});
    }
    // Installs the product unattended; the setup's exit code.
    SetupExitCode Install(const Product& product, const std::string& arguments = "/S") {
        std::vector<DemoFile> files;
        for (const auto& file : product.files) {
            std::ifstream in(file.path, std::ios::binary);
            files.push_back({file.entryName, {std::istreambuf_iterator<char>(in), {}}});
        }
        windows->resources.Add(kSetupSettingsResourceType, kSetupSettingsResourceName,
                              {product.settingsIni.begin(), product.settingsIni.end()});
        windows->resources.Add("TCOMPRESS", "DATA", MakeArchive(files));
        NoWizard frontEnd;
        return RunSetupCommand(windows->Services(), windows->dialogs, frontEnd, arguments);
    }
    UninstallStatus Uninstall(const std::string& programName) {
        const auto command = windows->registry.GetString(HKLM, kUninstallKeyPrefix + programName, "QuietUninstallString");
        EXPECT_TRUE(command.has_value());
        sim::SimRemoval removal{windows->registry, windows->fs};
        UninstallServices services{windows->fs, windows->registry, removal, windows->dialogs};
        const UninstallCommand parsed = ParseUninstallCommandLine(command.value_or(""));
        return RunUninstall(services, parsed.logPath, parsed.quiet ? UninstallMode::Quiet : UninstallMode::Ask);
    }
    // Every value below root: "key[name]=data".
    std::vector<std::string> Keys(RegistryRoot root) {
        std::vector<std::string> keys;
        for (const auto& entry : windows->registry.ReadBack())
            if (entry.root == root) keys.push_back(entry.keyPath + "[" + entry.name + "]=" + entry.value.data);
        return keys;
    }

    fs::path dir;
    std::unique_ptr<SimWindows> windows = std::make_unique<SimWindows>();
};

// The program below the destination, and named with forward slashes as a Source= line would be: its App
// Paths key is its file name (where Windows looks it up), the shortcuts and the ftp command start it
// where it is, and the uninstaller started through the entry leaves nothing of it in the registry.
TEST_F(ProductEndToEnd, AProgramInASubfolderIsRegisteredUnderItsFileNameAndRemovedAgain) {
    const std::string dest = "C:\\Program Files\\Quillmate\\";
    const std::string program = dest + "bin\\Quill App.exe";
    const std::string appPath = std::string(kAppPathsKeyPrefix) + "Quill App.exe";
    for (const char* exeName : {"bin\\Quill App.exe", "bin/Quill App.exe"}) {
        for (const bool registerExt : {false, true}) {
            SCOPED_TRACE(std::string(exeName) + (registerExt ? ", RegisterExt" : ""));
            windows = std::make_unique<SimWindows>();
            const auto before = Keys(HKLM);
            const Product product = Build("ProgramName=Quillmate\nTargetPath=%\\Quillmate\nExeName=" +
                                          std::string(exeName) + "\nRegisterExt=" + (registerExt ? "1" : "0") + "\n");
            ASSERT_EQ(Install(product), SetupExitCode::Success);

            EXPECT_EQ(windows->registry.GetString(HKLM, appPath, ""), program);
            EXPECT_EQ(windows->registry.GetString(HKLM, appPath, "Path"), "C:\\Program Files\\Quillmate");
            const auto log = windows->Lines(dest + "install.log");
            EXPECT_NE(std::find(log.begin(), log.end(), "RegKey: " + (registerExt ? kFtpOpenCommandKey : appPath)),
                      log.end());
            if (registerExt) {
                EXPECT_EQ(windows->registry.GetString(HKCR, kFtpOpenCommandKey, ""), "\"" + program + "\" \"%1\"");
                EXPECT_EQ(windows->registry.GetString(HKCR, kFtpDefaultIconKey, ""), program + ",0");
            }
            ASSERT_EQ(windows->links.Links().size(), 3u);
            for (const auto& link : windows->links.Links()) {
                EXPECT_EQ(link.data.FileName, program);
                EXPECT_EQ(link.data.WorkDir, dest + "bin\\");
            }

            EXPECT_EQ(Uninstall("Quillmate"), UninstallStatus::Removed);
            EXPECT_EQ(Keys(HKLM), before);
            EXPECT_FALSE(windows->fs.FileExists(program));
        }
    }
}

// A product file that gives only the product's name and program: the setup is titled and installs as
// that product, beside an installed Norvane, whose folder and log it leaves alone.
TEST_F(ProductEndToEnd, AProductFileWithoutTitleOrFolderInstallsAsItsOwnProductBesideNorvane) {
    const std::string norvaneLog = "C:\\Program Files\\Norvane\\install.log";
    const std::string norvaneText = "*** Install started: 11/8/2000 10:00:00 AM\r\nAppName: Norvane\r\n";
    windows->fs.PutFile(norvaneLog, norvaneText);
    const Product product = Build("ProgramName=Quillmate\nExeName=Quill.exe\n");
    ASSERT_EQ(Install(product, "/S /LOG=C:\\setup.txt"), SetupExitCode::Success);
    const auto account = windows->Lines("C:\\setup.txt");
    ASSERT_FALSE(account.empty());
    EXPECT_EQ(account[0], "Quillmate Setup, unattended");
    EXPECT_TRUE(windows->fs.FileExists("C:\\Program Files\\Quillmate\\Quill.exe"));
    EXPECT_EQ(windows->Text(norvaneLog), norvaneText);
    EXPECT_EQ(Uninstall("Quillmate"), UninstallStatus::Removed);
    EXPECT_EQ(windows->Text(norvaneLog), norvaneText);
}

// Texts with quotes, ampersands, percent signs, brackets, equals signs, comment characters and letters
// of the code page beyond ASCII reach the registry byte for byte, and a destination given with a trailing
// backslash is the folder itself.
TEST_F(ProductEndToEnd, UnusualTextsArriveByteForByte) {
    const Product product = Build(
        "ProgramName=Quill & Mate 100% [\u00C9dition] = 'Q'; #1\nTargetPath=%\\Quill Mate\\\n"
        "ExeName=Quill.exe\nPublisher=\"Q\" & Co = 50%1 ; #2\nDisplayVersion=[3.1]=\nURLInfoAbout=https://q.example/?a=1&b=%20\n");
    const std::string name = "Quill & Mate 100% [\xC9" "dition] = 'Q'; #1";
    EXPECT_EQ(product.settings.ProgramName, name);
    ASSERT_EQ(Install(product), SetupExitCode::Success);
    const std::string entry = kUninstallKeyPrefix + name;
    EXPECT_EQ(windows->registry.GetString(HKLM, entry, "DisplayName"), name);
    EXPECT_EQ(windows->registry.GetString(HKLM, entry, "Publisher"), "\"Q\" & Co = 50%1 ; #2");
    EXPECT_EQ(windows->registry.GetString(HKLM, entry, "DisplayVersion"), "[3.1]=");
    EXPECT_EQ(windows->registry.GetString(HKLM, entry, "URLInfoAbout"), "https://q.example/?a=1&b=%20");
    EXPECT_EQ(windows->registry.GetString(HKLM, entry, "InstallLocation"), "C:\\Program Files\\Quill Mate");
    EXPECT_TRUE(windows->fs.FileExists("C:\\Program Files\\Quill Mate\\Quill.exe"));
    EXPECT_EQ(Uninstall(name), UninstallStatus::Removed);
    EXPECT_FALSE(windows->registry.KeyExists(HKLM, entry));
}

}  // namespace
}  // namespace sp::test
