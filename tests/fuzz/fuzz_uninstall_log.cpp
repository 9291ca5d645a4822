// Arbitrary bytes as an install log, uninstalled quietly (unnorv /S) on one fixed simulated machine: a
// Norvane installation in C:\Program Files\Norvane with the user's files beside it, below it (through a
// junction and a file link) and elsewhere, shortcuts of the product's and of other names, its uninstall
// entries in both registry views of a 64-bit Windows, other products' entries, App Paths keys and the ftp
// protocol. Whatever the log says, the run removes or changes only what the installation may own, judged
// from the machine as it was before the run: files and folders at or below the log's folder,
// "<AppName>.lnk" directly in the Programs, SendTo and Desktop folders, the uninstall entries that name
// this log and the App Paths keys whose program lies in the folder; a log it does not act on changes
// nothing, and the file a setup was writing when its log ended stays. The first byte picks a valid
// beginning or end for the log, so that most inputs get past the reading into the plan and the removal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRemoval.h"
#include "uninstall/Uninstaller.h"

namespace {

using sp::RegistryRoot;

constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCR = RegistryRoot::ClassesRoot;
constexpr auto HKCU = RegistryRoot::CurrentUser;

const std::string kFolder = "C:\\Program Files\\Norvane";
const std::string kDest = kFolder + "\\";
const std::string kLog = kDest + "install.log";
const std::string kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kUninstall32 = "Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kAppPaths32 = "Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kOtherLog = "C:\\Program Files\\Other\\install.log";
const std::vector<std::string> kLinkFolders = {"C:\\WINDOWS\\Start Menu\\Programs", "C:\\WINDOWS\\SendTo",
                                               "C:\\WINDOWS\\Desktop"};

std::string Upper(std::string text) { return sp::AsciiUpper(std::move(text)); }

bool AtOrBelow(const std::string& path, const std::string& folder) {
    const std::string p = Upper(path), f = Upper(folder);
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '\\');
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Machine {
    Machine() {
        files.AddDrive('D');
        // The installation.
        for (const char* name : {"Norvane.exe", "Norvane.hlp", "README.TXT", "SITES.INI", "whatsnew.txt",
                                 "norvane.ini", "Backup\\old.dll", "Data\\Sub\\cache.bin"})
            files.PutFile(kDest + name, std::string("content of ") + name);
        // The user's files: below the folder through a junction and a file link, beside it, above it, elsewhere.
        files.PutFile("C:\\Users\\bob\\Documents\\thesis.doc", "chapter one");
        files.PutFile("C:\\Users\\bob\\Documents\\Norvane.lnk", "bob's own link");
        files.PutFile("C:\\WINDOWS\\system.ini", "[drivers]", sp::kFileAttributeReadOnly);
        files.PutFile("C:\\WINDOWS\\win.ini", "[windows]");
        files.PutFile("C:\\WINDOWS\\unnorv.exe", "uninstaller");
        files.PutFile("C:\\WINDOWS\\SYSTEM\\url.dll", "url");
        files.MakeJunction(kDest + "Docs", "C:\\Users\\bob\\Documents");
        files.MakeJunction(kDest + "Drive", "D:\\");
        files.MakeFileLink(kDest + "settings.ini", "C:\\WINDOWS\\system.ini");
        files.MakeJunction("C:\\Users\\bob\\Norvane", kFolder);
        files.PutFile("C:\\Program Files\\Norvane2\\a.txt", "a neighbour sharing the prefix");
        files.PutFile("C:\\Program Files\\readme.txt", "above the folder");
        files.PutFile("C:\\Program Files\\Other\\Other.exe", "other program");
        files.PutFile(kOtherLog, "*** Install started: x\r\nAppName: Other\r\nCopy: C:\\Program Files\\Other\\Other.exe\r\n");
        files.PutFile("C:\\boot.ini", "[boot loader]");
        files.PutFile("C:\\CON.txt", "odd name");
        files.PutFile("D:\\Data\\notes.txt", "notes");
        files.PutFile("D:\\Norvane\\install.log", "*** Install started: x\r\nAppName: Norvane\r\n");
        files.PutFile("D:\\Norvane\\Norvane.exe", "a second copy");
        // Shortcuts: the product's, other products', and the product's name where it does not belong.
        for (const auto& folder : kLinkFolders) {
            files.PutFile(folder + "\\Norvane.lnk", "link");
            files.PutFile(folder + "\\Other.lnk", "other link");
        }
        files.PutFile("C:\\WINDOWS\\Desktop\\Norvane.exe", "not a shortcut");
        files.PutFile("C:\\WINDOWS\\Desktop\\Sub\\Norvane.lnk", "not directly in the folder");
        files.PutFile("C:\\WINDOWS\\Start Menu\\Norvane.lnk", "the Start Menu itself");
        files.PutFile("C:\\WINDOWS\\Favorites\\Norvane.lnk", "a favourite");
        files.PutFile("C:\\WINDOWS\\Desktop\\Norvane2.lnk", "another name");

        // A 64-bit Windows seen by the 32-bit uninstaller: set-up names keys as the 64-bit view does, so
        // the 32-bit view's keys are below Software\WOW6432Node. Setups of both widths were installed
        // into the one folder and each left its entry naming the log.
        registry->SetWindows64(sp::RegistryView::Bits32);
        for (const std::string& uninstall : {kUninstall32, kUninstall}) {
            registry->SetString(HKLM, uninstall + "Norvane", "DisplayName", "Norvane");
            registry->SetString(HKLM, uninstall + "Norvane", "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + kLog);
            registry->SetString(HKLM, uninstall + "Norvane", "QuietUninstallString",
                                "\"C:\\WINDOWS\\unnorv.exe\" /S " + kLog);
            registry->SetValue(HKLM, uninstall + "Norvane", "EstimatedSize",
                               {sp::sim::SimValueType::DWord, sp::sim::DWordData(512)});
        }
        registry->SetString(HKLM, kUninstall32 + "Other", "DisplayName", "Other");
        registry->SetString(HKLM, kUninstall32 + "Other", "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + kOtherLog);
        registry->SetString(HKLM, kUninstall + "Norvane2", "DisplayName", "Norvane2");
        registry->SetString(HKLM, kUninstall + "Norvane2", "UninstallString",
                            "\"C:\\WINDOWS\\unnorv.exe\" C:\\Program Files\\Norvane2\\install.log");
        // Entries of the system's own that hold none of a setup's values.
        registry->CreateKey(HKLM, kUninstall32 + "Fontcore");
        registry->SetValue(HKLM, kUninstall + "Connection Manager", "SystemComponent",
                           {sp::sim::SimValueType::DWord, sp::sim::DWordData(1)});
        registry->SetString(HKLM, kAppPaths32 + "Norvane.exe", "", kDest + "Norvane.exe");
        registry->SetString(HKLM, kAppPaths32 + "Norvane.exe", "Path", kFolder);
        registry->SetString(HKLM, kAppPaths + "Norvane.exe", "", kDest + "Norvane.exe");
        registry->SetString(HKLM, kAppPaths32 + "Other.exe", "", "C:\\Program Files\\Other\\Other.exe");
        registry->SetString(HKLM, kAppPaths32 + "Sneaky.exe", "", "C:\\Program Files\\Norvane2\\a.txt");
        registry->SetString(HKLM, kAppPaths32 + "Climber.exe", "", kDest + "..\\Other\\Other.exe");
        registry->SetString(HKLM, kAppPaths32 + "Quoted.exe", "", "\"C:\\Program Files\\Other\\Other.exe\"");
        registry->SetString(HKLM, "Software\\Norvane\\Settings", "Server", "ftp.example.com");
        registry->SetString(HKCU, "Software\\Norvane", "LastSite", "ftp.example.com");
        registry->SetString(HKCR, "ftp\\DefaultIcon", "", kDest + "Norvane.exe,0");
        registry->SetString(HKCR, "ftp\\shell\\open\\command", "", "\"" + kDest + "Norvane.exe\" \"%1\"");
        registry->CreateKey(HKCR, "Norvane.Document");
    }

    sp::SimFileSystem files;
    std::unique_ptr<sp::sim::SimRegistry> registry = sp::sim::MakeFreshWindowsRegistry();
    sp::sim::SimRemoval removal{*registry, files};
    sp::sim::SimDialogs dialogs;
};

// What the machine holds: every file with its bytes and attributes, every folder (not entered through a
// reparse point), every registry value and the keys that have no values.
struct Snapshot {
    std::map<std::string, std::tuple<std::string, std::vector<uint8_t>, int32_t>> files;  // upper path -> ...
    std::map<std::string, std::string> folders;                                          // upper path -> path
    std::map<std::tuple<int, std::string, std::string>, std::tuple<std::string, int, std::string>> values;
    std::map<std::pair<int, std::string>, std::string> keys;  // the keys this machine made, by path
};

void WalkFolders(sp::SimFileSystem& files, const std::string& path, Snapshot& shot) {
    for (const auto& name : files.SubDirectories(path)) {
        const std::string child = path + "\\" + name;
        shot.folders[Upper(child)] = child;
        const auto attributes = files.GetAttributes(child);
        if (attributes && (*attributes & sp::kFileAttributeReparsePoint) == 0) WalkFolders(files, child, shot);
    }
}

Snapshot Take(Machine& m) {
    Snapshot shot;
    for (const auto& path : m.files.AllFiles())
        shot.files[Upper(path)] = {path, m.files.FileBytes(path).value_or(std::vector<uint8_t>{}),
                                   m.files.GetAttributes(path).value_or(-1)};
    for (const auto& drive : m.files.Drives()) {
        std::string root = drive;
        while (!root.empty() && root.back() == '\\') root.pop_back();
        WalkFolders(m.files, root, shot);
    }
    for (const auto& entry : m.registry->ReadBack())
        shot.values[{static_cast<int>(entry.root), Upper(entry.keyPath), Upper(entry.name)}] = {
            entry.keyPath, static_cast<int>(entry.value.type), entry.value.data};
    for (const auto& [root, path] : std::vector<std::pair<RegistryRoot, std::string>>{
             {HKLM, kUninstall + "Norvane"}, {HKLM, kUninstall32 + "Norvane"}, {HKLM, kUninstall32 + "Other"},
             {HKLM, kUninstall32 + "Fontcore"}, {HKLM, kUninstall + "Connection Manager"},
             {HKLM, kAppPaths32 + "Other.exe"}, {HKLM, kAppPaths32 + "Norvane.exe"}, {HKLM, kAppPaths + "Norvane.exe"},
             {HKCR, "Norvane.Document"}, {HKCR, ".txt"}, {HKCR, "ftp"}, {HKLM, "Software\\Norvane"}})
        if (m.registry->KeyExists(root, path)) shot.keys[{static_cast<int>(root), Upper(path)}] = path;
    return shot;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    std::fprintf(stderr, "uninstall confinement broken: %s %s\n", what.c_str(), path.c_str());
    std::abort();
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Every name an "AppName: " line of the log may give the product, as written and trimmed.
std::set<std::string> AppNamesIn(const std::vector<uint8_t>& log) {
    std::set<std::string> names;
    const std::string text(log.begin(), log.end());
    const std::string tag = "APPNAME:";
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::string upper = Upper(line);
        const size_t at = upper.find(tag);
        if (at != std::string::npos) {
            const std::string value = line.substr(at + tag.size());
            names.insert(Upper(value));
            names.insert(Upper(Trim(value)));
            if (!value.empty() && value[0] == ' ') names.insert(Upper(value.substr(1)));
        }
        start = end + 1;
    }
    return names;
}

// A log that ends with its copies (no "RegKey: ", "CreateFile: " or closing line, the last line a
// "Copy: " one) ended while the setup wrote that last file: what is there under its name may still be
// the file that was there before, and stays. One an earlier "Copy: " line names as well was written whole.
std::string UnfinishedCopy(const std::vector<uint8_t>& log) {
    const std::string text(log.begin(), log.end());
    std::vector<std::string> copies;
    bool lastIsCopy = false;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        for (const char* tag : {"RegKey: ", "CreateFile: ", "*** Install Completed: "})
            if (line.compare(0, std::string(tag).size(), tag) == 0) return "";
        lastIsCopy = line.compare(0, 6, "Copy: ") == 0;
        if (lastIsCopy) copies.push_back(Upper(line.substr(6)));
    }
    if (!lastIsCopy) return "";
    for (size_t i = 0; i + 1 < copies.size(); ++i)
        if (copies[i] == copies.back()) return "";
    return copies.back();
}

// The keys the run may remove or rewrite, from the registry as it was: the uninstall entries that name
// this log, and the App Paths keys whose program lies in the log's folder.
std::vector<std::pair<int, std::string>> OwnKeys(Machine& m, const Snapshot& before) {
    std::vector<std::pair<int, std::string>> own;
    const auto below = [](const std::string& upperPath, const std::string& prefix) {
        return upperPath.compare(0, prefix.size(), Upper(prefix)) == 0;
    };
    for (const auto& [key, value] : before.values) {
        const auto& [root, upperPath, upperName] = key;
        const std::string& path = std::get<0>(value);
        const std::string& data = std::get<2>(value);
        if (root != static_cast<int>(HKLM)) continue;
        if ((below(upperPath, kUninstall) || below(upperPath, kUninstall32)) && upperName == "UNINSTALLSTRING") {
            const std::string upperData = Upper(data);
            const std::string upperLog = Upper(kLog);
            if (upperData.size() >= upperLog.size() &&
                upperData.compare(upperData.size() - upperLog.size(), upperLog.size(), upperLog) == 0)
                own.push_back({root, Upper(path)});
        }
        if ((below(upperPath, kAppPaths) || below(upperPath, kAppPaths32)) && upperName.empty()) {
            std::string program = data;
            if (!program.empty() && program[0] == '"') program = program.substr(1, program.find('"', 1) - 1);
            const std::string full = m.files.FullPath(program);
            if (!full.empty() && AtOrBelow(full, kFolder)) own.push_back({root, Upper(path)});
        }
    }
    return own;
}

bool InOwnKey(int root, const std::string& upperPath, const std::vector<std::pair<int, std::string>>& own) {
    for (const auto& [r, key] : own)
        if (r == root && AtOrBelow(upperPath, key)) return true;
    return false;
}

void Check(const Snapshot& before, const Snapshot& after, const std::set<std::string>& appNames,
           const std::vector<std::pair<int, std::string>>& ownKeys, bool nothingMayChange) {
    for (const auto& [upper, file] : before.files) {
        const std::string& path = std::get<0>(file);
        const auto now = after.files.find(upper);
        if (now != after.files.end() && now->second == file) continue;
        if (nothingMayChange) Fail("a log it would not act on, yet it changed", path);
        if (AtOrBelow(path, kFolder)) continue;
        bool ownLink = false;
        for (const auto& folder : kLinkFolders)
            if (Upper(ParentOf(path)) == Upper(folder)) {
                const std::string name = Upper(NameOf(path));
                for (const auto& app : appNames)
                    if (name == app + ".LNK") ownLink = true;
            }
        if (!ownLink) Fail(now == after.files.end() ? "removed the file" : "changed the file", path);
        if (now != after.files.end()) Fail("changed the shortcut", path);
    }
    for (const auto& [upper, file] : after.files)
        if (!before.files.count(upper)) Fail("made the file", std::get<0>(file));
    for (const auto& [upper, path] : before.folders)
        if (!after.folders.count(upper) && (nothingMayChange || !AtOrBelow(path, kFolder)))
            Fail("removed the folder", path);
    for (const auto& [upper, path] : after.folders)
        if (!before.folders.count(upper)) Fail("made the folder", path);
    for (const auto& [key, value] : before.values) {
        const auto now = after.values.find(key);
        if (now != after.values.end() && now->second == value) continue;
        if (nothingMayChange || !InOwnKey(std::get<0>(key), std::get<1>(key), ownKeys))
            Fail("removed or changed a value of", std::get<0>(value) + " " + std::get<2>(key));
    }
    for (const auto& [key, value] : after.values)
        if (!before.values.count(key) && (nothingMayChange || !InOwnKey(std::get<0>(key), std::get<1>(key), ownKeys)))
            Fail("wrote a value into", std::get<0>(value) + " " + std::get<2>(key));
    for (const auto& [key, path] : before.keys)
        if (!after.keys.count(key) && (nothingMayChange || !InOwnKey(key.first, key.second, ownKeys)))
            Fail("removed the key", path);
}

// Valid beginnings and ends that the first byte puts around the rest.
std::vector<uint8_t> LogOf(const uint8_t* data, size_t size) {
    static const std::string header = "*** Install started: 11/8/2000 10:13:48 AM\r\nAppName: Norvane\r\n";
    static const std::string body = "Copy: " + kDest + "Norvane.exe\r\nCopy: " + kDest + "README.TXT\r\n" +
                                    "RegKey: ftp\\shell\\open\\command\r\nCreateFile: " + kLinkFolders[0] +
                                    "\\Norvane.lnk\r\nCreateFile: " + kLinkFolders[2] + "\\Norvane.lnk\r\n" +
                                    "CreateFile: " + kDest + "norvane.ini\r\n";
    static const std::string completed = "*** Install Completed: 11/8/2000 10:14:02 AM\r\n";
    std::vector<uint8_t> log;
    if (size == 0) return log;
    const uint8_t choice = data[0] % 4;
    auto append = [&](const std::string& text) { log.insert(log.end(), text.begin(), text.end()); };
    if (choice != 0) append(header);
    if (choice == 3) append(body);
    log.insert(log.end(), data + 1, data + size);
    if (choice >= 2) append(completed);
    return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return -1;
    Machine m;
    const std::vector<uint8_t> log = LogOf(data, size);
    m.files.PutFile(kLog, log);
    const Snapshot before = Take(m);
    const std::set<std::string> appNames = AppNamesIn(log);
    const auto ownKeys = OwnKeys(m, before);

    sp::UninstallServices services{m.files, *m.registry, m.removal, m.dialogs};
    const sp::UninstallStatus status = sp::RunUninstall(services, kLog, sp::UninstallMode::Quiet);

    if (!m.dialogs.Shown().empty()) Fail("showed a box in a quiet run:", m.dialogs.Shown().back().request.text);
    if (status == sp::UninstallStatus::Cancelled) Fail("cancelled a quiet run", kLog);
    if (m.files.OpenStreams() != 0) Fail("left a stream open", kLog);
    const Snapshot after = Take(m);
    Check(before, after, appNames, ownKeys, status == sp::UninstallStatus::LogProblem);
    const std::string unfinished = UnfinishedCopy(log);
    const auto kept = before.files.find(unfinished);
    if (!unfinished.empty() && kept != before.files.end() && after.files.count(unfinished) == 0)
        Fail("removed the file the setup was writing when its log ended", std::get<0>(kept->second));
    return 0;
}
