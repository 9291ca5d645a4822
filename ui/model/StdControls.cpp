#include "ui/model/StdControls.h"

#include <algorithm>

#include "ui/model/Application.h"
#include "ui/model/Form.h"

namespace sp::ui {
namespace {

// Runs a user's action through the application, which reports what it raises.
void Deliver(TControl& control, const std::function<void()>& action) {
    if (TForm* form = control.OwnerForm())
        form->Application().Deliver(action);
    else
        action();
}

}  // namespace

void TButton::Click() {
    // Set before OnClick, so the handler can still replace the result or reset it to mrNone.
    if (ModalResult != mrNone)
        if (TForm* form = OwnerForm()) form->ModalResult = ModalResult;
    if (OnClick) OnClick();
}

bool TButton::UserClick() {
    if (!AcceptsInput()) return false;
    Deliver(*this, [this] { Click(); });
    return true;
}

void TEdit::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // The observer is told before OnChange runs, so a handler that sets another text causes a
    // second, later notification.
    Changed(ControlProperty::Text);
    if (OnChange) OnChange();
}

bool TEdit::UserSetText(const std::string& text) {
    if (!AcceptsInput() || readOnly_) return false;
    Deliver(*this, [this, &text] { SetText(text); });
    return true;
}

void TEdit::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    Changed(ControlProperty::ReadOnly);
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed(ControlProperty::Checked);
}

std::string TCheckBox::SystemText() const {
    std::string text = Caption();
    if (!ShowAccelChar)
        for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 2)) text.insert(at, 1, '&');
    return text;
}

bool TCheckBox::UserClick() {
    if (!AcceptsInput()) return false;
    // Runs no handler, hence no Deliver.
    SetChecked(!checked_);
    return true;
}

TRect TPanel::ClientRect() const {
    // With both bevels on and BevelWidth 2, the inset is 4 and a panel 100 wide leaves 92 for its
    // children.
    int inset = 0;
    if (BevelOuter != TPanelBevel::bvNone) inset += BevelWidth;
    if (BevelInner != TPanelBevel::bvNone) inset += BevelWidth;
    return TRect{inset, inset, std::max(0, Width() - 2 * inset), std::max(0, Height() - 2 * inset)};
}

void TGauge::SetProgress(int value) {
    // std::clamp requires its upper bound not to be below the lower, so a MaxValue under MinValue
    // is raised to MinValue.
    value = std::clamp(value, MinValue, std::max(MinValue, MaxValue));
    if (value == progress_) return;
    progress_ = value;
    Changed(ControlProperty::Progress);
}

int TGauge::PercentDone() const {
    const int range = MaxValue - MinValue;
    // Widened before multiplying by 100 to avoid overflow, and truncated: 2 of 3 gives 66. An
    // empty or reversed range gives 0.
    return range <= 0 ? 0 : static_cast<int>(static_cast<long long>(progress_ - MinValue) * 100 / range);
}

void TDirLabel::SetDirName(const std::string& dirName) {
    if (dirName == dirName_) return;
    dirName_ = dirName;
    Changed(ControlProperty::Caption);
}

}  // namespace sp::ui
