// A console check of folder names in a double-byte code page, run by double_byte_check.sh under Wine set
// to code page 932 (Japanese): names with "ソ" (83 5C, a second byte '\') and "ポ" (83 7C, '|') in the
// middle and "表" (95 5C) at the end of the destination. For each destination: the setup's folder rule
// takes it, its folders are made, the installation engine installs into it, the system lists its folders
// whole, and the uninstaller's quiet run removes the installation and its folder, leaving the parent.
// The directory the process last used on a drive is given back whole when that drive is not the current
// one (the Browse dialog's way back to a drive).
// Prints "all ok" when every step behaved as expected.
#include <windows.h>
// Before any header of the platform interfaces: without the macros that would rename their methods.
#include "platform/win32/Win32Api.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/Win32AnsiText.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32ProcessEnvironment.h"
#include "platform/win32/Win32Removal.h"
#include "setup/SetupPaths.h"
#include "uninstall/Uninstaller.h"
#include "CheckFiles.h"
#include "CheckInstall.h"

namespace {

using namespace sp::check;

const std::string kSoft = "\x83\x5C\x83\x74\x83\x67";                     // "ソフト"
const std::string kPortable = "\x83\x7C\x81\x5B\x83\x5E\x83\x75\x83\x8B";  // "ポータブル"
const std::string kTable = "\x95\x5C";                                    // "表"

// The uninstaller's quiet run over the log in folder; no box may come.
struct NoBoxes : sp::Dialogs {
    sp::ModalAnswer ShowMessageBox(const sp::MessageBoxRequest& request) override {
        Check(false, "no box: " + request.text);
        return sp::ModalAnswer::Cancel;
    }
};

sp::UninstallStatus Uninstall(const std::string& folder) {
    sp::Win32FileSystem files;
    sp::Win32Registry registry;
    sp::Win32Removal removal;
    NoBoxes dialogs;
    sp::UninstallServices services{files, registry, removal, dialogs};
    return sp::RunUninstall(services, folder + "\\install.log", sp::UninstallMode::Quiet);
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Installs into the destination given (made below C:\DBCS\top) and removes it again.
bool DestinationChecks(const std::string& top, const std::string& given, const std::string& folder,
                       const std::string& winDir) {
    sp::Win32FileSystem files;
    std::string destination = given;
    bool ok = Check(sp::DestinationFault(destination, winDir).empty() && destination == folder,
                    "the destination is taken as it is");
    ok &= Check(sp::ForceDirectories(files, destination) && files.DirectoryExists(folder), "its folders are made");
    ok &= Check(files.SubDirectories("C:\\DBCS") == std::vector<std::string>{top}, "no other folder is made");
    const std::string parent = sp::ExtractFilePath(folder);
    ok &= Check(files.SubDirectories(parent) == std::vector<std::string>{sp::ExtractFileName(folder)},
                "its parent lists it as one name");
    ok &= Check(Install(folder, {{"a.txt", "a.txt"}, {"sub\\c.txt", "sub\\c"}}, false, winDir).failure.empty(),
                "the installation run succeeds");
    ok &= Check(ReadText(folder + "\\a.txt") == "a.txt" && ReadText(folder + "\\sub\\c.txt") == "sub\\c",
                "the files are in it");
    ok &= Check(Has(files.SubDirectories(folder), "sub"), "its own folders are listed");
    ok &= Check(Uninstall(folder) == sp::UninstallStatus::Removed, "the uninstaller removes it");
    ok &= Check(!files.DirectoryExists(folder) && files.DirectoryExists(parent), "its folder goes, its parent stays");
    return ok;
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// A folder of C: made the current directory, then another drive's: C:'s directory is still known whole,
// for a name of any length (the system's text of it is longer in bytes than in characters).
bool DriveDirectoryChecks() {
    sp::Win32ProcessEnvironment environment;
    const struct {
        const char* what;
        std::string folder;
    } cases[] = {
        {"a short name", "C:\\DBCS\\" + kSoft},
        {"a path longer than MAX_PATH in bytes", "C:\\DBCS\\" + Repeated(kSoft, 45)},
    };
    bool ok = true;
    for (const auto& c : cases) {
        CreateDirectoryA(c.folder.c_str(), nullptr);
        ok &= Check(environment.ChangeCurrentDirectory(c.folder) && environment.CurrentDirectory() == c.folder,
                    std::string("the current directory, ") + c.what);
        ok &= Check(environment.ChangeCurrentDirectory("Z:\\"), "another drive made current");
        const std::string remembered = environment.DriveCurrentDirectory('C');
        ok &= Check(remembered == c.folder, std::string("C:'s directory given back whole, ") + c.what + " (" +
                                                std::to_string(remembered.size()) + " of " +
                                                std::to_string(c.folder.size()) + " bytes)");
        environment.ChangeCurrentDirectory("C:\\");
        RemoveDirectoryA(c.folder.c_str());
    }
    return ok;
}

}  // namespace

int main() {
    sp::UseSystemLeadBytes();
    bool ok = Check(GetACP() == 932, "the ANSI code page is 932");
    char windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string winDir = std::string(windows, length) + "\\";
    CreateDirectoryA("C:\\DBCS", nullptr);
    const std::string soft = "C:\\DBCS\\" + kSoft;
    const std::string table = "C:\\DBCS\\" + kPortable + "\\" + kTable;
    ok &= DestinationChecks(kSoft, soft + "\\Norvane", soft + "\\Norvane", winDir);
    RemoveDirectoryA(soft.c_str());
    ok &= DestinationChecks(kPortable, table + "\\", table, winDir);
    ok &= DriveDirectoryChecks();
    std::puts(ok ? "all ok" : "FAILED");
    return ok ? 0 : 1;
}
