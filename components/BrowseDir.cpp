#include "components/BrowseDir.h"

#include <memory>

#include "base/PlatformErrors.h"

namespace sp {

// A folder that is there may still not be entered (access denied): the list then opens where it does for
// a missing one, rather than the dialog not coming up at all.
bool TNorvBrowseDir::OpenInitialDir(TfrmBrowse& form) {
    if (!fileSystem_.DirectoryExists(InitialDir)) return false;
    try {
        form.DirectoryBox.SetDirectory(InitialDir);
    } catch (const EInOutError&) {
        return false;
    }
    return true;
}

bool TNorvBrowseDir::Execute() {
    auto form = std::make_unique<TfrmBrowse>(application_, fileSystem_, environment_);
    form->lblText.SetCaption(CaptionText);
    form->TargetFolder = TargetFolder;
    if (!OpenInitialDir(*form)) form->DirectoryBox.SetDirectory(ExtractFilePath(environment_.ModuleFileName()));
    if (ReadOnly) form->txtPath.SetReadOnly(true);

    struct Showing {
        TfrmBrowse*& slot;
        ~Showing() { slot = nullptr; }
    } showing{dialog_ = form.get()};
    const ui::TModalResult result = form->ShowModal();
    Directory = form->SelectedPath;
    return result == ui::mrOk;
}

}  // namespace sp
