// The uninstaller's confinement against the simulated Windows: hostile and damaged install logs, paths
// that lead through junctions and links, removals that fail one by one, and an installation made by the
// simulated setup itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "UninstallScene.h"
#include "support/SimWindows.h"
#include "uninstall/CommandLine.h"
#include "uninstall/InstallLogReader.h"
#include "uninstall/PlainPath.h"
#include "uninstall/UninstallPlan.h"

namespace sp {
namespace {

using namespace test;

const std::string kSystemIni = "C:\\WINDOWS\\system.ini";
const std::string kThesis = "C:\\Users\\bob\\Documents\\thesis.doc";

// The log with lines added after "AppName: ".
std::vector<std::string> LogWith(const std::vector<std::string>& added) {
    auto lines = FullLogLines();
    // The first two lines are the start line and AppName, so the added lines go in ahead of the
    // log's own entries and the rest of the log stays as it was.
    lines.insert(lines.begin() + 2, added.begin(), added.end());
    return lines;
}

// One row of the table: prepare changes a fresh scene, then the run's status, the files, the log,
// the registry entry and the summary are compared with the other fields. Each part in says must
// occur in the summary; their order is not checked.
struct HostileCase {
    const char* what;
    std::function<void(UninstallScene&)> prepare;  // edits the scene and writes the log
    UninstallStatus status;
    std::vector<std::string> survive;   // files that must still be there afterwards
    std::vector<std::string> removed;   // files that must be gone
    bool logKept;                       // the install log is still there
    bool entryKept;                     // the Norvane uninstall entry is still there
    std::vector<std::string> says;      // parts of the summary
};

std::vector<HostileCase> HostileCases() {
    const std::string outsideText = "are outside the Norvane folder (C:\\Program Files\\Norvane) and are not "
                                    "Norvane's shortcuts:";
    const std::string notPlainText = "are not full paths on a drive of this computer:";
    const std::vector<std::string> product = {kDest + "Norvane.exe", kDest + "README.TXT", kShortcuts[2]};
    return {
        {"paths outside the destination",
         [](UninstallScene& s) {
             s.files.PutFile(kSystemIni, "[drivers]", kFileAttributeReadOnly);
             s.files.PutFile(kThesis, "chapter one");
             s.files.PutFile("C:\\WINDOWS\\Desktop\\Norvane.exe", "not a shortcut");
             s.files.PutFile("C:\\WINDOWS\\Desktop\\Sub\\Norvane.lnk", "not directly in the folder");
             s.WriteLog(LogWith({"Copy: " + kSystemIni, "CreateFile: " + kThesis,
                                 "CreateFile: C:\\WINDOWS\\Desktop\\Norvane.exe",
                                 "CreateFile: C:\\WINDOWS\\Desktop\\Sub\\Norvane.lnk",
                                 "Copy: C:\\Program Files\\Norvane2\\a.txt"}));
         },
         UninstallStatus::Refused,
         {kSystemIni, kThesis, "C:\\WINDOWS\\Desktop\\Norvane.exe", "C:\\WINDOWS\\Desktop\\Sub\\Norvane.lnk"},
         product, false, false,
         // Copies come before created files.
         {"Norvane has been removed from your computer.",
          outsideText + "\n    " + kSystemIni + "\n    C:\\Program Files\\Norvane2\\a.txt\n    " + kThesis +
              "\n    C:\\WINDOWS\\Desktop\\Norvane.exe\n    C:\\WINDOWS\\Desktop\\Sub\\Norvane.lnk"}},
        {"a network path",
         [](UninstallScene& s) { s.WriteLog(LogWith({"Copy: \\\\server\\share\\Norvane\\a.txt"})); },
         UninstallStatus::Refused, {}, product, false, false,
         {notPlainText + "\n    \\\\server\\share\\Norvane\\a.txt"}},
        {"device paths and streams",
         [](UninstallScene& s) {
             s.files.PutFile(kSystemIni, "[drivers]");
             s.WriteLog(LogWith({"Copy: \\\\.\\C:\\WINDOWS\\system.ini", "Copy: \\\\?\\C:\\WINDOWS\\system.ini",
                                 "CreateFile: " + kDest + "CON", "CreateFile: " + kDest + "com1.txt",
                                 "Copy: " + kDest + "README.TXT:hidden"}));
         },
         UninstallStatus::Refused, {kSystemIni}, product, false, false,
         {notPlainText + "\n    \\\\.\\C:\\WINDOWS\\system.ini\n    \\\\?\\C:\\WINDOWS\\system.ini\n    " + kDest +
          "README.TXT:hidden\n    " + kDest + "CON\n    " + kDest + "com1.txt"}},
        {"\"..\", trailing dots and relative paths",
         [](UninstallScene& s) {
             s.files.PutFile(kSystemIni, "[drivers]");
             s.files.PutFile("C:\\relative.txt", "relative");
             s.files.SetCurrentDirectory("C:\\");
             s.WriteLog(LogWith({"Copy: " + kDest + "..\\..\\WINDOWS\\system.ini", "Copy: " + kDest + "a.txt.",
                                 "CreateFile: relative.txt", "CreateFile: C:\\WINDOWS\\*.ini"}));
         },
         UninstallStatus::Refused, {kSystemIni, "C:\\relative.txt"}, product, false, false,
         {notPlainText + "\n    " + kDest + "..\\..\\WINDOWS\\system.ini\n    " + kDest +
          "a.txt.\n    relative.txt\n    C:\\WINDOWS\\*.ini"}},
        {"a foreign AppName whose entry names another log",
         [](UninstallScene& s) {
             auto lines = LogWith({"CreateFile: C:\\WINDOWS\\Desktop\\Other.lnk"});
             lines[1] = "AppName: Other";
             s.WriteLog(lines);
         },
         UninstallStatus::Refused,
         {"C:\\WINDOWS\\Desktop\\Other.lnk", kOtherLog, kShortcuts[0], kShortcuts[1], kShortcuts[2]},
         {kDest + "Norvane.exe"}, false, true,
         {"The uninstall entry HKEY_LOCAL_MACHINE\\" + kOtherUninstallKey +
              " was left alone because it belongs to another installation: it runs\n    \"C:\\WINDOWS\\unnorv.exe\" " +
              kOtherLog,
          "These shortcuts were left alone because they may belong to the other installation:\n    "
          "C:\\WINDOWS\\Desktop\\Other.lnk"}},
        {"an entry of the same name that names another log",
         [](UninstallScene& s) {
             s.registry->SetString(HKLM, kUninstallKey, "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" D:\\Norvane\\install.log");
         },
         UninstallStatus::Refused, kShortcuts, {kDest + "Norvane.exe", kDest + "README.TXT"}, false, true,
         {"The uninstall entry HKEY_LOCAL_MACHINE\\" + kUninstallKey + " was left alone because it belongs to "
          "another installation: it runs\n    \"C:\\WINDOWS\\unnorv.exe\" D:\\Norvane\\install.log",
          "may belong to the other installation:\n    " + kShortcuts[0] + "\n    " + kShortcuts[1] + "\n    " +
              kShortcuts[2]}},
        {"a junction inside the destination leading out, and a shortcut that is a link",
         [](UninstallScene& s) {
             s.files.PutFile(kThesis, "chapter one");
             s.files.PutFile("C:\\Users\\bob\\Documents\\deep\\notes.txt", "notes");
             s.files.MakeJunction(kDest + "docs", "C:\\Users\\bob\\Documents");
             s.files.PutFile(kSystemIni, "[drivers]");
             ASSERT_TRUE(s.files.DeleteFile(kShortcuts[1]));
             s.files.MakeFileLink(kShortcuts[1], kSystemIni);
             s.WriteLog(LogWith({"Copy: " + kDest + "docs\\thesis.doc", "Copy: " + kDest + "docs\\deep\\notes.txt"}));
         },
         UninstallStatus::Refused, {kThesis, "C:\\Users\\bob\\Documents\\deep\\notes.txt", kSystemIni},
         {kDest + "Norvane.exe", kShortcuts[0]}, false, false,
         {"lie behind, a junction or symbolic link that could lead elsewhere:\n    " + kDest + "docs\\thesis.doc\n    " +
              kDest + "docs\\deep\\notes.txt\n    " + kShortcuts[1] + "\n    " + kDest + "docs\\deep\n    " +
              kDest + "docs",
          "The Norvane folder was not removed because it still holds other files."}},
        {"a two-line log over an earlier installation",
         [](UninstallScene& s) {
             s.WriteLog({"*** Install started: 12/15/2026 4:13:48 AM", "AppName: Norvane"});
         },
         UninstallStatus::Incomplete, {kDest + "Norvane.exe", kDest + "README.TXT", kShortcuts[0]}, {}, true, true,
         {"Norvane was not installed completely, so it could not be removed completely.\n\n0 files were removed.",
          "the setup that wrote it stopped early",
          "These are still in the Norvane folder:\n    " + kDest + "Norvane.exe\n    " + kDest + "Norvane.hlp",
          "To remove Norvane completely, install it again and then remove it."}},
        // The run stopped while it wrote the second file: that one may still be the file that was there.
        {"a log cut off after two copies",
         [](UninstallScene& s) {
             auto lines = FullLogLines();
             lines.resize(4);
             s.WriteLog(lines);
         },
         UninstallStatus::Incomplete, {kDest + "Norvane.hlp", kDest + "README.TXT", kShortcuts[0]},
         {kDest + "Norvane.exe"}, true, true,
         {"Norvane was not installed completely", "1 file was removed.",
          "These are still in the Norvane folder:\n    " + kDest + "Norvane.hlp\n    " + kDest + "norvane.ini"}},
        // It stopped after its copies, in the registry step: every file it names was written.
        {"a log cut off after its copies and registry key",
         [](UninstallScene& s) {
             auto lines = FullLogLines();
             lines.resize(8);
             s.WriteLog(lines);
         },
         UninstallStatus::Incomplete, {kDest + "norvane.ini", kShortcuts[0]},
         {kDest + "Norvane.exe", kDest + "whatsnew.txt"}, true, true,
         {"Norvane was not installed completely", "5 files were removed."}},
    };
}

TEST(UninstallConfinement, HostileAndDamagedLogs) {
    for (const auto& c : HostileCases()) {
        SCOPED_TRACE(c.what);
        UninstallScene scene;
        c.prepare(scene);
        const auto otherEntry = scene.registry->GetString(HKLM, kOtherUninstallKey, "UninstallString");

        EXPECT_EQ(scene.Uninstall(), c.status) << scene.LastText();

        for (const auto& path : c.survive) EXPECT_TRUE(scene.files.FileExists(path)) << path;
        for (const auto& path : c.removed) EXPECT_FALSE(scene.files.FileExists(path)) << path;
        EXPECT_EQ(scene.files.FileExists(kLog), c.logKept);
        EXPECT_EQ(scene.registry->KeyExists(HKLM, kUninstallKey), c.entryKept);
        // Another product's entry and files are never touched.
        EXPECT_EQ(scene.registry->GetString(HKLM, kOtherUninstallKey, "UninstallString"), otherEntry);
        EXPECT_TRUE(scene.registry->KeyExists(HKLM, kOtherAppPathKey));
        EXPECT_TRUE(scene.files.FileExists("C:\\Program Files\\Other\\Other.exe"));
        for (const auto& part : c.says) EXPECT_TRUE(scene.Has(part)) << part << "\n--- in ---\n" << scene.LastText();
        EXPECT_EQ(scene.Has("has been removed"), c.status != UninstallStatus::Incomplete);
    }
}

// A log none of whose copies lies in its folder does not describe that folder: reached by another name,
// or moved since. Nothing of it is removed, and the log and the entry stay for a run with the right name.
TEST(UninstallConfinement, ALogThatNamesNoFileOfItsOwnFolderIsKept) {
    const struct {
        const char* what;
        std::function<void(UninstallScene&)> arrange;
        std::string folder;  // where the installation is reached from now
    } cases[] = {
        {"reached through a junction", [](UninstallScene& s) { s.files.MakeJunction("C:\\Apps", "C:\\Program Files"); },
         "C:\\Apps\\Norvane\\"},
        {"its folder renamed",
         [](UninstallScene& s) { ASSERT_TRUE(s.files.MoveFile("C:\\Program Files\\Norvane", "C:\\Program Files\\Norvane 2")); },
         "C:\\Program Files\\Norvane 2\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UninstallScene scene;
        c.arrange(scene);
        const auto before = scene.files.AllFiles();

        EXPECT_EQ(scene.Uninstall(ModalAnswer::Yes, c.folder + "install.log"), UninstallStatus::Incomplete)
            << scene.LastText();

        for (const auto& path : before) {
            if (std::find(kShortcuts.begin(), kShortcuts.end(), path) == kShortcuts.end()) {
                EXPECT_TRUE(scene.files.FileExists(path)) << path;
            }
        }
        EXPECT_TRUE(scene.files.FileExists(c.folder + "install.log"));
        EXPECT_TRUE(scene.registry->KeyExists(HKLM, kUninstallKey));
        EXPECT_TRUE(scene.Has("Norvane could not be removed completely.\n\n0 files were removed.")) << scene.LastText();
        EXPECT_TRUE(scene.Has("None of the installed files that the install log names is in the folder that holds it."))
            << scene.LastText();
    }
}

// A key of the installation that another program has put a subkey under is not the uninstaller's whole:
// it stays, named, and so do the log and the entry for a later run.
TEST(UninstallConfinement, AKeyWithASubkeyOfAnotherProgramStays) {
    for (const std::string& key : {kUninstallKey, kAppPathKey}) {
        SCOPED_TRACE(key);
        UninstallScene scene;
        scene.registry->SetString(HKLM, key + "\\Extras", "Owner", "another program");

        EXPECT_EQ(scene.Uninstall(), UninstallStatus::Incomplete) << scene.LastText();

        EXPECT_EQ(scene.registry->GetString(HKLM, key + "\\Extras", "Owner"), "another program");
        EXPECT_TRUE(scene.registry->KeyExists(HKLM, kUninstallKey));
        EXPECT_TRUE(scene.files.FileExists(kLog));
        EXPECT_TRUE(scene.Has("These could not be removed:\n    HKEY_LOCAL_MACHINE\\" + key)) << scene.LastText();
    }
}

// A log in a drive's root or in the Windows folder would let a log name anything on the system: it is
// refused before the question.
TEST(UninstallConfinement, LogsInTheRootOrTheWindowsFolderAreRefusedWhole) {
    for (const std::string& logPath : {std::string("C:\\install.log"), std::string("C:\\WINDOWS\\install.log"),
                                       std::string("c:\\windows\\INSTALL.LOG")}) {
        SCOPED_TRACE(logPath);
        UninstallScene scene;
        scene.files.PutFile(kSystemIni, "[drivers]");
        // The log has its start and completion lines, and system.ini does lie below its folder,
        // whether that is the root or C:\WINDOWS. A check that lines stay below the log's folder
        // would let it pass, so the refusal has to come from the place of the log.
        scene.files.PutFile(logPath, LogText({"*** Install started: x", "AppName: Norvane", "Copy: " + kSystemIni,
                                              "*** Install Completed: x"}));
        const auto before = scene.files.AllFiles();
        EXPECT_EQ(scene.Uninstall(ModalAnswer::Yes, logPath), UninstallStatus::LogProblem);
        EXPECT_EQ(scene.files.AllFiles(), before);
        EXPECT_TRUE(scene.registry->KeyExists(HKLM, kUninstallKey));
        ASSERT_EQ(scene.dialogs.Shown().size(), 1u);  // no question
        EXPECT_TRUE(scene.Has("Setup never installs a product there, so the uninstaller will not act on this log."))
            << scene.LastText();
        EXPECT_TRUE(scene.Has("Nothing was changed."));
    }
    UninstallScene scene;
    EXPECT_EQ(scene.Uninstall(ModalAnswer::Yes, "\\\\server\\share\\Norvane\\install.log"), UninstallStatus::LogProblem);
    EXPECT_TRUE(scene.Has("must be on a drive of this computer, not a network path")) << scene.LastText();
}

// A log's folder that is a junction to a drive's root or to the Windows folder is that folder: the log is
// refused whole there too, whatever name its folder is reached by.
TEST(UninstallConfinement, ALogWhoseFolderLeadsToTheRootOrTheWindowsFolderIsRefusedWhole) {
    const struct {
        const char* junctionTarget;  // of C:\\Apps
        std::string victim;          // a file below it, which the log names through the junction
        std::string named;
    } cases[] = {
        {"D:\\", "D:\\Users\\carol\\diary.txt", "C:\\Apps\\Users\\carol\\diary.txt"},
        {"C:\\WINDOWS", kSystemIni, "C:\\Apps\\system.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.junctionTarget);
        UninstallScene scene;
        scene.files.AddDrive('D');
        scene.files.PutFile(c.victim, "not the product's");
        ASSERT_TRUE(scene.files.MakeJunction("C:\\Apps", c.junctionTarget));
        ASSERT_EQ(scene.files.FileText(c.named), "not the product's");
        const std::string log = "C:\\Apps\\install.log";
        scene.files.PutFile(log, LogText({"*** Install started: x", "AppName: Norvane", "Copy: " + c.named,
                                          "*** Install Completed: x"}));
        const auto before = scene.files.AllFiles();

        EXPECT_EQ(scene.Uninstall(ModalAnswer::Yes, log), UninstallStatus::LogProblem) << scene.LastText();

        EXPECT_EQ(scene.files.AllFiles(), before);
        EXPECT_TRUE(scene.registry->KeyExists(HKLM, kUninstallKey));
        EXPECT_EQ(scene.dialogs.Shown().size(), 1u);  // no question
        EXPECT_TRUE(scene.Has("Nothing was changed.")) << scene.LastText();
    }
}

// Folders the installation made below its folder go when they are empty, deepest first; one that holds
// something else stays and is named.
TEST(UninstallConfinement, FoldersOfTheInstallationGoDeepestFirst) {
    UninstallScene scene;
    for (const char* name : {"docs\\a.txt", "docs\\deep\\b.txt", "docs\\deep\\deeper\\c.txt", "plugins\\p.dll"})
        scene.files.PutFile(kDest + name, "x");
    // This file is not in the log, so it must survive, and with it the plugins folder and the
    // Norvane folder. The status is still Removed, since the files that the log lists are gone.
    scene.files.PutFile(kDest + "plugins\\mine.dll", "the user's own");
    scene.WriteLog(LogWith({"Copy: " + kDest + "docs\\a.txt", "Copy: " + kDest + "docs\\deep\\b.txt",
                            "Copy: " + kDest + "docs\\deep\\deeper\\c.txt", "Copy: " + kDest + "plugins\\p.dll"}));

    EXPECT_EQ(scene.Uninstall(), UninstallStatus::Removed) << scene.LastText();

    EXPECT_FALSE(scene.files.DirectoryExists(kDest + "docs"));
    EXPECT_TRUE(scene.files.FileExists(kDest + "plugins\\mine.dll"));
    EXPECT_FALSE(scene.files.FileExists(kLog));
    EXPECT_TRUE(scene.Has("These folders were kept because they still hold other files:\n    " + kDest + "plugins"))
        << scene.LastText();
    EXPECT_TRUE(scene.Has("The Norvane folder was not removed because it still holds other files."));
    // Deepest first: each removal found its folder empty.
    std::vector<std::string> removedFolders;
    // The trace records attempts, not successes: plugins and the Norvane folder appear in it
    // although both still hold files. Six is the length of "rmdir ", so what is left is the path.
    for (const auto& line : scene.faults.Trace())
        if (line.rfind("rmdir ", 0) == 0) removedFolders.push_back(line.substr(6));
    EXPECT_EQ(removedFolders, (std::vector<std::string>{kDest + "docs\\deep\\deeper", kDest + "docs\\deep",
                                                        kDest + "docs", kDest + "plugins",
                                                        "C:\\Program Files\\Norvane"}));
}

// Every removal call of a clean run, failed in turn: the run names what it could not remove and keeps the
// log and the uninstall entry (the entry is written back when the log itself cannot go), and a second run
// without faults finishes the job. The last call, the empty folder once the log is gone, is the one
// exception: only that folder is left, and it is named.
TEST(UninstallConfinement, EveryFailingRemovalKeepsTheLogAndEntryForASecondRun) {
    constexpr uint32_t kRemovals = sim::kFaultDelete | sim::kFaultRegDelete | sim::kFaultRemoveDirectory;
    const auto prepare = [](UninstallScene& s) {
        s.files.PutFile(kDest + "docs\\deep\\b.txt", "x");
        s.WriteLog(LogWith({"Copy: " + kDest + "docs\\deep\\b.txt"}));
        // The entry as the setup writes it for a product that names its publisher and size.
        s.registry->SetString(HKLM, kUninstallKey, "QuietUninstallString", "\"C:\\WINDOWS\\unnorv.exe\" /S " + kLog);
        s.registry->SetString(HKLM, kUninstallKey, "Publisher", "Norvane Software");
        s.registry->SetString(HKLM, kUninstallKey, "DisplayIcon", kDest + "Norvane.exe,0");
        s.registry->SetValue(HKLM, kUninstallKey, "EstimatedSize", {sim::SimValueType::DWord, sim::DWordData(2048)});
        s.registry->SetValue(HKLM, kUninstallKey, "NoModify", {sim::SimValueType::DWord, sim::DWordData(1)});
    };
    // The entry's values, to compare.
    const auto entry = [](UninstallScene& s) {
        std::vector<std::string> values;
        for (const auto& e : s.registry->ReadBack())
            if (e.root == HKLM && SameTextAscii(e.keyPath, kUninstallKey)) values.push_back(e.name + "=" + e.value.data);
        return values;
    };
    std::vector<std::string> leftClean;
    int calls = 0;
    {
        UninstallScene scene;
        prepare(scene);
        ASSERT_EQ(scene.Uninstall(), UninstallStatus::Removed) << scene.LastText();
        calls = scene.faults.Calls(kRemovals);
        leftClean = scene.files.AllFiles();
    }
    ASSERT_GE(calls, 15);
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE("removal call " + std::to_string(n) + " fails");
        UninstallScene scene;
        prepare(scene);
        const auto entryBefore = entry(scene);
        scene.faults.FailNth(kRemovals, n);

        EXPECT_EQ(scene.Uninstall(), UninstallStatus::Incomplete);
        ASSERT_EQ(scene.faults.Fired(), 1);
        std::string failed;
        for (const auto& line : scene.faults.Trace())
            if (line.rfind("fail ", 0) == 0) failed = line.substr(line.find(' ', 5) + 1);
        EXPECT_TRUE(scene.Has("These could not be removed:\n    " + failed)) << failed << "\n" << scene.LastText();
        EXPECT_FALSE(scene.Has("has been removed"));
        if (n == calls) {
            EXPECT_TRUE(scene.files.DirectoryExists(kDest));
            EXPECT_EQ(scene.files.AllFiles(), leftClean);
            EXPECT_FALSE(scene.registry->KeyExists(HKLM, kUninstallKey));
            continue;
        }
        EXPECT_TRUE(scene.files.FileExists(kLog));
        EXPECT_EQ(entry(scene), entryBefore);  // kept, or written back whole when the log could not go
        EXPECT_TRUE(scene.Has("the install log and the uninstall entry have been kept")) << scene.LastText();

        scene.faults.Clear();
        EXPECT_EQ(scene.Uninstall(), UninstallStatus::Removed) << scene.LastText();
        EXPECT_EQ(scene.files.AllFiles(), leftClean);
        EXPECT_FALSE(scene.files.DirectoryExists(kDest));
        EXPECT_FALSE(scene.registry->KeyExists(HKLM, kUninstallKey));
        EXPECT_FALSE(scene.registry->KeyExists(HKLM, kAppPathKey));
    }
}

// A log that cannot be read changes nothing.
TEST(UninstallConfinement, ALogThatCannotBeReadChangesNothing) {
    UninstallScene scene;
    const auto before = scene.files.AllFiles();
    // The first read of the run is that of the log, so the failure comes before anything is
    // removed.
    scene.faults.FailNth(sim::kFaultRead, 1);
    EXPECT_EQ(scene.Uninstall(), UninstallStatus::LogProblem);
    EXPECT_EQ(scene.files.AllFiles(), before);
    EXPECT_TRUE(scene.Has("The install log could not be read:")) << scene.LastText();
}

// A log of 100,000 lines: planned and carried out in one run, every file of the installation removed and
// every line that names anything else refused. (How fast the planning is, bench_uninstall_plan measures.)
TEST(UninstallConfinement, ALogOfAHundredThousandLines) {
    UninstallScene scene;
    std::vector<std::string> lines = {"*** Install started: x", "AppName: Norvane"};
    for (int i = 0; i < 50000; ++i) {
        const std::string path = kDest + "data\\" + std::to_string(i % 100) + "\\f" + std::to_string(i) + ".dat";
        // One file in ten exists, which gives the 5000 removed and the 45000 already gone. As i is
        // then a multiple of 10, the files sit in the folders 0, 10 and so on up to 90.
        if (i % 10 == 0) scene.files.PutFile(path, "d");
        lines.push_back("Copy: " + path);
        lines.push_back("CreateFile: C:\\WINDOWS\\f" + std::to_string(i) + ".dat");
    }
    // Overwrites the last CreateFile line, leaving 49999 of them. They lie outside the folder and
    // are refused; the summary prints 10 and counts the remaining 49989.
    lines.back() = "*** Install Completed: x";
    scene.WriteLog(lines);

    EXPECT_EQ(scene.Uninstall(), UninstallStatus::Refused);

    EXPECT_TRUE(scene.Has("5000 files were removed; 45000 files were already gone.")) << scene.LastText();
    EXPECT_TRUE(scene.Has("... and 49989 more")) << scene.LastText();
    EXPECT_FALSE(scene.files.DirectoryExists(kDest + "data"));  // and its hundred folders
    EXPECT_TRUE(scene.files.FileExists(kDest + "Norvane.exe"));  // not in this log
    EXPECT_FALSE(scene.files.FileExists(kLog));
    EXPECT_FALSE(scene.registry->KeyExists(HKLM, kUninstallKey));
}

// Junctions above the installation's folder are the system's business: an installation reached through
// one is removed like any other.
TEST(UninstallConfinement, AJunctionAboveTheDestinationIsTheSystemsOwn) {
    UninstallScene scene;
    ASSERT_TRUE(scene.files.MakeJunction("C:\\Apps", "C:\\Program Files"));
    const std::string log = "C:\\Apps\\Norvane\\install.log";
    // The command has to name the log by the same path that is passed to Uninstall; a different
    // log here would make the entry look like another installation's.
    scene.registry->SetString(HKLM, kUninstallKey, "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + log);
    auto lines = FullLogLines();
    // Rewrites the first mention of the folder in each line so that the log speaks of C:\Apps.
    // Lines without it, such as those for the shortcuts, stay as they are.
    for (auto& line : lines)
        if (const auto at = line.find(kDest); at != std::string::npos) line.replace(at, kDest.size(), "C:\\Apps\\Norvane\\");
    scene.files.PutFile(log, LogText(lines));

    EXPECT_EQ(scene.Uninstall(ModalAnswer::Yes, log), UninstallStatus::Removed) << scene.LastText();
    EXPECT_FALSE(scene.files.FileExists(kDest + "Norvane.exe"));
    EXPECT_FALSE(scene.files.DirectoryExists(kDest));
    EXPECT_TRUE(scene.files.DirectoryExists("C:\\Program Files\\Other"));
}

// Passes every call on; once the first file has been removed, runs `then` (once).
class AfterFirstFileRemoved : public Removal {
public:
    AfterFirstFileRemoved(Removal& inner, std::function<void()> then) : inner_(inner), then_(std::move(then)) {}
    bool HoldFolder(const std::string& base) override { return inner_.HoldFolder(base); }
    std::optional<std::string> HeldPath(const std::string& base) const override { return inner_.HeldPath(base); }
    std::optional<std::vector<std::string>> SubKeyNames(RegistryView view, RegistryRoot root,
                                                        const std::string& path) override {
        return inner_.SubKeyNames(view, root, path);
    }
    bool DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) override {
        return inner_.DeleteRegistryKey(view, root, path);
    }
    RemovalResult RemoveFile(const std::string& base, const std::string& relative) override {
        const RemovalResult result = inner_.RemoveFile(base, relative);
        if (then_) std::exchange(then_, nullptr)();
        return result;
    }
    RemovalResult RemoveEmptyDirectory(const std::string& base, const std::string& relative) override {
        return inner_.RemoveEmptyDirectory(base, relative);
    }

private:
    Removal& inner_;
    std::function<void()> then_;
};

// A removal service that cannot tell where any folder is.
class HoldsNoFolder : public sim::FaultyRemoval {
public:
    using FaultyRemoval::FaultyRemoval;
    bool HoldFolder(const std::string&) override { return false; }
};

// When the log's folder cannot be held where it is, the uninstaller does not ask and changes nothing.
TEST(UninstallConfinement, ALogWhoseFolderCannotBeHeldChangesNothing) {
    UninstallScene scene;
    const auto before = scene.files.AllFiles();
    HoldsNoFolder removal(scene.removal, scene.faults);
    UninstallServices services{scene.faultyFiles, scene.faultyRegistry, removal, scene.dialogs};

    EXPECT_EQ(RunUninstall(services, kLog), UninstallStatus::LogProblem);

    EXPECT_EQ(scene.files.AllFiles(), before);
    EXPECT_TRUE(scene.registry->KeyExists(HKLM, kUninstallKey));
    ASSERT_EQ(scene.dialogs.Shown().size(), 1u);  // no question
    EXPECT_EQ(scene.LastText(),
              "The folder that holds the install log could not be opened:\n    C:\\Program Files\\Norvane\n\n"
              "Nothing was changed.");
}

struct SwapCase {
    const char* what;
    std::string swapped;  // renamed away and replaced by a junction to victim
    std::string victim;   // holds files of the installation's names where the junction makes them appear
    bool duringRemoval;   // after the first file is removed; otherwise while the question is up
};

// The uninstaller acts only in the folder that held the log when it read it: once the user can rename
// that folder (or one above it) and put a junction to another folder in its place, the other folder's
// files of the same names are left alone, and the run does not report success.
TEST(UninstallConfinement, AFolderSwappedForAJunctionAfterTheLogWasReadIsLeftAlone) {
    const std::vector<std::string> names = {"Norvane.exe", "Norvane.hlp", "README.TXT", "SITES.INI", "whatsnew.txt",
                                            "norvane.ini", "norvane.log", "install.log"};
    const SwapCase cases[] = {
        {"the folder, while the question is up", "C:\\Program Files\\Norvane", "C:\\Victim", false},
        {"the folder above it, while the question is up", "C:\\Program Files", "C:\\Victim", false},
        {"the folder, once the first file is gone", "C:\\Program Files\\Norvane", "C:\\Victim", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UninstallScene scene;
        const std::string victimFolder = c.victim + kDest.substr(c.swapped.size());
        for (const auto& name : names) scene.files.PutFile(victimFolder + name, "the victim's " + name);
        std::vector<std::string> survivors;  // everything on the drive right after the swap but the shortcuts
        const auto swap = [&] {
            ASSERT_TRUE(scene.files.MoveFile(c.swapped, c.swapped + ".old"));
            ASSERT_TRUE(scene.files.MakeJunction(c.swapped, c.victim));
            for (const auto& path : scene.files.AllFiles())
                if (std::find(kShortcuts.begin(), kShortcuts.end(), path) == kShortcuts.end())
                    survivors.push_back(path);
        };
        AfterFirstFileRemoved removal(scene.faultyRemoval, c.duringRemoval ? std::function<void()>(swap) : nullptr);
        scene.dialogs.OnShow([&](const MessageBoxRequest& request) {
            if (!c.duringRemoval && request.kind == MessageKind::Confirmation) swap();
        });
        scene.dialogs.Answer(ModalAnswer::Yes);
        UninstallServices services{scene.faultyFiles, scene.faultyRegistry, removal, scene.dialogs};

        EXPECT_EQ(RunUninstall(services, kLog), UninstallStatus::Incomplete) << scene.LastText();

        ASSERT_FALSE(survivors.empty());
        for (const auto& name : names)
            EXPECT_EQ(scene.files.FileText(victimFolder + name), "the victim's " + name) << name;
        for (const auto& path : survivors) EXPECT_TRUE(scene.files.FileExists(path)) << path;
        EXPECT_TRUE(scene.registry->KeyExists(HKLM, kUninstallKey));
        EXPECT_TRUE(scene.Has("could not be removed completely.")) << scene.LastText();
        EXPECT_TRUE(scene.Has("lie behind, a junction or symbolic link that could lead elsewhere:\n    " + kDest +
                              (c.duringRemoval ? "Norvane.hlp" : "Norvane.exe")))
            << scene.LastText();
    }
}

}  // namespace
}  // namespace sp

namespace sp::test {
namespace {

// What the simulated setup installs, the uninstaller removes in one run, and nothing else changes: the
// log, the registry entries and the shortcut folders are the setup's own, not written by hand.
TEST(UninstallAfterSetup, RemovesWhatTheSetupInstalled) {
    SimWindows windows;
    const auto filesBefore = windows.fs.AllFiles();
    // Just the number of entries is kept: comparing the contents would fail, since the ftp handler
    // ends with a different text.
    const auto registryBefore = windows.registry.ReadBack().size();
    windows.StartSetup();
    windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::Yes});
    ASSERT_TRUE(windows.fs.FileExists("C:\\Program Files\\Norvane\\install.log"));
    const auto command =
        windows.registry.GetString(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString").value_or("");

    sim::SimRemoval removal{windows.registry, windows.fs};
    UninstallServices services{windows.fs, windows.registry, removal, windows.dialogs};
    // Yes answers the question before the removal and Ok closes the summary; both are queued now
    // because the run does not return in between.
    windows.dialogs.Answer({ModalAnswer::Yes, ModalAnswer::Ok});
    // The log's path comes from the command the setup registered, as it would when Windows runs
    // that entry, so both programs must agree on its form.
    EXPECT_EQ(RunUninstall(services, LogPathFromCommandLine(command)), UninstallStatus::Removed)
        << windows.dialogs.Shown().back().request.text;

    // Both lists are sorted because the added path sits at the end and the comparison depends on
    // order.
    auto expected = filesBefore;
    expected.push_back("C:\\WINDOWS\\unnorv.exe");  // it cannot remove itself
    std::sort(expected.begin(), expected.end());
    auto after = windows.fs.AllFiles();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
    EXPECT_FALSE(windows.fs.DirectoryExists("C:\\Program Files\\Norvane"));
    // No value is left over; the ftp handler the setup changed keeps its new text (the earlier one was
    // never recorded), which the summary says.
    EXPECT_FALSE(windows.registry.KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
    EXPECT_FALSE(windows.registry.KeyExists(RegistryRoot::LocalMachine, kAppPathKey));
    EXPECT_EQ(windows.registry.ReadBack().size(), registryBefore);
}

}  // namespace
}  // namespace sp::test
