#pragma once
// The directory list box: the directories of one drive as a tree line, from the drive's root down to the
// open directory, followed by the open directory's subdirectories. It opens at the process's current
// directory and makes every directory it opens the process's current directory.
//
// Its change event (OnChange) is raised when the user opens a directory, when the drive is switched, and
// when code sets a directory text that differs, without regard to case, from the full path the list shows,
// even if both name the same directory. Setting the very text the list shows raises nothing.
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/ProcessEnvironment.h"
#include "ui/model/StdControls.h"

namespace sp::ui {

struct DirectoryItem {
    std::string text;  // "C:\" for the root, else the directory's name
    int level = 0;     // depth below the root
    bool open = false;  // the root, a directory on the way down, or the open directory itself
};

class TDirectoryListBox : public TControl {
public:
    TDirectoryListBox(std::string name, TControl* parent, FileSystem& fileSystem, ProcessEnvironment& environment);
    ControlKind Kind() const override { return ControlKind::DirectoryListBox; }

    bool IntegralHeight = false;
    int ItemHeight = 16;
    TNotifyEvent OnChange;

    // The open directory: full path without a trailing backslash except at a drive's root.
    const std::string& Directory() const { return directory_; }
    // Opens a directory (see the change rules above). Raises EInOutError when it cannot be opened.
    void SetDirectory(const std::string& directory);
    // The drive of the open directory.
    char Drive() const { return directory_.empty() ? '\0' : directory_[0]; }
    // Switches to the current directory of another drive; nothing when the letter names the drive shown.
    void SetDrive(char letter);

    const std::vector<DirectoryItem>& Items() const { return items_; }
    // Index of the open directory in Items.
    int ItemIndex() const { return itemIndex_; }
    // The full path an item stands for.
    std::string ItemPath(int index) const;
    // The user opens an item (double click or Enter); false when it cannot be reached.
    bool UserOpen(int index);

private:
    void Open(const std::string& directory);
    void BuildList();

    FileSystem& fileSystem_;
    ProcessEnvironment& environment_;
    std::string directory_;
    std::vector<DirectoryItem> items_;
    int itemIndex_ = 0;
};

// The drive combo box: the machine's drives, one of them chosen. It keeps the chosen drive's letter in
// lower case. Picking a drive raises OnClick before the drive changes and OnChange after it; setting a
// different drive from code raises OnChange.
class TDriveComboBox : public TControl {
public:
    TDriveComboBox(std::string name, TControl* parent, ProcessEnvironment& environment);
    ControlKind Kind() const override { return ControlKind::DriveComboBox; }

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;

    char Drive() const { return drive_; }
    void SetDrive(char letter);
    // Lower-case letters of the drives listed.
    const std::vector<char>& Items() const { return items_; }
    // The user picks a drive from the list; false when it cannot be reached or is not listed.
    bool UserPick(char letter);

private:
    std::vector<char> items_;
    char drive_ = 'c';
};

}  // namespace sp::ui
