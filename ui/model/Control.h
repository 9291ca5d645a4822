#pragma once
// TControl: the model of one control of a form. It holds what a window layer needs to draw the control
// (kind, caption, bounds, alignment, font, colour, visibility, enabled state, tab order) and tells an
// observer about every change, so that a window bound to it can follow. Children are listed in the order
// they were created, which is also their stacking order (later ones are painted over earlier ones).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/model/Types.h"

namespace sp::ui {

class TForm;
class TControl;

enum class ControlKind {
    Form,
    Panel,
    Label,
    Button,
    Edit,
    CheckBox,
    GroupBox,
    Bevel,
    Gauge,
    DirLabel,
    Gradient,
    DirectoryListBox,
    DriveComboBox,
};

// What changed on a control.
enum class ControlProperty {
    Caption,
    Text,
    Visible,
    Enabled,
    Bounds,
    Font,
    Color,
    Checked,
    ReadOnly,
    Focus,
    Progress,
    Items,
    ItemIndex,
    Look,     // a property of the control's own drawing (gradient colours and style ...)
    Repaint,  // the control is to be drawn at once
};

class ControlObserver {
public:
    virtual void ControlChanged(TControl& control, ControlProperty property) = 0;

protected:
    ~ControlObserver() = default;
};

class TControl {
public:
    // The control becomes the last child of parent (none for a form).
    TControl(std::string name, TControl* parent);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    virtual ControlKind Kind() const = 0;
    const std::string& Name() const { return name_; }
    TControl* Parent() const { return parent_; }
    const std::vector<TControl*>& Controls() const { return children_; }
    // The form the control sits on (the control itself for a form).
    TForm* OwnerForm();
    const TForm* OwnerForm() const;
    // Calls visit for the control and every control below it, parents before children.
    void ForEach(const std::function<void(TControl&)>& visit);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to and including the form.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Showing and enabled all the way up: the user can reach it.
    bool AcceptsInput() const;

    const TRect& Bounds() const { return bounds_; }
    void SetBounds(const TRect& bounds);
    void SetBounds(int left, int top, int width, int height) { SetBounds(TRect{left, top, width, height}); }
    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width; }
    int Height() const { return bounds_.Height; }
    // The area children are placed in, relative to the control itself.
    virtual TRect ClientRect() const { return TRect{0, 0, bounds_.Width, bounds_.Height}; }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // The control's own font, or its parent's when it has none (ParentFont).
    const TFont& Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return !font_.has_value(); }

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    int TabOrder = 0;      // position among its siblings in the tab order (creation order by default)
    bool TabStop = false;  // reached with the Tab key

    void SetFocus();
    bool Focused() const;
    // Asks the window layer to draw the control at once.
    void Repaint() { Changed(ControlProperty::Repaint); }

    void SetObserver(ControlObserver* observer) { observer_ = observer; }

protected:
    void Changed(ControlProperty property);
    // Places the aligned children in the client area: top, then bottom, left and right ones in their
    // order of creation, and the client-aligned ones in what remains.
    void Realign();

private:
    std::string name_;
    TControl* parent_;
    std::vector<TControl*> children_;
    std::string caption_;
    bool visible_ = true;
    bool enabled_ = true;
    TRect bounds_;
    TAlign align_ = TAlign::alNone;
    std::optional<TFont> font_;
    TColor color_ = clBtnFace;
    ControlObserver* observer_ = nullptr;
};

}  // namespace sp::ui
