#include "Commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "FitHook.h"

namespace e2e {
namespace {

constexpr DWORD kPollMs = 100;

// Polls `ready` until it holds or the time is up.
bool WaitUntil(double seconds, const std::function<bool()>& ready) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        // Tested before the clock, so that zero seconds still gives one look and the last sleep is
        // followed by one more. With 0.25 s the looks come at about 0, 100, 200 and 300 ms, and
        // only then does it give up.
        if (ready()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(kPollMs);
    }
}

// Counts from 1 because argument 0 is already shown as the caption. The command answer Setup Yes
// reads: click "Setup" (class #32770) "Yes", since RunCommand has renamed it by then.
std::string Step(const Invocation& call) {
    std::string step = call.command + " \"" + call.window.caption + "\"";
    if (!call.window.className.empty()) step += " (class " + call.window.className + ")";
    for (size_t i = 1; i < call.arguments.size(); ++i) step += " \"" + call.arguments[i] + "\"";
    return step;
}

// Returns 1 so that a handler can end with return Fail(...). The list leaves out hidden windows
// even when the command was given --hidden.
int Fail(const Invocation& call, const std::string& reason) {
    std::fprintf(stderr, "e2e_driver: %s: %s\n", Step(call).c_str(), reason.c_str());
    std::fprintf(stderr, "e2e_driver: top-level windows now:\n");
    for (HWND window : AllTopLevel(false)) std::fprintf(stderr, "  %s\n", DescribeWindow(window).c_str());
    return 1;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

HWND WaitForWindow(const Invocation& call, double seconds) {
    HWND found = nullptr;
    WaitUntil(seconds, [&] {
        const auto windows = FindTopLevel(call.window);
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
    });
    return found;
}

// The argument after the window, or nothing.
const std::string* Argument(const Invocation& call, size_t index) {
    // Index 0 is the window, so a command's own arguments begin at 1. The pointer leads into call
    // and is good only as long as call is.
    return index < call.arguments.size() ? &call.arguments[index] : nullptr;
}

double SecondsArgument(const Invocation& call, size_t index, double fallback) {
    const std::string* text = Argument(call, index);
    // Text that is no number reads as 0, which makes WaitUntil look just once.
    return text ? std::strtod(text->c_str(), nullptr) : fallback;
}

int List(const Invocation& call) {
    for (HWND window : AllTopLevel(call.window.includeHidden)) std::printf("%s\n", DescribeWindow(window).c_str());
    return 0;
}

int Wait(const Invocation& call) {
    // The wait is the command's own second argument; --timeout has no say in it.
    const double seconds = SecondsArgument(call, 1, 20);
    HWND window = WaitForWindow(call, seconds);
    if (!window) return Fail(call, "no such window appeared within " + Seconds(seconds));
    std::printf("%s\n", DescribeWindow(window).c_str());
    return 0;
}

int Gone(const Invocation& call) {
    const double seconds = SecondsArgument(call, 1, 20);
    // Succeeds at once when no window matches at the first look, so it cannot tell a closed window
    // from one that never opened. Without --hidden a window that was merely hidden counts as gone,
    // because Matches passes over it.
    if (!WaitUntil(seconds, [&] { return FindTopLevel(call.window).empty(); }))
        return Fail(call, "the window was still there after " + Seconds(seconds));
    return 0;
}

int Dump(const Invocation& call) {
    HWND window = WaitForWindow(call, call.timeoutSeconds);
    if (!window) return Fail(call, "no such window within " + Seconds(call.timeoutSeconds));
    std::printf("%s\n", DescribeWindow(window).c_str());
    const auto controls = ChildControls(window);
    // The index printed is the N that FindControl takes as #N; both number the list from
    // ChildControls.
    for (size_t i = 0; i < controls.size(); ++i) std::printf("%s\n", DescribeControl(i, controls[i]).c_str());
    return 0;
}

// Measures the text of every visible control of the window in the control's own font, inside the window's
// process; prints the window's client size and dots per inch, then a line for each text, and fails when a
// text does not fit its control.
int Fit(const Invocation& call) {
    HWND window = WaitForWindow(call, call.timeoutSeconds);
    if (!window) return Fail(call, "no such window within " + Seconds(call.timeoutSeconds));
    const std::string* library = Argument(call, 1);
    if (!library) return Fail(call, "fit needs the hook library (fit_hook.dll)");
    std::string report, error;
    if (!MeasureInOwnProcess(window, *library, report, error)) return Fail(call, error);
    std::fputs(report.c_str(), stdout);
    std::string clipped;
    for (size_t at = 0; at < report.size();) {
        const size_t end = std::min(report.find('\n', at), report.size());
        if (report.compare(at, 7, "CLIPPED") == 0) clipped += "\n  " + report.substr(at, end - at);
        at = end + 1;
    }
    if (!clipped.empty()) return Fail(call, "texts that do not fit their controls:" + clipped);
    return 0;
}

// Waits for the window and, when a control is named, for that control; reports the step on failure.
bool Target(const Invocation& call, const std::string* controlSpec, bool mustBeUsable, HWND& target, int& status) {
    // The window and the control are each given the full timeout, so with the default 10 s a
    // failure can take about 20 s.
    HWND window = WaitForWindow(call, call.timeoutSeconds);
    if (!window) {
        status = Fail(call, "no such window within " + Seconds(call.timeoutSeconds));
        return false;
    }
    // A null name means the window itself. A command that must have a control therefore has to
    // refuse a missing argument before it comes here, as SetText, Click and Check do.
    if (!controlSpec) {
        target = window;
        return true;
    }
    HWND control = nullptr;
    const bool ready = WaitUntil(call.timeoutSeconds, [&] {
        // Looked up again at each poll, as a control may be created or enabled late. After a
        // timeout the last result tells a control that is there but unusable from one that was not
        // found.
        control = FindControl(window, *controlSpec);
        return control && (!mustBeUsable || (IsWindowVisible(control) && IsWindowEnabled(control)));
    });
    if (!ready) {
        status = Fail(call, control ? "control \"" + *controlSpec + "\" is hidden or disabled"
                                    : "no control \"" + *controlSpec + "\" in the window");
        return false;
    }
    target = control;
    return true;
}

int Text(const Invocation& call) {
    HWND target = nullptr;
    int status = 0;
    if (!Target(call, Argument(call, 1), false, target, status)) return status;
    std::printf("%s\n", TextOf(target).c_str());
    return 0;
}

// The texts of a window's static controls that are not icons: a message box's message.
std::string StaticTexts(HWND window) {
    std::string texts;
    for (HWND control : ChildControls(window)) {
        if (lstrcmpiA(ClassOf(control).c_str(), "Static") != 0) continue;
        if ((GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
        const std::string text = TextOf(control);
        if (!text.empty()) texts += text + "\n";
    }
    return texts;
}

// Waits for a window of the query whose message contains a text (boxes of one caption follow each other).
int WaitMessage(const Invocation& call) {
    const std::string* wanted = Argument(call, 1);
    if (!wanted) return Fail(call, "waitmsg needs a text");
    const double seconds = SecondsArgument(call, 2, 20);
    HWND found = nullptr;
    const bool ready = WaitUntil(seconds, [&] {
        // Each poll reads all matching windows, not just the first, since another box of the same
        // caption may be open beside the wanted one.
        for (HWND window : FindTopLevel(call.window))
            if (StaticTexts(window).find(*wanted) != std::string::npos) found = window;
        return found != nullptr;
    });
    if (!ready) return Fail(call, "no such window with that message within " + Seconds(seconds));
    std::printf("%s", StaticTexts(found).c_str());
    return 0;
}

int MessageText(const Invocation& call) {
    HWND window = nullptr;
    int status = 0;
    if (!Target(call, nullptr, false, window, status)) return status;
    std::printf("%s", StaticTexts(window).c_str());
    return 0;
}

int SetText(const Invocation& call) {
    const std::string* text = Argument(call, 2);
    if (!text) return Fail(call, "settext needs a control and a text");
    HWND control = nullptr;
    int status = 0;
    if (!Target(call, Argument(call, 1), true, control, status)) return status;
    DWORD_PTR result = 0;
    // Sent rather than posted, because the system carries the text of WM_SETTEXT to another
    // process only with a sent message. The call gives up after 5 s, or sooner when the target
    // hangs.
    if (!SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text->c_str()), SMTO_ABORTIFHUNG,
                             5000, &result))
        return Fail(call, "the control did not take the text");
    return 0;
}

// By default the parent gets the WM_COMMAND a pressed button would send: control id in the low
// word, BN_CLICKED in the high word, the control's handle as LPARAM. With --bmclick the button
// itself gets BM_CLICK. Status 0 means the click is queued, not that it has been handled.
int Click(const Invocation& call) {
    const std::string* button = Argument(call, 1);
    if (!button) return Fail(call, "click needs a button");
    HWND control = nullptr;
    int status = 0;
    if (!Target(call, button, true, control, status)) return status;
    // Posted, not sent: the click may open a modal box, and the driver must not wait for it to close.
    const BOOL posted = call.bmClick ? PostMessageA(control, BM_CLICK, 0, 0)
                                     : PostMessageA(GetParent(control), WM_COMMAND,
                                                    MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                                                    reinterpret_cast<LPARAM>(control));
    if (!posted) return Fail(call, "the click could not be posted");
    return 0;
}

int Check(const Invocation& call) {
    const std::string* state = Argument(call, 2);
    if (!state || (*state != "on" && *state != "off")) return Fail(call, "check needs a control and on or off");
    HWND control = nullptr;
    int status = 0;
    if (!Target(call, Argument(call, 1), true, control, status)) return status;
    const WPARAM wanted = *state == "on" ? BST_CHECKED : BST_UNCHECKED;
    auto current = [&] {
        DWORD_PTR now = 0;
        SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &now);
        return now;
    };
    // A box already in the wanted state is left alone, and its parent hears nothing.
    if (current() == wanted) return 0;
    PostMessageA(control, BM_SETCHECK, wanted, 0);
    // BM_SETCHECK changes the mark without telling the parent, so the notification of a user's
    // click is posted after it. The poll below is needed because neither post waits for its
    // effect.
    PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
    if (!WaitUntil(call.timeoutSeconds, [&] { return current() == wanted; }))
        return Fail(call, "the check box did not change");
    return 0;
}

int Close(const Invocation& call) {
    HWND window = nullptr;
    int status = 0;
    if (!Target(call, nullptr, false, window, status)) return status;
    // Posted, so a box the program opens on closing does not hold up the driver. Status 0 does not
    // mean that the window has closed; the gone command waits for that.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}

// Tells the window that its monitor's dots per inch are now N, as Windows does when the window moves to
// a monitor of another dpi or the user changes the scale (WM_DPICHANGED; Wine never sends it). The
// suggested rectangle is left out: the window places itself.
int Dpi(const Invocation& call) {
    constexpr UINT kDpiChanged = 0x02E0;
    if (call.arguments.size() < 2) return Fail(call, "dpi needs WINDOW and N");
    const unsigned long dpi = std::strtoul(call.arguments[1].c_str(), nullptr, 10);
    if (dpi < 48 || dpi > 960) return Fail(call, "dpi N: " + call.arguments[1] + " is no dpi");
    HWND window = nullptr;
    int status = 0;
    if (!Target(call, nullptr, false, window, status)) return status;
    DWORD_PTR result = 0;
    const WPARAM both = MAKEWPARAM(static_cast<WORD>(dpi), static_cast<WORD>(dpi));
    if (!SendMessageTimeoutA(window, kDpiChanged, both, 0, SMTO_ABORTIFHUNG, 10000, &result))
        return Fail(call, "the window did not take WM_DPICHANGED");
    return 0;
}

// Starts a program with exactly the given command line (as the shell starts an uninstall entry) and
// prints its process id; does not wait for it.
int Start(const Invocation& call) {
    // CreateProcessA takes a writable buffer, hence the copy. With no application name given, the
    // system takes the program from the start of this line.
    std::string commandLine = call.arguments[0];
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return Fail(call, "the program could not be started (error " + std::to_string(GetLastError()) + ")");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("%lu\n", process.dwProcessId);
    return 0;
}

// Starts a program with exactly that command line and waits for it to end (default 60 s), looking for
// visible top-level windows of its process every 10 ms; prints its exit code, then "window: ..." for
// each window it saw.
int Run(const Invocation& call) {
    std::string commandLine = call.arguments[0];
    const double seconds = SecondsArgument(call, 1, 60);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return Fail(call, "the program could not be started (error " + std::to_string(GetLastError()) + ")");
    CloseHandle(process.hThread);
    std::vector<std::string> seen;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    DWORD waited = WAIT_TIMEOUT;
    while (waited == WAIT_TIMEOUT && GetTickCount64() < deadline) {
        for (HWND window : AllTopLevel(false)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            const std::string described = DescribeWindow(window);
            if (owner == process.dwProcessId && std::find(seen.begin(), seen.end(), described) == seen.end())
                seen.push_back(described);
        }
        waited = WaitForSingleObject(process.hProcess, 10);
    }
    DWORD code = 0;
    const bool ended = waited == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (!ended) return Fail(call, "the program was still running after " + Seconds(seconds));
    std::printf("%lu\n", code);
    for (const auto& window : seen) std::printf("window: %s\n", window.c_str());
    return 0;
}

// Waits for a process to end and prints its exit code.
int WaitExit(const Invocation& call) {
    const DWORD id = std::strtoul(call.arguments[0].c_str(), nullptr, 10);
    const double seconds = SecondsArgument(call, 1, 20);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return Fail(call, "no process " + call.arguments[0] + " (it may have ended already)");
    const DWORD waited = WaitForSingleObject(process, static_cast<DWORD>(seconds * 1000));
    DWORD code = 0;
    // The code is asked for only after the wait has succeeded, as a running process would report
    // STILL_ACTIVE (259). The driver's own status is then 0 whatever that code is.
    const bool ended = waited == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
    CloseHandle(process);
    if (!ended) return Fail(call, "the process was still running after " + Seconds(seconds));
    std::printf("%lu\n", code);
    return 0;
}

// Stays on the prefix's desktop until it is ended. Wine's desktop process (explorer.exe) ends soon after
// the last program on its desktop; held up, it is not started anew for every command of a test.
int Hold(const Invocation&) {
    GetDesktopWindow();
    GetForegroundWindow();
    for (;;) Sleep(INFINITE);
}

}  // namespace

void PrintUsage() {
    std::fputs(
        "usage: e2e_driver [--class NAME] [--hidden] [--timeout SECONDS] [--bmclick] COMMAND [ARGS]\n"
        "  list                          every visible top-level window\n"
        "  wait WINDOW [SECONDS]         until the window is there (default 20 s)\n"
        "  gone WINDOW [SECONDS]         until no such window is left (default 20 s)\n"
        "  dump WINDOW                   the window and one line per control\n"
        "  text WINDOW [CONTROL]         the text of the window or of a control\n"
        "  msgtext WINDOW                the message of a message box\n"
        "  fit WINDOW HOOKDLL            whether each visible control's text fits it, measured in the\n"
        "                                window's process with the control's font (HOOKDLL: fit_hook.dll)\n"
        "  settext WINDOW CONTROL TEXT   sets the text of an edit box\n"
        "  click WINDOW BUTTON           presses a visible, enabled button\n"
        "  answer WINDOW BUTTON          presses a button of a message box (class #32770)\n"
        "  check WINDOW CONTROL on|off   sets a check box and tells its parent\n"
        "  close WINDOW                  asks the window to close\n"
        "  dpi WINDOW N                  tells the window its monitor now has N dots per inch\n"
        "  waitmsg WINDOW TEXT [SECONDS] until a box of that caption shows a message containing TEXT\n"
        "  start COMMANDLINE             starts a program with exactly that command line, prints its pid\n"
        "  waitexit PID [SECONDS]        until the process ends (default 20 s), prints its exit code\n"
        "  run COMMANDLINE [SECONDS]     starts a program, waits for its end (default 60 s), prints its exit\n"
        "                                code and each top-level window of its process seen meanwhile\n"
        "  hold                          stays on the desktop until ended (keeps Wine's desktop up)\n"
        "WINDOW is a caption, or ~TEXT for a caption that contains TEXT. CONTROL is its text (with or\n"
        "without '&'), #N (index in dump), id=N, or class=NAME[:K].\n",
        stderr);
}

int RunCommand(const Invocation& invocation) {
    Invocation call = invocation;
    if (call.command == "answer") {
        call.command = "click";
        if (call.window.className.empty()) call.window.className = "#32770";
    }
    static const std::map<std::string, std::function<int(const Invocation&)>> commands = {
        {"list", List}, {"wait", Wait}, {"gone", Gone}, {"dump", Dump}, {"text", Text}, {"msgtext", MessageText}, {"fit", Fit},
        {"settext", SetText}, {"click", Click}, {"check", Check}, {"close", Close}, {"dpi", Dpi},
        {"waitmsg", WaitMessage}, {"start", Start}, {"waitexit", WaitExit}, {"run", Run}, {"hold", Hold},
    };
    const auto found = commands.find(call.command);
    if (found == commands.end()) {
        PrintUsage();
        return 2;
    }
    if (call.command != "list" && call.command != "hold") {
        if (call.arguments.empty()) {
            PrintUsage();
            return 2;
        }
        call.window.caption = call.arguments[0];
    }
    return found->second(call);
}

}  // namespace e2e
