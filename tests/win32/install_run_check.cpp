// A console check of the installation run over the real file system, run under Wine by
// install_run_check.sh: the engine installs a small archive into folders prepared as a user's machine
// may have them (files read-only, hidden or system, open in another program, in the way of a folder; a
// folder in the way of a file; an older read-only backup; an entry named as another file's short name;
// a destination below a file; an uninstaller read-only or in use in the Windows folder). Each case prints
// what the run said and what is on the disk afterwards, then checks that no file was lost and that the
// run's account is true.
// Prints "all ok" when every case behaved as expected.
#include <windows.h>
// Before any header of the platform interfaces: without the macros that would rename their methods.
#include "platform/win32/Win32Api.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CheckFiles.h"
#include "CheckInstall.h"

namespace {

using namespace sp::check;

const std::string kRoot = "C:\\Quirks\\";

// "name[attributes]=text" for every file below folder, folders first, in the system's order.
void ListTree(const std::string& folder, const std::string& prefix, std::vector<std::string>& lines) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ListTree(folder + name + "\\", prefix + name + "\\", lines);
        } else if (name != "install.log") {
            lines.push_back(prefix + name + AttributeLetters(found.dwFileAttributes) + "=" + ReadText(folder + name));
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

// Clears every attribute below folder and removes it, so that a case starts on an empty folder.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(folder + name + "\\");
            } else {
                DeleteFileA((folder + name).c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Opens a file for reading with the given sharing, as another program may hold it during the run.
HANDLE Hold(const std::string& path, DWORD share) {
    return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

// How the destination is before the run: the files a user left there, and a handle another program
// holds on one of them during the run (INVALID_HANDLE_VALUE for none).
using Prepare = std::function<HANDLE(const std::string& destination)>;

Prepare OldFile(const char* name, DWORD attributes, DWORD share = 0) {
    return [=](const std::string& d) {
        WriteText(d + name, "old a", attributes);
        return share != 0 ? Hold(d + name, share) : INVALID_HANDLE_VALUE;
    };
}


// Every case installs into an empty folder prepared as given, and names what must be on the disk after
// it (each file "name[attributes]=text", sorted; the log left out), the error the run must end with (a
// part of its message; "" when it must succeed) and the files it must say it did not replace.
bool DestinationChecks(const std::string& winDir) {
    const std::string dest = kRoot + "case\\";
    const std::string a = dest + "a.txt";
    const std::vector<Entry> two = {{"a.txt", "new a"}, {"b.txt", "new b"}};
    const std::vector<Entry> inSub = {{"a.txt", "new a"}, {"sub\\c.txt", "new c"}};
    struct Case {
        const char* what;
        const std::vector<Entry>& entries;
        bool backup;
        Prepare prepare;
        std::string after;
        std::string failure;
        std::vector<std::string> notReplaced;
    } cases[] = {
        {"a read-only file", two, false, OldFile("a.txt", FILE_ATTRIBUTE_READONLY), "a.txt[R]=old a b.txt=new b", "", {a}},
        {"a hidden file", two, false, OldFile("a.txt", FILE_ATTRIBUTE_HIDDEN), "a.txt=new a b.txt=new b", "", {}},
        {"a system file", two, false, OldFile("a.txt", FILE_ATTRIBUTE_SYSTEM), "a.txt=new a b.txt=new b", "", {}},
        {"a read-only file, backup", two, true, OldFile("a.txt", FILE_ATTRIBUTE_READONLY),
         "Backup\\a.txt[R]=old a a.txt=new a b.txt=new b", "", {}},
        {"a hidden system file, backup", two, true, OldFile("a.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
         "Backup\\a.txt[HS]=old a a.txt=new a b.txt=new b", "", {}},
        {"an older read-only backup", two, true,
         [](const std::string& d) {
             CreateDirectoryA((d + "Backup").c_str(), nullptr);
             WriteText(d + "Backup\\a.txt", "older a", FILE_ATTRIBUTE_READONLY);
             WriteText(d + "a.txt", "old a");
             return INVALID_HANDLE_VALUE;
         },
         "Backup\\a.txt[R]=older a a.txt=old a", "the older backup " + dest + "Backup\\a.txt cannot be replaced", {}},
        {"open, sharing reading", two, false, OldFile("a.txt", 0, FILE_SHARE_READ), "a.txt=old a b.txt=new b", "", {a}},
        {"open, sharing writing", two, false, OldFile("a.txt", 0, FILE_SHARE_READ | FILE_SHARE_WRITE),
         "a.txt=old a b.txt=new b", "", {a}},
        {"open, sharing deletion", two, false, OldFile("a.txt", 0, FILE_SHARE_READ | FILE_SHARE_DELETE),
         "a.txt=old a b.txt=new b", "", {a}},
        {"open, sharing all", two, false, OldFile("a.txt", 0, kShareAll), "a.txt=old a b.txt=new b", "", {a}},
        {"open, sharing reading, backup", two, true, OldFile("a.txt", 0, FILE_SHARE_READ), "a.txt=old a",
         "cannot be moved to the backup", {}},
        {"open, sharing all, backup", two, true, OldFile("a.txt", 0, kShareAll),
         "Backup\\a.txt=old a a.txt=new a b.txt=new b", "", {}},
        {"a file where an entry's folder goes", inSub, false, OldFile("sub", 0), "a.txt=new a sub=old a",
         "sub\\c.txt: Cannot create directory", {}},
        {"a file where Backup goes", two, true,
         [](const std::string& d) {
             WriteText(d + "Backup", "old backup");
             return OldFile("a.txt", 0)(d);
         },
         "Backup=old backup a.txt=old a", "cannot be backed up: Cannot create directory", {}},
        {"a folder where an entry goes", two, false,
         [](const std::string& d) {
             CreateDirectoryA((d + "a.txt").c_str(), nullptr);
             return INVALID_HANDLE_VALUE;
         },
         "b.txt=new b", "", {a}},
    };
    bool ok = true;
    for (const auto& c : cases) {
        RemoveTree(dest);
        CreateDirectoryA(dest.c_str(), nullptr);
        const HANDLE held = c.prepare(dest);
        const RunResult result = Install(kRoot + "case", c.entries, c.backup, winDir);
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        const std::string after = Tree(dest);
        std::printf("%s: after \"%s\", failure \"%s\", not replaced \"%s\"\n", c.what, after.c_str(),
                    result.failure.c_str(), Joined(result.notReplaced).c_str());
        ok &= Check(after == c.after, std::string(c.what) + ": on the disk " + c.after);
        ok &= Check(c.failure.empty() ? result.failure.empty() : result.failure.find(c.failure) != std::string::npos,
                    std::string(c.what) + ": " + (c.failure.empty() ? "the run succeeds" : "the run ends with " + c.failure));
        ok &= Check(result.notReplaced == c.notReplaced, std::string(c.what) + ": not replaced " + Joined(c.notReplaced));
    }
    return ok;
}

// A destination below a file: the run ends at the log, before it writes anything.
bool DestinationBelowFileCheck(const std::string& winDir) {
    RemoveTree(kRoot + "case\\");
    WriteText(kRoot + "case", "a file");
    const RunResult result = Install(kRoot + "case\\Dest", {{"a.txt", "new a"}}, true, winDir);
    bool ok = Check(!result.failure.empty() && ReadText(kRoot + "case") == "a file",
                    "a destination below a file: the run fails (" + result.failure + ") and the file is kept");
    DeleteFileA((kRoot + "case").c_str());
    return ok;
}

// An entry named as the short name of another file in place: the other file's bytes survive in Backup\.
bool ShortNameCheck(const std::string& winDir) {
    const std::string dest = kRoot + "case\\";
    RemoveTree(dest);
    CreateDirectoryA(dest.c_str(), nullptr);
    const std::string longName = dest + "Norvane Long Name.exe";
    WriteText(longName, "the user's");
    char shortPath[MAX_PATH] = {};
    GetShortPathNameA(longName.c_str(), shortPath, MAX_PATH);
    const std::string shortName = std::string(shortPath).substr(std::string(shortPath).find_last_of('\\') + 1);
    const RunResult result = Install(kRoot + "case", {{shortName, "new"}}, true, winDir);
    const std::string after = Tree(dest);
    std::printf("entry %s beside \"Norvane Long Name.exe\", backup: after \"%s\"\n", shortName.c_str(), after.c_str());
    return Check(result.failure.empty() && after.find("Backup\\" + shortName + "=the user's") != std::string::npos,
                 "an entry named as another file's short name: that file is kept in Backup\\");
}

// The uninstaller's copy into the Windows folder over an unnorv.exe there: read-only, open, mapped as
// a running program's image is, or none of these.
bool UninstallerCopyChecks(const std::string& winDir) {
    const std::string dest = kRoot + "case\\";
    const std::string unnorv = winDir + "unnorv.exe";
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    enum class How { ReadOnly, Open, Mapped, Plain };
    const struct {
        const char* what;
        How how;
        bool replaced;
    } cases[] = {
        {"read-only", How::ReadOnly, false},
        {"open", How::Open, false},
        {"mapped as an image", How::Mapped, false},
        {"neither", How::Plain, true},
    };
    bool ok = true;
    for (const auto& c : cases) {
        RemoveTree(dest);
        RemoveTree(winDir);
        CreateDirectoryA(dest.c_str(), nullptr);
        CreateDirectoryA(winDir.c_str(), nullptr);
        CopyFileA(self, unnorv.c_str(), FALSE);
        if (c.how == How::ReadOnly) SetFileAttributesA(unnorv.c_str(), FILE_ATTRIBUTE_READONLY);
        HANDLE file = INVALID_HANDLE_VALUE;
        if (c.how == How::Open) file = Hold(unnorv, FILE_SHARE_READ);
        if (c.how == How::Mapped) file = CreateFileA(unnorv.c_str(), GENERIC_READ | GENERIC_EXECUTE,
                                                     FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        const HANDLE mapping = c.how == How::Mapped
                                   ? CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_IMAGE, 0, 0, nullptr)
                                   : nullptr;
        void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
        if (c.how == How::Mapped) ok &= Check(view != nullptr, "unnorv.exe mapped as an image");
        const RunResult result = Install(kRoot + "case", {{"a.txt", "new a"}, {"unnorv.exe", "new unnorv"}}, false, winDir);
        if (view) UnmapViewOfFile(view);
        if (mapping) CloseHandle(mapping);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        const bool replaced = ReadText(unnorv) == "new unnorv";
        const bool whole = replaced || ReadText(unnorv).size() > 1000;
        const std::vector<std::string> named = c.replaced ? std::vector<std::string>{} : std::vector<std::string>{unnorv};
        ok &= Check(result.failure.empty() && replaced == c.replaced && whole && result.notReplaced == named &&
                        Tree(dest) == "a.txt=new a",
                    std::string("the uninstaller over one ") + c.what + (c.replaced ? ": replaced" : ": kept and named"));
    }
    SetFileAttributesA(unnorv.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ok;
}

}  // namespace

int main() {
    CreateDirectoryA(kRoot.c_str(), nullptr);
    const std::string winDir = kRoot + "Windows\\";
    CreateDirectoryA(winDir.c_str(), nullptr);
    bool ok = DestinationChecks(winDir);
    ok &= DestinationBelowFileCheck(winDir);
    ok &= ShortNameCheck(winDir);
    ok &= UninstallerCopyChecks(winDir);
    std::printf("%s\n", ok ? "all ok" : "some checks FAILED");
    return ok ? 0 : 1;
}
