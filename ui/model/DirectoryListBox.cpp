#include "ui/model/DirectoryListBox.h"

#include <algorithm>

#include "base/PlatformErrors.h"
#include "platform/AnsiCharacters.h"
#include "ui/model/Application.h"
#include "ui/model/Form.h"

namespace sp::ui {
namespace {

char Lower(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

// A control without a form runs the action directly, so an exception reaches the caller.
void Deliver(TControl& control, const std::function<void()>& action) {
    if (TForm* form = control.OwnerForm())
        form->Application().Deliver(action);
    else
        action();
}

// The names of a full path below its root ("C:\A\B" -> {"A", "B"}).
std::vector<std::string> PathNames(const std::string& directory) {
    std::vector<std::string> names;
    size_t start = 3;
    while (start < directory.size()) {
        const size_t end = FindCharacter(directory, '\\', start);
        names.push_back(directory.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return names;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(std::string name, TControl* parent, FileSystem& fileSystem,
                                     ProcessEnvironment& environment)
    : TControl(std::move(name), parent), fileSystem_(fileSystem), environment_(environment) {
    TabStop = true;
    SetColor(clWindow);
    directory_ = environment_.CurrentDirectory();
    // Builds the list without going through Open, so construction raises no OnChange.
    BuildList();
}

void TDirectoryListBox::SetDirectory(const std::string& directory) {
    if (SameTextAscii(directory, directory_)) return;
    Open(directory);
}

void TDirectoryListBox::SetDrive(char letter) {
    if (Lower(letter) == Lower(Drive())) return;
    std::string directory = environment_.DriveCurrentDirectory(letter);
    // The drive's remembered directory may no longer exist; its root is tried instead, and Open
    // still throws if that fails.
    if (!fileSystem_.DirectoryExists(directory)) directory = std::string{letter, ':', '\\'};
    Open(directory);
}

void TDirectoryListBox::Open(const std::string& directory) {
    // Throws before any member is touched, so a failed open leaves the list as it was.
    if (!environment_.ChangeCurrentDirectory(directory)) throw EInOutError("Unable to open directory " + directory);
    // Read back instead of copied from the argument, so the list shows the path as the environment
    // reports it.
    directory_ = environment_.CurrentDirectory();
    BuildList();
    if (OnChange) OnChange();
}

// For "C:\A\B" with subdirectories X and Y, the items are "C:\" at level 0, A at 1, B at 2, then X
// and Y at 3. itemIndex_ is 2, the last open item, and ItemPath relies on this split.
void TDirectoryListBox::BuildList() {
    items_.clear();
    items_.push_back({directory_.substr(0, 3), 0, true});
    int level = 0;
    for (const auto& name : PathNames(directory_)) items_.push_back({name, ++level, true});
    itemIndex_ = static_cast<int>(items_.size()) - 1;
    auto subdirectories = fileSystem_.SubDirectories(directory_);
    std::sort(subdirectories.begin(), subdirectories.end(),
              [](const std::string& a, const std::string& b) { return AsciiUpper(a) < AsciiUpper(b); });
    for (const auto& name : subdirectories) items_.push_back({name, level + 1, false});
    Changed(ControlProperty::Items);
}

std::string TDirectoryListBox::ItemPath(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return directory_;
    std::string path = items_[0].text;
    if (index <= itemIndex_) {
        for (int i = 1; i <= index; ++i) path += (i > 1 ? "\\" : "") + items_[i].text;
        return path;
    }
    return directory_ + (EndsInBackslash(directory_) ? "" : "\\") + items_[index].text;
}

// True means the item could be reached, not that a directory was opened: choosing the open
// directory again also returns true, without raising OnChange.
bool TDirectoryListBox::UserOpen(int index) {
    if (!AcceptsInput() || index < 0 || index >= static_cast<int>(items_.size())) return false;
    Deliver(*this, [this, index] {
        const std::string path = ItemPath(index);
        if (index == itemIndex_) return;  // already open
        Open(path);
    });
    return true;
}

TDriveComboBox::TDriveComboBox(std::string name, TControl* parent, ProcessEnvironment& environment)
    : TControl(std::move(name), parent) {
    TabStop = true;
    SetColor(clWindow);
    for (char letter : environment.LogicalDrives()) items_.push_back(Lower(letter));
    // A current directory on a network share (\\server\share: a setup started from one) has no drive
    // letter; the box then keeps c:, so that going back after an unusable pick leads to a drive.
    const std::string current = environment.CurrentDirectory();
    if (current.size() >= 2 && current[1] == ':') drive_ = Lower(current[0]);
}

// Unlike UserPick, this does not check that the letter is listed.
void TDriveComboBox::SetDrive(char letter) {
    letter = Lower(letter);
    if (letter == drive_) return;
    drive_ = letter;
    Changed(ControlProperty::ItemIndex);
    if (OnChange) OnChange();
}

bool TDriveComboBox::UserPick(char letter) {
    letter = Lower(letter);
    if (!AcceptsInput() || std::find(items_.begin(), items_.end(), letter) == items_.end()) return false;
    Deliver(*this, [this, letter] {
        // Runs while Drive() still gives the old letter. Picking the drive already chosen raises
        // OnClick but no OnChange.
        if (OnClick) OnClick();
        SetDrive(letter);
    });
    return true;
}

}  // namespace sp::ui
