// The installation run's branches: backups, a kept "sites.ini", the uninstaller, files that cannot be
// replaced, errors that end the run, Cancel during the run, a second run and the date of the log.
#include <gtest/gtest.h>

#include "support/SimWindows.h"

namespace sp::test {
namespace {

// Drives the installation through its side branches and checks the files, the log, the dialogs and
// the state in which the program is left. The fixture creates the destination but does not start
// the program, so each test can first place files, swap the archive or set the clock, all of which
// must be done before the start. The scripted answers then begin with the backup question. A run
// that fails leaves the progress dialog on screen and the wizard state at 2, while one that
// completes reaches 3, even if it had to skip a file.
const std::string kDest = "C:\\Program Files\\Norvane\\";


struct SetupRun : ::testing::Test {
    SimWindows windows;
    void SetUp() override { windows.fs.MakeDirectories(kDest + "."); }
    std::vector<std::string> Log() { return windows.Lines(kDest + "install.log"); }
    // The demo log without the lines named.
    static std::vector<std::string> DemoLogWithout(const std::vector<std::string>& dropped) {
        // Lines are compared whole, so a misspelled one drops nothing and shows up as a difference
        // in the caller's comparison.
        std::vector<std::string> lines;
        for (const auto& line : ExpectedDemoLog())
            if (std::find(dropped.begin(), dropped.end(), line) == dropped.end()) lines.push_back(line);
        return lines;
    }
    const std::vector<uint8_t>& Demo(const std::string& name) {
        for (const auto& file : DemoFiles())
            if (file.name == name) return file.bytes;
        // The name must match exactly, letter case included; a wrong one fails the test here
        // instead of comparing against empty data.
        throw std::runtime_error(name);
    }
};

TEST_F(SetupRun, BackupMovesReplacedFilesUnderTheirArchiveNamesReplacingOlderBackups) {
    // Differs from the archive's "Norvane.exe" only in letter case. It counts as the same file,
    // and its backup takes the archive's spelling.
    windows.fs.PutFile(kDest + "norvane.EXE", std::string("old program"));
    windows.fs.PutFile(kDest + "readme.txt", std::string("old readme"));
    windows.fs.PutFile(kDest + "Backup\\README.TXT", std::string("older readme"));
    // The new uninstaller goes to the Windows directory, yet an old one in the destination is
    // still moved to Backup, which is why the destination has none at the end.
    windows.fs.PutFile(kDest + "unnorv.exe", std::string("old uninstaller"));
    windows.fs.PutFile(kDest + "notes.txt", std::string("mine"));
    windows.StartSetup();
    windows.Install({ModalAnswer::Yes, ModalAnswer::Yes});
    EXPECT_EQ(windows.Text(kDest + "Backup\\Norvane.exe"), "old program");
    EXPECT_EQ(windows.Text(kDest + "Backup\\README.TXT"), "old readme");
    EXPECT_EQ(windows.Text(kDest + "Backup\\unnorv.exe"), "old uninstaller");
    // Three and not four: notes.txt is not in the archive, so nothing replaces it and it stays
    // where it is.
    EXPECT_EQ(windows.fs.Files(kDest + "Backup").size(), 3u);
    EXPECT_EQ(windows.fs.FileBytes(kDest + "Norvane.exe"), Demo("Norvane.exe"));
    EXPECT_EQ(windows.fs.FileBytes(kDest + "README.TXT"), Demo("README.TXT"));
    EXPECT_EQ(windows.Text(kDest + "notes.txt"), "mine");
    EXPECT_FALSE(windows.fs.FileExists(kDest + "unnorv.exe"));
    EXPECT_EQ(Log(), ExpectedDemoLog());
}

TEST_F(SetupRun, WithoutBackupExistingFilesAreOverwritten) {
    windows.fs.PutFile(kDest + "Norvane.exe", std::string("old program"));
    windows.StartSetup();
    windows.Install({ModalAnswer::No, ModalAnswer::Yes});
    // Answering No also means that the empty folder is not made.
    EXPECT_FALSE(windows.fs.DirectoryExists(kDest + "Backup"));
    EXPECT_EQ(windows.fs.FileBytes(kDest + "Norvane.exe"), Demo("Norvane.exe"));
}

TEST_F(SetupRun, AnExistingSitesIniIsKeptNotBackedUpAndNotLogged) {
    windows.fs.PutFile(kDest + "sites.ini", std::string("[My sites]\r\n"));
    windows.StartSetup();
    // Backup is answered Yes on purpose: sites.ini must stay out of it even when other replaced
    // files would be moved.
    windows.Install({ModalAnswer::Yes, ModalAnswer::Yes});
    EXPECT_EQ(windows.Text(kDest + "sites.ini"), "[My sites]\r\n");
    EXPECT_FALSE(windows.fs.FileExists(kDest + "Backup\\SITES.INI"));
    // Only the Copy line goes. The later "CreateFile: ...sites.ini" line is still expected, since
    // it is written whether or not the archive's file was copied.
    EXPECT_EQ(Log(), DemoLogWithout({"Copy: C:\\Program Files\\Norvane\\SITES.INI"}));
}

TEST_F(SetupRun, SitesIniIsRecognisedOnlyUnderItsBareName) {
    auto files = DemoFiles();
    // Entry 3 of the demo files is SITES.INI. With a folder in front of it the name no longer gets
    // the special treatment, and the file is copied and logged like the others.
    files[3].name = "Conf\\SITES.INI";
    windows.resources.Add("TCOMPRESS", "DATA", MakeArchive(files));
    windows.fs.PutFile(kDest + "sites.ini", std::string("[My sites]\r\n"));
    windows.StartSetup();
    windows.Install({ModalAnswer::No, ModalAnswer::No});
    EXPECT_EQ(windows.fs.FileBytes(kDest + "Conf\\SITES.INI"), Demo("SITES.INI"));
    EXPECT_EQ(windows.Text(kDest + "sites.ini"), "[My sites]\r\n");
    // Two opening lines come first, so archive entry 3 is logged at index 5.
    EXPECT_EQ(Log()[5], "Copy: C:\\Program Files\\Norvane\\Conf\\SITES.INI");
}

TEST_F(SetupRun, TheUninstallerReplacesOneInTheWindowsDirectoryUnderAnyLetterCase) {
    auto files = DemoFiles();
    // Entry 4 is the uninstaller; it has to be recognised in this spelling too, or it would land
    // in the destination and gain a Copy line.
    files[4].name = "UnNorv.EXE";
    windows.resources.Add("TCOMPRESS", "DATA", MakeArchive(files));
    windows.fs.PutFile("C:\\WINDOWS\\unnorv.exe", std::string("old"));
    windows.StartSetup();
    windows.Install({ModalAnswer::No, ModalAnswer::Yes});
    EXPECT_EQ(windows.fs.FileBytes("C:\\WINDOWS\\UnNorv.EXE"), Demo("unnorv.exe"));
    EXPECT_FALSE(windows.fs.FileExists(kDest + "UnNorv.EXE"));
    EXPECT_EQ(Log(), ExpectedDemoLog());
}

// A file that cannot be replaced is skipped and named before the finish page, and the log does not name
// it: it may be anyone's (here the user's own), and the uninstaller must not take it. Once the file can be
// replaced, as the box asks, the next run writes it and names it.
TEST_F(SetupRun, AFileThatCannotBeReplacedIsSkippedNamedAndLeftOutOfTheLogUntilARunWritesIt) {
    windows.fs.PutFile(kDest + "README.TXT", std::string("read-only"), kFileAttributeReadOnly);
    windows.StartSetup();
    // The third answer closes the box that lists the skipped files, which comes after the shortcut
    // question.
    windows.Install({ModalAnswer::No, ModalAnswer::Yes, ModalAnswer::Ok});
    EXPECT_EQ(windows.Text(kDest + "README.TXT"), "read-only");
    EXPECT_EQ(windows.dialogs.Texts(),
              (std::vector<std::string>{kBackupQuestion, kShortcutQuestion,
                                        "Setup could not replace these files, because they are in use or read-only:"
                                        "\r\n\r\nC:\\Program Files\\Norvane\\README.TXT\r\n\r\nThey were left as they "
                                        "were. Close the programs that use them and run Setup again."}));
    EXPECT_EQ(windows.dialogs.Shown().back().request.kind, MessageKind::Information);
    EXPECT_EQ(Log(), DemoLogWithout({"Copy: C:\\Program Files\\Norvane\\README.TXT"}));
    EXPECT_EQ(windows.Main().WizardState, 3);

    // Ends the first program before the second machine starts its own, so that the two do not run
    // side by side.
    windows.program.reset();
    SimWindows again;
    // Only the log and the readme are carried over. Placing them also creates the destination, so
    // the second run does not ask about the folder either.
    again.fs.PutFile(kDest + "install.log", windows.Text(kDest + "install.log"));
    again.fs.PutFile(kDest + "README.TXT", std::string("no longer read-only"));
    again.StartSetup();
    again.Install({ModalAnswer::No, ModalAnswer::Yes});
    EXPECT_EQ(again.fs.FileBytes(kDest + "README.TXT"), Demo("README.TXT"));
    // The second run writes the log anew, so the Copy line missing from the first one is back in
    // its usual place.
    EXPECT_EQ(again.Lines(kDest + "install.log"), ExpectedDemoLog());
}

TEST_F(SetupRun, ProgressDialogShowsTheFileAndItsProgress) {
    std::vector<std::string> seen;
    windows.StartSetup();
    // The progress handler lets pending events through: look at the dialog at each of those moments.
    std::function<void()> watch = [&] {
        // Returning without queueing again ends the chain once the dialog is hidden; otherwise the
        // watcher would go on for as long as the loop runs.
        if (!windows.Copy().Visible()) return;
        // One entry is "status|file name|percent", so "Copying Files||0" means that no file has
        // been named yet.
        seen.push_back(windows.Copy().lblCopyStatus.Caption() + "|" + windows.Copy().lblFilename.Caption() + "|" +
                       std::to_string(windows.Copy().Progress.Progress()));
        // An input runs once, so the watcher queues itself for the next time events are let
        // through. It is captured by reference and has to outlive the installation.
        windows.loop.QueueInput(watch);
    };
    windows.loop.QueueInput(watch);
    windows.Install({ModalAnswer::No, ModalAnswer::No});
    // Also protects front() and back() below, which must not be called on an empty vector.
    ASSERT_GT(seen.size(), 4u);
    EXPECT_EQ(seen.front(), "Copying Files||0");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Copying Files|Norvane.exe|100"), seen.end());
    EXPECT_EQ(seen.back(), "Creating Registry Entries...||100");
    EXPECT_EQ(windows.Copy().Caption(), "Setup");
    EXPECT_EQ(windows.Copy().ClientWidth(), 249);
    EXPECT_EQ(windows.Copy().ClientHeight(), 109);
    EXPECT_EQ(windows.Copy().Progress.Bounds(), (ui::TRect{9, 51, 231, 17}));
    EXPECT_EQ(windows.Copy().btnCancel.Caption(), "&Cancel");
    EXPECT_TRUE(windows.Copy().btnCancel.Default);
}

TEST_F(SetupRun, CancelDuringTheRunAnsweredNoGoesOn) {
    windows.StartSetup();
    // Queued before the run, because Install returns only when the run is over. The press happens
    // when the run first lets events through, with the progress dialog up.
    windows.loop.QueueInput([&] { windows.Press(windows.Copy().btnCancel); });
    // The second answer goes to the cancel question, which falls between the backup and the
    // shortcut question.
    windows.Install({ModalAnswer::No, ModalAnswer::No, ModalAnswer::Yes});
    EXPECT_EQ(windows.dialogs.Texts()[1], "Are you sure you want to cancel Setup?");
    EXPECT_FALSE(windows.application.Terminated());
    EXPECT_EQ(windows.Main().WizardState, 3);
    EXPECT_EQ(Log(), ExpectedDemoLog());
}

TEST_F(SetupRun, CancelDuringTheRunAnsweredYesLetsTheRunFinishAndThenEnds) {
    windows.StartSetup();
    windows.loop.QueueInput([&] { windows.Press(windows.Copy().btnCancel); });
    // Yes to the cancel question marks the application as ended but does not break off the run:
    // files, links and the full log are still written.
    windows.Install({ModalAnswer::No, ModalAnswer::Yes, ModalAnswer::No});
    EXPECT_TRUE(windows.application.Terminated());
    // The shortcut question closed at once without taking the scripted No, which counts as Yes.
    const auto& shortcutQuestion = windows.dialogs.Shown().back();
    EXPECT_EQ(shortcutQuestion.request.text, "Create shortcuts on the Desktop and Programs menu ?");
    EXPECT_TRUE(shortcutQuestion.request.closeAtOnce);
    EXPECT_EQ(windows.links.Links().size(), 3u);
    EXPECT_EQ(Log(), ExpectedDemoLog());
    windows.RunLoop();
    EXPECT_TRUE(windows.processes.Started().empty());
    windows.dialogs.DropPendingAnswers();  // the No that the closed question never took
}

TEST_F(SetupRun, AnErrorEndsTheRunWithTheProgressDialogOnScreenAndTheLogSoFar) {
    // A damaged archive: the signature is right, the first entry's data is cut short.
    auto archive = MakeArchive(DemoFiles());
    archive.resize(100);
    windows.resources.Add("TCOMPRESS", "DATA", archive);
    windows.StartSetup();
    // Only two boxes appear, the backup question and the error; the run does not get as far as the
    // shortcut question.
    windows.Install({ModalAnswer::No, ModalAnswer::Ok});
    ASSERT_EQ(windows.dialogs.Shown().size(), 2u);
    const auto& error = windows.dialogs.Shown()[1].request;
    EXPECT_EQ(error.caption, "Setup");
    EXPECT_EQ(error.kind, MessageKind::Error);
    EXPECT_FALSE(error.text.empty()) << error.text;
    EXPECT_TRUE(windows.Copy().Visible());
    EXPECT_FALSE(windows.Wizard().Visible());
    EXPECT_EQ(windows.Main().WizardState, 2);
    const auto lines = Log();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "*** Install started: 11/8/2000 10:13:48 AM");
    EXPECT_EQ(lines[1], "AppName: Norvane");
    // The way out is the progress dialog's Cancel.
    windows.dialogs.Answer(ModalAnswer::Yes);
    // After a failed run the same button and a Yes end the program, whereas during a run the rest
    // of the work is still done first.
    windows.Press(windows.Copy().btnCancel);
    EXPECT_TRUE(windows.application.Terminated());
}

// Another product's install log in the destination ends the run before it writes anything, as any error
// of the run does: the box names the log and whose it is, and the log stays as it was.
TEST_F(SetupRun, AnotherProductsLogInTheDestinationEndsTheRunBeforeAnythingIsWritten) {
    // The AppName line tells whose log it is. It differs from the product being installed, and
    // that is what stops the run.
    const std::string log = "*** Install started: 1/2/2000 9:00:00 AM\r\nAppName: Quillmate\r\nCopy: " + kDest +
                            "Quill.exe\r\n";
    windows.fs.PutFile(kDest + "install.log", log);
    windows.StartSetup();
    windows.Install({ModalAnswer::No, ModalAnswer::Ok});
    ASSERT_EQ(windows.dialogs.Shown().size(), 2u);
    EXPECT_EQ(windows.dialogs.Shown()[1].request.text,
              kDest + "install.log: the install log of Quillmate, which Setup would replace: run Setup again and "
                      "choose another folder");
    EXPECT_EQ(windows.Text(kDest + "install.log"), log);
    EXPECT_FALSE(windows.fs.FileExists(kDest + "Norvane.exe"));
    EXPECT_TRUE(windows.Copy().Visible());
}

TEST_F(SetupRun, AMissingArchiveResourceEndsTheRunAfterTheFirstTwoLines) {
    SimWindows bare;
    // Empties the module's resources, the archive among them. The log is started before the
    // archive is opened, which is why its two opening lines exist.
    bare.resources = SimModuleResources();
    bare.fs.MakeDirectories(kDest + ".");
    bare.StartSetup();
    bare.Install({ModalAnswer::No, ModalAnswer::Ok});
    ASSERT_EQ(bare.dialogs.Shown().size(), 2u);
    EXPECT_EQ(bare.dialogs.Shown()[1].request.kind, MessageKind::Error);
    EXPECT_EQ(bare.Lines(kDest + "install.log"),
              (std::vector<std::string>{"*** Install started: 11/8/2000 10:13:48 AM", "AppName: Norvane"}));
}

TEST_F(SetupRun, ADestinationThatCouldNotBeCreatedFailsAtTheLog) {
    SimWindows windows2;
    // A file with the folder's name makes creating the folder impossible.
    windows2.fs.PutFile("C:\\Program Files\\Norvane", std::string("a file in the way"));
    windows2.StartSetup();
    // The failed creation brings up no box of its own: the backup question follows as usual, and
    // the third box is the error raised when the log cannot be written.
    windows2.Install({ModalAnswer::Yes, ModalAnswer::Yes, ModalAnswer::Ok});
    ASSERT_EQ(windows2.dialogs.Shown().size(), 3u);
    EXPECT_EQ(windows2.dialogs.Shown()[2].request.kind, MessageKind::Error);
    EXPECT_TRUE(windows2.Copy().Visible());
    // The file in the way is untouched, and nothing else was written anywhere.
    EXPECT_EQ(windows2.fs.AllFiles(), (std::vector<std::string>{"C:\\Program Files\\Norvane"}));
}

TEST_F(SetupRun, ASecondRunReplacesTheLog) {
    windows.StartSetup();
    windows.Install({ModalAnswer::Yes, ModalAnswer::No});
    windows.program.reset();
    SimWindows again;
    again.fs.PutFile(kDest + "install.log", windows.Text(kDest + "install.log"));
    again.StartSetup();
    again.Install({ModalAnswer::No, ModalAnswer::No});
    // The full log has 15 lines and the second run declines the three shortcuts, which leaves 12.
    // Appending to the old log instead of replacing it would give 24.
    EXPECT_EQ(again.Lines(kDest + "install.log").size(), ExpectedDemoLog().size() - 3);
}

TEST_F(SetupRun, ARunStartedAtMidnightWritesTheDateAlone) {
    sim::SimClock midnight(LocalDateTime{2000, 11, 9, 0, 0, 0, 0});
    // The clock has to be replaced before the program starts. At exactly 0:00:00 the time part of
    // the stamp is left out, and as this clock stands still during the run, that holds for the
    // completion line too.
    windows.clock = midnight;
    windows.StartSetup();
    windows.Install({ModalAnswer::No, ModalAnswer::No});
    EXPECT_EQ(Log().front(), "*** Install started: 11/9/2000");
    EXPECT_EQ(Log().back(), "*** Install Completed: 11/9/2000");
}

}  // namespace
}  // namespace sp::test
