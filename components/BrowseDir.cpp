/*
 * Builds a new dialog for each call, fills it from the component's fields, runs it modally and
 * copies its result back.
 */
#include "components/BrowseDir.h"

#include <memory>

namespace sp {

bool TNorvBrowseDir::Execute() {
    auto form = std::make_unique<TfrmBrowse>(application_, fileSystem_, environment_);
    form->lblText.SetCaption(CaptionText);
    form->TargetFolder = TargetFolder;
    if (fileSystem_.DirectoryExists(InitialDir))
        form->DirectoryBox.SetDirectory(InitialDir);
    else
        form->DirectoryBox.SetDirectory(ExtractFilePath(environment_.ModuleFileName()));
    if (ReadOnly) form->txtPath.SetReadOnly(true);

    // Declared after form and so destroyed before it: dialog_ is cleared before the form is freed,
    // even on an exception.
    struct Showing {
        TfrmBrowse*& slot;
        ~Showing() { slot = nullptr; }
    } showing{dialog_ = form.get()};
    const ui::TModalResult result = form->ShowModal();
    Directory = form->SelectedPath;
    return result == ui::mrOk;
}

}  // namespace sp
