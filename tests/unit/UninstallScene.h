/*
 * Sets up a simulated drive and registry holding one installed product beside a second one, and
 * runs the uninstaller on them. A test first adjusts the scene directly through the simulators or
 * by rewriting the log, then starts a run, which works on the same state through the decorators.
 * Afterwards the test reads the drive and registry back and looks at the recorded dialogs. Faults
 * go into a single plan that all the decorators share, and they have to be planned before the run
 * they are meant for.
 */
#pragma once
// A Norvane installation on the simulated Windows as the setup leaves it, for the uninstaller's tests:
// its files, shortcuts, install log and registry entries, with neighbours that belong to nobody in the
// log. The uninstaller reaches the drive and the removal service through fault-injection decorators.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/FaultPlan.h"
#include "platform/sim/FaultyFileSystem.h"
#include "platform/sim/FaultyRegistry.h"
#include "platform/sim/FaultyRemoval.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRemoval.h"
#include "uninstall/Uninstaller.h"

namespace sp::test {

inline constexpr auto HKLM = RegistryRoot::LocalMachine;
inline constexpr auto HKCR = RegistryRoot::ClassesRoot;

// Ends in a backslash so that file names can be appended directly. Tests that mean the folder
// itself spell it without one, since a path with a trailing backslash does not count as a plain
// full path.
inline const std::string kDest = "C:\\Program Files\\Norvane\\";
// Built from kDest during start-up, so it has to stay below it.
inline const std::string kLog = kDest + "install.log";
inline const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane";
inline const std::string kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Norvane.exe";
inline const std::string kOtherUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other";
inline const std::string kOtherAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Other.exe";
inline const std::string kOtherLog = "C:\\Program Files\\Other\\install.log";
// FullLogLines and the tests' list of expected files use these by index; a fourth shortcut would
// have to be added there too.
inline const std::vector<std::string> kShortcuts = {"C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk",
                                                    "C:\\WINDOWS\\SendTo\\Norvane.lnk",
                                                    "C:\\WINDOWS\\Desktop\\Norvane.lnk"};

// Every line gets a line end, the last one included.
inline std::string LogText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// The log of a first installation with all shortcuts and RegisterExt True.
inline std::vector<std::string> FullLogLines() {
    // Tests edit this list by position: index 1 is the product name and index 2 the "Copy: " line
    // of the program. The eleven file lines name ten files, as SITES.INI and sites.ini are one
    // file on the drive. Of these, norvane.log is never created, which gives the summary one file
    // that was already gone.
    return {"*** Install started: 11/8/2000 10:13:48 AM",
            "AppName: Norvane",
            "Copy: " + kDest + "Norvane.exe",
            "Copy: " + kDest + "Norvane.hlp",
            "Copy: " + kDest + "README.TXT",
            "Copy: " + kDest + "SITES.INI",
            "Copy: " + kDest + "whatsnew.txt",
            "RegKey: ftp\\shell\\open\\command",
            "CreateFile: " + kShortcuts[0],
            "CreateFile: " + kShortcuts[1],
            "CreateFile: " + kShortcuts[2],
            "CreateFile: " + kDest + "norvane.ini",
            "CreateFile: " + kDest + "norvane.log",
            "CreateFile: " + kDest + "sites.ini",
            "*** Install Completed: 11/8/2000 10:14:02 AM"};
}

struct UninstallScene {
    UninstallScene() {
        for (const char* name : {"Norvane.exe", "Norvane.hlp", "README.TXT", "SITES.INI", "whatsnew.txt", "norvane.ini"})
            files.PutFile(kDest + name, std::string("content of ") + name);
        for (const auto& link : kShortcuts) files.PutFile(link, "link");
        files.PutFile("C:\\WINDOWS\\unnorv.exe", "uninstaller");
        // Neighbours that belong to nobody in the log.
        files.PutFile("C:\\WINDOWS\\Desktop\\Other.lnk", "other link");
        // A second product with its own log, uninstall entry and application path, all next to
        // Norvane's. A run that removes too much shows up here.
        files.PutFile("C:\\Program Files\\Other\\Other.exe", "other program");
        files.PutFile(kOtherLog, "*** Install started: x\r\nAppName: Other\r\n");
        registry->SetString(HKLM, kUninstallKey, "DisplayName", "Norvane");
        // The program is quoted but the log path is not, although it contains a blank. This is one
        // of the forms the command line test reads.
        registry->SetString(HKLM, kUninstallKey, "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + kLog);
        registry->SetString(HKLM, kAppPathKey, "", kDest + "Norvane.exe");
        registry->SetString(HKLM, kAppPathKey, "Path", "C:\\Program Files\\Norvane");
        registry->SetString(HKLM, kOtherUninstallKey, "DisplayName", "Other");
        registry->SetString(HKLM, kOtherUninstallKey, "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + kOtherLog);
        registry->SetString(HKLM, kOtherAppPathKey, "", "C:\\Program Files\\Other\\Other.exe");
        registry->SetString(HKCR, "ftp\\DefaultIcon", "", kDest + "Norvane.exe,0");
        registry->SetString(HKCR, "ftp\\shell\\open\\command", "", "\"" + kDest + "Norvane.exe\" \"%1\"");
        WriteLog(FullLogLines());
    }

    // Tests that change the log's lines call this again before the run, replacing the log the
    // constructor wrote.
    void WriteLog(const std::vector<std::string>& lines) { files.PutFile(kLog, LogText(lines)); }

    // One run answered Yes (or as given), through the decorators.
    UninstallStatus Uninstall(ModalAnswer answer = ModalAnswer::Yes, const std::string& logPath = kLog) {
        // Forgets earlier dialogs, so that counts and LastText speak of this run alone. Answers
        // left over are dropped too: a run that ends before its question would otherwise leave one
        // for the next run to take.
        dialogs.Clear();
        dialogs.DropPendingAnswers();
        dialogs.Answer(answer);
        UninstallServices services{faultyFiles, faultyRegistry, faultyRemoval, dialogs};
        return RunUninstall(services, logPath);
    }

    // Every file of the drive less the ones given.
    std::vector<std::string> AllFilesBut(const std::vector<std::string>& gone) const {
        // Has to be called before the run. The order of AllFiles is kept, so the result can be
        // compared directly with AllFiles afterwards.
        std::vector<std::string> left;
        for (const auto& path : files.AllFiles())
            if (std::none_of(gone.begin(), gone.end(), [&](const std::string& g) { return SameTextAscii(g, path); }))
                left.push_back(path);
        return left;
    }

    // Gives an empty text when no dialog was shown, so a search in it fails instead of reading
    // past the list.
    std::string LastText() const { return dialogs.Shown().empty() ? "" : dialogs.Shown().back().request.text; }
    bool Has(const std::string& text) const { return LastText().find(text) != std::string::npos; }

    // Members are constructed in the order they are declared. The simulators and the fault plan
    // must stay above the removal service and the decorators that are built from them.
    SimFileSystem files;
    // The removal service and the registry decorator are built from this very object. Tests change
    // its contents but must not put another registry in its place.
    std::unique_ptr<sim::SimRegistry> registry = sim::MakeFreshWindowsRegistry();
    sim::SimRemoval removal{*registry, files};
    sim::SimDialogs dialogs;
    sim::FaultPlan faults;
    sim::FaultyFileSystem faultyFiles{files, faults};
    sim::FaultyRegistry faultyRegistry{*registry, faults};
    sim::FaultyRemoval faultyRemoval{removal, faults};
};

}  // namespace sp::test
