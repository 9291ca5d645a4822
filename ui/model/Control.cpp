/*
 * Keeps controls in a tree of raw parent and child pointers and reports changes to the observer
 * attached to the control concerned. Setters store the new value before notifying, so an observer
 * that reads the control back sees the current state. Visibility, input and font are worked out by
 * walking up the parents, whereas layout and font changes travel down through the children.
 */
#include "ui/model/Control.h"

#include <algorithm>

#include "ui/model/Form.h"

namespace sp::ui {

TControl::TControl(std::string name, TControl* parent) : name_(std::move(name)), parent_(parent) {
    if (parent_) {
        // Taken before the push, so the first child gets 0 and the third gets 2.
        TabOrder = static_cast<int>(parent_->children_.size());
        parent_->children_.push_back(this);
    }
}

// Children are detached, not deleted: this class does not own them. A child that outlives its
// parent has a null parent_, so its own destructor skips the erase.
TControl::~TControl() {
    if (parent_) std::erase(parent_->children_, this);
    for (TControl* child : children_) child->parent_ = nullptr;
}

TForm* TControl::OwnerForm() {
    TControl* control = this;
    while (control && control->Kind() != ControlKind::Form) control = control->parent_;
    // The loop ends at null or at a control whose Kind is Form, which is what makes the downcast
    // valid; a control outside any form yields null.
    return static_cast<TForm*>(control);
}

const TForm* TControl::OwnerForm() const { return const_cast<TControl*>(this)->OwnerForm(); }

void TControl::ForEach(const std::function<void(TControl&)>& visit) {
    visit(*this);
    for (TControl* child : children_) child->ForEach(visit);
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Changed(ControlProperty::Caption);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed(ControlProperty::Visible);
}

bool TControl::Showing() const {
    for (const TControl* control = this; control; control = control->parent_)
        if (!control->visible_) return false;
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed(ControlProperty::Enabled);
}

bool TControl::AcceptsInput() const {
    if (!Showing()) return false;
    for (const TControl* control = this; control; control = control->parent_)
        if (!control->enabled_) return false;
    return true;
}

void TControl::SetBounds(const TRect& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    Changed(ControlProperty::Bounds);
    // Lays out this control's children only; its siblings stay where they are until the parent
    // runs its own pass.
    Realign();
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_) parent_->Realign();
}

const TFont& TControl::Font() const {
    static const TFont kDefault;
    for (const TControl* control = this; control; control = control->parent_)
        if (control->font_) return *control->font_;
    return kDefault;
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    // Controls below may inherit this font, so the whole subtree is told, including those that
    // have a font of their own.
    ForEach([](TControl& control) { control.Changed(ControlProperty::Font); });
}

void TControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed(ControlProperty::Color);
}

void TControl::SetFocus() {
    if (TForm* form = OwnerForm()) form->SetActiveControl(this);
}

bool TControl::Focused() const {
    const TForm* form = OwnerForm();
    return form && form->ActiveControl() == this;
}

void TControl::Changed(ControlProperty property) {
    if (observer_) observer_->ControlChanged(*this, property);
}

// Each aligned child cuts a strip off free. In a 100 by 80 client area, a top child 20 high gets
// {0, 0, 100, 20}, leaving {0, 20, 100, 60}; a bottom child 10 high then lands at top 70. Hidden
// children take up space too, since visibility is not tested.
void TControl::Realign() {
    TRect free = ClientRect();
    auto place = [](TControl* child, const TRect& bounds) {
        // Unchanged bounds stop the recursion, so only subtrees that really moved or resized are
        // laid out again.
        if (child->bounds_ == bounds) return;
        child->bounds_ = bounds;
        child->Changed(ControlProperty::Bounds);
        child->Realign();
    };
    const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
    for (TAlign align : order) {
        for (TControl* child : children_) {
            if (child->align_ != align) continue;
            // A reference to bounds that place overwrites. Using it afterwards works because place
            // was given the same height for top and bottom children, and the same width for left
            // and right ones.
            const TRect& own = child->bounds_;
            switch (align) {
            case TAlign::alTop:
                place(child, {free.Left, free.Top, free.Width, own.Height});
                free.Top += own.Height, free.Height -= own.Height;
                break;
            case TAlign::alBottom:
                place(child, {free.Left, free.Bottom() - own.Height, free.Width, own.Height});
                free.Height -= own.Height;
                break;
            case TAlign::alLeft:
                place(child, {free.Left, free.Top, own.Width, free.Height});
                free.Left += own.Width, free.Width -= own.Width;
                break;
            case TAlign::alRight:
                place(child, {free.Right() - own.Width, free.Top, own.Width, free.Height});
                free.Width -= own.Width;
                break;
            // free is not reduced, so several client-aligned children share one rectangle and
            // overlap.
            case TAlign::alClient: place(child, free); break;
            case TAlign::alNone: break;
            }
        }
    }
}

}  // namespace sp::ui
