#pragma once
// A simulated Windows for the setup's tests: a fresh machine (drive C: with C:\WINDOWS, the registry of a
// fresh installation, United States regional settings, a 1024 by 768 screen) and the demo product's
// setup program on it, whose resource "TCOMPRESS"/"DATA" holds the product's six files.
//
//   test::SimWindows windows;            // the machine
//   windows.StartSetup();                // start the program and let its loop run: the wizard shows
//   windows.Press(windows.Wizard().btnNext);
//   windows.dialogs.Answer(ModalAnswer::Yes);  // answers for the boxes that come next
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/FaultPlan.h"
#include "platform/sim/FaultyFileSystem.h"
#include "platform/sim/FaultyRegistry.h"
#include "platform/sim/FaultyShellLinks.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimEventLoop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimModuleResources.h"
#include "platform/sim/SimProcessEnvironment.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimShellLinks.h"
#include "setup/Setup.h"
#include "setup/SetupProgram.h"
#include "ui/model/Application.h"

namespace sp::test {

struct DemoFile {
    std::string name;  // as the archive stores it
    std::vector<uint8_t> bytes;
};

// The demo product's files in archive order: Norvane.exe, Norvane.hlp, README.TXT, SITES.INI,
// unnorv.exe, whatsnew.txt (Norvane.exe is large enough for several progress reports).
const std::vector<DemoFile>& DemoFiles();
// An archive of the files, compressed with the given method.
std::vector<uint8_t> MakeArchive(const std::vector<DemoFile>& files, const std::string& methodId = "LZH");
// The entries' last-write time in the archive (packed DOS date and time).
inline constexpr uint32_t kDemoFileTime = 0x29683A6A;

struct SimWindowsOptions {
    bool ftpProtocol = true;  // the registry has the ftp protocol's keys
};

// Every message box must be scripted: one that finds no answer fails the test, and so does an answer
// that no box took by the end of the test.
class SimWindows {
public:
    explicit SimWindows(const SimWindowsOptions& options = {});
    ~SimWindows();

    SimFileSystem fs;
    std::unique_ptr<sim::SimRegistry> registryOwner;
    sim::SimRegistry& registry;
    SimModuleResources resources;
    sim::SimShellLinks links{fs};
    sim::SimProcesses processes;
    sim::SimClock clock;
    sim::SimScreen screen;
    sim::SimProcessEnvironment environment{fs};
    sim::SimEventLoop loop;
    sim::SimDialogs dialogs;
    ui::TApplication application{loop, dialogs};
    // The setup reaches the file system, the registry and the shell links through these decorators, which
    // pass every call on until `faults` plans a failure.
    sim::FaultPlan faults;
    sim::FaultyFileSystem faultyFs{fs, faults};
    sim::FaultyRegistry faultyRegistry{registry, faults};
    sim::FaultyShellLinks faultyLinks{links, faults};

    SetupServices Services();
    // The setup program, once StartSetup made it.
    std::unique_ptr<SetupProgram> program;
    // What StartSetup gives the program: the command line (its destination) and the /LOG account.
    SetupCommandLine commandLine;
    RunAccount* account = nullptr;

    // Puts settings into the program's resource "SETUPINI"/"SETTINGS" (before StartSetup).
    void SetSettingsResource(const TSetupControl& settings);
    // Starts the setup program and runs its loop until it waits for the user (the wizard is up).
    void StartSetup();
    // Lets the event loop run on (after the end was requested, it returns at once).
    void RunLoop() { program->Run(); }

    TfrmMain& Main() const { return *program->frmMain; }
    TfrmSetup& Wizard() const { return *program->frmSetup(); }
    TfrmCopy& Copy() const { return *program->frmCopy; }

    // A click by the user; fails the test when the control cannot be reached.
    void Press(ui::TButton& button);
    // Next on the welcome page, then Next on the path page with the answers given for the boxes that
    // come (backup, shortcuts ...): a whole installation into the default destination.
    void Install(std::initializer_list<ModalAnswer> answers);

    // The text of a file, or "(missing)".
    std::string Text(const std::string& path) const;
    // The lines of a text file, split at CR LF.
    std::vector<std::string> Lines(const std::string& path) const;
    // Every file with its bytes, but the one at leftOut (a run's account, say).
    std::map<std::string, std::vector<uint8_t>> FilesAndBytes(const std::string& leftOut = "") const;
};

inline constexpr const char* kBackupQuestion = "Do you want to backup replaced files ?  ";
inline constexpr const char* kShortcutQuestion = "Create shortcuts on the Desktop and Programs menu ?";

// The install log of a first installation into C:\Program Files\Norvane with all three shortcuts, under
// the simulated clock (11/8/2000 10:13:48 AM at the start, 10:14:02 AM at the end).
std::vector<std::string> ExpectedDemoLog();

}  // namespace sp::test
