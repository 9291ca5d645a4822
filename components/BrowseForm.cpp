/*
 * Runs the folder picker's dialog: the constructor lays out the controls and ties their events to
 * the handlers below. Data flows one way, from drive box to directory list to path box, and OK
 * copies the path box's text to SelectedPath, which the caller reads after the dialog closes.
 */
#include "components/BrowseForm.h"

namespace sp {
namespace {

ui::TFont LabelFont() {
    ui::TFont font;
    font.Height = 11;
    font.Color = ui::clBlack;
    return font;
}

}  // namespace

// Zero means that no drive has been recorded yet, and DriveBoxChange then has nothing to return
// to.
char TfrmBrowse::PreviousDrive = '\0';

TfrmBrowse::TfrmBrowse(ui::TApplication& application, FileSystem& fileSystem, ProcessEnvironment& environment)
    : ui::TForm("frmBrowse", application),
      lblText("lblText", this),
      Label1("Label1", this),
      txtPath("txtPath", this),
      Label2("Label2", this),
      DirectoryBox("DirectoryBox", this, fileSystem, environment),
      Label3("Label3", this),
      DriveBox("DriveBox", this, environment),
      btnOK("btnOK", this),
      btnCancel("btnCancel", this),
      fileSystem_(fileSystem) {
    SetCaption("Browse");
    BorderStyle = ui::TFormBorderStyle::bsDialog;
    BorderIcons = {true, false, false};
    Position = ui::TPosition::poScreenCenter;
    SetClientSize(271, 276);
    ui::TFont font;
    font.Height = 10;
    SetFont(font);

    lblText.SetBounds(20, 10, 0, 0);
    lblText.SetFont(LabelFont());
    Label1.SetBounds(20, 33, 25, 13);
    Label1.SetCaption("&Path:");
    Label1.SetFont(LabelFont());
    Label1.FocusControl = &txtPath;
    txtPath.SetBounds(20, 52, 238, 21);
    txtPath.TabOrder = 0;
    Label2.SetBounds(20, 84, 53, 13);
    Label2.SetCaption("&Directories:");
    Label2.SetFont(LabelFont());
    Label2.FocusControl = &DirectoryBox;
    DirectoryBox.SetBounds(20, 102, 147, 116);
    DirectoryBox.IntegralHeight = true;
    DirectoryBox.ItemHeight = 16;
    DirectoryBox.TabOrder = 1;
    DirectoryBox.OnChange = [this] { FormCreate(); };
    Label3.SetBounds(20, 226, 33, 13);
    Label3.SetCaption("Dri&ves:");
    Label3.SetFont(LabelFont());
    Label3.FocusControl = &DriveBox;
    DriveBox.SetBounds(20, 244, 147, 19);
    DriveBox.TabOrder = 2;
    DriveBox.OnClick = [this] { DriveBoxClick(); };
    DriveBox.OnChange = [this] { DriveBoxChange(); };
    btnOK.SetBounds(182, 102, 72, 25);
    btnOK.SetCaption("&OK");
    btnOK.Default = true;
    btnOK.ModalResult = ui::mrOk;
    btnOK.TabOrder = 3;
    btnOK.OnClick = [this] { btnOKClick(); };
    btnCancel.SetBounds(182, 132, 72, 25);
    btnCancel.SetCaption("Ca&ncel");
    btnCancel.ModalResult = ui::mrCancel;
    btnCancel.TabOrder = 4;

    // TargetFolder is still empty here, so the path box first shows the bare directory; a folder
    // name set afterwards appears at the list's next change.
    FormCreate();
}

// Replaces the whole text, including anything the user typed, whenever the list changes.
void TfrmBrowse::FormCreate() {
    const std::string directory = DirectoryBox.Directory();
    if (TargetFolder.empty()) {
        txtPath.SetText(directory);
        return;
    }
    // A drive root already ends in a backslash: "C:\" with "App" gives "C:\App", and "C:\Temp"
    // gives "C:\Temp\App".
    txtPath.SetText(directory + (EndsInBackslash(directory) ? "" : "\\") + TargetFolder);
}

// Cancel has no such handler, so SelectedPath then stays empty.
void TfrmBrowse::btnOKClick() { SelectedPath = txtPath.Text(); }

void TfrmBrowse::DriveBoxClick() { PreviousDrive = DriveBox.Drive(); }

void TfrmBrowse::DriveBoxChange() {
    for (;;) {
        // Read again on each Retry, so the test applies to the drive the box shows now.
        const char drive = DriveBox.Drive();
        if (fileSystem_.DirectoryExists(std::string{drive, ':', '\\'})) {
            // Reached only once the root exists; until then the list keeps its old directory.
            DirectoryBox.SetDrive(drive);
            return;
        }
        const std::string text = "Unable to access " + std::string{drive} + ":\\";
        if (Application().Error(text, MessageButtons::RetryCancel) == ModalAnswer::Retry) continue;
        // Back to the drive shown before; that change comes through here again.
        if (PreviousDrive != '\0' && PreviousDrive != drive) DriveBox.SetDrive(PreviousDrive);
        return;
    }
}

}  // namespace sp
