// The uninstaller against the simulated Windows: a Norvane installation as the setup leaves it, then
// what one and two uninstall runs remove, keep and say.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "UninstallScene.h"
#include "uninstall/UninstallTexts.h"

namespace sp {
namespace {

using namespace test;

// The files the log lists that are there, and the log.
std::vector<std::string> ListedPaths() {
    // Ten paths: nine files that the log names and the log itself. The summary does not count the
    // log, so a full run reports nine files removed.
    return {kDest + "Norvane.exe", kDest + "Norvane.hlp", kDest + "README.TXT", kDest + "SITES.INI",
            kDest + "whatsnew.txt", kDest + "norvane.ini", kShortcuts[0], kShortcuts[1], kShortcuts[2], kLog};
}

// Deriving from the scene lets the test bodies use its members by their bare names, and since
// googletest builds a new fixture for each TEST_F, every test starts from an untouched
// installation.
class UninstallerTest : public ::testing::Test, protected UninstallScene {
protected:
    std::vector<std::string> Listed() const { return ListedPaths(); }
};

TEST_F(UninstallerTest, RemovesExactlyWhatTheLogListsAndTheProductKeys) {
    // Both expectations are taken before the run, while the installation is still whole;
    // afterwards there would be nothing left to compare with.
    const auto expectedLeft = AllFilesBut(Listed());
    const auto registryBefore = registry->ReadBack().size();

    EXPECT_EQ(Uninstall(), UninstallStatus::Removed);

    EXPECT_EQ(files.AllFiles(), expectedLeft);
    EXPECT_FALSE(registry->KeyExists(HKLM, kUninstallKey));
    EXPECT_FALSE(registry->KeyExists(HKLM, kAppPathKey));
    EXPECT_TRUE(registry->KeyExists(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other"));
    EXPECT_TRUE(registry->KeyExists(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Other.exe"));
    // A drop of exactly four also shows that no other key lost or gained a value, which the checks
    // by name above would not notice.
    EXPECT_EQ(registry->ReadBack().size(), registryBefore - 4);  // the four values of the two keys
    // The ftp handler is left as it is, and the summary says so.
    EXPECT_EQ(registry->GetString(HKCR, "ftp\\shell\\open\\command", ""), "\"" + kDest + "Norvane.exe\" \"%1\"");
    // The folder goes as well, since the files just removed were all it held.
    EXPECT_FALSE(files.DirectoryExists("C:\\Program Files\\Norvane"));

    // An ASSERT, because the lines below index both boxes: the question comes first, the summary
    // second.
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
    // The log names ten files besides itself. Nine are in the scene and are removed, and the tenth
    // was never there, so it counts as already gone and does not spoil the Removed status.
    EXPECT_NE(summary.text.find("9 files were removed; 1 file was already gone."), std::string::npos) << summary.text;
    EXPECT_NE(summary.text.find("ftp:// addresses are still set to open with Norvane"), std::string::npos);
}

TEST_F(UninstallerTest, ASecondRunFindsNoLogAndChangesNothing) {
    ASSERT_EQ(Uninstall(), UninstallStatus::Removed);
    const auto filesAfterFirst = files.AllFiles();
    const auto registryAfterFirst = registry->ReadBack().size();
    // Forgets the question and the summary of the first run, so that the single box counted below
    // is the second run's.
    dialogs.Clear();

    EXPECT_EQ(Uninstall(), UninstallStatus::LogProblem);

    EXPECT_EQ(files.AllFiles(), filesAfterFirst);
    EXPECT_EQ(registry->ReadBack().size(), registryAfterFirst);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].request.kind, MessageKind::Error);
    EXPECT_EQ(dialogs.Shown()[0].request.caption, "Norvane Uninstall");
    EXPECT_NE(LastText().find("The install log was not found:\n    " + kLog), std::string::npos);
    EXPECT_NE(LastText().find("Nothing was changed."), std::string::npos);
}

TEST_F(UninstallerTest, AnswerOtherThanYesChangesNothing) {
    // Closing the box without a button must count as No. Both answers can use the same scene
    // because a cancelled run leaves it as it was.
    for (const ModalAnswer answer : {ModalAnswer::No, ModalAnswer::Closed}) {
        const auto filesBefore = files.AllFiles();
        const auto registryBefore = registry->ReadBack().size();
        EXPECT_EQ(Uninstall(answer), UninstallStatus::Cancelled);
        EXPECT_EQ(files.AllFiles(), filesBefore);
        EXPECT_EQ(registry->ReadBack().size(), registryBefore);
        // There is no Clear in this loop, so the count holds on the second pass only because
        // Uninstall starts each run with an empty record of boxes.
        EXPECT_EQ(dialogs.Shown().size(), 1u);  // the question only
    }
}

// Three kinds of unusable log: a path of the wrong form, a path with no file to read, and a file
// whose content is no install log. Each must end the run with one error box, before the question
// is asked.
TEST_F(UninstallerTest, UnusableLogsChangeNothing) {
    // notes.txt lacks the "Install started" heading, and noname.log has the heading but no AppName
    // line. Both name a real README.TXT, so a run that accepted either would show up as a missing
    // file.
    files.PutFile(kDest + "notes.txt", "*** not a log\r\nCopy: " + kDest + "README.TXT\r\n");
    files.PutFile(kDest + "noname.log", "*** Install started: x\r\nCopy: " + kDest + "README.TXT\r\n");
    // This one begins as a usable log does, so what sets it apart is its filler: 17 << 20 is 17 *
    // 1,048,576 = 17,825,792 bytes.
    files.PutFile(kDest + "huge.log", "*** Install started: x\r\nAppName: Norvane\r\n" + std::string(17 << 20, 'x'));
    // The path's form is judged as written, without resolving it: the one with ".." leads to the
    // real log and is turned down all the same. The installation folder fails by its form when it
    // ends in a backslash, and as a log not found when it does not.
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
    // Taken after the three bad logs are written, so that they belong to the state that must not
    // change.
    const auto filesBefore = files.AllFiles();
    const auto registryBefore = registry->ReadBack().size();
    for (const auto& c : cases) {
        dialogs.Clear();
        // Yes stands ready as the answer, so a run that asked by mistake would go on to remove
        // things and fail the comparisons after the loop.
        EXPECT_EQ(Uninstall(ModalAnswer::Yes, c.logPath), UninstallStatus::LogProblem) << c.logPath;
        ASSERT_EQ(dialogs.Shown().size(), 1u) << c.logPath;
        EXPECT_NE(LastText().find(c.says), std::string::npos) << c.logPath << ": " << LastText();
        EXPECT_EQ(dialogs.Shown()[0].request.kind, MessageKind::Error);
    }
    EXPECT_EQ(files.AllFiles(), filesBefore);
    EXPECT_EQ(registry->ReadBack().size(), registryBefore);
}

TEST_F(UninstallerTest, AFileInUseKeepsTheLogAndUninstallEntryForASecondRun) {
    // While this handle is open the program cannot be deleted. It is released by hand below,
    // between the two runs.
    auto held = files.Open(kDest + "Norvane.exe", FileOpenMode::Read);

    EXPECT_EQ(Uninstall(), UninstallStatus::Incomplete);

    EXPECT_TRUE(files.FileExists(kDest + "Norvane.exe"));
    EXPECT_FALSE(files.FileExists(kDest + "README.TXT"));
    // The log and the uninstall entry stay together: the entry starts the second run and the log
    // tells it what is left. The App Paths key is not needed for that and goes in the first run.
    EXPECT_TRUE(files.FileExists(kLog));
    EXPECT_TRUE(registry->KeyExists(HKLM, kUninstallKey));
    EXPECT_FALSE(registry->KeyExists(HKLM, kAppPathKey));
    EXPECT_TRUE(files.DirectoryExists("C:\\Program Files\\Norvane"));
    EXPECT_EQ(dialogs.Shown().back().request.kind, MessageKind::Error);
    EXPECT_NE(LastText().find("Norvane could not be removed completely."), std::string::npos);
    EXPECT_NE(LastText().find("These could not be removed:\n    " + kDest + "Norvane.exe"), std::string::npos);
    EXPECT_NE(LastText().find("the install log and the uninstall entry have been kept"), std::string::npos);

    held.reset();
    EXPECT_EQ(Uninstall(), UninstallStatus::Removed);
    EXPECT_FALSE(files.FileExists(kDest + "Norvane.exe"));
    EXPECT_FALSE(files.FileExists(kLog));
    EXPECT_FALSE(registry->KeyExists(HKLM, kUninstallKey));
    // Of the ten files the log names, the first run removed eight, one was never there and one was
    // held. The second run therefore removes 1 and finds 8 + 1 = 9 gone.
    EXPECT_NE(LastText().find("1 file was removed; 9 files were already gone."), std::string::npos) << LastText();
}

// A key that stays counts like a file that stays: the status is Incomplete, the summary gives the
// key's full name, and the log is kept so that another run can find the key again.
TEST_F(UninstallerTest, KeysThatCannotBeDeletedKeepTheLog) {
    faults.FailNth(sim::kFaultRegDelete, 1, true);
    EXPECT_EQ(Uninstall(), UninstallStatus::Incomplete);
    EXPECT_TRUE(files.FileExists(kLog));
    EXPECT_NE(LastText().find("HKEY_LOCAL_MACHINE\\" + kAppPathKey), std::string::npos) << LastText();
}

TEST_F(UninstallerTest, RemovesReadOnlyFiles) {
    // Windows refuses to delete a file with the read-only attribute, so the uninstaller has to
    // clear it first. This takes the place of the README.TXT the scene installed.
    files.PutFile(kDest + "README.TXT", "read only", kFileAttributeReadOnly);
    EXPECT_EQ(Uninstall(), UninstallStatus::Removed);
    EXPECT_FALSE(files.FileExists(kDest + "README.TXT"));
}

TEST_F(UninstallerTest, KeepsTheFolderWhenOtherFilesAreInIt) {
    files.PutFile(kDest + "Backup\\README.TXT", "the earlier readme");
    files.PutFile(kDest + "mine.txt", "the user's own");
    // Files the log does not name are no failure: the run is complete, and the summary gives the
    // reason why the folder is still there.
    EXPECT_EQ(Uninstall(), UninstallStatus::Removed);
    EXPECT_TRUE(files.FileExists(kDest + "Backup\\README.TXT"));
    EXPECT_TRUE(files.FileExists(kDest + "mine.txt"));
    EXPECT_TRUE(files.DirectoryExists("C:\\Program Files\\Norvane"));
    EXPECT_NE(LastText().find("The Norvane folder was not removed because it still holds other files."),
              std::string::npos);
}

TEST_F(UninstallerTest, AppPathKeyOfAnotherInstallationStays) {
    // The unnamed value of an App Paths key holds the program's path. Here it points to a copy on
    // D:, so the key is not this installation's, although its name is the same. Leaving it does
    // not lower the status.
    registry->SetString(HKLM, kAppPathKey, "", "D:\\Norvane\\Norvane.exe");
    EXPECT_EQ(Uninstall(), UninstallStatus::Removed);
    EXPECT_EQ(registry->GetString(HKLM, kAppPathKey, ""), "D:\\Norvane\\Norvane.exe");
    EXPECT_FALSE(registry->KeyExists(HKLM, kUninstallKey));
}

TEST_F(UninstallerTest, AppPathKeyNamedByTheRegKeyLine) {
    // RegisterExt False: the log names the application-path key; the ftp handler was never touched.
    registry->SetString(HKCR, "ftp\\shell\\open\\command", "", sim::kPreviousFtpCommand);
    // Element 1 of these lines is the product's name and element 2 the "Copy: " line of the
    // program, which is why the erase below takes begin() + 2.
    auto lines = FullLogLines();
    std::replace(lines.begin(), lines.end(), std::string("RegKey: ftp\\shell\\open\\command"),
                 "RegKey: " + kAppPathKey);
    // Without a "Copy: " line for the program the key is still found through the log's folder.
    lines.erase(lines.begin() + 2);
    WriteLog(lines);

    // Removed and not Incomplete, although the program stays: the status judges what the log
    // lists, and the program's line was taken out.
    EXPECT_EQ(Uninstall(), UninstallStatus::Removed);

    EXPECT_FALSE(registry->KeyExists(HKLM, kAppPathKey));
    EXPECT_TRUE(files.FileExists(kDest + "Norvane.exe"));  // not listed, so not removed
    EXPECT_EQ(LastText().find("ftp://"), std::string::npos);
}

// The log still has its "RegKey: " line for the ftp command here. The note depends on what that
// command starts now, not on the log having named it.
TEST_F(UninstallerTest, NoFtpNoteWhenTheHandlerPointsElsewhere) {
    registry->SetString(HKCR, "ftp\\shell\\open\\command", "", sim::kPreviousFtpCommand);
    EXPECT_EQ(Uninstall(), UninstallStatus::Removed);
    EXPECT_EQ(LastText().find("ftp://"), std::string::npos);
}

// The uninstall key is found by joining the product's name to a fixed path. If ".." were followed,
// "Uninstall\..\Run" would mean the CurrentVersion\Run key, so such a name is turned down before
// any key is touched.
TEST_F(UninstallerTest, AProductNameThatIsNoSingleKeyNameTouchesNoKey) {
    const std::string runKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    // The value makes sure that the Run key exists, so that finding it afterwards proves
    // something.
    registry->SetString(HKLM, runKey, "Keep", "me");
    auto lines = FullLogLines();
    lines[1] = "AppName: ..\\Run";
    WriteLog(lines);
    EXPECT_EQ(Uninstall(), UninstallStatus::Refused);
    EXPECT_TRUE(registry->KeyExists(HKLM, runKey));
    EXPECT_TRUE(registry->KeyExists(HKLM, kUninstallKey));
    // Nor is any shortcut that name's: Norvane.lnk is not "..\Run.lnk".
    for (const auto& link : kShortcuts) EXPECT_TRUE(files.FileExists(link)) << link;
    EXPECT_TRUE(Has("the product name in the install log is not a valid entry name:\n    ..\\Run")) << LastText();
}

// Another product of the same setup, with the Apps & Features values of its uninstall entry (strings and
// numbers): every box is captioned with its name, nothing says Norvane, and the entry goes whole.
TEST_F(UninstallerTest, AnotherProductsRunSpeaksItsNameAndRemovesItsWholeEntry) {
    // The folder's name differs from the product's, so the entry can be found only through the
    // AppName line. The App Paths key that the log names is never created, and its absence must
    // not count as a failure.
    const std::string dest = "C:\\Program Files\\Quillmate FTP\\";
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmate";
    const std::string log = dest + "install.log";
    files.PutFile(dest + "Quill.exe", "program");
    files.PutFile(log, LogText({"*** Install started: 11/8/2000 10:13:48 AM", "AppName: Quillmate",
                                "Copy: " + dest + "Quill.exe",
                                "RegKey: Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Quill.exe",
                                "*** Install Completed: 11/8/2000 10:14:02 AM"}));
    registry->SetString(HKLM, key, "DisplayName", "Quillmate");
    registry->SetString(HKLM, key, "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + log);
    for (const char* name : {"Publisher", "DisplayVersion", "URLInfoAbout", "DisplayIcon", "InstallLocation"})
        registry->SetString(HKLM, key, name, "text");
    for (const char* name : {"EstimatedSize", "NoModify", "NoRepair"})
        registry->SetValue(HKLM, key, name, {sim::SimValueType::DWord, sim::DWordData(1)});
    // The entry just written has 2 + 5 + 3 = 10 values, so this is the count before the test added
    // them, and the count to which the registry must return.
    const auto norvaneKeyValues = registry->ReadBack().size() - 10;

    EXPECT_EQ(Uninstall(ModalAnswer::Yes, log), UninstallStatus::Removed) << LastText();

    EXPECT_FALSE(registry->KeyExists(HKLM, key));
    EXPECT_EQ(registry->ReadBack().size(), norvaneKeyValues);
    EXPECT_FALSE(files.DirectoryExists("C:\\Program Files\\Quillmate FTP"));
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    for (const auto& shown : dialogs.Shown()) {
        EXPECT_EQ(shown.request.caption, "Quillmate Uninstall");
        // The ftp command in this scene still starts Norvane. A note about it in Quillmate's
        // summary would fail here, as would any text with the other product's name fixed in it.
        EXPECT_EQ(shown.request.text.find("Norvane"), std::string::npos) << shown.request.text;
    }
    EXPECT_EQ(dialogs.Shown()[0].request.text, "Remove Quillmate and all of its components?");
}

// ---- A 64-bit Windows: setups of both widths share the uninstaller in the Windows folder ----

constexpr auto kBits32 = RegistryView::Bits32;
constexpr auto kBits64 = RegistryView::Bits64;

// The installation's keys as a setup of `width` leaves them, on a 64-bit Windows where the uninstaller
// runs as a program of `uninstallerWidth`.
struct Windows64Scene : UninstallScene {
    // The base scene writes the keys at their plain paths, which are the 64-bit view here. For a
    // 32-bit product they are moved to the paths of the 32-bit view, and the last check confirms
    // that the entry arrived there.
    Windows64Scene(RegistryView width, RegistryView uninstallerWidth) {
        registry->SetWindows64(uninstallerWidth);
        if (width == kBits32)
            for (const auto& key : {kUninstallKey, kAppPathKey}) MoveKey(key, registry->KeyPathInView(kBits32, HKLM, key));
        EXPECT_TRUE(registry->KeyExists(HKLM, registry->KeyPathInView(width, HKLM, kUninstallKey)));
    }

    // Moves the values of one HKLM key, not those of its subkeys, since the whole path must match.
    // The two paths must differ, or the delete at the end would take the values just written. The
    // loop writes while it walks ReadBack, so it relies on getting a snapshot.
    void MoveKey(const std::string& from, const std::string& to) {
        for (const auto& entry : registry->ReadBack())
            if (entry.root == HKLM && SameTextAscii(entry.keyPath, from)) registry->SetValue(HKLM, to, entry.name, entry.value);
        registry->DeleteKey(HKLM, from);
    }

    // Every value of the registry, as text, for comparing two states; those of the keys given left out.
    std::set<std::string> ValuesBut(const std::vector<std::string>& keyPaths = {}) const {
        std::set<std::string> values;
        for (const auto& e : registry->ReadBack()) {
            // The keys to leave out are HKLM paths as stored, with the view already worked into
            // them; the same path under another root stays in the result.
            const bool left = e.root == HKLM && std::any_of(keyPaths.begin(), keyPaths.end(), [&](const std::string& key) {
                                  return SameTextAscii(key, e.keyPath);
                              });
            // Root, key, value name and data make up the text, so two states compare equal
            // whatever order the values are in. The type of a value is not part of it.
            if (!left) values.insert(FullKeyName({e.root, e.keyPath}) + "[" + e.name + "]=" + e.value.data);
        }
        return values;
    }
};

TEST(UninstallOnWindows64, RemovesTheKeysOfTheViewItsEntryIsInWhateverTheUninstallersWidth) {
    // The first pair is spelled out because the element type of the list is deduced from it; the
    // bare braces after it could not supply one.
    for (const auto& [product, uninstaller] :
         {std::pair{kBits32, kBits32}, {kBits32, kBits64}, {kBits64, kBits32}, {kBits64, kBits64}}) {
        Windows64Scene scene(product, uninstaller);
        const auto expectedKeys = scene.ValuesBut({scene.registry->KeyPathInView(product, HKLM, kUninstallKey),
                                                   scene.registry->KeyPathInView(product, HKLM, kAppPathKey)});
        const auto expectedFiles = scene.AllFilesBut(ListedPaths());
        const std::string widths = std::string(product == kBits32 ? "32" : "64") + "-bit product, " +
                                   (uninstaller == kBits32 ? "32" : "64") + "-bit uninstaller";

        EXPECT_EQ(scene.Uninstall(), UninstallStatus::Removed) << widths << "\n" << scene.LastText();

        // Comparing the whole registry catches both kinds of mistake: a key left in the product's
        // view, and a key removed from or written to the other one.
        EXPECT_EQ(scene.ValuesBut(), expectedKeys) << widths;
        EXPECT_EQ(scene.files.AllFiles(), expectedFiles) << widths;  // the shortcuts too
    }
}

// The log cannot go: the entry is written back in its own view, and nothing appears in the other one.
TEST(UninstallOnWindows64, AnEntryKeptForASecondRunStaysInItsView) {
    Windows64Scene scene(kBits32, kBits64);
    // Only the App Paths key is left out, so the uninstall entry must come back with the same
    // names and data it had before the run.
    const auto expectedKeys = scene.ValuesBut({scene.registry->KeyPathInView(kBits32, HKLM, kAppPathKey)});
    const auto held = scene.files.Open(kLog, FileOpenMode::Read);

    EXPECT_EQ(scene.Uninstall(), UninstallStatus::Incomplete) << scene.LastText();

    EXPECT_EQ(scene.ValuesBut(), expectedKeys);
    // The plain path is the view of this 64-bit uninstaller, where the entry would land if it were
    // written back without naming its view.
    EXPECT_FALSE(scene.registry->KeyExists(HKLM, kUninstallKey));
}

// Both widths of the product, in two folders: uninstalling the 32-bit one removes its own entry and keys,
// and leaves the 64-bit one's, and the shortcuts of that name, which the later setup wrote over.
TEST(UninstallOnWindows64, TheOtherWidthsInstallationOfTheSameNameIsLeftAlone) {
    Windows64Scene scene(kBits32, kBits64);
    const std::string otherDest = "C:\\Program Files\\Norvane64\\";
    // The constructor moved the 32-bit product's keys away, so the plain paths are free to take
    // the entry and the App Paths key of the 64-bit product.
    scene.registry->SetString(HKLM, kUninstallKey, "DisplayName", "Norvane");
    scene.registry->SetString(HKLM, kUninstallKey, "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + otherDest + "install.log");
    scene.registry->SetString(HKLM, kAppPathKey, "", otherDest + "Norvane.exe");
    const auto expectedKeys = scene.ValuesBut({scene.registry->KeyPathInView(kBits32, HKLM, kUninstallKey),
                                               scene.registry->KeyPathInView(kBits32, HKLM, kAppPathKey)});

    // Refused tells that something the log names was left on purpose. The files in the 32-bit
    // product's own folder go all the same, as the check on its program shows.
    EXPECT_EQ(scene.Uninstall(), UninstallStatus::Refused) << scene.LastText();

    EXPECT_EQ(scene.ValuesBut(), expectedKeys);
    for (const auto& link : kShortcuts) EXPECT_TRUE(scene.files.FileExists(link)) << link;
    EXPECT_FALSE(scene.files.FileExists(kDest + "Norvane.exe"));
    EXPECT_TRUE(scene.Has("The uninstall entry HKEY_LOCAL_MACHINE\\" + kUninstallKey +
                          " was left alone because it belongs to another installation"))
        << scene.LastText();
}

// Setups of both widths installed into the one folder (the later one over the earlier): each left an
// entry of the product's name in its own view, and both name this log. Once the log is gone neither
// entry can start an uninstall again, so none of them may be left behind by a run that says it removed
// everything.
TEST(UninstallOnWindows64, BothWidthsEntriesThatNameTheLogGoWithIt) {
    for (const auto uninstaller : {kBits32, kBits64}) {
        Windows64Scene scene(kBits32, uninstaller);
        // The scene's own entry is in the 32-bit view; this adds a second one in the 64-bit view
        // whose command names the same log.
        const std::string entry64 = scene.registry->KeyPathInView(kBits64, HKLM, kUninstallKey);
        scene.registry->SetString(HKLM, entry64, "DisplayName", "Norvane");
        scene.registry->SetString(HKLM, entry64, "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + kLog);

        const auto status = scene.Uninstall();

        // Checked first, because the removal of both entries is demanded on the ground that the
        // log is gone.
        EXPECT_FALSE(scene.files.FileExists(kLog));
        EXPECT_EQ(status, UninstallStatus::Removed) << scene.LastText();
        for (const auto view : {kBits32, kBits64})
            EXPECT_FALSE(scene.registry->KeyExists(HKLM, scene.registry->KeyPathInView(view, HKLM, kUninstallKey)))
                << (view == kBits32 ? "32" : "64") << "-bit view, uninstaller of "
                << (uninstaller == kBits32 ? "32" : "64") << " bits\n" << scene.LastText();
    }
}

TEST(UninstallSummary, ListsAtMostTenItems) {
    UninstallOutcome outcome;
    // Items 0 to 11 make twelve. The text must list 0 to 9 and then count the rest, 12 - 10 = 2,
    // without naming item 10.
    for (int i = 0; i < 12; ++i) outcome.notRemoved.push_back("C:\\N\\" + std::to_string(i));
    const std::string text = SummaryText("Norvane", "C:\\N", outcome);
    EXPECT_NE(text.find("C:\\N\\9\n    ... and 2 more"), std::string::npos) << text;
    EXPECT_EQ(text.find("C:\\N\\10"), std::string::npos);
}

}  // namespace
}  // namespace sp
