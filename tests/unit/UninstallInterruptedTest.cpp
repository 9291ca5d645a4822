// The quiet uninstall (unnorv /S <log>) killed at every call that changes the machine, or with every kind
// of removal call failing at each position, once or from then on; then run again. The installation is
// the setup's own, made on the simulated Windows over files of the user's and another product: whatever
// the first run leaves, nothing of theirs is removed, the second run removes the rest, and no uninstall
// entry is left without the log it names (nor a log without an entry, but for the one listed case).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "platform/sim/FaultyRemoval.h"
#include "platform/sim/SimRemoval.h"
#include "setup/SetupCommand.h"
#include "support/SimWindows.h"
#include "uninstall/UninstallPlan.h"
#include "uninstall/Uninstaller.h"

namespace sp::test {
namespace {

const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kLog = kDest + "install.log";
const std::string kEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";
const std::string kOtherEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other";
const std::string kOtherAppPath = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Other.exe";
const std::string kOtherLog = "C:\\Program Files\\Other\\install.log";

// What is the user's or another product's, and must be there, as it was, after every run.
const std::map<std::string, std::string> kTheirFiles = {
    {kDest + "notes.txt", "the user's notes beside the product"},
    {kDest + "letters\\letter.txt", "a folder of the user's below the destination"},
    {kDest + "docs\\mine.txt", "the user's file in a folder the product's files use"},
    {kDest + "Backup\\mine.txt", "the user's own file in Backup"},
    {kDest + "Backup\\README.TXT", "the README the setup replaced, backed up"},
    {"C:\\WINDOWS\\Desktop\\Mine.lnk", "the user's shortcut"},
    {"C:\\WINDOWS\\Start Menu\\Programs\\Norvane Help.lnk", "the user's shortcut of a similar name"},
    {"C:\\WINDOWS\\SendTo\\Norvane.lnk.bak", "the user's copy of the product's shortcut"},
    {"C:\\Program Files\\Other\\Other.exe", "another product"},
    {kOtherLog, "*** Install started: x\r\nAppName: Other\r\n"},
};

struct TheirValue {
    RegistryRoot root;
    std::string key;
    std::string name;
    std::string value;
};

const std::vector<TheirValue> kTheirValues = {
    {RegistryRoot::LocalMachine, kOtherEntry, "DisplayName", "Other"},
    {RegistryRoot::LocalMachine, kOtherEntry, "UninstallString", "C:\\WINDOWS\\unnorv.exe " + kOtherLog},
    {RegistryRoot::LocalMachine, kOtherAppPath, "", "C:\\Program Files\\Other\\Other.exe"},
    {RegistryRoot::CurrentUser, "Software\\Kelmar\\Norvane", "LastSite", "ftp.mine.example"},
};

struct NoWizard : SetupFrontEnd {
    bool WriteToConsole(const std::string&) override { return false; }
    SetupExitCode RunWizard(const SetupCommandLine&, RunAccount*) override {
        ADD_FAILURE() << "the wizard ran";
        return SetupExitCode::Cancelled;
    }
};

// The product installed unattended, with backups, over the user's older README and beside the files above.
std::unique_ptr<SimWindows> InstalledMachine() {
    auto windows = std::make_unique<SimWindows>();
    auto files = DemoFiles();
    files.push_back({"docs\\guide.txt", {'g', 'u', 'i', 'd', 'e'}});
    files.push_back({"docs\\deep\\notes.txt", {'n'}});
    windows->resources.Add("TCOMPRESS", "DATA", MakeArchive(files));
    windows->SetSettingsResource(TSetupControl{});
    for (const auto& [path, text] : kTheirFiles)
        if (path != kDest + "Backup\\README.TXT") windows->fs.PutFile(path, text);
    windows->fs.PutFile(kDest + "README.TXT", kTheirFiles.at(kDest + "Backup\\README.TXT"));
    for (const auto& value : kTheirValues) windows->registry.SetString(value.root, value.key, value.name, value.value);
    NoWizard frontEnd;
    EXPECT_EQ(RunSetupCommand(windows->Services(), windows->dialogs, frontEnd, "/S"), SetupExitCode::Success);
    EXPECT_EQ(windows->links.Links().size(), 3u);
    return windows;
}

UninstallStatus QuietUninstall(SimWindows& windows) {
    sim::SimRemoval removal{windows.registry, windows.fs};
    sim::FaultyRemoval faultyRemoval{removal, windows.faults};
    UninstallServices services{windows.faultyFs, windows.faultyRegistry, faultyRemoval, windows.dialogs};
    const UninstallStatus status = RunUninstall(services, kLog, UninstallMode::Quiet);
    EXPECT_TRUE(windows.dialogs.Shown().empty());
    return status;
}

void Folders(SimWindows& windows, const std::string& folder, std::vector<std::string>& found) {
    for (const auto& name : windows.fs.SubDirectories(folder)) {
        const std::string path = folder + (EndsInBackslash(folder) ? "" : "\\") + name;
        found.push_back(path);
        Folders(windows, path, found);
    }
}

// The machine as an uninstall leaves it: every file with its bytes, every folder, every registry value and
// whether the product's entry is there (a key with no values too).
struct Machine {
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> folders;
    std::vector<std::string> registry;
    bool entry = false;
    bool operator==(const Machine&) const = default;
};

Machine MachineOf(SimWindows& windows) {
    Machine machine{windows.FilesAndBytes(), {}, {}, windows.registry.KeyExists(RegistryRoot::LocalMachine, kEntry)};
    Folders(windows, "C:\\", machine.folders);
    for (const auto& value : windows.registry.ReadBack())
        machine.registry.push_back(std::to_string(static_cast<int>(value.root)) + "\\" + value.keyPath + "|" +
                                   value.name + "=" + value.value.data);
    return machine;
}

void PrintTo(const Machine& machine, std::ostream* os) {
    *os << (machine.entry ? "the entry, " : "no entry, ") << machine.files.size() << " files, "
        << machine.folders.size() << " folders";
    for (const auto& value : machine.registry)
        if (value.find("Uninstall\\Norvane|") != std::string::npos) *os << "\n    " << value;
}

void ExpectTheirsKept(SimWindows& windows) {
    for (const auto& [path, text] : kTheirFiles) EXPECT_EQ(windows.Text(path), text) << path;
    for (const auto& value : kTheirValues)
        EXPECT_EQ(windows.registry.GetString(value.root, value.key, value.name), value.value)
            << value.key << " [" << value.name << "]";
}

// A run killed after it deleted the entry and before it deleted the log (or, where the log could not go,
// before the entry written back names it again) leaves the log with no entry to start another run: the
// one such state the order of the uninstaller's last steps accepts. The log can still be given to
// C:\WINDOWS\unnorv.exe by hand, and that run finishes.
bool KilledBetweenEntryAndLog(const sim::FaultPlan& plan) {
    const std::string entry = "HKEY_LOCAL_MACHINE\\" + kEntry;
    const auto& trace = plan.Trace();
    const auto entryDeleted = std::find(trace.begin(), trace.end(), "reg-delete " + entry);
    const auto firstFailure = std::find_if(trace.begin(), trace.end(),
                                           [](const std::string& call) { return call.starts_with("fail "); });
    if (entryDeleted == trace.end() || firstFailure == trace.end() || firstFailure < entryDeleted) return false;
    return *firstFailure == "fail delete " + kLog || *firstFailure == "fail reg-create " + entry ||
           *firstFailure == "fail reg-write " + entry + " [UninstallString]";
}

// What the first run meets besides its faults.
struct Scene {
    const char* name;
    bool logInUse;  // another program has the log open while the first run removes (so it cannot go)
};

const Scene kScenes[] = {{"as installed", false}, {"the log in use", true}};

struct Interruption {
    const char* name;
    std::function<void(sim::FaultPlan&, int)> plan;
    bool crash;
};

void FailEach(uint32_t ops, bool persistent, sim::FaultPlan& plan, int n) { plan.FailNth(ops, n, persistent); }

const Interruption kInterruptions[] = {
    {"killed at mutating call", [](sim::FaultPlan& plan, int n) { plan.CrashAt(n); }, true},
    {"delete fails at call", std::bind_front(FailEach, sim::kFaultDelete, false), false},
    {"delete fails from call", std::bind_front(FailEach, sim::kFaultDelete, true), false},
    {"remove directory fails at call", std::bind_front(FailEach, sim::kFaultRemoveDirectory, false), false},
    {"remove directory fails from call", std::bind_front(FailEach, sim::kFaultRemoveDirectory, true), false},
    {"registry delete fails at call", std::bind_front(FailEach, sim::kFaultRegDelete, false), false},
    {"registry delete fails from call", std::bind_front(FailEach, sim::kFaultRegDelete, true), false},
    // The entry written back when the log cannot go.
    {"registry create or write fails at call",
     std::bind_front(FailEach, sim::kFaultRegCreate | sim::kFaultRegWrite, false), false},
    {"registry create or write fails from call",
     std::bind_front(FailEach, sim::kFaultRegCreate | sim::kFaultRegWrite, true), false},
};

struct InterruptedUninstall : ::testing::Test {
    Machine installed;
    Machine nothing;  // what a whole uninstall leaves

    void SetUp() override {
        const auto windows = InstalledMachine();
        installed = MachineOf(*windows);
        ASSERT_EQ(QuietUninstall(*windows), UninstallStatus::Removed);
        nothing = MachineOf(*windows);
        ExpectTheirsKept(*windows);
        ASSERT_FALSE(nothing.entry);
        ASSERT_FALSE(windows->fs.FileExists(kDest + "Norvane.exe"));
        ASSERT_FALSE(windows->fs.DirectoryExists(kDest + "docs\\deep"));
    }

    // After the first run: nothing of theirs is gone; an entry names the log and the log is there, or
    // neither is there and nothing of the installation is left. Returns whether it was the listed case.
    bool ExpectUninstallable(SimWindows& windows, UninstallStatus status) {
        ExpectTheirsKept(windows);
        const Machine now = MachineOf(windows);
        const bool log = windows.fs.FileExists(kLog);
        const auto command = windows.registry.GetString(RegistryRoot::LocalMachine, kEntry, "UninstallString");
        const auto shown = windows.registry.GetString(RegistryRoot::LocalMachine, kEntry, "DisplayName");
        // An entry: Apps & Features lists it, or it starts a run. (A key with neither is no entry.)
        if (command || shown) {
            EXPECT_TRUE(CommandNamesLog(command, kLog)) << "the entry left starts no uninstall: "
                                                        << command.value_or("(no UninstallString)");
            EXPECT_TRUE(log) << "the entry names a log that is gone";
        } else if (log) {
            EXPECT_TRUE(KilledBetweenEntryAndLog(windows.faults)) << "a log is left with no entry";
            return true;
        } else {
            EXPECT_EQ(now, nothing) << "left without the log and the entry to remove it";
        }
        switch (status) {
            case UninstallStatus::Removed:
            case UninstallStatus::Refused: EXPECT_EQ(now, nothing) << "removed, but not all"; break;
            case UninstallStatus::Incomplete: break;
            case UninstallStatus::LogProblem: EXPECT_EQ(now, installed) << "no usable log, but changed"; break;
            case UninstallStatus::Cancelled: ADD_FAILURE() << "a quiet run cancelled"; break;
        }
        return false;
    }
};

TEST_F(InterruptedUninstall, NothingOfTheirsGoesAndASecondRunRemovesTheRest) {
    for (const auto& scene : kScenes) {
        for (const auto& interruption : kInterruptions) {
            int listedCase = 0;
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(scene.name) + ", " + interruption.name + " " + std::to_string(n));
                const auto windows = InstalledMachine();
                std::unique_ptr<FileStream> logHeld;
                if (scene.logInUse) logHeld = windows->fs.Open(kLog, FileOpenMode::Read);
                interruption.plan(windows->faults, n);
                const UninstallStatus first = QuietUninstall(*windows);
                if (windows->faults.Fired() == 0) break;
                windows->faults.Clear();
                logHeld.reset();
                if (!interruption.crash) {
                    EXPECT_NE(first, UninstallStatus::Removed) << "a call failed, yet all is said to be removed";
                }
                listedCase += ExpectUninstallable(*windows, interruption.crash ? UninstallStatus::Incomplete : first);

                const bool log = windows->fs.FileExists(kLog);
                const UninstallStatus second = QuietUninstall(*windows);
                EXPECT_EQ(second, log ? UninstallStatus::Removed : UninstallStatus::LogProblem);
                EXPECT_EQ(MachineOf(*windows), nothing) << "the second run did not finish";
                ExpectTheirsKept(*windows);
                if (HasFailure()) return;
            }
            // The listed case shows in each sweep that kills the run: at the log's deletion, and where the log
            // is in use, at the first two calls of the entry's write-back too.
            if (interruption.crash) {
                EXPECT_EQ(listedCase, scene.logInUse ? 3 : 1);
            }
        }
    }
}

// The log cannot go (another program has it open), so the entry, deleted just before, is written back;
// that stops part-way (only registry calls are left, so failing each of them from there on is the run
// killed there). What is left of the entry still starts the uninstall on this log, or is a key with
// nothing in it, and the next run removes it with the log. An entry left with DisplayName alone, or an
// empty key, names no log: a run that took it for another installation's would leave it (in Apps &
// Features, with the name) and end with status 4.
TEST_F(InterruptedUninstall, AnEntryWrittenBackInPartIsRemovedByTheNextRun) {
    const struct {
        const char* name;
        int n;  // of the write-back's calls: 1 makes the key, 2 and on write its values
        bool persistent;
    } cases[] = {
        {"killed once the key is made", 2, true},
        {"killed after its first value", 3, true},
        {"its first value cannot be written", 2, false},
        {"its second value cannot be written", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto windows = InstalledMachine();
        {
            const auto logHeld = windows->fs.Open(kLog, FileOpenMode::Read);
            windows->faults.FailNth(sim::kFaultRegCreate | sim::kFaultRegWrite, c.n, c.persistent);
            EXPECT_EQ(QuietUninstall(*windows), UninstallStatus::Incomplete);
            ASSERT_GT(windows->faults.Fired(), 0);
        }
        windows->faults.Clear();
        EXPECT_TRUE(windows->fs.FileExists(kLog));
        // Whatever is left of the entry starts no other log; a key with no UninstallString has nothing at all.
        const auto command = windows->registry.GetString(RegistryRoot::LocalMachine, kEntry, "UninstallString");
        if (command) {
            EXPECT_TRUE(CommandNamesLog(command, kLog)) << *command;
        } else {
            EXPECT_FALSE(windows->registry.GetString(RegistryRoot::LocalMachine, kEntry, "DisplayName"));
        }
        EXPECT_EQ(QuietUninstall(*windows), UninstallStatus::Removed);
        EXPECT_EQ(MachineOf(*windows), nothing);
        ExpectTheirsKept(*windows);
    }
}

// Only a key with nothing in it is taken for a write-back stopped part-way: one of the product's name that
// holds a value of its own and none of an entry's (a system component's, SystemComponent alone) or a
// subkey is another's, and stays as it is.
TEST_F(InterruptedUninstall, AKeyOfTheProductsNameWithAnythingInItIsNotTakenForTheEntry) {
    for (const bool subkey : {false, true}) {
        SCOPED_TRACE(subkey ? "a subkey" : "a value of its own");
        const auto windows = InstalledMachine();
        ASSERT_TRUE(windows->registry.DeleteKey(RegistryRoot::LocalMachine, kEntry));
        if (subkey) {
            windows->registry.CreateKey(RegistryRoot::LocalMachine, kEntry + "\\Parts");
        } else {
            windows->registry.SetString(RegistryRoot::LocalMachine, kEntry, "SystemComponent", "1");
        }
        QuietUninstall(*windows);
        EXPECT_TRUE(windows->registry.KeyExists(RegistryRoot::LocalMachine, kEntry));
        EXPECT_EQ(windows->registry.GetString(RegistryRoot::LocalMachine, kEntry, "SystemComponent"),
                  subkey ? std::nullopt : std::optional<std::string>("1"));
        EXPECT_EQ(windows->registry.KeyExists(RegistryRoot::LocalMachine, kEntry + "\\Parts"), subkey);
    }
}

}  // namespace
}  // namespace sp::test
