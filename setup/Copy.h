#pragma once
// TfrmCopy: the progress dialog of the installation run: a status line, the name of the file being
// expanded, a gauge of the current file's progress and a Cancel button that asks to cancel the setup.
#include "ui/model/Form.h"
#include "ui/model/StdControls.h"

namespace sp {

class SetupProgram;

class TfrmCopy : public ui::TForm {
public:
    // Created hidden at start-up; lives until the program ends.
    explicit TfrmCopy(SetupProgram& program);

    ui::TLabel lblCopyStatus;
    ui::TLabel lblFilename;
    ui::TBevel Bevel1;
    ui::TGauge Progress;
    ui::TButton btnCancel;

    // Asks the backdrop to close, which asks whether to cancel the setup.
    void btnCancelClick();

private:
    SetupProgram& program_;
};

}  // namespace sp
