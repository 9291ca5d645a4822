#pragma once
// TfrmBrowse: the directory picker's dialog. A path box proposes the directory open in the list with the
// target folder appended; the drive box switches the list to another drive, and a drive whose root cannot
// be reached is reported with Retry and Cancel (Cancel returns to the drive shown before).
#include <string>

#include "platform/FileSystem.h"
#include "platform/ProcessEnvironment.h"
#include "ui/model/Application.h"
#include "ui/model/DirectoryListBox.h"
#include "ui/model/Form.h"
#include "ui/model/StdControls.h"

namespace sp {

class TfrmBrowse : public ui::TForm {
public:
    // Builds the dialog; its create event composes the path box at once.
    TfrmBrowse(ui::TApplication& application, FileSystem& fileSystem, ProcessEnvironment& environment);

    ui::TLabel lblText;
    ui::TLabel Label1;
    ui::TEdit txtPath;
    ui::TLabel Label2;
    ui::TDirectoryListBox DirectoryBox;
    ui::TLabel Label3;
    ui::TDriveComboBox DriveBox;
    ui::TButton btnOK;
    ui::TButton btnCancel;

    std::string SelectedPath;  // the path box's text when OK was pressed
    std::string TargetFolder;  // the form's copy of the folder appended to the open directory

    // The drive letter the drive box showed before the user's last pick; one for every use of the dialog.
    static char PreviousDrive;

    // Path box composition: the create event and the directory list's change event.
    void FormCreate();
    void btnOKClick();
    void DriveBoxClick();
    void DriveBoxChange();

private:
    FileSystem& fileSystem_;
};

}  // namespace sp
