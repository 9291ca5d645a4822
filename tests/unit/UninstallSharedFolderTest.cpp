// Two installations and one install log: a second product, or the same product again, installed by the
// simulated setup into a folder that holds an installation already, and what the uninstaller started
// through each uninstall entry then removes and leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/SimRemoval.h"
#include "setup/SetupCommand.h"
#include "support/NoWizard.h"
#include "support/SimWindows.h"
#include "uninstall/CommandLine.h"
#include "uninstall/Uninstaller.h"

namespace sp::test {
namespace {

constexpr auto HKLM = RegistryRoot::LocalMachine;
const std::string kUninstallPrefix = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kShared = "C:\\Apps\\Shared";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Quillmate: its program, a README.TXT of the name Norvane's has, and the uninstaller.
std::vector<DemoFile> QuillmateFiles() {
    return {{"Quill.exe", Bytes("quill program")},
            {"README.TXT", Bytes(std::string(40000, 'q'))},
            {"unnorv.exe", Bytes("uninstaller")}};
}

TSetupControl QuillmateSettings() {
    TSetupControl settings;
    settings.ProgramName = "Quillmate";
    settings.ExeName = "Quill.exe";
    settings.RegisterExt = false;
    settings.CreatedFiles.clear();
    return settings;
}

SetupExitCode Install(SimWindows& windows, const TSetupControl& settings, const std::vector<DemoFile>& files,
                      const std::string& arguments) {
    windows.SetSettingsResource(settings);
    windows.resources.Add("TCOMPRESS", "DATA", MakeArchive(files));
    NoWizard frontEnd;
    return RunSetupCommand(windows.Services(), windows.dialogs, frontEnd, arguments);
}

// The folder as a setup that did not look at the log in its way leaves it: Quillmate installed into
// Norvane's folder, its log in the place of Norvane's. Today's setup refuses such a folder (below), so the
// tests of the uninstaller take Norvane's log away first; the rest is what that setup did.
SetupExitCode InstallQuillmateOverNorvanesLog(SimWindows& windows, const std::string& arguments) {
    windows.fs.DeleteFile(kShared + "\\install.log");
    return Install(windows, QuillmateSettings(), QuillmateFiles(), arguments);
}

std::string Command(SimWindows& windows, const std::string& product) {
    return windows.registry.GetString(HKLM, kUninstallPrefix + product, "UninstallString").value_or("");
}

// The uninstaller started with an entry's command line (its UninstallString or QuietUninstallString).
UninstallStatus UninstallThrough(SimWindows& windows, const std::string& command, std::vector<ModalAnswer> answers) {
    sim::SimRemoval removal{windows.registry, windows.fs};
    UninstallServices services{windows.fs, windows.registry, removal, windows.dialogs};
    windows.dialogs.Clear();
    for (const auto answer : answers) windows.dialogs.Answer(answer);
    const UninstallCommand parsed = ParseUninstallCommandLine(command);
    return RunUninstall(services, parsed.logPath, parsed.quiet ? UninstallMode::Quiet : UninstallMode::Ask);
}

std::vector<std::string> RegistryValues(const SimWindows& windows) {
    std::vector<std::string> values;
    for (const auto& entry : windows.registry.ReadBack())
        values.push_back(entry.keyPath + "[" + entry.name + "]=" + entry.value.data);
    return values;
}

const std::string kSharedNote =
    "\n\nThese uninstall entries of other products name this install log too:\n    Norvane\nQuillmate was "
    "installed into their folder later, and its install log took the place of theirs. Only what this log names "
    "is removed; those entries, and the files the log does not name, are left.";

// Quillmate installed into Norvane's folder: its log replaced Norvane's, and both uninstall entries name it
// (or only Norvane's, when Quillmate's run stopped before its registry step). The uninstaller, however it
// was started, can only act on the log's product: its question says that the log is Quillmate's and whose
// entry names it too; Quillmate goes, Norvane's entry and files stay, and the summary names the entry.
TEST(UninstallSharedFolder, ALogThatAnotherProductsEntryNamesSaysSoAndLeavesThatProduct) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "Quillmate's run stopped" : "Quillmate installed");
        SimWindows windows;
        ASSERT_EQ(Install(windows, TSetupControl{}, DemoFiles(), "/S /D=" + kShared), SetupExitCode::Success);
        if (stopped) windows.fs.SetFreeSpace('C', 30000);
        ASSERT_EQ(InstallQuillmateOverNorvanesLog(windows, "/S /D=" + kShared),
                  stopped ? SetupExitCode::Failed : SetupExitCode::Success);
        windows.fs.SetFreeSpace('C', 1e9);
        const auto norvaneEntry = Command(windows, "Norvane");

        const auto status = UninstallThrough(windows, norvaneEntry, {ModalAnswer::Yes, ModalAnswer::Ok});

        EXPECT_EQ(status, stopped ? UninstallStatus::Incomplete : UninstallStatus::Refused);
        ASSERT_EQ(windows.dialogs.Shown().size(), 2u);
        EXPECT_EQ(windows.dialogs.Shown()[0].request.text, "Remove Quillmate and all of its components?" + kSharedNote);
        const std::string summary = windows.dialogs.Shown()[1].request.text;
        EXPECT_NE(summary.find("These uninstall entries of other products name this install log too; they were left "
                               "alone:\n    HKEY_LOCAL_MACHINE\\" + kUninstallPrefix + "Norvane"),
                  std::string::npos)
            << summary;
        EXPECT_EQ(Command(windows, "Norvane"), norvaneEntry);
        // A log cut off after its copies leaves the last file it names: the run may have stopped on it.
        EXPECT_EQ(windows.fs.FileExists(kShared + "\\Quill.exe"), stopped);
        EXPECT_FALSE(windows.registry.KeyExists(HKLM, kUninstallPrefix + "Quillmate"));
        for (const char* name : {"Norvane.exe", "Norvane.hlp", "whatsnew.txt"})
            EXPECT_TRUE(windows.fs.FileExists(kShared + "\\" + name)) << name;
    }
}

// Unattended, nobody can be asked which product is meant: Norvane's quiet command, the same as
// Quillmate's, changes nothing.
TEST(UninstallSharedFolder, AQuietUninstallOfALogThatAnotherProductsEntryNamesChangesNothing) {
    SimWindows windows;
    ASSERT_EQ(Install(windows, TSetupControl{}, DemoFiles(), "/S /D=" + kShared), SetupExitCode::Success);
    ASSERT_EQ(InstallQuillmateOverNorvanesLog(windows, "/S /D=" + kShared), SetupExitCode::Success);
    const auto quiet = windows.registry.GetString(HKLM, kUninstallPrefix + "Norvane", "QuietUninstallString");
    ASSERT_EQ(quiet, windows.registry.GetString(HKLM, kUninstallPrefix + "Quillmate", "QuietUninstallString"));
    const auto files = windows.fs.AllFiles();
    const auto values = RegistryValues(windows);

    EXPECT_EQ(UninstallThrough(windows, quiet.value_or(""), {}), UninstallStatus::LogProblem);

    EXPECT_EQ(windows.fs.AllFiles(), files);
    EXPECT_EQ(RegistryValues(windows), values);
    EXPECT_TRUE(windows.dialogs.Shown().empty());
}

// A run stopped by a full disk while it wrote a file that was in place already (no backups): the file is
// still the one that was there, and the new log does not name it. Uninstalling leaves it as it was,
// whoever it belongs to. The log, cut off after its copies, also leaves the last file it names (a setup
// that logs a file before writing it may have stopped on that one), and names it as still there.
TEST(UninstallSharedFolder, ARunThatStoppedWhileWritingAFileLeavesThatFileToItsOwner) {
    const struct {
        const char* what;
        TSetupControl settings;
        std::vector<DemoFile> files;
        std::string written;  // what the stopped run wrote before the file it stopped on
    } cases[] = {
        {"Quillmate into Norvane's folder", QuillmateSettings(), QuillmateFiles(), "Quill.exe"},
        {"Norvane again into its folder", TSetupControl{},
         {{"Norvane.hlp", Bytes("new help")}, {"README.TXT", Bytes(std::string(40000, 'n'))}}, "Norvane.hlp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimWindows windows;
        ASSERT_EQ(Install(windows, TSetupControl{}, DemoFiles(), "/S /NOBACKUP /D=" + kShared), SetupExitCode::Success);
        const auto readme = windows.Text(kShared + "\\README.TXT");
        windows.fs.SetFreeSpace('C', 30000);
        if (c.settings.ProgramName != "Norvane") windows.fs.DeleteFile(kShared + "\\install.log");  // as above
        ASSERT_EQ(Install(windows, c.settings, c.files, "/S /NOBACKUP /D=" + kShared), SetupExitCode::Failed);
        windows.fs.SetFreeSpace('C', 1e9);
        // The log names what the run wrote, not the file it stopped on.
        ASSERT_EQ(windows.Lines(kShared + "\\install.log").back(), "Copy: " + kShared + "\\" + c.written);

        EXPECT_EQ(UninstallThrough(windows, Command(windows, "Norvane"), {ModalAnswer::Yes, ModalAnswer::Ok}),
                  UninstallStatus::Incomplete);

        EXPECT_EQ(windows.Text(kShared + "\\README.TXT"), readme);
        EXPECT_TRUE(windows.fs.FileExists(kShared + "\\" + c.written));
        const std::string summary = windows.dialogs.Shown().back().request.text;
        EXPECT_NE(summary.find("0 files were removed."), std::string::npos) << summary;
        EXPECT_NE(summary.find("\n    " + kShared + "\\" + c.written), std::string::npos) << summary;  // still there
    }
}

// A setup that finds another product's install log in its destination ends before it writes anything,
// unattended or not: that log is the other product's record, and its uninstall needs it. The same
// product's log is no reason (a second installation), and neither is a log that names no product.
TEST(UninstallSharedFolder, ASetupRefusesTheFolderOfAnotherProductAndChangesNothing) {
    SimWindows windows;
    ASSERT_EQ(Install(windows, TSetupControl{}, DemoFiles(), "/S /D=" + kShared), SetupExitCode::Success);
    const std::string account = "C:\\run.txt";
    const auto files = windows.FilesAndBytes(account);
    const auto values = RegistryValues(windows);

    EXPECT_EQ(Install(windows, QuillmateSettings(), QuillmateFiles(), "/S /LOG=" + account + " /D=" + kShared),
              SetupExitCode::Failed);
    EXPECT_EQ(windows.FilesAndBytes(account), files);
    EXPECT_EQ(RegistryValues(windows), values);
    const auto lines = windows.Lines(account);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Failed: " + kShared + "\\install.log: the install log of Norvane, which Setup would replace: "
                        "run Setup again and choose another folder"),
              lines.end())
        << lines.back();

    EXPECT_EQ(Install(windows, TSetupControl{}, DemoFiles(), "/S /D=" + kShared), SetupExitCode::Success);
    windows.fs.PutFile(kShared + "\\install.log", std::string("*** Install started: 1/2/2000\r\n"));
    EXPECT_EQ(Install(windows, QuillmateSettings(), QuillmateFiles(), "/S /D=" + kShared), SetupExitCode::Success);
}

}  // namespace
}  // namespace sp::test
