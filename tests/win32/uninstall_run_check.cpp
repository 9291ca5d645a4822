// A console check of the uninstaller's run over the real file system and registry, run under Wine by
// uninstall_run_check.sh: RunUninstall, with the Win32 file system, registry and removal and a scripted
// question (answered Yes), removes installations prepared as a user's machine may have them (files
// read-only, hidden or system, open in another program, a running program's image, a folder where a file
// was, files of the user's beside the listed ones, a junction inside the installation's folder leading
// out of it, the folder itself replaced by one while the question waits, the install log read-only or
// open, shortcuts read-only or open), and refuses a log whose folder is a junction to the root of C:. Each case prints what the run said and what is left on the disk
// and in the registry, then checks both against what must be.
// Prints "all ok" when every case behaved as expected.
//
// Junctions: this Wine makes none of its own; it shows a Unix symbolic link to a folder as one. The
// script makes such links (relative, so that each leads where it is moved to) in folders below
// C:\UnQuirks\links\, which the cases move into place.
#include <windows.h>
// Before any header of the platform interfaces: without the macros that would rename their methods.
#include "platform/win32/Win32Api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "format/RegistryPaths.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Removal.h"
#include "uninstall/Uninstaller.h"
#include "CheckFiles.h"

namespace {

using namespace sp::check;

const std::string kRoot = "C:\\UnQuirks\\";
const std::string kApp = "Quirkapp";
const std::string kUninstallKey = std::string(sp::kUninstallKeyPrefix) + kApp;
const std::string kAppPathKey = std::string(sp::kAppPathsKeyPrefix) + kApp + ".exe";

// Every file below folder as "name[attributes]=text" (a program or a log by its name alone), every
// folder as "name\", a junction or link as "name@" and not entered.
void ListTree(const std::string& folder, const std::string& prefix, std::vector<std::string>& lines) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string shown = prefix + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            lines.push_back(shown + "@");
        } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            lines.push_back(shown + "\\");
            ListTree(folder + name + "\\", shown + "\\", lines);
        } else {
            const bool byName = name == "install.log" || name.find(".exe") != std::string::npos;
            lines.push_back(shown + AttributeLetters(found.dwFileAttributes) +
                            (byName ? "" : "=" + ReadText(folder + name)));
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::string Tree(const std::string& folder) {
    std::vector<std::string> lines;
    ListTree(folder, "", lines);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

std::string RegistryString(HKEY root, const std::string& path, const char* name) {
    char value[1024];
    DWORD size = sizeof value;
    if (RegGetValueA(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return "";
    return value;
}

void WriteRegistryString(HKEY root, const std::string& path, const char* name, const std::string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// The user's Desktop folder as the uninstaller finds it, without a trailing backslash.
std::string DesktopFolder() {
    std::string folder = RegistryString(HKEY_CURRENT_USER, sp::kShellFoldersKey, "Desktop");
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// What holds the installation during the run: files another program has open, a program running from
// it. Released (closed, ended) when it goes, before what is left is looked at.
class Holds {
public:
    Holds() = default;
    Holds(const Holds&) = delete;
    Holds& operator=(const Holds&) = delete;
    ~Holds() { Release(); }
    void File(const std::string& path, DWORD access, DWORD share) {
        const HANDLE file = CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) std::printf("cannot open %s\n", path.c_str());
        files_.push_back(file);
    }
    // Starts program (a copy of this check) and waits until it runs, its image mapped.
    void Program(const std::string& program) {
        const HANDLE started = CreateEventA(nullptr, TRUE, FALSE, "UnQuirksHolding");
        std::string command = "\"" + program + "\" hold";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process)) {
            const HANDLE waits[] = {started, process.hProcess};
            WaitForMultipleObjects(2, waits, FALSE, INFINITE);
            CloseHandle(process.hThread);
            processes_.push_back(process.hProcess);
        } else {
            std::printf("cannot start %s\n", program.c_str());
        }
        CloseHandle(started);
    }
    void Release() {
        for (const HANDLE file : files_)
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        files_.clear();
        for (const HANDLE process : processes_) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, INFINITE);
            CloseHandle(process);
        }
        processes_.clear();
    }

private:
    std::vector<HANDLE> files_;
    std::vector<HANDLE> processes_;
};

// One case's folders: the installation's (with its log) and a folder beside it that is none of its.
struct Layout {
    std::string folder;   // C:\UnQuirks\c<number>\ .
    std::string install;  // folder + "Quirkapp\"
    std::string outside;  // folder + "outside\"
    std::string log;      // install + "install.log"
    std::string shortcut; // the Desktop's "Quirkapp.lnk"
};

// Moves the next prepared folder of the given kind to at: "in", which holds a junction "away" leading to
// ..\outside and a link "d.txt" to the file ..\outside\d.txt; "swap", which holds a folder "outside" and a junction "Quirkapp" leading to it. (Wine moves
// what a link leads to rather than the link; it moves a folder with a link in it as it is.)
bool PlaceStaged(const std::string& kind, const std::string& at) {
    for (int n = 1; n <= 9; ++n) {
        const std::string staged = kRoot + "links\\" + kind + std::to_string(n);
        if (GetFileAttributesA(staged.c_str()) != INVALID_FILE_ATTRIBUTES) return MoveFileA(staged.c_str(), at.c_str()) != 0;
    }
    std::printf("no prepared folder \"%s\" left\n", kind.c_str());
    return false;
}

bool BelowLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.substr(0, path.rfind('\\')).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The install log of an installation of the listed files (below the installation's folder) with the
// Desktop shortcut, completed; its uninstall entry and application path.
void WriteInstallation(const Layout& layout, const std::vector<std::string>& listed) {
    std::string log = "*** Install started: 1/2/2027 10:00:00 AM\r\nAppName: " + kApp + "\r\n";
    for (const auto& name : listed) log += "Copy: " + layout.install + name + "\r\n";
    log += "RegKey: " + kAppPathKey + "\r\n";
    log += "CreateFile: " + layout.shortcut + "\r\n";
    log += "*** Install Completed: 1/2/2027 10:00:05 AM\r\n";
    WriteText(layout.log, log);
    WriteText(layout.shortcut, "shortcut");
    WriteRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName", kApp);
    WriteRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", "C:\\windows\\unnorv.exe " + layout.log);
    WriteRegistryString(HKEY_LOCAL_MACHINE, kAppPathKey, "", layout.install + kApp + ".exe");
}

// The question answered Yes (after what the case does while it waits), the boxes after it recorded.
class ScriptedDialogs : public sp::Dialogs {
public:
    explicit ScriptedDialogs(std::function<void()> whileAsked) : whileAsked_(std::move(whileAsked)) {}
    sp::ModalAnswer ShowMessageBox(const sp::MessageBoxRequest& request) override {
        if (request.buttons == sp::MessageButtons::YesNo) {
            if (whileAsked_) whileAsked_();
            return sp::ModalAnswer::Yes;
        }
        texts += request.text + "\n";
        return sp::ModalAnswer::Ok;
    }
    std::string texts;

private:
    std::function<void()> whileAsked_;
};

struct Run {
    int status;
    std::string summary;
};

Run Uninstall(const std::string& log, std::function<void()> whileAsked = {}) {
    sp::Win32FileSystem files;
    sp::Win32Registry registry;
    sp::Win32Removal removal;
    ScriptedDialogs dialogs(std::move(whileAsked));
    sp::UninstallServices services{files, registry, removal, dialogs};
    const auto status = sp::RunUninstall(services, log, sp::UninstallMode::Ask);
    return {static_cast<int>(status), dialogs.texts};
}

// What is left of the registry entries: "entry" (naming this log), "app path", or neither.
std::string KeysLeft(const Layout& layout) {
    std::string left;
    const std::string command = RegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString");
    if (!command.empty()) left += command.find(layout.log) != std::string::npos ? "entry" : "entry of another log";
    if (!RegistryString(HKEY_LOCAL_MACHINE, kAppPathKey, "").empty()) left += left.empty() ? "app path" : " app path";
    return left;
}

void ClearKeys() {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kAppPathKey.c_str());
}

using Prepare = std::function<void(const Layout&, Holds&)>;

struct Expected {
    int status;
    std::string after;         // the case's folder, Tree of it
    std::string keys;          // KeysLeft
    bool shortcutLeft;
    std::vector<std::string> summary;  // parts of the summary box's text
};

struct Case {
    const char* what;
    std::vector<std::string> listed;  // below the installation's folder; each made as "<name> text"
    Prepare prepare;                  // after the files and the log are made
    std::function<void(const Layout&)> whileAsked;
    Expected first;
    // A second run after the first one's holds are released; status -1 for none.
    Expected again = {-1, "", "", false, {}};
    // The installation's folder is the prepared folder of this kind (PlaceStaged), not a new one.
    const char* staged = nullptr;
};

const char* const kGone = "has been removed from your computer.";
const char* const kNotAll = "could not be removed completely.";
const char* const kLeftBehindLink = "lie behind, a junction or symbolic link";
const char* const kUninstaller = "uninstall_run_check.exe";
// Stands for the case's folder in the parts of a summary.
const std::string kCase = "<case>\\";

Prepare Attributes(const char* name, DWORD attributes) {
    return [=](const Layout& l, Holds&) { SetFileAttributesA((l.install + name).c_str(), attributes); };
}

Prepare Open(std::string path, DWORD share, DWORD access = GENERIC_READ) {
    return [=](const Layout& l, Holds& holds) {
        holds.File(path == "log" ? l.log : path == "shortcut" ? l.shortcut : l.install + path, access, share);
    };
}

bool Verify(const std::string& what, const Layout& layout, const Run& run, const Expected& expected) {
    const std::string after = Tree(layout.folder);
    const std::string keys = KeysLeft(layout);
    const bool shortcutLeft = GetFileAttributesA(layout.shortcut.c_str()) != INVALID_FILE_ATTRIBUTES;
    std::printf("%s: status %d, after \"%s\", keys \"%s\", shortcut %s\n  summary: ", what.c_str(), run.status,
                after.c_str(), keys.c_str(), shortcutLeft ? "left" : "gone");
    for (const char c : run.summary) std::printf(c == '\n' ? "\n  summary: " : "%c", c);
    std::printf("\n");
    bool ok = Check(run.status == expected.status, what + ": status " + std::to_string(expected.status));
    ok &= Check(after == expected.after, what + ": on the disk \"" + expected.after + "\"");
    ok &= Check(keys == expected.keys, what + ": keys left \"" + expected.keys + "\"");
    ok &= Check(shortcutLeft == expected.shortcutLeft, what + (expected.shortcutLeft ? ": shortcut left" : ": shortcut gone"));
    for (std::string part : expected.summary) {
        if (part.find(kCase) != std::string::npos) part.replace(part.find(kCase), kCase.size(), layout.folder);
        ok &= Check(run.summary.find(part) != std::string::npos, what + ": the summary says \"" + part + "\"");
    }
    return ok;
}

bool RunCase(const Case& c, int number) {
    Layout layout;
    layout.folder = kRoot + "c" + std::to_string(number) + "\\";
    layout.install = layout.folder + kApp + "\\";
    layout.outside = layout.folder + "outside\\";
    layout.log = layout.install + "install.log";
    layout.shortcut = DesktopFolder() + "\\" + kApp + ".lnk";
    CreateDirectoryA(layout.folder.c_str(), nullptr);
    if (c.staged) {
        PlaceStaged(c.staged, layout.install.substr(0, layout.install.size() - 1));
    } else {
        CreateDirectoryA(layout.install.c_str(), nullptr);
    }
    CreateDirectoryA(layout.outside.c_str(), nullptr);
    for (const auto& name : c.listed) {
        if (BelowLink(layout.install + name)) continue;
        const size_t slash = name.rfind('\\');
        if (slash != std::string::npos) CreateDirectoryA((layout.install + name.substr(0, slash)).c_str(), nullptr);
        WriteText(layout.install + name, name + " text");
    }
    WriteInstallation(layout, c.listed);
    bool ok = true;
    {
        Holds holds;
        if (c.prepare) c.prepare(layout, holds);
        std::function<void()> whileAsked;
        if (c.whileAsked) whileAsked = [&] { c.whileAsked(layout); };
        const Run run = Uninstall(layout.log, whileAsked);
        holds.Release();
        ok &= Verify(c.what, layout, run, c.first);
    }
    if (c.again.status >= 0) ok &= Verify(std::string(c.what) + ", run again", layout, Uninstall(layout.log), c.again);
    ClearKeys();
    return ok;
}

std::string SelfPath() {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return self;
}

bool UninstallChecks() {
    const std::vector<std::string> two = {"a.txt", "sub\\b.txt"};
    const std::vector<std::string> program = {"a.txt", kUninstaller};
    const Expected gone{0, "outside\\", "", false, {kGone, "3 files were removed"}};
    const Expected incomplete{2, "", "entry", false, {kNotAll}};
    const auto stopped = [&](std::string after, std::string named, bool shortcutLeft = false) {
        Expected e = incomplete;
        e.after = std::move(after);
        e.shortcutLeft = shortcutLeft;
        e.summary.push_back("These could not be removed:\n    ");
        e.summary.push_back(named);
        return e;
    };
    const Case cases[] = {
        {"plain files", two, {}, {}, gone},
        {"a read-only file", two, Attributes("a.txt", FILE_ATTRIBUTE_READONLY), {}, gone},
        {"a hidden file", two, Attributes("a.txt", FILE_ATTRIBUTE_HIDDEN), {}, gone},
        {"a system file", two, Attributes("a.txt", FILE_ATTRIBUTE_SYSTEM), {}, gone},
        {"a read-only hidden system file", two,
         Attributes("sub\\b.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), {}, gone},
        {"open, sharing reading", two, Open("a.txt", FILE_SHARE_READ), {},
         stopped("Quirkapp\\ Quirkapp\\a.txt=a.txt text Quirkapp\\install.log outside\\", "<case>\\Quirkapp\\a.txt"),
         {0, "outside\\", "", false, {kGone, "1 file was removed; 2 files were already gone"}}},
        {"open, sharing all but deletion", two, Open("a.txt", FILE_SHARE_READ | FILE_SHARE_WRITE), {},
         stopped("Quirkapp\\ Quirkapp\\a.txt=a.txt text Quirkapp\\install.log outside\\", "<case>\\Quirkapp\\a.txt")},
        {"names in another case than the log's", {"A.TXT", "SUB\\b.txt"},
         [](const Layout& l, Holds&) {
             for (const auto& [from, to] : {std::pair{"A.TXT", "a.txt"}, std::pair{"SUB", "sub"}}) {
                 MoveFileA((l.install + from).c_str(), (l.install + "renamed").c_str());
                 MoveFileA((l.install + "renamed").c_str(), (l.install + to).c_str());
             }
         },
         {}, gone},
        // The name stays until the other program closes the file (so does its folder, on Windows and Wine).
        {"open, sharing deletion", two, Open("a.txt", kShareAll), {},
         {0, "Quirkapp\\ outside\\", "", false,
          {kGone, "3 files were removed", "folder was not removed because it still holds other files"}}},
        {"a running program", program,
         [](const Layout& l, Holds& holds) {
             CopyFileA(SelfPath().c_str(), (l.install + kUninstaller).c_str(), FALSE);
             holds.Program(l.install + kUninstaller);
         },
         {},
         stopped("Quirkapp\\ Quirkapp\\install.log Quirkapp\\uninstall_run_check.exe outside\\",
                 std::string("<case>\\Quirkapp\\") + kUninstaller)},
        {"a folder where a listed file was", two,
         [](const Layout& l, Holds&) {
             DeleteFileA((l.install + "a.txt").c_str());
             CreateDirectoryA((l.install + "a.txt").c_str(), nullptr);
             WriteText(l.install + "a.txt\\mine.txt", "the user's");
         },
         {}, {4, "Quirkapp\\ Quirkapp\\a.txt\\ Quirkapp\\a.txt\\mine.txt=the user's outside\\", "", false,
              {kGone, "2 files were removed", "<case>\\Quirkapp\\a.txt"}}},
        {"the user's files beside the listed ones", two,
         [](const Layout& l, Holds&) {
             WriteText(l.install + "mine.txt", "the user's");
             WriteText(l.install + "sub\\mine.txt", "the user's");
         },
         {}, {0, "Quirkapp\\ Quirkapp\\mine.txt=the user's Quirkapp\\sub\\ Quirkapp\\sub\\mine.txt=the user's outside\\", "",
              false, {kGone, "3 files were removed", "still hold other files:\n    <case>\\Quirkapp\\sub",
                      "folder was not removed because it still holds other files"}}},
        {"a junction and a file link inside leading outside", {"a.txt", "sub\\b.txt", "away\\c.txt", "d.txt"},
         [](const Layout& l, Holds&) {
             WriteText(l.outside + "c.txt", "the user's");
             WriteText(l.outside + "d.txt", "the user's");
         },
         {},
         // (Wine lists a link to a file as the file it leads to.)
         {4, "Quirkapp\\ Quirkapp\\away@ Quirkapp\\d.txt=the user's outside\\ outside\\c.txt=the user's outside\\d.txt=the user's",
          "", false,
          {kGone, "3 files were removed", kLeftBehindLink, "<case>\\Quirkapp\\away\\c.txt",
           "<case>\\Quirkapp\\d.txt"}},
         {-1, "", "", false, {}}, "in"},
        {"the folder replaced by a junction while the question waits", two, {},
         [](const Layout& l) {
             const std::string folder = l.folder.substr(0, l.folder.size() - 1);
             MoveFileA(folder.c_str(), (folder + "-moved").c_str());
             PlaceStaged("swap", folder);
             CreateDirectoryA((l.outside + "sub").c_str(), nullptr);
             WriteText(l.outside + "a.txt", "the user's");
             WriteText(l.outside + "sub\\b.txt", "the user's");
             WriteText(l.outside + "install.log", ReadText(folder + "-moved\\" + kApp + "\\install.log"));
         },
         {2, "Quirkapp@ outside\\ outside\\a.txt=the user's outside\\install.log outside\\sub\\ outside\\sub\\b.txt=the user's",
          "entry", false, {kNotAll, kLeftBehindLink}}},
        {"a read-only install log", two,
         [](const Layout& l, Holds&) { SetFileAttributesA(l.log.c_str(), FILE_ATTRIBUTE_READONLY); }, {}, gone},
        {"the install log open, sharing reading", two, Open("log", FILE_SHARE_READ), {},
         {2, "Quirkapp\\ Quirkapp\\install.log outside\\", "entry", false,
          {kNotAll, "These could not be removed:\n    <case>\\Quirkapp\\install.log"}},
         {0, "outside\\", "", false, {kGone, "0 files were removed; 3 files were already gone"}}},
        {"the install log open for writing", two, Open("log", FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE), {},
         {1, "Quirkapp\\ Quirkapp\\a.txt=a.txt text Quirkapp\\install.log Quirkapp\\sub\\ Quirkapp\\sub\\b.txt=sub\\b.txt text "
             "outside\\",
          "entry app path", true, {"The install log could not be read", "Nothing was changed."}}},
        {"a read-only shortcut", two,
         [](const Layout& l, Holds&) { SetFileAttributesA(l.shortcut.c_str(), FILE_ATTRIBUTE_READONLY); }, {}, gone},
        {"a shortcut open, sharing reading", two, Open("shortcut", FILE_SHARE_READ), {},
         stopped("Quirkapp\\ Quirkapp\\install.log outside\\", "Quirkapp.lnk", true)},
    };
    bool ok = true;
    int number = 0;
    for (const auto& c : cases) ok &= RunCase(c, ++number);
    return ok;
}

// A log whose folder is a junction to the root of drive C: is a log in that root, whatever name the
// folder is reached by: it is refused whole, and the file of the user's that it names stays.
bool JunctionToTheRootCheck() {
    const std::string folder = kRoot + "links\\toroot\\";
    const std::string victim = "C:\\UnQuirks-victim.txt";
    WriteText(victim, "the user's");
    WriteText(folder + "install.log", "*** Install started: 1/2/2027 10:00:00 AM\r\nAppName: " + kApp +
                                          "\r\nCopy: " + folder + "UnQuirks-victim.txt\r\n"
                                          "*** Install Completed: 1/2/2027 10:00:05 AM\r\n");
    const Run run = Uninstall(folder + "install.log");
    std::printf("a log's folder a junction to C:\\: status %d\n  said: %s\n", run.status, run.summary.c_str());
    bool ok = Check(run.status == static_cast<int>(sp::UninstallStatus::LogProblem), "junction to C:\\: refused");
    ok &= Check(run.summary.find("This install log is in the root of drive C:\n") != std::string::npos,
                "junction to C:\\: the box names the root of drive C:");
    ok &= Check(ReadText(victim) == "the user's", "junction to C:\\: the user's file stays");
    ok &= Check(GetFileAttributesA("C:\\install.log") != INVALID_FILE_ATTRIBUTES, "junction to C:\\: the log stays");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "hold") == 0) {
        // A running program of an installation: says it runs, then waits to be ended.
        const HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, "UnQuirksHolding");
        if (started) SetEvent(started);
        Sleep(INFINITE);
    }
    CreateDirectoryA(kRoot.c_str(), nullptr);
    if (!Check(!DesktopFolder().empty(), "the Desktop folder is known")) return 1;
    const bool ok = UninstallChecks() & JunctionToTheRootCheck();
    std::printf("%s\n", ok ? "all ok" : "some checks FAILED");
    return ok ? 0 : 1;
}
