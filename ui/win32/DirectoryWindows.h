#pragma once
// Windows of the directory list box (an owner-drawn list: each directory indented by its depth below
// the root, with a folder drawn before its name, the open one selected) and of the drive combo box.
#include "ui/model/DirectoryListBox.h"
#include "ui/win32/ControlWindow.h"

namespace sp::ui::win32 {

class DirectoryListWindow : public ControlWindow {
public:
    DirectoryListWindow(TDirectoryListBox& list, WindowLayer& layer) : ControlWindow(list, layer), list_(list) {}
    // A double click opens the directory under the selection.
    void Command(WORD code) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    HWND CreateHandle(HWND parent, int id) override;
    void Update(ControlProperty property) override;
    // Enter opens the selected directory, as a double click does.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Fill();
    void OpenSelection();

    TDirectoryListBox& list_;
};

class DriveComboWindow : public ControlWindow {
public:
    DriveComboWindow(TDriveComboBox& box, WindowLayer& layer) : ControlWindow(box, layer), box_(box) {}
    // A pick in the list goes to the model; the box then shows the drive the model keeps.
    void Command(WORD code) override;

protected:
    HWND CreateHandle(HWND parent, int id) override;
    void Update(ControlProperty property) override;
    // The window reaches down over its list as it drops, past the dialog's edge where need be.
    SIZE FitContent(SIZE size) override { return SIZE{size.cx, DroppedHeight()}; }
    bool StaysInParent() const override { return false; }

private:
    void Fill();
    void ShowDrive();
    // The window's height with its drop-down list open.
    int DroppedHeight() const;

    TDriveComboBox& box_;
};

}  // namespace sp::ui::win32
