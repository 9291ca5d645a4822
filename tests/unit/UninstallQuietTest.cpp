// The uninstaller without questions (unnorv /S <log>): the switch on its command line, and every outcome
// of a quiet run with no box at all and the same exit status as when it asks.
#include <gtest/gtest.h>

#include "UninstallScene.h"
#include "uninstall/CommandLine.h"

namespace sp::test {
namespace {

// The switch counts in either case, but just as a word of its own: "/Setup\install.log" begins
// with /S and is still taken whole as the log's path. What follows the switch is the path, blanks
// and all, without the quotes around it or the blanks after it. With nothing there the path is
// empty.
TEST(UninstallQuietCommandLine, TheSwitchStandsBeforeTheLogPath) {
    const struct {
        const char* commandLine;
        bool quiet;
        const char* logPath;
    } cases[] = {
        {"\"C:\\WINDOWS\\unnorv.exe\" /S C:\\Program Files\\Norvane\\install.log", true,
         "C:\\Program Files\\Norvane\\install.log"},
        {"\"C:\\WINDOWS\\unnorv.exe\" /s \"C:\\Program Files\\Norvane\\install.log\"  ", true,
         "C:\\Program Files\\Norvane\\install.log"},
        {"C:\\WINDOWS\\unnorv.exe /S C:\\Apps\\install.log", true, "C:\\Apps\\install.log"},
        {"unnorv /S", true, ""},
        {"\"C:\\WINDOWS\\unnorv.exe\" C:\\Program Files\\Norvane\\install.log", false,
         "C:\\Program Files\\Norvane\\install.log"},
        {"\"C:\\WINDOWS\\unnorv.exe\" /Setup\\install.log", false, "/Setup\\install.log"},
        {"\"C:\\WINDOWS\\unnorv.exe\" C:\\S\\install.log", false, "C:\\S\\install.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const UninstallCommand command = ParseUninstallCommandLine(c.commandLine);
        EXPECT_EQ(command.quiet, c.quiet);
        EXPECT_EQ(command.logPath, c.logPath);
    }
}

// Runs the quiet mode through the scene's fault-injecting services, so that a fault set on the
// scene beforehand reaches the run. No answer is queued, because a quiet run asks nothing.
struct QuietScene : UninstallScene {
    UninstallStatus Quiet(const std::string& logPath = kLog) {
        UninstallServices services{faultyFiles, faultyRegistry, faultyRemoval, dialogs};
        const UninstallStatus status = RunUninstall(services, logPath, UninstallMode::Quiet);
        // Checked in the helper, so that each quiet run here is held to showing no box; being an
        // EXPECT, it still lets the status go back to the caller.
        EXPECT_TRUE(dialogs.Shown().empty()) << LastText();
        return status;
    }
};

TEST(QuietUninstall, EachOutcomeHasTheStatusItHasWhenAskedAndShowsNoBox) {
    const struct {
        const char* name;
        std::function<void(QuietScene&)> arrange;
        std::string logPath;
        UninstallStatus status;
    } cases[] = {
        {"everything removed", [](QuietScene&) {}, kLog, UninstallStatus::Removed},
        {"no log there", [](QuietScene&) {}, kDest + "missing.log", UninstallStatus::LogProblem},
        {"no log given", [](QuietScene&) {}, "", UninstallStatus::LogProblem},
        {"a file that cannot be removed", [](QuietScene& s) { s.faults.FailNth(sim::kFaultDelete, 1); }, kLog,
         UninstallStatus::Incomplete},
        {"a log that names a file outside",
         [](QuietScene& s) {
             // Element 1 is the product's name, so inserting at 2 puts the foreign file ahead of
             // the log's own copies.
             auto lines = FullLogLines();
             lines.insert(lines.begin() + 2, "Copy: C:\\victim.txt");
             // The file has to exist, so that the refusal is about where it lies and not about a
             // file that is gone.
             s.files.PutFile("C:\\victim.txt", std::string("not the installation's"));
             s.WriteLog(lines);
         },
         kLog, UninstallStatus::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case: a run changes files and registry, and a fault set by one case
        // must not reach the next.
        QuietScene scene;
        c.arrange(scene);
        EXPECT_EQ(scene.Quiet(c.logPath), c.status);
    }
}

TEST(QuietUninstall, RemovesWhatTheAskingRunRemoves) {
    QuietScene scene;
    EXPECT_EQ(scene.Quiet(), UninstallStatus::Removed);
    EXPECT_FALSE(scene.files.DirectoryExists("C:\\Program Files\\Norvane"));
    EXPECT_FALSE(scene.registry->KeyExists(HKLM, kUninstallKey));
    EXPECT_FALSE(scene.registry->KeyExists(HKLM, kAppPathKey));
    for (const auto& link : kShortcuts) EXPECT_FALSE(scene.files.FileExists(link)) << link;
    EXPECT_TRUE(scene.files.FileExists("C:\\Program Files\\Other\\Other.exe"));
}

// A log that cannot go keeps the entry for another run, its quiet command included, so that the
// unattended uninstall can be run again as it stands.
TEST(QuietUninstall, AnEntryWrittenBackKeepsItsQuietCommand) {
    QuietScene scene;
    const std::string quiet = "\"C:\\WINDOWS\\unnorv.exe\" /S " + kLog;
    scene.registry->SetString(HKLM, kUninstallKey, "QuietUninstallString", quiet);
    {
        // The open handle keeps the simulated log from being deleted; the block closes it before
        // the second run, which could not finish otherwise.
        auto held = scene.files.Open(kLog, FileOpenMode::Read);
        EXPECT_EQ(scene.Quiet(), UninstallStatus::Incomplete);
    }
    EXPECT_TRUE(scene.files.FileExists(kLog));
    EXPECT_EQ(scene.registry->GetString(HKLM, kUninstallKey, "QuietUninstallString"), quiet);
    // The path comes from the stored command itself: parsing drops the quoted program and the /S
    // and leaves kLog.
    EXPECT_EQ(scene.Quiet(ParseUninstallCommandLine(quiet).logPath), UninstallStatus::Removed);
    EXPECT_FALSE(scene.registry->KeyExists(HKLM, kUninstallKey));
}

}  // namespace
}  // namespace sp::test
