// Norvane: the demo product. A window that shows the product's title and the ftp address it was started
// with, so that a registered ftp handler can be seen at work. The address is the whole rest of the
// command line (the shell passes it as "%1", in quotes).
#include <windows.h>

#include <string>

namespace {

constexpr const char* kWindowClass = "NorvaneMainWindow";
constexpr const char* kTitle = "Norvane 2.70";
constexpr int kIdTitle = 100;
constexpr int kIdAddress = 101;
constexpr int kIconId = 1;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The command line after the program's own path, without surrounding blanks and quotes.
std::string AddressFromCommandLine(const std::string& line) {
    // The program's own path comes first and is either quoted or a run of non-blanks. For `"C:\a
    // b\p.exe"  "x y"` the path is passed up to its closing quote, the blanks after it are
    // skipped, and the remaining `"x y"` loses its quotes at the end, giving `x y`.
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at < line.size() && line[at] == '"') {
        const size_t close = line.find('"', at + 1);
        // A path whose quote is never closed takes up the whole line, so the address comes out
        // empty instead of as a piece of the path.
        at = close == std::string::npos ? line.size() : close + 1;
    } else {
        while (at < line.size() && !IsBlank(line[at])) ++at;
    }
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t end = line.size();
    while (end > at && IsBlank(line[end - 1])) --end;
    std::string rest = line.substr(at, end - at);
    // A lone quote is both front and back of the string; the length check leaves it as it is.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

void CreateLabels(HWND window, const std::string& address) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The label table keeps a pointer into this string, so it has to stay alive and unchanged
    // until the loop below is done.
    const std::string addressText = address.empty() ? "Started without an ftp address." : "Address: " + address;
    struct Label {
        const char* text;
        int id;
        int top;
    } labels[] = {{kTitle, kIdTitle, 16}, {addressText.c_str(), kIdAddress, 48}};
    for (const Label& label : labels) {
        // For a child window the menu argument carries the control's id, widened to pointer size
        // before the cast.
        HWND control = CreateWindowExA(0, "STATIC", label.text, WS_CHILD | WS_VISIBLE | SS_LEFT, 16, label.top, 440, 24,
                                       window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(label.id)), instance,
                                       nullptr);
        // Without this message a static control draws in the old system font. The font is a stock
        // object, so nobody has to delete it.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            // WM_CREATE arrives while CreateWindowExA is still running, so the pointer to
            // WinMain's local string is valid here. It must not be kept for later messages.
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            CreateLabels(window, *static_cast<const std::string*>(create->lpCreateParams));
            return 0;
        }
        case WM_DESTROY:
            // Posts WM_QUIT, which makes GetMessageA return 0 and so ends the loop in WinMain.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    const std::string address = AddressFromCommandLine(GetCommandLineA());
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconId));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    // Windows takes a system colour in place of a brush handle when it is given as the colour's
    // index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExA(&windowClass)) return 1;
    std::string createParam = address;
    HWND window = CreateWindowExA(0, kWindowClass, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480, 140,
                                  nullptr, nullptr, instance, &createParam);
    if (!window) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    // GetMessageA returns -1 on an error, which a plain truth test would take for a message.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
