#pragma once
// TfrmMain: the backdrop. A borderless form covering the whole screen with a gradient from blue to black
// and the product's title in large white letters over a black shadow. Its creation handler derives the
// values the later steps share and posts WM_STARTSETUP, whose handler creates and shows the wizard; its
// close-request handler asks whether to cancel the setup.
#include <cstdint>
#include <memory>
#include <string>

#include "archive/EntryList.h"
#include "format/SetupCtl.h"
#include "ui/model/Form.h"
#include "ui/model/Gradient.h"
#include "ui/model/StdControls.h"

namespace sp {

class SetupProgram;
class TfrmSetup;

// The private message that creates the wizard once the event loop runs: the first user message plus one.
inline constexpr uint32_t WM_STARTSETUP = kWmUser + 1;

inline constexpr const char* kCancelSetupQuestion = "Are you sure you want to cancel Setup?";

class TfrmMain : public ui::TForm {
public:
    // Builds the form with its settings component; the creation handler runs before it returns.
    TfrmMain(SetupProgram& program, const TSetupControl& settings);
    ~TfrmMain() override;

    ui::TGradientControl Gradi;
    ui::TLabel lblBottom;
    ui::TLabel lblTop;
    TSetupControl SetupControl;

    int WizardState = 0;  // 0 welcome, 1 account page, 2 path page, 3 finish page
    std::unique_ptr<sp::EntryList> EntryList;
    std::string WinDir;  // the Windows directory with one trailing backslash
    std::unique_ptr<TfrmSetup> frmSetup;

    void FormCreate();
    // The program-files directory as the registry holds it; "C:\Program Files" when it cannot be read.
    std::string GetProgramFilesDir();
    void WMStartSetup();
    void FormCloseQuery(bool& CanClose);
    void FormDestroy();

protected:
    void HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    SetupProgram& program_;
};

}  // namespace sp
