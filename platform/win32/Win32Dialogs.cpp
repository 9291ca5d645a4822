#include "platform/win32/Win32Dialogs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Dpi.h"

namespace sp {
namespace {

constexpr WORD kIconId = 100;
constexpr WORD kTextId = 101;
// The codes start at 1 because the dialog call itself answers 0 or -1 when it fails.
constexpr INT_PTR kResultYes = 1;
constexpr INT_PTR kResultNo = 2;
constexpr INT_PTR kResultClosed = 3;

// An in-memory dialog template: the header, then items aligned to 4 bytes. Strings are left empty; the
// texts are set in ANSI when the dialog starts.
class DialogTemplate {
public:
    // The fields stand in the order and width Windows expects, so one added or left out shifts all
    // that follow. The point size and font name are read only because the style holds DS_SETFONT,
    // and items must equal the number of AddItem calls made afterwards.
    DialogTemplate(DWORD style, WORD items, const wchar_t* fontName, WORD pointSize) {
        PutDword(style);
        PutDword(0);  // extended style
        Put(items);
        for (int i = 0; i < 4; ++i) Put(0);  // x, y, cx, cy: placed when the dialog starts
        Put(0);                              // no menu
        Put(0);                              // the standard dialog class
        Put(0);                              // empty title
        Put(pointSize);
        for (const wchar_t* c = fontName; *c; ++c) Put(static_cast<WORD>(*c));
        Put(0);
    }
    // An item of a predefined class (0x0080 button, 0x0082 static).
    void AddItem(DWORD style, WORD id, WORD classAtom) {
        while (words_.size() % 2 != 0) Put(0);
        // The padding before an item counts words: the header and the font name "MS Shell Dlg"
        // take 13 + 13 = 26, so the first item starts at once; it takes 13, and one zero word
        // brings 39 up to 40 for the second.
        PutDword(style | WS_CHILD | WS_VISIBLE);
        PutDword(0);
        for (int i = 0; i < 4; ++i) Put(0);
        Put(id);
        Put(0xFFFF);
        Put(classAtom);
        Put(0);  // empty title
        Put(0);  // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Put(WORD word) { words_.push_back(word); }
    void PutDword(DWORD value) {
        Put(static_cast<WORD>(value & 0xFFFF));
        Put(static_cast<WORD>(value >> 16));
    }
    std::vector<WORD> words_;
};

struct QuestionState {
    const MessageBoxRequest* request;
};

// Places icon, text and buttons around the measured text and centres the dialog on the screen.
void LayOut(HWND dialog, const std::string& text) {
    const int dpi = DpiOfWindow(dialog);
    auto scaled = [dpi](int pixels) { return ScaleToDpi(pixels, dpi); };
    const int margin = scaled(12), icon = scaled(32), buttonWidth = scaled(75), buttonHeight = scaled(23), gap = scaled(6);
    RECT textRect{0, 0, std::max(scaled(240), GetSystemMetrics(SM_CXSCREEN) / 2), 0};
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    const int textWidth = static_cast<int>(textRect.right), textHeight = std::max(static_cast<int>(textRect.bottom), icon);
    const int buttonsWidth = 2 * buttonWidth + gap;
    const int clientWidth = std::max(margin + icon + margin + textWidth + margin, buttonsWidth + 2 * margin);
    const int buttonsTop = margin + textHeight + margin;
    const int clientHeight = buttonsTop + buttonHeight + margin;
    SetWindowPos(GetDlgItem(dialog, kIconId), nullptr, margin, margin, icon, icon, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(dialog, kTextId), nullptr, margin + icon + margin, margin, textWidth, textHeight, SWP_NOZORDER);
    const int buttonsLeft = (clientWidth - buttonsWidth) / 2;
    SetWindowPos(GetDlgItem(dialog, IDYES), nullptr, buttonsLeft, buttonsTop, buttonWidth, buttonHeight, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(dialog, IDNO), nullptr, buttonsLeft + buttonWidth + gap, buttonsTop, buttonWidth, buttonHeight,
                 SWP_NOZORDER);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(dialog, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 width, height, 0);
}

INT_PTR CALLBACK QuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* state = reinterpret_cast<const QuestionState*>(lParam);

        SetWindowTextA(dialog, state->request->caption.c_str());
        SetDlgItemTextA(dialog, kTextId, state->request->text.c_str());
        SetDlgItemTextA(dialog, IDYES, "&Yes");
        SetDlgItemTextA(dialog, IDNO, "&No");
        SendDlgItemMessageA(dialog, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_QUESTION)), 0);
        LayOut(dialog, state->request->text);
        MessageBeep(MB_ICONQUESTION);
        SetForegroundWindow(dialog);
        SetFocus(GetDlgItem(dialog, IDYES));
        return FALSE;  // the focus is set
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDYES: EndDialog(dialog, kResultYes); return TRUE;
        case IDNO:
        case IDCANCEL: EndDialog(dialog, kResultNo); return TRUE;  // Escape answers No
        default: return FALSE;
        }
    // Left to the default handling, WM_CLOSE would arrive as IDCANCEL and count as No.
    case WM_CLOSE: EndDialog(dialog, kResultClosed); return TRUE;  // the close box
    default: return FALSE;
    }
}

ModalAnswer AskQuestion(const MessageBoxRequest& request) {
    DialogTemplate dialog(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 4, L"MS Shell Dlg", 8);
    dialog.AddItem(SS_ICON, kIconId, 0x0082);
    dialog.AddItem(SS_LEFT | SS_NOPREFIX, kTextId, 0x0082);
    dialog.AddItem(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDYES, 0x0080);
    dialog.AddItem(BS_PUSHBUTTON | WS_TABSTOP, IDNO, 0x0080);
    // The dialog call is modal, so this local outlives the use QuestionProc makes of its address.
    QuestionState state{&request};
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), GetActiveWindow(),
                                                   &QuestionProc, reinterpret_cast<LPARAM>(&state));
    switch (result) {
    case kResultYes: return ModalAnswer::Yes;
    case kResultNo: return ModalAnswer::No;
    case kResultClosed: return ModalAnswer::Closed;
    default: break;
    }
    // The dialog could not be made: the system's box still gets an answer.
    if (result == -1)
        return MessageBoxA(GetActiveWindow(), request.text.c_str(), request.caption.c_str(),
                           MB_YESNO | MB_ICONQUESTION) == IDYES
                   ? ModalAnswer::Yes
                   : ModalAnswer::No;
    // Another result, such as 0 for an invalid owner window, counts as closed without an answer.
    return ModalAnswer::Closed;
}

// While a box is up no other window of the program takes input: the box disables its owner itself, and
// this disables every other enabled top-level window of the thread (the backdrop, the wizard behind the
// progress dialog) for as long as the box is shown, and enables them again afterwards.
class OtherWindowsDisabled {
public:
    explicit OtherWindowsDisabled(HWND owner) : owner_(owner) {
        EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(this));
    }
    ~OtherWindowsDisabled() {
        for (auto window = disabled_.rbegin(); window != disabled_.rend(); ++window) EnableWindow(*window, TRUE);
    }
    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

private:
    static BOOL CALLBACK DisableOne(HWND window, LPARAM self) {
        auto& windows = *reinterpret_cast<OtherWindowsDisabled*>(self);
        if (window != windows.owner_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            windows.disabled_.push_back(window);
        }
        return TRUE;
    }

    HWND owner_;
    std::vector<HWND> disabled_;
};

UINT IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Confirmation: return MB_ICONQUESTION;
    case MessageKind::Error: return MB_ICONERROR;
    case MessageKind::Information: break;
    }
    return MB_ICONINFORMATION;
}

}  // namespace

ModalAnswer Win32Dialogs::ShowMessageBox(const MessageBoxRequest& request) {
    if (request.closeAtOnce) return ModalAnswer::Closed;
    HWND owner = GetActiveWindow();
    const OtherWindowsDisabled others(owner);
    switch (request.buttons) {
    case MessageButtons::YesNo: return AskQuestion(request);
    case MessageButtons::RetryCancel:
        return MessageBoxA(owner, request.text.c_str(), request.caption.c_str(), MB_RETRYCANCEL | IconOf(request.kind)) ==
                       IDRETRY
                   ? ModalAnswer::Retry
                   : ModalAnswer::Cancel;
    case MessageButtons::Ok: break;
    }
    MessageBoxA(owner, request.text.c_str(), request.caption.c_str(), MB_OK | IconOf(request.kind));
    return ModalAnswer::Ok;
}

}  // namespace sp
