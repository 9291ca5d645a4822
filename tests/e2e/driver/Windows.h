#pragma once
// Finding windows of other programs and reading them, for the end-to-end driver.
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// Which top-level windows a command means: by caption (exact, or a part of it when the pattern begins
// with '~'), optionally of one window class; hidden windows only when asked.
struct WindowQuery {
    std::string caption;
    std::string className;
    bool includeHidden = false;
};

// The text of a window or control, asked of its owner with a bounded wait; "" when it does not answer.
std::string TextOf(HWND window);
std::string ClassOf(HWND window);

bool Matches(HWND window, const WindowQuery& query);
std::vector<HWND> FindTopLevel(const WindowQuery& query);
// Every visible top-level window with its class and caption, for diagnosing a failed step.
std::vector<HWND> AllTopLevel(bool includeHidden);

// The descendants of a window in the order the system lists them (a parent before its children).
std::vector<HWND> ChildControls(HWND parent);

// Which control a command means: "#N" (its index in the dump), "id=N" (its control id),
// "class=NAME" or "class=NAME:K" (the K-th control of that class, from 0), or else its text, compared
// with and without the '&' that marks a mnemonic.
HWND FindControl(HWND parent, const std::string& selector);

// One line describing a control: index, class, id, position in its parent's client area, size, state, text.
std::string DescribeControl(size_t index, HWND control);
std::string DescribeWindow(HWND window);

}  // namespace e2e
