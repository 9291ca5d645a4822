// The installation run under failing file, registry and link operations. Each sweep installs over an older
// installation (with a user-edited "sites.ini" and a subfolder) and fails the Nth call of one kind of
// operation, for N = 1, 2, ... until no call fails any more; whatever happens, no file of the user's is
// lost or left half-written, no temporary file stays, and a run that ends with an error says what failed.
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/ReplacingFile.h"
#include "support/SimWindows.h"

namespace sp::test {
namespace {

using sim::FaultPlan;

const std::string kDest = "C:\\Program Files\\Norvane\\";
const std::string kUserSites = "[My sites]\r\nHost=ftp.mine.example\r\n";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The demo product with a subfolder two levels deep, and a file whose path is 252 characters long: one
// too many for the target's name with ".partial" added, while its backup's path just fits.
const std::vector<DemoFile>& Payload() {
    static const std::vector<DemoFile> files = [] {
        auto all = DemoFiles();
        all.push_back({"docs\\guide.txt", Bytes("Norvane guide\r\nUploading a folder.\r\n")});
        all.push_back({"docs\\deep\\notes.txt", Bytes(std::string(20000, 'n'))});
        all.push_back({"docs\\" + std::string(218, 'L') + ".txt", Bytes(std::string(9000, 'l'))});
        return all;
    }();
    return files;
}

bool IsUninstaller(const DemoFile& file) { return AsciiUpper(file.name) == "UNNORV.EXE"; }
bool IsSites(const DemoFile& file) { return AsciiUpper(file.name) == "SITES.INI"; }
std::vector<uint8_t> OldBytes(const DemoFile& file) { return Bytes("old " + file.name); }

// What the user saw of one run.
struct RunOutcome {
    std::vector<std::string> errors;   // texts of the error boxes
    std::vector<std::string> notices;  // texts of the information boxes
    bool finished = false;             // the wizard reached its finish page
};

struct FaultSweep : ::testing::Test {
    std::unique_ptr<SimWindows> windows;

    // A machine with the older installation on it and the setup started, waiting on its welcome page.
    void NewMachine() {
        windows = std::make_unique<SimWindows>();
        windows->resources.Add("TCOMPRESS", "DATA", MakeArchive(Payload()));
        for (const auto& file : Payload()) {
            if (IsSites(file)) continue;
            windows->fs.PutFile(IsUninstaller(file) ? "C:\\WINDOWS\\unnorv.exe" : kDest + file.name, OldBytes(file));
        }
        windows->fs.PutFile(kDest + "sites.ini", kUserSites);
        windows->StartSetup();
    }

    // Walks the wizard through one installation, answering every box the run may show.
    RunOutcome Install(bool backup) {
        RunOutcome outcome;
        windows->dialogs.OnShow([&](const MessageBoxRequest& box) {
            if (box.text == kBackupQuestion) {
                windows->dialogs.Answer(backup ? ModalAnswer::Yes : ModalAnswer::No);
            } else if (box.text == kShortcutQuestion) {
                windows->dialogs.Answer(ModalAnswer::Yes);
            } else if (box.kind == MessageKind::Error) {
                outcome.errors.push_back(box.text);
                windows->dialogs.Answer(ModalAnswer::Ok);
            } else if (box.kind == MessageKind::Information) {
                outcome.notices.push_back(box.text);
                windows->dialogs.Answer(ModalAnswer::Ok);
            }
        });
        windows->Press(windows->Wizard().btnNext);
        windows->Press(windows->Wizard().btnNext);
        outcome.finished = windows->Main().WizardState == 3;
        windows->dialogs.OnShow(nullptr);
        return outcome;
    }

    std::optional<std::vector<uint8_t>> Bytes(const std::string& path) const { return windows->fs.FileBytes(path); }

    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> found;
        for (const auto& path : windows->fs.AllFiles())
            if (path.ends_with(ReplacingFile::kTemporarySuffix)) found.push_back(path);
        return found;
    }

    // Each original is byte-identical, in place or in the backup, or was replaced by the complete new file;
    // nothing is partial, "sites.ini" is the user's, no temporary file is left.
    void ExpectNothingLost(bool backup, const RunOutcome& outcome, const std::string& context) {
        SCOPED_TRACE(context);
        for (const auto& file : Payload()) {
            if (IsSites(file)) continue;
            const std::string path = IsUninstaller(file) ? "C:\\WINDOWS\\" + file.name : kDest + file.name;
            const auto now = Bytes(path);
            const bool old = now == OldBytes(file);
            const bool fresh = now == file.bytes;
            const bool mayBeInBackup = backup && !IsUninstaller(file);
            EXPECT_TRUE(old || fresh || (!now && mayBeInBackup)) << path << " is neither the old nor the new file";
            if (IsUninstaller(file)) continue;  // its older copy in the Windows folder is replaced by design
            const bool inBackup = backup && Bytes(kDest + "Backup\\" + file.name) == OldBytes(file);
            EXPECT_TRUE(old || inBackup || (!backup && fresh)) << path << ": the original is lost";
        }
        EXPECT_EQ(windows->Text(kDest + "sites.ini"), kUserSites);
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>());
        if (!outcome.finished) {
            EXPECT_EQ(outcome.errors.size(), 1u) << "a run that stopped must say why";
        }
        for (const auto& error : outcome.errors)
            EXPECT_NE(error.find('\\'), std::string::npos) << "the error names no file or key: " << error;
    }
};

struct Scenario {
    const char* name;
    uint32_t ops;
    bool persistent;
};

const Scenario kScenarios[] = {
    {"create", sim::kFaultCreate, false},          {"create", sim::kFaultCreate, true},
    {"write", sim::kFaultWrite, false},            {"write", sim::kFaultWrite, true},
    {"flush", sim::kFaultFlush, false},            {"flush", sim::kFaultFlush, true},
    {"move", sim::kFaultMove, false},              {"move", sim::kFaultMove, true},
    {"delete", sim::kFaultDelete, false},          {"delete", sim::kFaultDelete, true},
    {"make directory", sim::kFaultMakeDirectory, false}, {"make directory", sim::kFaultMakeDirectory, true},
    {"set time", sim::kFaultSetTime, true},        {"set attributes", sim::kFaultSetAttributes, true},
    {"read", sim::kFaultRead | sim::kFaultOpenRead, false},
    {"registry create", sim::kFaultRegCreate, false}, {"registry write", sim::kFaultRegWrite, false},
    {"registry open", sim::kFaultRegOpen, false},  {"link save", sim::kFaultLinkSave, true},
};

TEST_F(FaultSweep, EveryFailingCallLeavesTheUsersFilesWholeAndNamesWhatFailed) {
    for (const auto& scenario : kScenarios) {
        for (const bool backup : {true, false}) {
            for (int n = 1;; ++n) {
                const std::string context = std::string(scenario.name) + (scenario.persistent ? " from" : " at") +
                                            " call " + std::to_string(n) + (backup ? ", backup" : ", no backup");
                NewMachine();
                windows->faults.FailNth(scenario.ops, n, scenario.persistent);
                const RunOutcome outcome = Install(backup);
                if (windows->faults.Fired() == 0) break;
                ExpectNothingLost(backup, outcome, context);
                if (HasFailure()) return;
            }
        }
    }
}

TEST_F(FaultSweep, AFullDiskAnywhereInThePayloadStopsTheRunNamingTheFile) {
    NewMachine();
    const double before = windows->fs.FreeSpace('C');
    Install(false);
    const auto needed = static_cast<int64_t>(before - windows->fs.FreeSpace('C'));
    // A limit between two write calls acts as one at the later call. The codecs write 8 KB at a time, so
    // limits 1021 bytes apart fall into every one of their writes; the log's short lines are of the same kind.
    for (const bool backup : {true, false}) {
        for (int64_t free = 0; free < needed + 60000; free += 1021) {
            NewMachine();
            windows->fs.SetFreeSpace('C', static_cast<double>(free));
            const RunOutcome outcome = Install(backup);
            ExpectNothingLost(backup, outcome, "free " + std::to_string(free) + (backup ? ", backup" : ""));
            for (const auto& error : outcome.errors)
                EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
            if (HasFailure()) return;
        }
    }
}

// A crash at any point, then the setup run again: every file is the new one, and every file the first run
// found in place is in the backup.
TEST_F(FaultSweep, ACrashAnywhereIsMendedByTheNextInstallation) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE("crash at mutating call " + std::to_string(n));
        NewMachine();
        windows->faults.CrashAt(n);
        Install(true);
        if (windows->faults.Fired() == 0) break;
        windows->faults.Clear();
        windows->program.reset();
        windows->StartSetup();
        const RunOutcome again = Install(true);
        EXPECT_TRUE(again.finished);
        EXPECT_EQ(again.errors, std::vector<std::string>());
        for (const auto& file : Payload()) {
            if (IsSites(file)) continue;
            EXPECT_EQ(Bytes(IsUninstaller(file) ? "C:\\WINDOWS\\" + file.name : kDest + file.name), file.bytes)
                << file.name;
            // The second run backs up what is in place, but not its own copies over the first run's backups.
            if (!IsUninstaller(file)) {
                EXPECT_EQ(Bytes(kDest + "Backup\\" + file.name), OldBytes(file)) << file.name;
            }
        }
        EXPECT_EQ(windows->Text(kDest + "sites.ini"), kUserSites);
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>());
        if (HasFailure()) return;
    }
}

// Backups that cannot be made stop the run before any file is expanded, naming the file.
TEST_F(FaultSweep, ABackupThatCannotBeMadeStopsTheRunBeforeAnythingIsOverwritten) {
    const struct {
        const char* name;
        std::function<void(SimFileSystem&)> arrange;
        const char* named;
    } cases[] = {
        {"a file named Backup in the way",
         [](SimFileSystem& fs) { fs.PutFile(kDest + "Backup", std::string("not a folder")); }, "Norvane.exe"},
        {"a read-only older backup",
         [](SimFileSystem& fs) {
             fs.PutFile(kDest + "Backup\\docs\\guide.txt", std::string("older guide"), kFileAttributeReadOnly);
         },
         "docs\\guide.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewMachine();
        c.arrange(windows->fs);
        const RunOutcome outcome = Install(true);
        EXPECT_FALSE(outcome.finished);
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_EQ(outcome.errors[0].rfind(kDest + c.named + ": ", 0), 0u) << outcome.errors[0];
        for (const auto& file : Payload()) {
            if (IsSites(file) || IsUninstaller(file)) continue;
            const auto now = Bytes(kDest + file.name);
            EXPECT_TRUE(!now || now == OldBytes(file)) << file.name << " was overwritten";
        }
        EXPECT_EQ(Bytes("C:\\WINDOWS\\unnorv.exe"), OldBytes(Payload()[4]));
    }
}

// The older backup gives way in the rename that puts the file in its place: a file that cannot be moved
// (open in another program) leaves the older backup, perhaps the user's only copy, as it was.
TEST_F(FaultSweep, AnOlderBackupSurvivesAFileThatCannotBeMovedToTheBackup) {
    NewMachine();
    const std::string olderBackup = "the user's own readme";
    windows->fs.PutFile(kDest + "Backup\\README.TXT", olderBackup);
    const auto elsewhere = windows->fs.Open(kDest + "README.TXT", FileOpenMode::Read);
    const RunOutcome outcome = Install(true);
    EXPECT_FALSE(outcome.finished);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors[0].rfind(kDest + "README.TXT: ", 0), 0u) << outcome.errors[0];
    EXPECT_EQ(windows->Text(kDest + "Backup\\README.TXT"), olderBackup);
    EXPECT_EQ(windows->Text(kDest + "README.TXT"), "old README.TXT");
}

// An entry whose name climbs out of the destination ends the run before the backups, which would
// otherwise move (or, where the name leads back to itself, delete) a file outside it.
TEST_F(FaultSweep, AnEntryNameThatLeavesTheDestinationStopsTheRunBeforeAnyBackup) {
    const struct {
        const char* name;  // from "C:\Program Files\Norvane\"
        const char* victim;
    } cases[] = {
        {"..\\..\\VICTIM.TXT", "C:\\VICTIM.TXT"},
        {"..\\..\\..\\..\\VICTIM.TXT", "C:\\VICTIM.TXT"},  // stops at the root: the backup is the file itself
        {"..\\Other\\DATA.DB", "C:\\Program Files\\Other\\DATA.DB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewMachine();
        // The writer refuses such names: the entry is written under a stand-in of the same length and
        // renamed in the archive's bytes.
        const std::string name = c.name;
        const std::string standIn(name.size(), 'z');
        auto files = Payload();
        const std::string own = "the product's own";
        files.push_back({standIn, std::vector<uint8_t>(own.begin(), own.end())});
        auto archive = MakeArchive(files);
        const auto at = std::search(archive.begin(), archive.end(), standIn.begin(), standIn.end());
        ASSERT_NE(at, archive.end());
        std::copy(name.begin(), name.end(), at);
        windows->resources.Add("TCOMPRESS", "DATA", archive);
        windows->fs.PutFile(c.victim, std::string("not the product's"));

        const RunOutcome outcome = Install(true);
        EXPECT_FALSE(outcome.finished);
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_NE(outcome.errors[0].find("would leave the target directory"), std::string::npos) << outcome.errors[0];
        EXPECT_EQ(windows->Text(c.victim), "not the product's");
        for (const auto& path : windows->fs.AllFiles()) EXPECT_NE(path.rfind(kDest + "Backup\\", 0), 0u) << path;
        for (const auto& file : Payload()) {
            if (IsSites(file) || IsUninstaller(file)) continue;
            EXPECT_EQ(Bytes(kDest + file.name), OldBytes(file)) << file.name;
        }
    }
}

// Installing again: a file the user changed since replaces its older backup; the setup's own copies, as
// the first installation left them, do not take the place of the originals it backed up.
TEST_F(FaultSweep, AnOlderBackupGivesWayToAChangedFileButNotToTheSetupsOwnCopy) {
    NewMachine();
    ASSERT_TRUE(Install(true).finished);
    windows->fs.PutFile(kDest + "README.TXT", std::string("edited by the user"));
    windows->program.reset();
    windows->StartSetup();
    ASSERT_TRUE(Install(true).finished);
    EXPECT_EQ(windows->Text(kDest + "Backup\\README.TXT"), "edited by the user");
    for (const auto& file : Payload()) {
        if (IsSites(file) || IsUninstaller(file) || file.name == "README.TXT") continue;
        EXPECT_EQ(Bytes(kDest + "Backup\\" + file.name), OldBytes(file)) << file.name;
        EXPECT_EQ(Bytes(kDest + file.name), file.bytes) << file.name;
    }
}

TEST_F(FaultSweep, BackupsOfFilesInSubfoldersKeepTheirPlaceBelowBackup) {
    NewMachine();
    const RunOutcome outcome = Install(true);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(Bytes(kDest + "Backup\\docs\\guide.txt"), OldBytes(Payload()[6]));
    EXPECT_EQ(Bytes(kDest + "Backup\\docs\\deep\\notes.txt"), OldBytes(Payload()[7]));
    EXPECT_EQ(Bytes(kDest + "docs\\deep\\notes.txt"), Payload()[7].bytes);
}

TEST_F(FaultSweep, FilesThatCouldNotBeReplacedAreNamedInOneBoxBeforeTheFinishPage) {
    NewMachine();
    windows->fs.SetAttributes(kDest + "README.TXT", kFileAttributeReadOnly);
    windows->fs.SetAttributes(kDest + "docs\\guide.txt", kFileAttributeReadOnly);
    const RunOutcome outcome = Install(false);
    EXPECT_TRUE(outcome.finished);
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0],
              "Setup could not replace these files, because they are in use or read-only:\r\n\r\n" + kDest +
                  "README.TXT\r\n" + kDest +
                  "docs\\guide.txt\r\n\r\nThey were left as they were. Close the programs that use them and run "
                  "Setup again.");
    EXPECT_EQ(Bytes(kDest + "README.TXT"), OldBytes(Payload()[2]));
    EXPECT_EQ(windows->dialogs.Texts().back(), outcome.notices[0]);
}

TEST_F(FaultSweep, ARegistryFailureOnTheUninstallEntryEndsTheRunNamingTheKey) {
    NewMachine();
    windows->faults.FailNth(sim::kFaultRegCreate, 1);
    const RunOutcome outcome = Install(false);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors[0],
              "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane: the key cannot "
              "be created");
}

}  // namespace
}  // namespace sp::test
