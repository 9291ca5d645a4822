// Runs that stop part-way (a failing call, a crash) and the run after them: the install log names what
// the run put in place and nothing else, the user's originals stay in place or in Backup\, and the next
// run's log covers the product's files so that its uninstall removes them and leaves the user's.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/SimRemoval.h"
#include "setup/SetupCommand.h"
#include "support/NoWizard.h"
#include "support/SimWindows.h"
#include "uninstall/Uninstaller.h"

namespace sp::test {
namespace {

const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kLog = kDest + "install.log";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

const std::vector<DemoFile>& Payload() {
    static const std::vector<DemoFile> files = [] {
        auto all = DemoFiles();
        all.push_back({"docs\\guide.txt", Bytes("Norvane guide\r\n")});
        return all;
    }();
    return files;
}

bool IsUninstaller(const DemoFile& file) { return AsciiUpper(file.name) == "UNNORV.EXE"; }
bool IsSites(const DemoFile& file) { return AsciiUpper(file.name) == "SITES.INI"; }
std::vector<uint8_t> UsersBytes(const DemoFile& file) { return Bytes("the user's " + file.name); }

std::unique_ptr<SimWindows> NewMachine() {
    auto windows = std::make_unique<SimWindows>();
    windows->resources.Add("TCOMPRESS", "DATA", MakeArchive(Payload()));
    for (const auto& file : Payload())
        if (!IsUninstaller(file) && !IsSites(file)) windows->fs.PutFile(kDest + file.name, UsersBytes(file));
    windows->fs.PutFile(kDest + "mine.txt", std::string("the user's own"));
    return windows;
}

SetupExitCode Install(SimWindows& windows, const std::string& arguments) {
    NoWizard frontEnd;
    return RunSetupCommand(windows.Services(), windows.dialogs, frontEnd, arguments);
}

UninstallStatus QuietUninstall(SimWindows& windows) {
    sim::SimRemoval removal{windows.registry, windows.fs};
    UninstallServices services{windows.fs, windows.registry, removal, windows.dialogs};
    return RunUninstall(services, kLog, UninstallMode::Quiet);
}

// The log names each file that holds the product's bytes once (the run wrote it) and no other.
// A log that could not take a line (its write failed) cannot name the file of that line.
void ExpectLogAgreesWithDisk(const SimWindows& windows, bool logFailed = false) {
    const auto log = windows.Lines(kLog);
    for (const auto& file : Payload()) {
        if (IsUninstaller(file)) continue;
        const std::string path = kDest + file.name;
        const bool written = windows.fs.FileBytes(path) == file.bytes;
        const auto count = std::count(log.begin(), log.end(), "Copy: " + path);
        // A "sites.ini" an earlier run left is kept, and named by the line for the file the program makes.
        const bool kept = IsSites(file) && std::count(log.begin(), log.end(), "CreateFile: " + kDest + "sites.ini") == 1;
        if (kept) continue;
        if (written && !logFailed) {
            EXPECT_GE(count, 1) << path << " was written and is not in the log";
        } else if (!written) {
            EXPECT_EQ(count, 0) << path << " is in the log but is not the product's";
        }
    }
}

// Each file of the user's is where it was or in Backup\, byte for byte (without backups, only those the
// archive does not replace).
void ExpectUsersFilesKept(const SimWindows& windows, bool backup = true) {
    for (const auto& file : Payload()) {
        if (!backup || IsUninstaller(file) || IsSites(file)) continue;
        const bool inPlace = windows.fs.FileBytes(kDest + file.name) == UsersBytes(file);
        const bool inBackup = windows.fs.FileBytes(kDest + "Backup\\" + file.name) == UsersBytes(file);
        EXPECT_TRUE(inPlace || inBackup) << file.name << ": the user's file is lost";
    }
    EXPECT_EQ(windows.Text(kDest + "mine.txt"), "the user's own");
}

struct Scenario {
    const char* name;
    uint32_t ops;
    bool persistent;
    bool crash;
};

const Scenario kScenarios[] = {
    {"create", sim::kFaultCreate, false, false},   {"create", sim::kFaultCreate, true, false},
    {"write", sim::kFaultWrite, false, false},     {"write", sim::kFaultWrite, true, false},
    {"flush", sim::kFaultFlush, false, false},     {"flush", sim::kFaultFlush, true, false},
    {"move", sim::kFaultMove, false, false},       {"move", sim::kFaultMove, true, false},
    {"delete", sim::kFaultDelete, false, false},   {"make directory", sim::kFaultMakeDirectory, false, false},
    {"set time", sim::kFaultSetTime, false, false}, {"set attributes", sim::kFaultSetAttributes, false, false},
    {"registry create", sim::kFaultRegCreate, false, false}, {"registry write", sim::kFaultRegWrite, false, false},
    {"link save", sim::kFaultLinkSave, false, false}, {"crash", sim::kFaultMutating, false, true},
};

TEST(InterruptedRun, TheLogAgreesWithTheDiskAndTheNextRunAndItsUninstallKeepTheUsersFiles) {
    for (const auto& scenario : kScenarios) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(scenario.name) + " at call " + std::to_string(n));
            const auto windows = NewMachine();
            if (scenario.crash)
                windows->faults.CrashAt(n);
            else
                windows->faults.FailNth(scenario.ops, n, scenario.persistent);
            const SetupExitCode first = Install(*windows, "/S");
            if (windows->faults.Fired() == 0) break;
            windows->faults.Clear();
            {
                SCOPED_TRACE("after the first run");
                const bool logFailed = std::any_of(windows->faults.Trace().begin(), windows->faults.Trace().end(),
                                                   [](const std::string& call) {
                                                       return call.starts_with("fail ") && call.ends_with(" " + kLog);
                                                   });
                if (logFailed) {
                    EXPECT_NE(first, SetupExitCode::Success);
                }
                ExpectLogAgreesWithDisk(*windows, logFailed);
                ExpectUsersFilesKept(*windows);
            }

            EXPECT_EQ(Install(*windows, "/S"), SetupExitCode::Success);
            ExpectLogAgreesWithDisk(*windows);
            ExpectUsersFilesKept(*windows);
            for (const auto& file : Payload())
                if (!IsUninstaller(file)) {
                    EXPECT_EQ(windows->fs.FileBytes(kDest + file.name), file.bytes) << file.name;
                }
            EXPECT_EQ(QuietUninstall(*windows), UninstallStatus::Removed);
            ExpectUsersFilesKept(*windows);
            for (const auto& file : Payload())
                if (!IsUninstaller(file)) {
                    EXPECT_FALSE(windows->fs.FileExists(kDest + file.name)) << file.name << " outlived the uninstall";
                }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// The next run tells its own copy of an entry from a file the user changed by the copy's size and time.
// A copy whose time could not be set would pass for a changed file, and that run would move it over
// the backup of the user's original: the run that wrote it must not end as if it were installed.
TEST(InterruptedRun, AFileWhoseTimeCouldNotBeSetIsNoInstalledCopyAndTheUsersBackupOutlivesTheNextRun) {
    const auto windows = NewMachine();
    windows->faults.FailNth(sim::kFaultSetTime, 1);
    const SetupExitCode first = Install(*windows, "/S /LOG=C:\\SETUP\\run.txt");
    ASSERT_EQ(windows->faults.Fired(), 1);
    EXPECT_EQ(first, SetupExitCode::Failed);
    const auto account = windows->Lines("C:\\SETUP\\run.txt");
    EXPECT_NE(std::find_if(account.begin(), account.end(),
                           [](const std::string& line) { return line.starts_with("Failed: " + kDest + "Norvane.exe: "); }),
              account.end())
        << windows->Text("C:\\SETUP\\run.txt");
    windows->faults.Clear();
    EXPECT_EQ(Install(*windows, "/S"), SetupExitCode::Success);
    EXPECT_EQ(windows->fs.FileBytes(kDest + "Backup\\Norvane.exe"), UsersBytes(Payload()[0]));
    EXPECT_EQ(windows->fs.FileBytes(kDest + "Norvane.exe"), Payload()[0].bytes);
}

// The user's Cancel, answered Yes, at each point where the run lets pending events through: the run goes
// on to its end, the program then ends without the finish page's actions, and the exit code, the log and
// the disk agree.
TEST(InterruptedRun, CancelAnsweredYesAtEachPointOfTheWizardsRun) {
    for (const bool readOnly : {false, true}) {
        for (int point = 1;; ++point) {
            SCOPED_TRACE("Cancel at point " + std::to_string(point) + (readOnly ? ", README.TXT read-only" : ""));
            auto windows = NewMachine();
            if (readOnly) windows->fs.SetAttributes(kDest + "README.TXT", kFileAttributeReadOnly);
            windows->StartSetup();
            int seen = 0;
            bool pressed = false;
            std::function<void()> watch = [&] {
                if (++seen == point && windows->Copy().Visible()) {
                    pressed = true;
                    windows->Press(windows->Copy().btnCancel);
                }
                if (!windows->application.Terminated()) windows->loop.QueueInput(watch);
            };
            windows->loop.QueueInput(watch);
            std::vector<std::string> boxes;
            windows->dialogs.OnShow([&](const MessageBoxRequest& box) {
                boxes.push_back(box.text);
                // Without backups (the read-only case) the read-only file stays in place and is not replaced.
                const bool no = readOnly && box.text == kBackupQuestion;
                windows->dialogs.Answer(box.buttons == MessageButtons::Ok ? ModalAnswer::Ok
                                        : no                              ? ModalAnswer::No
                                                                          : ModalAnswer::Yes);
            });
            windows->Press(windows->Wizard().btnNext);
            windows->Press(windows->Wizard().btnNext);
            windows->dialogs.OnShow(nullptr);
            if (!pressed) break;
            windows->RunLoop();
            EXPECT_TRUE(windows->application.Terminated());
            EXPECT_EQ(windows->program->ExitCode(),
                      readOnly ? SetupExitCode::FilesNotReplaced : SetupExitCode::Success);
            EXPECT_TRUE(windows->processes.Started().empty());
            EXPECT_EQ(windows->Lines(kLog).back(), "*** Install Completed: 11/8/2000 10:14:02 AM");
            ExpectLogAgreesWithDisk(*windows);
            ExpectUsersFilesKept(*windows, !readOnly);
            if (readOnly) {
                EXPECT_EQ(windows->Text(kDest + "README.TXT"), "the user's README.TXT");
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace sp::test
