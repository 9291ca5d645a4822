#include "setup/CopyDialogReport.h"

#include "setup/SetupProgram.h"

namespace sp {

void CopyDialogReport::BeginProgress(const std::string& status) {
    TfrmCopy& copy = *program_.frmCopy;
    copy.lblCopyStatus.SetCaption(status);
    copy.Show();
    copy.Repaint();
}

void CopyDialogReport::StatusLine(const std::string& status) { program_.frmCopy->lblCopyStatus.SetCaption(status); }

void CopyDialogReport::CurrentFile(const std::string& name) { program_.frmCopy->lblFilename.SetCaption(name); }

void CopyDialogReport::Percent(int percent) { program_.frmCopy->Progress.SetProgress(percent); }

void CopyDialogReport::ProcessPendingEvents() { program_.application.ProcessMessages(); }

bool CopyDialogReport::ShortcutsWanted() {
    // Only No declines; a box closed without an answer goes on.
    return program_.application.Confirm("Create shortcuts on the Desktop and Programs menu ?") != ModalAnswer::No;
}

void CopyDialogReport::EndProgress() {
    TfrmCopy& copy = *program_.frmCopy;
    copy.Hide();
    copy.Repaint();
}

// Files that could not be replaced (in use, read-only) were skipped; the user hears of them in one box.
void CopyDialogReport::FilesNotReplaced(const std::vector<std::string>& paths) {
    std::string text = "Setup could not replace these files, because they are in use or read-only:\r\n";
    for (const auto& path : paths) text += "\r\n" + path;
    text += "\r\n\r\nThey were left as they were. Close the programs that use them and run Setup again.";
    ui::TApplication& application = program_.application;
    application.MessageDlg(text, application.Title, MessageKind::Information, MessageButtons::Ok);
}

}  // namespace sp
