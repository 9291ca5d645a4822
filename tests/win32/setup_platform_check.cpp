// A console check of the Windows services the setup runs on, run under Wine by setup_platform_check.sh:
//   setup_platform_check                 clock formats, process environment, event loop, question boxes
//                                        (answered by a helper thread with Enter, Escape and the close
//                                        box), starting a program whose path has blanks, the
//                                        readme command starting the Windows folder's Notepad and
//                                        not one beside the setup, a new file renamed into its
//                                        target's place while it is open, file times in the local
//                                        time of their own day, where a link to a folder leads, files
//                                        whose paths come near MAX_PATH written through their
//                                        temporary files, the registry's two views on a 64-bit
//                                        Windows, a failed open telling a missing key from a denied
//                                        one, and a file removed under a name that differs in the
//                                        case of a letter beyond a to z
//   setup_platform_check child           (started by the check) writes C:\started-<its file name>.txt
//   setup_platform_check readme          (its copy as setup.exe) starts the readme command
//   (a copy named notepad.exe)           writes started-notepad.txt into its own folder
// Prints what it finds and "all ok" when everything behaved as expected.
#include <windows.h>
// Before any header of the platform interfaces: without the macros that would rename their methods.
#include "platform/win32/Win32Api.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ReplacingFile.h"
#include "base/PlatformErrors.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32EventLoop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32ProcessEnvironment.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Removal.h"
#include "setup/Setup.h"

namespace {

bool Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    // Each line is flushed at once, so that if a later check hangs, the output still shows how far
    // the run got.
    std::fflush(stdout);
    return ok;
}

bool ClockChecks() {
    sp::Win32Clock clock;
    // The time is 10:13:48. The checks look only for "2000" and "13:48" because the rest of the
    // text depends on the regional settings.
    const sp::LocalDateTime when{2000, 11, 8, 10, 13, 48, 0};
    std::printf("short date: %s\nlong time: %s\n", clock.ShortDate(when).c_str(), clock.LongTime(when).c_str());
    bool ok = Check(clock.ShortDate(when).find("2000") != std::string::npos, "short date has the year");
    ok &= Check(clock.LongTime(when).find("13:48") != std::string::npos, "long time has minutes and seconds");
    // A time of exactly midnight is left out of the text, so the result equals the short date.
    ok &= Check(sp::DateTimeToStr(clock, {2000, 11, 8, 0, 0, 0, 0}) == clock.ShortDate(when), "midnight: date alone");
    const sp::LocalDateTime now = clock.Now();
    ok &= Check(now.year >= 2000 && now.month >= 1 && now.month <= 12, "the current date");
    return ok;
}

bool EnvironmentChecks() {
    sp::Win32ProcessEnvironment environment;
    bool ok = Check(environment.ModuleFileName().find("setup_platform_check") != std::string::npos, "module file name");
    // The result is not looked at because the directory may remain from an earlier run; if it is
    // really missing, the next check fails.
    CreateDirectoryA("C:\\check dir", nullptr);
    // The path goes in with a trailing backslash and is expected back without one. The drive query
    // below also has to accept a lower-case letter.
    ok &= Check(environment.ChangeCurrentDirectory("C:\\check dir\\"), "change directory");
    ok &= Check(environment.CurrentDirectory() == "C:\\check dir", "current directory " + environment.CurrentDirectory());
    ok &= Check(environment.DriveCurrentDirectory('c') == "C:\\check dir", "drive's current directory");
    ok &= Check(!environment.ChangeCurrentDirectory("C:\\no such dir"), "a missing directory is refused");
    bool hasC = false;
    for (char letter : environment.LogicalDrives()) hasC |= letter == 'C';
    ok &= Check(hasC, "drive C is listed");
    // Leaves the test directory, so that the process does not keep it in use as its current
    // directory.
    environment.ChangeCurrentDirectory("C:\\");
    return ok;
}

// The wParam steers the receiver: 0 only records the message, 1 also ends the loop and 2 also
// throws. Recording comes first, so even a message whose handler throws is found in the list.
struct Receiver : sp::MessageReceiver {
    sp::EventLoop* loop = nullptr;
    std::vector<uint32_t> got;
    void ReceiveMessage(uint32_t message, uintptr_t wParam, intptr_t) override {
        got.push_back(message);
        if (wParam == 1) loop->Terminate();
        if (wParam == 2) throw std::runtime_error("raised by a handler");
    }
};

bool EventLoopChecks() {
    sp::Win32EventLoop loop;
    Receiver receiver, forgotten;
    receiver.loop = forgotten.loop = &loop;
    // kWmUser is 1024, so the receiver should see 1025 and 1027 in that order. Forget has to drop
    // the message already waiting for the other receiver, whose list stays empty.
    loop.Post(receiver, sp::kWmUser + 1, 0, 0);
    loop.Post(forgotten, sp::kWmUser + 2, 0, 0);
    loop.Post(receiver, sp::kWmUser + 3, 0, 0);
    loop.Forget(forgotten);
    loop.ProcessMessages();
    bool ok = Check(receiver.got == std::vector<uint32_t>{1025, 1027} && forgotten.got.empty(), "posted in order");
    loop.Post(receiver, sp::kWmUser + 1, 2, 0);
    bool raised = false;
    try {
        loop.ProcessMessages();
    } catch (const std::runtime_error&) {
        raised = true;
    }
    ok &= Check(raised, "a handler's error comes out of the loop");
    loop.Post(receiver, sp::kWmUser + 5, 0, 0);
    // The last recorded message is still 1025 from the throwing handler, so the condition is false
    // at first and turns true only when 1029 is delivered.
    loop.RunModal([&] { return receiver.got.back() == sp::kWmUser + 5; });
    ok &= Check(!loop.Terminated(), "modal loop ended when it was done");
    // The wParam of 1 makes the handler call Terminate, which is what lets Run return.
    loop.Post(receiver, sp::kWmUser + 4, 1, 0);
    loop.Run();
    ok &= Check(loop.Terminated() && receiver.got.back() == sp::kWmUser + 4, "run ends at the requested end");
    return ok;
}

// Finds the question box by its caption and answers it as the user would.
void AnswerQuestion(const char* caption, const char* how, std::string* text) {
    // Up to 200 tries with 50 ms between them give the box about ten seconds to appear. After that
    // the thread gives up and leaves the text as it was.
    for (int i = 0; i < 200; ++i) {
        HWND box = FindWindowA(nullptr, caption);
        char buffer[512] = {};
        if (box) GetDlgItemTextA(box, 101, buffer, sizeof buffer);
        // Acts once the box is on the screen with its text and the focus on its default button.
        if (box && IsWindowVisible(box) && buffer[0] != '\0') {
            *text = buffer;
            Sleep(300);
            const std::string action = how;
            if (action == "close") {
                // This is the message that a click on the close box leads to, so it tests that
                // path and not the one of Escape.
                PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else {
                // The keys go to the Yes button, where the focus is, and not to the box. Escape
                // has to come out as No even from there.
                HWND focus = GetDlgItem(box, IDYES);
                const WPARAM key = action == "escape" ? VK_ESCAPE : action == "enter" ? VK_RETURN : 'N';
                if (action == "alt-n") {
                    PostMessageA(focus, WM_SYSCHAR, 'n', 1 << 29);
                } else {
                    // The lParam carries a repeat count of 1. For the release, the two top bits
                    // are set as well, marking a key that was down and is now going up.
                    PostMessageA(focus, WM_KEYDOWN, key, 1);
                    PostMessageA(focus, WM_KEYUP, key, 1u | 3u << 30);
                }
            }
            return;
        }
        Sleep(50);
    }
}

struct AnswerJob {
    const char* caption;
    const char* how;
    std::string* text;
    HWND other;                  // a window of the program that is not the box's owner
    bool otherDisabled = false;  // as seen while the box was up
};

DWORD WINAPI AnswerQuestionThread(void* parameter) {
    auto* job = static_cast<AnswerJob*>(parameter);
    AnswerQuestion(job->caption, job->how, job->text);
    job->otherDisabled = !IsWindowEnabled(job->other);
    return 0;
}

bool DialogChecks() {
    sp::Win32Dialogs dialogs;
    bool ok = true;
    struct Case {
        const char* how;
        sp::ModalAnswer expected;
    } cases[] = {
        {"enter", sp::ModalAnswer::Yes},
        {"escape", sp::ModalAnswer::No},
        {"close", sp::ModalAnswer::Closed},
    };
    // The box's owner (the active window) and another window of the program, which takes no input either
    // while the box is up.
    HWND owner = CreateWindowExA(0, "STATIC", "Check owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND other = CreateWindowExA(0, "STATIC", "Check other", WS_POPUP | WS_VISIBLE, 60, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    for (const auto& c : cases) {
        SetActiveWindow(owner);
        const std::string caption = std::string("Check ") + c.how;
        const std::string question = "The directory: \r\rC:\\Program Files\\Norvane\r\r does not exist.  Create it ? ";
        std::string seen;
        // The answering thread is a Win32 one: the Windows programs' runtime has no std::thread.
        AnswerJob job{caption.c_str(), c.how, &seen, other};
        HANDLE answer = CreateThread(nullptr, 0, AnswerQuestionThread, &job, 0, nullptr);
        const sp::ModalAnswer got = dialogs.ShowMessageBox(
            {question, caption, sp::MessageKind::Confirmation, sp::MessageButtons::YesNo, false});
        if (answer) {
            WaitForSingleObject(answer, INFINITE);
            CloseHandle(answer);
        }
        ok &= Check(answer != nullptr, "answering thread started");
        ok &= Check(job.otherDisabled, "the program's other window takes no input while the box is up");
        ok &= Check(IsWindowEnabled(other) && IsWindowEnabled(owner), "the windows take input again after the box");
        ok &= Check(got == c.expected,
                    std::string("question answered by ") + c.how + " (" + std::to_string(static_cast<int>(got)) + ")");
        ok &= Check(seen == question, "question text shown");
    }
    DestroyWindow(other);
    DestroyWindow(owner);
    ok &= Check(dialogs.ShowMessageBox({"x", "Check at once", sp::MessageKind::Confirmation,
                                        sp::MessageButtons::YesNo, true}) == sp::ModalAnswer::Closed,
                "a box after the end was requested closes at once");
    return ok;
}

bool ProcessChecks(const std::string& self) {
    const std::string dir = "C:\\Program Files\\Check Dir";
    CreateDirectoryA("C:\\Program Files", nullptr);
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string child = dir + "\\check.exe";
    bool ok = Check(CopyFileA(self.c_str(), child.c_str(), FALSE) != 0, "child program copied");
    CopyFileA(self.c_str(), "C:\\Program.exe", FALSE);  // what an unquoted path would start
    // Markers from an earlier run would pass for a fresh start or a wrong one, so both are removed
    // before the child is launched.
    DeleteFileA("C:\\started-check.exe.txt");
    DeleteFileA("C:\\started-Program.exe.txt");
    sp::Win32Processes processes;
    ok &= Check(processes.StartProcess(sp::QuoteProgramPath(child) + " child"), "started");
    bool started = false;
    // The child runs on its own, so its marker is awaited for up to about ten seconds.
    for (int i = 0; i < 200 && !started; ++i, Sleep(50))
        started = GetFileAttributesA("C:\\started-check.exe.txt") != INVALID_FILE_ATTRIBUTES;
    ok &= Check(started, "the program with blanks in its path ran");
    ok &= Check(GetFileAttributesA("C:\\started-Program.exe.txt") == INVALID_FILE_ATTRIBUTES, "C:\\Program.exe did not run");
    ok &= Check(!processes.StartProcess("C:\\no such program.exe"), "a missing program is reported");
    return ok;
}

// A setup is run from where it was downloaded, with administrator rights: the finish page's readme
// command must start the editor of the Windows folder, not a program of its name beside the setup. The
// check's copies stand for both (C:\Check Windows\ for the Windows folder), and its copy as setup.exe
// starts the command as the wizard makes it.
bool EditorSearchChecks(const std::string& self) {
    const std::string downloads = "C:\\Downloads Check\\";
    const std::string windows = "C:\\Check Windows\\";
    CreateDirectoryA(downloads.c_str(), nullptr);
    CreateDirectoryA(windows.c_str(), nullptr);
    bool ok = Check(CopyFileA(self.c_str(), (downloads + "setup.exe").c_str(), FALSE) != 0 &&
                        CopyFileA(self.c_str(), (downloads + "notepad.exe").c_str(), FALSE) != 0 &&
                        CopyFileA(self.c_str(), (windows + "notepad.exe").c_str(), FALSE) != 0,
                    "a setup and a program named notepad.exe in one folder, another in the Windows folder");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = "\"" + downloads + "setup.exe\" readme";
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &startup, &process)) {
        WaitForSingleObject(process.hProcess, 20000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    const auto started = [](const std::string& folder) {
        bool found = false;
        for (int i = 0; i < 40 && !found; ++i, Sleep(50))
            found = GetFileAttributesA((folder + "started-notepad.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
        return found;
    };
    ok &= Check(started(windows), "the readme command started the Windows folder's notepad.exe");
    ok &= Check(!started(downloads), "the notepad.exe beside the setup did not start");
    return ok;
}

int Child() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    // The marker is named after the running copy, which tells which program was started:
    // C:\Program Files\Check Dir\check.exe leaves C:\started-check.exe.txt.
    name = name.substr(name.find_last_of('\\') + 1);
    const std::string marker = "C:\\started-" + name + ".txt";
    HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return 0;
}

std::string FileText(const std::string& path) {
    sp::Win32FileSystem files;
    if (!files.FileExists(path)) return "(none)";
    auto file = files.Open(path, sp::FileOpenMode::Read);
    std::string text(static_cast<size_t>(file->Size()), '\0');
    file->ReadBuffer(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// A file made anew takes the place of a target while it is open: of an existing file, and of none. (Of a
// read-only file Windows refuses it and Wine does not: the setup renames an open file only where no
// file of anyone else's can be.)
bool RenameChecks() {
    sp::Win32FileSystem files;
    const std::string dir = "C:\\Check Rename";
    CreateDirectoryA(dir.c_str(), nullptr);
    struct Case {
        const char* target;
        const char* before;  // nullptr: no file there
    } cases[] = {
        {"old.txt", "old"},
        {"none.txt", nullptr},
    };
    bool ok = true;
    for (const auto& c : cases) {
        const std::string target = dir + "\\" + c.target;
        const std::string temporary = target + ".partial";
        if (c.before) files.Open(target, sp::FileOpenMode::CreateExclusive)->WriteBuffer(c.before, 3);
        auto file = files.Open(temporary, sp::FileOpenMode::CreateNew);
        file->WriteBuffer("new", 3);
        const std::optional<bool> replaced = file->TakePlaceOf(target);
        file.reset();
        ok &= Check(replaced == true, std::string("renamed while open onto ") + c.target);
        ok &= Check(FileText(target) == "new", std::string(c.target) + " holds the new file");
        ok &= Check(!files.FileExists(temporary), std::string("no temporary file is left beside ") + c.target);
        files.DeleteFile(target);
        files.DeleteFile(temporary);
    }
    return ok;
}

// A file's time is local time by the time zone's rule for its own day (the script runs the check in
// Europe/Berlin: UTC+1, in summer UTC+2): a January noon and a July noon, set whatever the season is
// now, are 11:00 and 10:00 UTC on the disk and read back as they were set. With today's bias for both,
// one of them would be an hour off, and a reinstallation after the clocks changed would take the setup's
// own copies for the user's files.
bool LocalTimeChecks() {
    sp::Win32FileSystem files;
    const struct {
        const char* what;
        uint32_t dosDateTime;
        WORD utcHour;
    } cases[] = {
        {"a January noon", sp::DosDateTimeOf(2026, 1, 15, 12, 0, 0), 11},
        {"a July noon", sp::DosDateTimeOf(2026, 7, 15, 12, 0, 0), 10},
    };
    bool ok = true;
    for (const auto& c : cases) {
        const std::string path = std::string("C:\\time check ") + c.what + ".txt";
        ok &= Check(files.Open(path, sp::FileOpenMode::CreateNew)->SetDosDateTime(c.dosDateTime),
                    std::string(c.what) + ": set");
        WIN32_FILE_ATTRIBUTE_DATA data{};
        SYSTEMTIME utc{};
        GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
        FileTimeToSystemTime(&data.ftLastWriteTime, &utc);
        ok &= Check(utc.wHour == c.utcHour, std::string(c.what) + " is " + std::to_string(c.utcHour) +
                                                ":00 UTC on the disk (it is " + std::to_string(utc.wHour) + ":00)");
        ok &= Check(files.GetDosDateTime(path) == c.dosDateTime, std::string(c.what) + " reads back as it was set");
        files.DeleteFile(path);
    }
    // A date with month and day 0, which no DOS date of a real time has: the system cannot hold it, the
    // call says so (the file then fails) and the file keeps the temporary file's mark.
    const std::string path = "C:\\time check nonsense.txt";
    ok &= Check(!files.Open(path, sp::FileOpenMode::CreateNew)->SetDosDateTime(0x00000000), "a date of zeros is refused");
    ok &= Check(files.GetAttributes(path).value_or(0) & sp::kTemporaryFileMark, "... and the file keeps its mark");
    files.DeleteFile(path);
    return ok;
}

// Where a folder really leads: a link to the Windows folder (made by the script; Wine shows a Unix link
// to a folder as a junction) is the Windows folder, which the setup refuses as a destination.
bool FolderFinalPathChecks() {
    sp::Win32FileSystem files;
    const std::string windows = files.WindowsDirectory();
    const std::string real = files.FolderFinalPath("C:\\check-to-windows");
    bool ok = Check(lstrcmpiA(real.c_str(), windows.c_str()) == 0,
                    "a link to the Windows folder leads to " + windows + " (it gave \"" + real + "\")");
    ok &= Check(lstrcmpiA(files.FolderFinalPath(windows).c_str(), windows.c_str()) == 0, "the Windows folder is itself");
    ok &= Check(files.FolderFinalPath("C:\\no such folder").empty(), "a missing folder leads nowhere");
    return ok;
}

// A target of 255 characters: the system takes it, but not its name with ".partial" added. It is written
// through its temporary file wherever the expansion may find it: new, in place of a file, in a folder the
// run made (renamed while open), and with a temporary file that a killed run left in the way.
bool LongPathChecks() {
    sp::Win32FileSystem files;
    const std::string dir = "C:\\Check Long\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string name = std::string(255 - dir.size() - 4, 'L') + ".txt";
    const std::string target = dir + name;
    bool refused = false;
    try {
        files.Open(target + ".partial", sp::FileOpenMode::CreateNew);
    } catch (const sp::EFCreateError&) {
        refused = true;
    }
    bool ok = Check(refused, "the system refuses a path of " + std::to_string(target.size() + 8) + " characters");
    using Known = sp::ReplacingFile::Target;
    struct Case {
        const char* what;
        Known known;
        bool fileThere;
        bool leftOver;  // a temporary file of a killed run
        bool usersFile;  // a file of the user's under the temporary name
    } cases[] = {
        {"new", Known::Unknown, false, false, false},
        {"in place of a file", Known::Unknown, true, false, false},
        {"renamed while open", Known::New, false, false, false},
        {"over a left temporary file", Known::Unknown, false, true, false},
        {"beside a user's file under the temporary name", Known::Unknown, false, false, true},
    };
    const std::string temporary = sp::ReplacingFile::TemporaryName(target);
    for (const auto& c : cases) {
        if (c.fileThere) files.Open(target, sp::FileOpenMode::CreateExclusive)->WriteBuffer("old", 3);
        if (c.usersFile) files.Open(temporary, sp::FileOpenMode::CreateExclusive)->WriteBuffer("mine", 4);
        bool committed = false;
        try {
            if (c.leftOver) files.Open(temporary, sp::FileOpenMode::CreateNew).reset();
            sp::ReplacingFile file(files, target, c.known);
            ok &= Check(files.GetAttributes(c.usersFile ? sp::ReplacingFile::TemporaryName(target, true) : temporary)
                            .value_or(0) & sp::kTemporaryFileMark,
                        std::string("the temporary file has its mark, ") + c.what);
            file.File().WriteBuffer("new", 3);
            committed = file.Commit(0x29683A6A);
        } catch (const sp::Exception& e) {
            std::printf("%s\n", e.Message().c_str());
        }
        ok &= Check(committed && FileText(target) == "new", std::string("a long path written, ") + c.what);
        ok &= Check(files.GetAttributes(target) == sp::kFileAttributeArchive,
                    std::string("the file has the archive attribute alone, ") + c.what);
        if (c.usersFile) {
            ok &= Check(FileText(temporary) == "mine", std::string("the user's file kept, ") + c.what);
            files.DeleteFile(temporary);
        }
        ok &= Check(files.Files(dir) == std::vector<std::string>{name}, std::string("nothing else left, ") + c.what);
        files.DeleteFile(target);
    }
    return ok;
}

}  // namespace

// A key written in each view, read back and deleted in each: on a 64-bit Windows they are two keys (the
// 32-bit one below WOW6432Node), on a 32-bit one they are one.
bool RegistryViewChecks() {
    using sp::RegistryView;
    const std::string path = "Software\\SetupPlatformCheckView";
    BOOL wow64 = FALSE;
    const bool windows64 = sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
    sp::Win32Registry registry;
    sp::Win32Removal removal;
    const auto read = [&](RegistryView view) {
        const auto key = registry.OpenKeyInView(view, sp::RegistryRoot::LocalMachine, path, false);
        return key ? key->ReadString("width").value_or("?") : std::string("none");
    };
    bool ok = true;
    for (const auto& [view, width] : {std::pair{RegistryView::Bits32, "32"}, {RegistryView::Bits64, "64"}}) {
        const auto key = registry.OpenKeyInView(view, sp::RegistryRoot::LocalMachine, path, true);
        ok &= Check(key && key->WriteString("width", width), std::string("written in the view of ") + width + " bits");
    }
    const std::string own = sizeof(void*) == 8 ? "64" : "32";
    ok &= Check(read(RegistryView::Bits32) == (windows64 ? "32" : "64"), "read in the 32-bit view: " + read(RegistryView::Bits32));
    ok &= Check(read(RegistryView::Bits64) == "64", "read in the 64-bit view: " + read(RegistryView::Bits64));
    ok &= Check(read(RegistryView::Own) == (windows64 ? own : "64"), "read in the program's own view: " + read(RegistryView::Own));
    HKEY raw = nullptr;
    const bool underWow = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\WOW6432Node\\SetupPlatformCheckView", 0,
                                        KEY_READ | KEY_WOW64_64KEY, &raw) == ERROR_SUCCESS;
    if (raw) RegCloseKey(raw);
    ok &= Check(underWow == windows64, windows64 ? "the 32-bit view's key is below WOW6432Node" : "one registry");
    // The uninstaller lists the uninstall entries of each view by the names of the keys below their parent.
    for (const RegistryView view : {RegistryView::Bits32, RegistryView::Bits64}) {
        const auto names = removal.SubKeyNames(view, sp::RegistryRoot::LocalMachine, "Software").value_or(
            std::vector<std::string>{});
        const bool listed = std::count(names.begin(), names.end(), "SetupPlatformCheckView") == 1;
        ok &= Check(listed && names.size() > 1, "the key listed below Software in its view, among others");
    }
    const auto listOf = [&](const std::string& key) {
        return removal.SubKeyNames(RegistryView::Own, sp::RegistryRoot::LocalMachine, key);
    };
    ok &= Check(listOf(path) && listOf(path)->empty(), "a key without subkeys");
    ok &= Check(listOf(path + "\\None") && listOf(path + "\\None")->empty(), "a missing key lists nothing");
    ok &= Check(removal.DeleteRegistryKey(RegistryView::Bits32, sp::RegistryRoot::LocalMachine, path), "deleted in the 32-bit view");
    ok &= Check(read(RegistryView::Bits64) == (windows64 ? "64" : "none"), "the other view's key " + read(RegistryView::Bits64));
    removal.DeleteRegistryKey(RegistryView::Bits64, sp::RegistryRoot::LocalMachine, path);
    ok &= Check(read(RegistryView::Bits32) == "none" && read(RegistryView::Bits64) == "none", "both gone");
    return ok;
}

// Sets the key's permissions: none at all (an empty list denies everyone) or, with everything, none
// checked (no list).
bool SetKeyPermissions(HKEY key, bool everything) {
    SECURITY_DESCRIPTOR descriptor;
    ACL empty;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !InitializeAcl(&empty, sizeof empty, ACL_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, everything ? nullptr : &empty, FALSE))
        return false;
    return RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
}

// An open that gives no key says why: a key that is not there is absent, one whose permissions deny the
// program is unopenable. The uninstaller must not take the second for the first.
bool RegistryOpenFailureChecks() {
    const std::string path = "Software\\SetupPlatformCheckDenied";
    sp::Win32Registry registry;
    const auto failure = [&](const std::string& key, bool create) {
        if (registry.OpenKey(sp::RegistryRoot::CurrentUser, key, create)) return std::string("opened");
        return std::string(registry.LastOpenFailure() == sp::KeyOpenFailure::Absent ? "absent" : "unopenable");
    };
    bool ok = Check(failure(path + "\\None", false) == "absent", "a missing key is absent");
    ok &= Check(failure("Software\\SetupPlatformCheckNone\\Below", false) == "absent",
                "a key below a missing one is absent");
    HKEY raw = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw, nullptr) !=
        ERROR_SUCCESS)
        return Check(false, "a key to deny created");
    ok &= Check(SetKeyPermissions(raw, false), "the key's permissions taken away");
    RegCloseKey(raw);
    HKEY probe = nullptr;
    const LONG denied = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &probe);
    if (probe) RegCloseKey(probe);
    if (denied != ERROR_ACCESS_DENIED) {
        std::printf("note: the system opens a key whose permissions deny everyone (status %ld); not checked\n", denied);
    } else {
        ok &= Check(failure(path, false) == "unopenable", "a key that denies reading is unopenable: " + failure(path, false));
        ok &= Check(failure(path, true) == "unopenable", "... also when opened to be created");
        ok &= Check(failure(path + "\\None", false) == "absent", "a missing key below it is absent");
        // The uninstaller's list of a key's subkeys: one it cannot read is no list, not an empty one.
        sp::Win32Removal removal;
        ok &= Check(!removal.SubKeyNames(sp::RegistryView::Own, sp::RegistryRoot::CurrentUser, path),
                    "a key that denies listing gives no list");
    }
    // The owner may always set the permissions again.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, &raw) == ERROR_SUCCESS) {
        ok &= Check(SetKeyPermissions(raw, true), "the key's permissions given back");
        RegCloseKey(raw);
    }
    ok &= Check(RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str()) == ERROR_SUCCESS, "the key deleted");
    return ok;
}

// The uninstaller names a file as its log does; the folder on the disk may have been made by another
// program with other capitals, of any letter ("CAFÉ" for "Café", in code page 1252).
bool RemovalCaseChecks() {
    if (GetACP() != 1252) return Check(true, "removal by a name of other capitals: skipped, code page " + std::to_string(GetACP()));
    const std::string folder = "C:\\Caf\xe9 check";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string file = folder + "\\\xe9t\xe9.txt";
    const HANDLE created = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    bool ok = Check(created != INVALID_HANDLE_VALUE, "file made for the removal by another name");
    if (created != INVALID_HANDLE_VALUE) CloseHandle(created);
    sp::Win32Removal removal;
    const sp::RemovalResult result = removal.RemoveFile("C:\\CAF\xc9 CHECK", "\xc9T\xc9.TXT");
    ok &= Check(result == sp::RemovalResult::Removed,
                std::string("removed by a name of other capitals: ") + sp::RemovalResultName(result));
    DeleteFileA(file.c_str());
    RemoveDirectoryA(folder.c_str());
    return ok;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "child") return Child();
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (argc > 1 && std::string(argv[1]) == "readme") {
        sp::Win32Processes processes;
        return processes.StartProcess(sp::ReadmeCommandLine("C:\\Check Windows\\", "C:\\Downloads Check\\")) ? 0 : 1;
    }
    // A copy named notepad.exe says where it ran from.
    const std::string selfPath = self;
    if (selfPath.size() > 11 && selfPath.substr(selfPath.size() - 11) == "notepad.exe") {
        const std::string marker = selfPath.substr(0, selfPath.size() - 11) + "started-notepad.txt";
        HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        return 0;
    }
    bool ok = ClockChecks();
    ok &= EnvironmentChecks();
    ok &= DialogChecks();
    ok &= EventLoopChecks();  // last of the window checks: it ends the thread's message loop
    ok &= ProcessChecks(self);
    ok &= EditorSearchChecks(self);
    ok &= RenameChecks();
    ok &= LocalTimeChecks();
    ok &= FolderFinalPathChecks();
    ok &= LongPathChecks();
    ok &= RegistryViewChecks();
    ok &= RegistryOpenFailureChecks();
    ok &= RemovalCaseChecks();
    std::printf("%s\n", ok ? "all ok" : "some checks FAILED");
    return ok ? 0 : 1;
}
