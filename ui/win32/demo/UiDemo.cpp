// ui_demo: one form with a control of each standard kind and a modal dialog, bound to real windows.
// Every user action shows its effect in the status line, so that a driver can check that model and
// window follow each other.
#include "ui/win32/WindowsApi.h"

#include <memory>
#include <string>

#include "platform/Dialogs.h"
#include "platform/win32/Win32EventLoop.h"
#include "ui/model/Application.h"
#include "ui/model/Form.h"
#include "ui/model/Gradient.h"
#include "ui/model/StdControls.h"
#include "ui/win32/GradientWindow.h"
#include "ui/win32/WindowLayer.h"

namespace {

using namespace sp;
using namespace sp::ui;

// Message boxes for the demo.
class DemoDialogs : public Dialogs {
public:
    ModalAnswer ShowMessageBox(const MessageBoxRequest& request) override {
        // A request marked closeAtOnce is answered before any box is made, so it never waits for
        // the user.
        if (request.closeAtOnce) return ModalAnswer::Closed;
        UINT type = MB_ICONQUESTION | MB_YESNO;
        if (request.buttons == MessageButtons::Ok) type = MB_ICONERROR | MB_OK;
        const int answer = MessageBoxA(GetActiveWindow(), request.text.c_str(), request.caption.c_str(), type);
        // Whatever is neither IDYES nor IDNO becomes Ok: the OK button, and also the 0 that
        // MessageBoxA returns when it fails.
        return answer == IDYES ? ModalAnswer::Yes : answer == IDNO ? ModalAnswer::No : ModalAnswer::Ok;
    }
};

// Posted once by TfrmDemo's constructor and picked up in its HandleMessage; the two must agree on
// the number.
constexpr uint32_t WM_DEMOSTART = kWmUser + 1;

// A dialog that lives for one ShowModal call. It has no click handlers: the answer comes from the
// ModalResult each button carries, which the caller gets back from ShowModal.
class TfrmModal : public TForm {
public:
    explicit TfrmModal(TApplication& application)
        : TForm("frmModal", application), lblAsk("lblAsk", this), btnYes("btnYes", this), btnNo("btnNo", this) {
        SetCaption("Modal");
        BorderStyle = TFormBorderStyle::bsDialog;
        Position = TPosition::poScreenCenter;
        SetClientSize(220, 80);
        lblAsk.SetBounds(10, 10, 200, 13);
        lblAsk.SetCaption("Pick one:");
        btnYes.SetBounds(30, 44, 75, 25);
        btnYes.SetCaption("&Yes");
        btnYes.ModalResult = mrYes;
        // Default ties btnYes to Enter, and Cancel below ties btnNo to Escape, so the keyboard
        // gives the same two answers as the buttons.
        btnYes.Default = true;
        btnNo.SetBounds(115, 44, 75, 25);
        btnNo.SetCaption("&No");
        btnNo.ModalResult = mrNo;
        btnNo.Cancel = true;
    }
    TLabel lblAsk;
    TButton btnYes;
    TButton btnNo;
};

// The main form. Its handlers change a control or one of the private counters and most then call
// ShowStatus, which rebuilds the whole status line from the current state, so no handler has to
// know what the others show.
class TfrmDemo : public TForm {
public:
    explicit TfrmDemo(TApplication& application)
        : TForm("frmDemo", application),
          pnlTop("pnlTop", this),
          lblTitle("lblTitle", &pnlTop),
          grpBox("grpBox", this),
          lblDir("lblDir", &grpBox),
          btnChange("btnChange", &grpBox),
          txtName("txtName", this),
          txtPass("txtPass", this),
          chkOption("chkOption", this),
          bvlFrame("bvlFrame", this),
          gauProgress("gauProgress", this),
          lblStatus("lblStatus", this),
          btnModal("btnModal", this),
          btnOK("btnOK", this),
          btnCancel("btnCancel", this),
          grdSide("grdSide", this),
          lblShadow("lblShadow", this),
          lblWhite("lblWhite", this),
          btnColor("btnColor", this) {
        SetCaption("UI Demo");
        BorderStyle = TFormBorderStyle::bsSingle;
        BorderIcons.Minimize = BorderIcons.Maximize = false;
        Position = TPosition::poScreenCenter;
        SetClientSize(460, 240);
        SetFont(TFont{});
        // Runs when the form is asked to close; only a Yes lets it go, and any other answer keeps
        // the form open.
        OnCloseQuery = [this](bool& canClose) {
            canClose = Application().Confirm("Quit the demo?") == ModalAnswer::Yes;
        };

        // Only the height of 40 matters here, as alTop fits the panel to the form's width.
        pnlTop.SetBounds(0, 0, 0, 40);
        pnlTop.SetAlign(TAlign::alTop);
        pnlTop.BevelOuter = TPanelBevel::bvLowered;
        lblTitle.SetBounds(10, 8, 0, 0);
        lblTitle.SetFont(TFont{"Arial", 20, {true, true, false}, clBlue});
        lblTitle.SetCaption("Demo form");

        grpBox.SetBounds(8, 48, 200, 70);
        grpBox.SetCaption(" Group ");
        lblDir.SetBounds(8, 20, 120, 13);
        // A path of 48 characters in a label 120 pixels wide puts a name that does not fit on the
        // screen; btnChange replaces it with a short one.
        lblDir.SetDirName("C:\\Program Files\\A rather long directory\\Norvane");
        btnChange.SetBounds(8, 40, 60, 23);
        btnChange.SetCaption("C&hange");
        btnChange.OnClick = [this] { lblDir.SetDirName("D:\\Other"); };

        txtName.SetBounds(220, 56, 120, 21);
        txtPass.SetBounds(220, 84, 120, 21);
        txtPass.PasswordChar = '*';
        // Both edits get the same handler, so typing in either one refreshes the name and the
        // password length together.
        txtName.OnChange = txtPass.OnChange = [this] { ShowStatus(); };

        chkOption.SetBounds(8, 130, 150, 17);
        chkOption.SetCaption("&Option");

        bvlFrame.SetBounds(8, 154, 202, 19);
        // The gauge lies one pixel inside the bevel on each side: the bevel spans 8 to 210 across
        // and 154 to 173 down, the gauge 9 to 209 and 155 to 172. Its own border is off, so the
        // bevel serves as its frame.
        gauProgress.SetBounds(9, 155, 200, 17);
        gauProgress.BorderStyle = TBorderStyle::bsNone;

        lblStatus.SetBounds(8, 180, 340, 13);
        // The text changes length with every update, so the label keeps its fixed 340 pixels.
        lblStatus.AutoSize = false;

        btnModal.SetBounds(8, 205, 75, 25);
        btnModal.SetCaption("&Modal");
        btnModal.OnClick = [this] {
            // A new dialog is made for each click and destroyed when the handler returns, so its
            // answer is copied to modalResult_ first.
            TfrmModal modal(Application());
            modalResult_ = modal.ShowModal();
            ShowStatus();
        };
        btnOK.SetBounds(190, 205, 75, 25);
        btnOK.SetCaption("&OK");
        btnOK.Default = true;
        btnOK.OnClick = [this] {
            ++clicks_;
            gauProgress.SetProgress(gauProgress.Progress() + 10);
            ShowStatus();
        };
        btnCancel.SetBounds(275, 205, 75, 25);
        btnCancel.SetCaption("&Cancel");
        btnCancel.Cancel = true;
        btnCancel.OnClick = [this] { Close(); };

        // A gradient strip with a title over it in white over a black shadow, as the setup's backdrop.
        grdSide.SetBounds(360, 40, 100, 160);
        grdSide.SetBeginColor(clBlue);
        grdSide.SetEndColor(clBlack);
        grdSide.SetSteps(100);
        const TFont title{"Arial", 24, {true, true, false}, clBlack};
        // The black copy lies 4 pixels left of and 4 below the white one (366, 54 against 370,
        // 50). Both labels are transparent, as a filled background would hide the gradient and,
        // under the white text, the shadow.
        lblShadow.SetBounds(366, 54, 90, 40);
        lblShadow.AutoSize = false;
        lblShadow.Transparent = true;
        lblShadow.SetFont(title);
        lblShadow.SetCaption("Title");
        lblWhite.SetBounds(370, 50, 90, 40);
        lblWhite.AutoSize = false;
        lblWhite.Transparent = true;
        lblWhite.SetFont(TFont{"Arial", 24, {true, true, false}, clWhite});
        lblWhite.SetCaption("Title");
        btnColor.SetBounds(370, 205, 80, 25);
        btnColor.SetCaption("&Gradient");
        btnColor.OnClick = [this] {
            // The first click turns clBlue into 0x0000FF and the second turns it back: any colour
            // other than clBlue leads to clBlue.
            grdSide.SetBeginColor(grdSide.BeginColor() == clBlue ? TColor{0x0000FF} : clBlue);
            ShowStatus();
        };
        // Posted rather than called, so it is handled only when messages are pumped, after the
        // constructor is done. The word "started" in the status line thus shows that a posted
        // message reached the form.
        Post(WM_DEMOSTART);
    }

    // Members are constructed in this order, so pnlTop must stay before lblTitle, and grpBox
    // before lblDir and btnChange, whose constructors receive a pointer to their parent.
    TPanel pnlTop;
    TLabel lblTitle;
    TGroupBox grpBox;
    TDirLabel lblDir;
    TButton btnChange;
    TEdit txtName;
    TEdit txtPass;
    TCheckBox chkOption;
    TBevel bvlFrame;
    TGauge gauProgress;
    TLabel lblStatus;
    TButton btnModal;
    TButton btnOK;
    TButton btnCancel;
    TGradientControl grdSide;
    TLabel lblShadow;
    TLabel lblWhite;
    TButton btnColor;
    // The window layer, for the gradient's drawing counts in the status line.
    sp::ui::win32::WindowLayer* layer = nullptr;

    void ShowStatus() {
        std::string gradient;
        // The counts are left out while layer is null or grdSide has no window yet. The cast is
        // unchecked: it relies on the layer binding a gradient control to a GradientWindow.
        if (auto* window = layer ? static_cast<sp::ui::win32::GradientWindow*>(layer->ControlWindowOf(grdSide))
                                 : nullptr)
            gradient = " draws=" + std::to_string(window->DrawCount()) + " copies=" + std::to_string(window->CopyCount());
        // The password appears only as its length. After one OK click with "ab" as name and "xyz"
        // as password, the line begins "started clicks=1 option=0 name=ab pass=3".
        lblStatus.SetCaption(std::string(started_ ? "started" : "waiting") + " clicks=" + std::to_string(clicks_) +
                             " option=" + (chkOption.Checked() ? "1" : "0") + " name=" + txtName.Text() +
                             " pass=" + std::to_string(txtPass.Text().size()) +
                             " modal=" + std::to_string(modalResult_) + gradient);
    }

protected:
    void HandleMessage(uint32_t message, uintptr_t, intptr_t) override {
        if (message != WM_DEMOSTART) return;
        started_ = true;
        ShowStatus();
    }

private:
    bool started_ = false;
    int clicks_ = 0;
    // Keeps the last dialog's answer, and is mrNone until a dialog has been answered.
    TModalResult modalResult_ = mrNone;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    sp::Win32EventLoop loop;
    DemoDialogs dialogs;
    TApplication application(loop, dialogs);
    application.Title = "UI Demo";
    sp::ui::win32::WindowLayer layer(application, instance);
    // The filter holds a reference to layer, so the loop must not pump messages once layer is
    // gone.
    loop.SetMessageFilter([&layer](MSG& msg) { return layer.PreTranslate(msg); });
    {
        // The inner block destroys the form before layer, application and loop, so the layer is
        // still there to learn of the form's end. For the same reason the layer is made before the
        // form.
        TfrmDemo form(application);
        form.layer = &layer;
        // The main form must be known before Show makes its window, because OwnerFor gives a
        // window without an owner to the main form alone.
        application.SetMainForm(&form);
        form.Show();
        application.Run();
    }
    return 0;
}
