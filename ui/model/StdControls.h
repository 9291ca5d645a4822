#pragma once
// The standard controls: labels, buttons, edit boxes, check boxes, group boxes, panels and bevels.
// Properties fixed when a form is built are plain fields; properties that change while the form lives
// have setters that tell the window layer.
#include <functional>
#include <string>

#include "ui/model/Control.h"

namespace sp::ui {

using TNotifyEvent = std::function<void()>;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Label; }

    bool AutoSize = true;
    bool WordWrap = false;
    bool Transparent = false;
    TAlignment Alignment = TAlignment::taLeftJustify;
    // The control that the label's accelerator ("&P") gives the focus to.
    TControl* FocusControl = nullptr;
    // Only a label with a control to give the focus to has an accelerator; any other shows its caption
    // as it is, each "&" included (a product's name, a file name).
    bool ShowAccelChar() const { return FocusControl != nullptr; }
};

class TButton : public TControl {
public:
    TButton(std::string name, TControl* parent) : TControl(std::move(name), parent) { TabStop = true; }
    ControlKind Kind() const override { return ControlKind::Button; }

    bool Default = false;  // pressed by Enter anywhere on the form
    bool Cancel = false;   // pressed by Escape anywhere on the form
    TModalResult ModalResult = mrNone;
    TNotifyEvent OnClick;

    // The click: the form takes the button's modal result (when it has one), then OnClick runs.
    void Click();
    // A click by the user: only when the button can be reached; errors are reported by the application.
    // False when the button could not be clicked.
    bool UserClick();
};

class TEdit : public TControl {
public:
    TEdit(std::string name, TControl* parent) : TControl(std::move(name), parent) {
        TabStop = true;
        SetColor(clWindow);
    }
    ControlKind Kind() const override { return ControlKind::Edit; }

    const std::string& Text() const { return text_; }
    // A different text raises OnChange.
    void SetText(const std::string& text);
    // Typing by the user (the window reports the new text): refused when read-only or unreachable.
    bool UserSetText(const std::string& text);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    char PasswordChar = '\0';  // shown in place of every character when not 0
    TNotifyEvent OnChange;

private:
    std::string text_;
    bool readOnly_ = false;
};

class TCheckBox : public TControl {
public:
    TCheckBox(std::string name, TControl* parent) : TControl(std::move(name), parent) { TabStop = true; }
    ControlKind Kind() const override { return ControlKind::CheckBox; }

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // A click by the user toggles the box; false when it cannot be reached.
    bool UserClick();

    // True: an "&" in the caption marks the next letter as the box's accelerator, as in a button's.
    // False: the caption is shown as it is, each "&" included (it carries a product's text).
    bool ShowAccelChar = true;
    // The text for a system check box, which always takes a single "&" for the accelerator's mark: the
    // caption, with each "&" doubled when it is shown as it is.
    std::string SystemText() const;

private:
    bool checked_ = false;
};

class TGroupBox : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::GroupBox; }
};

enum class TPanelBevel { bvNone, bvLowered, bvRaised };

class TPanel : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Panel; }

    TPanelBevel BevelOuter = TPanelBevel::bvRaised;
    TPanelBevel BevelInner = TPanelBevel::bvNone;
    int BevelWidth = 1;
    // Children are placed inside the bevels.
    TRect ClientRect() const override;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Bevel; }

    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::bsLowered;
};

// The toolkit's progress gauge: a value within MinValue to MaxValue (values outside are held at the
// ends), drawn as a bar with the percentage written in its middle.
enum class TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
enum class TBorderStyle { bsNone, bsSingle };

class TGauge : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Gauge; }

    int MinValue = 0;
    int MaxValue = 100;
    TGaugeKind GaugeKind = TGaugeKind::gkHorizontalBar;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TColor ForeColor = clBlack;
    TColor BackColor = clWhite;
    bool ShowText = true;

    int Progress() const { return progress_; }
    void SetProgress(int value);
    // The value as a percentage of the range (0 to 100).
    int PercentDone() const;

private:
    int progress_ = 0;
};

// The directory label: keeps a full directory path in DirName and draws it shortened to its width. A new
// DirName is reported as a Caption change.
class TDirLabel : public TControl {
public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::DirLabel; }

    const std::string& DirName() const { return dirName_; }
    void SetDirName(const std::string& dirName);

private:
    std::string dirName_;
};

}  // namespace sp::ui
