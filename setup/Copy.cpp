/*
 * Builds the fixed-size progress dialog and wires its Cancel button. Cancelling does not stop
 * anything here: it closes the main form, whose close query asks the user and decides.
 */
#include "setup/Copy.h"

#include "setup/SetupProgram.h"

namespace sp {

TfrmCopy::TfrmCopy(SetupProgram& program)
    : ui::TForm("frmCopy", program.application),
      lblCopyStatus("lblCopyStatus", this),
      lblFilename("lblFilename", this),
      Bevel1("Bevel1", this),
      Progress("Progress", this),
      btnCancel("btnCancel", this),
      program_(program) {
    SetCaption("Setup");
    BorderStyle = ui::TFormBorderStyle::bsDialog;
    BorderIcons = ui::TBorderIcons::None();
    Position = ui::TPosition::poScreenCenter;
    SetFont(ui::TFont{});
    SetClientSize(249, 109);
    lblCopyStatus.SetBounds(8, 8, 0, 0);
    lblFilename.SetBounds(8, 26, 0, 0);
    Bevel1.SetBounds(8, 50, 233, 19);
    // One pixel inside the bevel on each side (9 to 240 within 8 to 241), so the bevel stays
    // visible as a frame.
    Progress.SetBounds(9, 51, 231, 17);
    Progress.BorderStyle = ui::TBorderStyle::bsNone;
    Progress.MinValue = 0;
    Progress.MaxValue = 100;
    btnCancel.SetBounds(96, 77, 76, 23);
    btnCancel.SetCaption("&Cancel");
    btnCancel.Default = true;
    btnCancel.OnClick = [this] { btnCancelClick(); };
}

void TfrmCopy::btnCancelClick() { program_.frmMain->Close(); }

}  // namespace sp
