#pragma once
// TNorvBrowseDir: lets the user choose a destination directory in the modal dialog TfrmBrowse. The
// dialog proposes the directory open in its list with TargetFolder appended; Execute gives the path box's
// text in Directory when the user pressed OK. Nothing is created and nothing about the path is checked.
#include <string>

#include "components/BrowseForm.h"

namespace sp {

class TNorvBrowseDir {
public:
    TNorvBrowseDir(ui::TApplication& application, FileSystem& fileSystem, ProcessEnvironment& environment)
        : application_(application), fileSystem_(fileSystem), environment_(environment) {}

    std::string TargetFolder;  // folder name appended to the directory open in the list
    std::string Directory;     // the result: the path box's text after OK, empty after Cancel
    std::string CaptionText;   // line of text at the top of the dialog
    bool ReadOnly = false;     // the path box cannot be edited
    std::string InitialDir;    // directory at which the list opens

    // Shows the dialog modally; true when it was closed with OK. Sets Directory in both cases.
    bool Execute();
    // The dialog while Execute shows it, else nullptr.
    TfrmBrowse* Dialog() const { return dialog_; }

private:
    // Opens the list at InitialDir; false when it is missing or cannot be entered.
    bool OpenInitialDir(TfrmBrowse& form);

    ui::TApplication& application_;
    FileSystem& fileSystem_;
    ProcessEnvironment& environment_;
    TfrmBrowse* dialog_ = nullptr;
};

}  // namespace sp
