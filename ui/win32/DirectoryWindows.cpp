/*
 * Shows a directory list model and a drive combo model as a system list box and combo box. Text
 * and selection flow from each model to its control, in full through Fill and by selection alone
 * through Update. User actions flow back through UserOpen and UserPick, and the controls keep no
 * directory or drive state beyond the strings and selection copied into them. Fill works on
 * Handle(), so it runs only once the window exists.
 */
#include "ui/win32/DirectoryWindows.h"

#include <algorithm>

#include "ui/win32/Dpi.h"
#include "ui/win32/Gdi.h"
#include "ui/win32/GdiCache.h"
#include "ui/win32/Painting.h"
#include "ui/win32/WindowLayer.h"

namespace sp::ui::win32 {
namespace {

constexpr int kIndentPerLevel = 8;
constexpr int kFolderWidth = 14;

// A small closed or open folder (13 by 11 design pixels) with its top-left corner at x, y.
void DrawFolder(HDC dc, int x, int y, bool open, int dpi) {
    const COLORREF outline = RGB(128, 128, 0);
    const COLORREF body = open ? RGB(255, 255, 160) : RGB(255, 255, 0);
    auto s = [dpi](int length) { return Scale(length, dpi); };
    // At 96 dpi the tab is 6 by 2 pixels and the body below it 13 by 9. The last fill relies on
    // Frame3D having shrunk frame to the inside of the outline; on the full rectangle it would
    // paint the outline over.
    RECT tab{x, y, x + s(6), y + s(2)};
    RECT frame{x, y + s(2), x + s(13), y + s(11)};
    FillSolid(dc, tab, outline);
    Frame3D(dc, frame, outline, outline, s(1));
    FillSolid(dc, frame, body);
}

}  // namespace

// --- directory list

HWND DirectoryListWindow::CreateHandle(HWND parent, int id) {
    // Owner drawing alone would make the list keep only the pointer passed to LB_ADDSTRING;
    // LBS_HASSTRINGS makes it copy the text.
    DWORD style = ChildStyle() | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    // Without this style the system trims the list's height to a whole number of rows.
    if (!list_.IntegralHeight) style |= LBS_NOINTEGRALHEIGHT;
    HWND handle = CreateSystemWindow("LISTBOX", style, WS_EX_CLIENTEDGE, parent, id);
    if (!handle) return handle;
    Subclass();
    // The rows share one height, so index 0 sets it for the whole list. It comes before the
    // sizing, which may round to that height.
    SendMessageA(handle, LB_SETITEMHEIGHT, 0, Scaled(list_.ItemHeight));
    SetWindowPos(handle, nullptr, 0, 0, Scaled(list_.Width()), Scaled(list_.Height()),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Fill();
    return handle;
}

void DirectoryListWindow::Fill() {
    // Redrawing is off while the rows are replaced, to avoid flicker. Turning it on again repaints
    // nothing by itself, hence the InvalidateRect at the end.
    SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
    SendMessageA(Handle(), LB_RESETCONTENT, 0, 0);
    for (const DirectoryItem& item : list_.Items())
        SendMessageA(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
    SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(list_.ItemIndex()), 0);
    SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void DirectoryListWindow::Update(ControlProperty property) {
    if (!Handle()) return;
    switch (property) {
    case ControlProperty::Items: Fill(); break;
    case ControlProperty::ItemIndex:
        SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(list_.ItemIndex()), 0);
        break;
    default: ControlWindow::Update(property); break;
    }
}

void DirectoryListWindow::OpenSelection() {
    const LRESULT index = SendMessageA(Handle(), LB_GETCURSEL, 0, 0);
    // LB_ERR means that no row is selected, so Enter in such a list opens nothing.
    if (index != LB_ERR) list_.UserOpen(static_cast<int>(index));
}

void DirectoryListWindow::Command(WORD code) {
    if (code == LBN_DBLCLK) OpenSelection();
}

bool DirectoryListWindow::DrawItem(const DRAWITEMSTRUCT& item) {
    // The system passes an item of -1 to have the focus drawn in an empty list. That and an index
    // beyond the model's items get plain background, since neither has an entry to read.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= list_.Items().size()) {
        FillSolid(item.hDC, item.rcItem, ToColorRef(list_.Color()));
        return true;
    }
    const DirectoryItem& entry = list_.Items()[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillSolid(item.hDC, item.rcItem, selected ? GetSysColor(COLOR_HIGHLIGHT) : ToColorRef(list_.Color()));
    // At 96 dpi an entry at level 3 has its folder 2 + 3 * 8 = 26 pixels from the left and its
    // text 16 further on, at 42.
    const int left = item.rcItem.left + Scaled(2 + entry.level * kIndentPerLevel);
    const int height = item.rcItem.bottom - item.rcItem.top;
    DrawFolder(item.hDC, left, item.rcItem.top + (height - Scaled(11)) / 2, entry.open, Dpi());
    SelectedObject font(item.hDC, WindowFont());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ToColorRef(list_.Font().Color));
    RECT text{left + Scaled(kFolderWidth + 2), item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    // DT_NOPREFIX shows an ampersand in a directory name as it is, instead of underlining the next
    // letter.
    DrawTextA(item.hDC, entry.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
    return true;
}

LRESULT DirectoryListWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        LRESULT code = DefaultProc(message, wParam, lParam);
        // Only Enter is claimed, so Tab and Escape keep their dialog meaning. Otherwise the dialog
        // keys would turn Enter into IDOK and it would not arrive as WM_KEYDOWN below.
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            OpenSelection();
            return 0;
        }
        break;
    default: break;
    }
    return DefaultProc(message, wParam, lParam);
}

// --- drive combo box

int DriveComboWindow::DroppedHeight() const {
    // A combo box's window height includes its open list. With a height of 21 and three drives
    // this is 21 + 48 + 4 = 73 design pixels; an empty list counts as one row and a long one as
    // eight.
    return Scaled(box_.Height() + 16 * static_cast<int>(std::clamp<size_t>(box_.Items().size(), 1, 8)) + 4);
}

HWND DriveComboWindow::CreateHandle(HWND parent, int id) {
    HWND handle = CreateSystemWindow("COMBOBOX", ChildStyle() | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0,
                                     parent, id);
    if (!handle) return handle;
    SetWindowPos(handle, nullptr, 0, 0, Scaled(box_.Width()), DroppedHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Fill();
    return handle;
}

void DriveComboWindow::Fill() {
    SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
    for (char letter : box_.Items()) {
        const std::string text{letter, ':'};
        SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ShowDrive();
}

void DriveComboWindow::ShowDrive() {
    const auto& items = box_.Items();
    const auto found = std::find(items.begin(), items.end(), box_.Drive());
    // An index of -1 clears the selection, leaving the box blank when the model's drive is not
    // among its items.
    const WPARAM index = found == items.end() ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(found - items.begin());
    SendMessageA(Handle(), CB_SETCURSEL, index, 0);
}

void DriveComboWindow::Command(WORD code) {
    if (code != CBN_SELCHANGE) return;
    const LRESULT index = SendMessageA(Handle(), CB_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<size_t>(index) < box_.Items().size()) {
        const char letter = box_.Items()[static_cast<size_t>(index)];
        if (letter != box_.Drive()) box_.UserPick(letter);
    }
    // Runs even when the pick was not passed on, and looks the drive up afresh because UserPick
    // may have left the model on another one.
    ShowDrive();
}

void DriveComboWindow::Update(ControlProperty property) {
    if (!Handle()) return;
    switch (property) {
    case ControlProperty::ItemIndex: ShowDrive(); break;
    case ControlProperty::Items: Fill(); break;
    case ControlProperty::Bounds: Place(); break;
    default: ControlWindow::Update(property); break;
    }
}

}  // namespace sp::ui::win32
