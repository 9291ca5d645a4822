// The unattended installation (setup /S /LOG=...) and the quiet uninstall (unnorv /S <log>) under failing
// calls: each kind of call fails at each position, once or from then on, and the exit code must match
// what is on the disk and in the registry, and the /LOG account must say what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "format/SetupSettingsIni.h"
#include "platform/sim/FaultyRemoval.h"
#include "platform/sim/SimRemoval.h"
#include "setup/SetupCommand.h"
#include "support/NoWizard.h"
#include "support/SimWindows.h"
#include "uninstall/Uninstaller.h"

namespace sp::test {
namespace {

const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kLog = kDest + "install.log";
const std::string kAccount = "C:\\SETUP\\run.txt";
const std::string kNotReplaced = "Not replaced (in use or read-only): ";

using Files = std::map<std::string, std::vector<uint8_t>>;

// Every file but the account, with its bytes.
Files FilesOf(const SimWindows& windows) { return windows.FilesAndBytes(kAccount); }

// Every registry value. The ftp protocol's keys are left out: the setup points them at the program only
// where it can, and a failure there is passed over by design.
std::vector<std::string> RegistryOf(const SimWindows& windows) {
    std::vector<std::string> values;
    for (const auto& entry : windows.registry.ReadBack())
        if (entry.root != RegistryRoot::ClassesRoot)
            values.push_back(std::to_string(static_cast<int>(entry.root)) + "\\" + entry.keyPath + "|" + entry.name +
                             "=" + entry.value.data);
    return values;
}

std::string Last(const std::vector<std::string>& lines) { return lines.empty() ? "" : lines.back(); }

// Whether some call on the file at path was failed (its creation, a write, a flush).
bool FailedOn(const sim::FaultPlan& plan, const std::string& path) {
    return std::any_of(plan.Trace().begin(), plan.Trace().end(), [&](const std::string& call) {
        return call.starts_with("fail ") && call.ends_with(" " + path);
    });
}

struct Scenario {
    const char* name;
    uint32_t ops;
    bool persistent;
};

const Scenario kScenarios[] = {
    {"create", sim::kFaultCreate, false},
    {"create", sim::kFaultCreate, true},
    {"write", sim::kFaultWrite, false},
    {"write", sim::kFaultWrite, true},
    {"flush", sim::kFaultFlush, false},
    {"flush", sim::kFaultFlush, true},
    {"move", sim::kFaultMove, false},
    {"move", sim::kFaultMove, true},
    {"delete", sim::kFaultDelete, false},
    {"delete", sim::kFaultDelete, true},
    {"make directory", sim::kFaultMakeDirectory, false},
    {"make directory", sim::kFaultMakeDirectory, true},
    {"set time and attributes", sim::kFaultSetTime | sim::kFaultSetAttributes, true},
    {"read", sim::kFaultRead | sim::kFaultOpenRead, false},
    {"registry open", sim::kFaultRegOpen, false},
    {"registry create", sim::kFaultRegCreate, false},
    {"registry write", sim::kFaultRegWrite, false},
    {"registry write", sim::kFaultRegWrite, true},
    {"link save", sim::kFaultLinkSave, false},
    {"link save", sim::kFaultLinkSave, true},
};

std::string Context(const Scenario& scenario, int n) {
    return std::string(scenario.name) + (scenario.persistent ? " from" : " at") + " call " + std::to_string(n);
}

// A machine with an older README in the destination (so that the run makes a backup), before the run.
std::unique_ptr<SimWindows> NewMachine() {
    auto windows = std::make_unique<SimWindows>();
    windows->fs.PutFile(kDest + "README.TXT", std::string("older readme"));
    return windows;
}

SetupExitCode Install(SimWindows& windows) {
    NoWizard frontEnd;
    return RunSetupCommand(windows.Services(), windows.dialogs, frontEnd, "/S /LOG=" + kAccount);
}

struct UnattendedSweep : ::testing::Test {
    Files before = FilesOf(*NewMachine());
    std::vector<std::string> registryBefore = RegistryOf(*NewMachine());
    Files whole;                          // a run without a fault leaves these
    std::vector<std::string> registryWhole;

    void SetUp() override {
        const auto windows = NewMachine();
        ASSERT_EQ(Install(*windows), SetupExitCode::Success);
        whole = FilesOf(*windows);
        registryWhole = RegistryOf(*windows);
        ASSERT_EQ(windows->links.Links().size(), 3u);
    }

    // The account says what happened: each install-log line as the log has it, what was not replaced,
    // and last the exit code.
    void ExpectTrueAccount(const SimWindows& windows, SetupExitCode code) {
        const auto account = windows.Lines(kAccount);
        ASSERT_FALSE(account.empty()) << "no account";
        EXPECT_TRUE(account.back().starts_with("Exit code " + std::to_string(static_cast<int>(code)) + ": "))
            << windows.Text(kAccount);
        std::vector<std::string> logged;
        for (const auto& line : account)
            if (line.starts_with("Install log: ")) logged.push_back(line.substr(13));
        // A line the log could not take for certain (its flush failed) may be in it, unaccounted for.
        const auto log = windows.Lines(kLog);
        const bool whole = code == SetupExitCode::Success || code == SetupExitCode::FilesNotReplaced;
        EXPECT_TRUE(logged == log || (!whole && logged.size() <= log.size() &&
                                      std::equal(logged.begin(), logged.end(), log.begin())))
            << windows.Text(kAccount);
    }

    // What each exit code promises, held against the disk and the registry.
    void ExpectOutcome(const SimWindows& windows, SetupExitCode code, bool accountLost) {
        const Files now = FilesOf(windows);
        const auto account = windows.Lines(kAccount);
        switch (code) {
            case SetupExitCode::Success:
                EXPECT_EQ(now, whole) << "installed, but not whole";
                EXPECT_EQ(RegistryOf(windows), registryWhole);
                break;
            case SetupExitCode::FilesNotReplaced: {
                std::vector<std::string> differ;  // the install log aside: the links not made are not in it
                for (const auto& [path, bytes] : whole) {
                    const auto at = now.find(path);
                    if (path != kLog && (at == now.end() || at->second != bytes)) differ.push_back(kNotReplaced + path);
                }
                std::vector<std::string> named;
                for (const auto& line : account)
                    if (line.starts_with(kNotReplaced)) named.push_back(line);
                EXPECT_FALSE(differ.empty()) << "every file was replaced";
                std::sort(named.begin(), named.end());
                std::sort(differ.begin(), differ.end());
                if (!accountLost) {
                    EXPECT_EQ(named, differ);
                }
                EXPECT_EQ(Last(windows.Lines(kLog)), "*** Install Completed: 11/8/2000 10:14:02 AM");
                EXPECT_EQ(RegistryOf(windows), registryWhole);
                break;
            }
            case SetupExitCode::Failed:
            case SetupExitCode::DestinationNotMade:
                EXPECT_TRUE(accountLost || std::any_of(account.begin(), account.end(),
                                        [](const std::string& line) {
                                            return line.starts_with("Failed: ") && line.find('\\') != std::string::npos;
                                        }))
                    << "no \"Failed: \" line naming the file or key\n" << windows.Text(kAccount);
                break;
            case SetupExitCode::BadCommandLine:
                EXPECT_EQ(now, before) << "a refused command line changed files";
                EXPECT_EQ(RegistryOf(windows), registryBefore);
                break;
            case SetupExitCode::Cancelled: ADD_FAILURE() << "an unattended run cancelled"; break;
        }
    }
};

TEST_F(UnattendedSweep, TheExitCodeAndTheAccountTellWhatEveryFailingCallLeft) {
    for (const auto& scenario : kScenarios) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(Context(scenario, n));
            const auto windows = NewMachine();
            windows->faults.FailNth(scenario.ops, n, scenario.persistent);
            const SetupExitCode code = Install(*windows);
            if (windows->faults.Fired() == 0) break;
            EXPECT_TRUE(windows->dialogs.Shown().empty());
            const bool accountLost = FailedOn(windows->faults, kAccount);
            ExpectOutcome(*windows, code, accountLost);
            if (accountLost) {
                EXPECT_NE(code, SetupExitCode::Success) << "the account was not written, yet the run says all is well";
            } else {
                ExpectTrueAccount(*windows, code);
            }
            if (HasFailure()) return;
        }
    }
}

// A machine with the product installed unattended (a subfolder too, so that folders are removed).
std::unique_ptr<SimWindows> InstalledMachine() {
    auto windows = std::make_unique<SimWindows>();
    auto files = DemoFiles();
    files.push_back({"docs\\guide.txt", {'g', 'u', 'i', 'd', 'e'}});
    windows->resources.Add("TCOMPRESS", "DATA", MakeArchive(files));
    windows->SetSettingsResource(TSetupControl{});
    EXPECT_EQ(Install(*windows), SetupExitCode::Success);
    windows->fs.DeleteFile(kAccount);
    return windows;
}

UninstallStatus QuietUninstall(SimWindows& windows) {
    sim::SimRemoval removal{windows.registry, windows.fs};
    sim::FaultyRemoval faultyRemoval{removal, windows.faults};
    UninstallServices services{windows.faultyFs, windows.faultyRegistry, faultyRemoval, windows.dialogs};
    return RunUninstall(services, kLog, UninstallMode::Quiet);
}

// What an uninstall leaves: the files and registry values, the installation's folder, and the uninstaller
// in the Windows folder, which every installation shares and none removes (its bytes left out).
struct Left {
    Files files;
    std::vector<std::string> registry;
    bool folder = false;
    bool operator==(const Left&) const = default;
};

Left LeftOn(SimWindows& windows) {
    Left left{FilesOf(windows), RegistryOf(windows), windows.fs.DirectoryExists(kDest)};
    left.files["C:\\WINDOWS\\unnorv.exe"].clear();
    return left;
}

const Scenario kRemovalScenarios[] = {
    {"delete", sim::kFaultDelete, false},
    {"delete", sim::kFaultDelete, true},
    {"remove directory", sim::kFaultRemoveDirectory, false},
    {"remove directory", sim::kFaultRemoveDirectory, true},
    {"registry delete", sim::kFaultRegDelete, false},
    {"registry delete", sim::kFaultRegDelete, true},
    // A key that cannot be opened is no key that is not there: what it decides stays, and the log with it.
    {"registry open", sim::kFaultRegOpen, false},
    {"registry open", sim::kFaultRegOpen, true},
    // A key that could not be deleted and then cannot be opened either is not gone.
    {"registry delete and open", sim::kFaultRegDelete | sim::kFaultRegOpen, true},
    // The entry is deleted, the log cannot go, and the entry cannot be written back either.
    {"delete, registry delete and write back", sim::kFaultRegDelete | sim::kFaultDelete | sim::kFaultRegCreate |
                                                   sim::kFaultRegWrite, true},
    {"read", sim::kFaultOpenRead | sim::kFaultRead, false},
};

// Removed (and Refused, which says the same of the installation's own things) only when nothing of the
// installation is left; Incomplete only when something is, with the log kept so that a second run
// removes the rest; a log not acted on changes nothing.
TEST(QuietUninstallSweep, TheStatusTellsWhatEveryFailingCallLeft) {
    SimWindows fresh;
    const Left nothing = LeftOn(fresh);
    for (const auto& scenario : kRemovalScenarios) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(Context(scenario, n));
            const auto windows = InstalledMachine();
            const Left installed = LeftOn(*windows);
            windows->faults.FailNth(scenario.ops, n, scenario.persistent);
            const UninstallStatus status = QuietUninstall(*windows);
            if (windows->faults.Fired() == 0) break;
            windows->faults.Clear();
            EXPECT_TRUE(windows->dialogs.Shown().empty());
            switch (status) {
                case UninstallStatus::Removed:
                case UninstallStatus::Refused: EXPECT_EQ(LeftOn(*windows), nothing) << "removed, but not all"; break;
                case UninstallStatus::Incomplete:
                    EXPECT_NE(LeftOn(*windows), nothing) << "incomplete, but nothing is left";
                    // The installation's folder itself goes last, after the log and the entry.
                    if (windows->fs.FileBytes(kLog)) {
                        EXPECT_EQ(QuietUninstall(*windows), UninstallStatus::Removed) << "a second run cannot finish";
                        EXPECT_EQ(LeftOn(*windows), nothing);
                    } else {
                        EXPECT_EQ(LeftOn(*windows).files, nothing.files);
                    }
                    break;
                case UninstallStatus::LogProblem: EXPECT_EQ(LeftOn(*windows), installed) << "changed"; break;
                case UninstallStatus::Cancelled: ADD_FAILURE() << "a quiet run cancelled"; break;
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace sp::test
