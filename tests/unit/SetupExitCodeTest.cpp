// The wizard's side of the command line: each way an interactive run ends gives its exit code, /D= sets
// where the path page starts, and /LOG records the wizard's run as it does an unattended one.
#include <gtest/gtest.h>

#include "setup/RunAccount.h"
#include "support/SimWindows.h"

namespace sp::test {
namespace {

// Drives the wizard on a simulated machine and checks the exit code, the starting folder and the
// log of the run. Each test prepares the machine, calls StartSetup and only then presses buttons,
// because the destination, the account and any obstacles must be in place when the setup starts.
// Answers to message boxes are queued before the press that raises them, in the order the boxes
// come.
constexpr auto HKLM = RegistryRoot::LocalMachine;
const std::string kDest = "C:\\Program Files\\Norvane\\";

TEST(SetupExitCode, EachWayTheWizardEndsGivesItsCode) {
    const struct {
        const char* name;
        std::function<void(SimWindows&)> arrange;
        std::function<void(SimWindows&)> act;
        SetupExitCode code;
    } cases[] = {
        {"installed and finished", [](SimWindows&) {},
         [](SimWindows& w) {
             w.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::Yes});
             w.Press(w.Wizard().btnNext);
         },
         SetupExitCode::Success},
        {"installed, then Cancel on the finish page", [](SimWindows&) {},
         [](SimWindows& w) {
             // The fourth answer is for the box that Cancel raises on the finish page. The
             // installation is complete by then, so the code stays Success.
             w.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::Yes, ModalAnswer::Yes});
             w.Press(w.Wizard().btnCancel);
         },
         SetupExitCode::Success},
        {"cancelled on the welcome page", [](SimWindows&) {},
         [](SimWindows& w) {
             w.dialogs.Answer(ModalAnswer::Yes);
             w.Press(w.Wizard().btnCancel);
         },
         SetupExitCode::Cancelled},
        {"a file that could not be replaced",
         [](SimWindows& w) { w.fs.PutFile(kDest + "README.TXT", std::string("read-only"), kFileAttributeReadOnly); },
         [](SimWindows& w) { w.Install({ModalAnswer::No, ModalAnswer::Yes, ModalAnswer::Ok}); },
         SetupExitCode::FilesNotReplaced},
        {"no rights under HKEY_LOCAL_MACHINE, then Cancel",
         [](SimWindows& w) {
             // With the folder already there, the answers below start at the backup question, one
             // Yes fewer than for a new folder.
             w.fs.MakeDirectories(kDest + ".");
             w.registry.SetReadOnly(HKLM, true);
         },
         [](SimWindows& w) {
             // No declines the backup, Ok closes the error box and Yes confirms Cancel. The code
             // is Failed although the last press is Cancel, because the run had already stopped on
             // an error.
             w.Install({ModalAnswer::No, ModalAnswer::Ok, ModalAnswer::Yes});
             w.Press(w.Copy().btnCancel);
         },
         SetupExitCode::Failed},
        {"a destination that could not be made",
         [](SimWindows& w) { w.fs.PutFile("C:\\Program Files\\Norvane", std::string("in the way")); },
         [](SimWindows& w) { w.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::Ok}); },
         SetupExitCode::DestinationNotMade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new machine, since files or registry rights left by one could change
        // the boxes the next one shows.
        SimWindows windows;
        c.arrange(windows);
        windows.StartSetup();
        c.act(windows);
        EXPECT_EQ(windows.program->ExitCode(), c.code);
    }
}

TEST(SetupExitCode, TheCommandLinesDestinationIsWhereThePathPageStarts) {
    SimWindows windows;
    windows.commandLine.destination = "C:\\Apps\\Quill";
    windows.StartSetup();
    EXPECT_EQ(windows.Wizard().lblDestPath.DirName(), "C:\\Apps\\Quill");
    windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::No});
    EXPECT_EQ(windows.Lines("C:\\Apps\\Quill\\install.log").at(2), "Copy: C:\\Apps\\Quill\\Norvane.exe");
}

TEST(SetupExitCode, TheAccountRecordsTheWizardsRun) {
    SimWindows windows;
    RunAccount account(windows.fs, "C:\\SETUP\\run.txt");
    windows.account = &account;
    windows.StartSetup();
    windows.Install({ModalAnswer::Yes, ModalAnswer::Yes, ModalAnswer::No});
    // Read while the account is still in scope, so the lines must reach the file during the run,
    // not when the account is destroyed.
    const auto lines = windows.Lines("C:\\SETUP\\run.txt");
    for (const char* line : {"Norvane 2.70 Setup", "Destination: C:\\Program Files\\Norvane", "Backup of replaced files: yes",
                             "Copying Files", "Install log: Copy: C:\\Program Files\\Norvane\\README.TXT", "Shortcuts: no"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

}  // namespace
}  // namespace sp::test
