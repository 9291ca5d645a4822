/*
 * Finds windows and controls of other programs and turns them into text lines. Top-level windows
 * are enumerated and filtered by Matches; controls are enumerated by ChildControls, and
 * FindControl picks one by selector. Both searches read texts through TextOf, whose waits are
 * bounded so that a stuck program cannot block the driver for good.
 */
#include "Windows.h"

#include <cstdio>

namespace e2e {
namespace {

constexpr UINT kAnswerTimeoutMs = 2000;

// Drops each '&' and keeps the character after it, so "Save && &Exit" becomes "Save & Exit". A
// lone '&' at the very end stays.
std::string WithoutMnemonics(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// The last comparison lets a selector carry its own mnemonic: "&Save" also finds a control whose
// text is plain "Save".
bool TextMatches(const std::string& text, const std::string& wanted) {
    return text == wanted || WithoutMnemonics(text) == wanted || WithoutMnemonics(text) == WithoutMnemonics(wanted);
}

// The part after the last colon is the index: "Edit:2" gives the third Edit control, plain "Edit"
// the first. Null when there are fewer.
HWND ControlByClass(const std::vector<HWND>& controls, const std::string& selector) {
    std::string name = selector;
    size_t wantedIndex = 0;
    const size_t colon = selector.rfind(':');
    if (colon != std::string::npos) {
        name = selector.substr(0, colon);
        wantedIndex = std::strtoul(selector.c_str() + colon + 1, nullptr, 10);
    }
    size_t seen = 0;
    for (HWND control : controls) {
        if (lstrcmpiA(ClassOf(control).c_str(), name.c_str()) != 0) continue;
        // Only controls of the wanted class reach this count.
        if (seen++ == wantedIndex) return control;
    }
    return nullptr;
}

}  // namespace

// Sends two requests, each with its own time limit, so one call can take about twice
// kAnswerTimeoutMs.
std::string TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length))
        return std::string();
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &copied))
        return std::string();
    // The count returned leaves out the closing zero: for a length of 5 the buffer has 6 bytes and
    // 5 are kept. The cap holds the result within the buffer whatever number the other program
    // answers.
    text.resize(copied < text.size() ? copied : text.size() - 1);
    return text;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The local checks come first, since reading the caption means waiting for the other program.
// Class names compare without regard to case, captions exactly: "~Report" matches "Monthly Report
// 3" but not "monthly report".
bool Matches(HWND window, const WindowQuery& query) {
    if (!query.includeHidden && !IsWindowVisible(window)) return false;
    if (!query.className.empty() && lstrcmpiA(ClassOf(window).c_str(), query.className.c_str()) != 0) return false;
    if (query.caption.empty()) return true;
    const std::string caption = TextOf(window);
    if (query.caption[0] == '~') return caption.find(query.caption.substr(1)) != std::string::npos;
    return caption == query.caption;
}

std::vector<HWND> AllTopLevel(bool includeHidden) {
    std::vector<HWND> all;
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> shown;
    for (HWND window : all)
        if (includeHidden || IsWindowVisible(window)) shown.push_back(window);
    return shown;
}

std::vector<HWND> FindTopLevel(const WindowQuery& query) {
    std::vector<HWND> found;
    // Hidden windows are listed too, because Matches applies the query's own visibility rule.
    for (HWND window : AllTopLevel(true))
        if (Matches(window, query)) found.push_back(window);
    return found;
}

std::vector<HWND> ChildControls(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND FindControl(HWND parent, const std::string& selector) {
    const auto controls = ChildControls(parent);
    // The index counts from 0 in ChildControls order, so it holds only while the window's controls
    // stay the same. A bare "#" is compared as text.
    if (selector.size() > 1 && selector[0] == '#') {
        const size_t index = std::strtoul(selector.c_str() + 1, nullptr, 10);
        return index < controls.size() ? controls[index] : nullptr;
    }
    if (selector.rfind("id=", 0) == 0) {
        // Base 0 accepts prefixed numbers: "id=0x10" means 16, and "id=010" is octal 8.
        const long id = std::strtol(selector.c_str() + 3, nullptr, 0);
        for (HWND control : controls)
            if (GetDlgCtrlID(control) == id) return control;
        return nullptr;
    }
    if (selector.rfind("class=", 0) == 0) return ControlByClass(controls, selector.substr(6));
    // The first match in enumeration order wins, and every control before it is asked for its
    // text.
    for (HWND control : controls)
        if (TextMatches(TextOf(control), selector)) return control;
    return nullptr;
}

std::string DescribeControl(size_t index, HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    // The rectangle is passed as two points, turning both corners from screen to parent
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    const std::string className = ClassOf(control);
    std::string extra;  // of a check box; how a label draws "&"
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    // These bits name a button kind only for the Button class, hence the class test below.
    const LONG kind = style & BS_TYPEMASK;
    if (lstrcmpiA(className.c_str(), "Button") == 0 &&
        (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON ||
         kind == BS_3STATE || kind == BS_AUTO3STATE)) {
        DWORD_PTR state = 0;
        SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &state);
        // The third state of a 3-state box, and a box that does not answer, both read as
        // checked=0.
        extra = state == BST_CHECKED ? " checked=1" : " checked=0";
    }
    // A static control, and a label of the window layer, say whether they draw "&" as it is.
    if (lstrcmpiA(className.c_str(), "Static") == 0 || lstrcmpiA(className.c_str(), "TLabel") == 0)
        extra = (style & SS_NOPREFIX) ? " noprefix=1" : " noprefix=0";
    char line[512];
    std::snprintf(line, sizeof line, "#%zu class=%s id=%d pos=%ld,%ld size=%ldx%ld visible=%d enabled=%d%s text=\"",
                  index, className.c_str(), GetDlgCtrlID(control), bounds.left, bounds.top,
                  bounds.right - bounds.left, bounds.bottom - bounds.top, IsWindowVisible(control) ? 1 : 0,
                  IsWindowEnabled(control) ? 1 : 0, extra.c_str());
    // The text is appended outside the fixed buffer, so its length is not limited by it.
    return line + TextOf(control) + "\"";
}

// Unlike DescribeControl, the position stays in screen coordinates.
std::string DescribeWindow(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char line[256];
    std::snprintf(line, sizeof line, "window=%p class=%s pid=%lu pos=%ld,%ld size=%ldx%ld visible=%d enabled=%d text=\"",
                  static_cast<void*>(window), ClassOf(window).c_str(), process, bounds.left, bounds.top,
                  bounds.right - bounds.left, bounds.bottom - bounds.top, IsWindowVisible(window) ? 1 : 0,
                  IsWindowEnabled(window) ? 1 : 0);
    return line + TextOf(window) + "\"";
}

}  // namespace e2e
