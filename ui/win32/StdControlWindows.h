#pragma once
// Windows of the standard controls: push buttons, check boxes and edit boxes (system controls), labels
// and directory labels, panels, group boxes and bevels (the project's own classes).
#include "ui/model/StdControls.h"
#include "ui/win32/ControlWindow.h"

namespace sp::ui::win32 {

class ButtonWindow : public ControlWindow {
public:
    ButtonWindow(TButton& button, WindowLayer& layer) : ControlWindow(button, layer), button_(button) {}
    void Command(WORD code) override;

protected:
    HWND CreateHandle(HWND parent, int id) override;

private:
    TButton& button_;
};

class CheckBoxWindow : public ControlWindow {
public:
    CheckBoxWindow(TCheckBox& box, WindowLayer& layer) : ControlWindow(box, layer), box_(box) {}
    void Command(WORD code) override;
    HBRUSH ControlColor(HDC dc) override;

protected:
    HWND CreateHandle(HWND parent, int id) override;
    void Update(ControlProperty property) override;
    SIZE FitContent(SIZE size) override;

private:
    static constexpr int kBoxWidth = 13;
    static constexpr int kBoxGap = 6;

    TCheckBox& box_;
};

class EditWindow : public ControlWindow {
public:
    EditWindow(TEdit& edit, WindowLayer& layer) : ControlWindow(edit, layer), edit_(edit) {}
    void Command(WORD code) override;
    HBRUSH ControlColor(HDC dc) override;

protected:
    HWND CreateHandle(HWND parent, int id) override;
    void Update(ControlProperty property) override;

private:
    // Puts the model's text into the window without reporting it back as typing.
    void ShowModelText();

    TEdit& edit_;
    bool settingText_ = false;
};

// Labels, and the directory label, which shows its DirName shortened to its width with an ellipsis in
// the middle of the path. A transparent label shows the controls beneath it around its letters.
class LabelWindow : public ControlWindow {
public:
    LabelWindow(TLabel& label, WindowLayer& layer);
    LabelWindow(TDirLabel& label, WindowLayer& layer);

protected:
    HWND CreateHandle(HWND parent, int id) override;
    void Created() override;
    void Update(ControlProperty property) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The letters, over the parent's colour unless the label is transparent.
    void Paint(HDC dc, const RECT& rect) override;
    // A transparent label first paints what lies beneath it: its parent's colour and the controls
    // stacked below it.
    void PaintBackground(HDC dc, const RECT& rect) override;
    SIZE FitContent(SIZE size) override;

private:
    const std::string& Text() const;
    UINT DrawFlags() const;
    // The text's size in the window's font, its words wrapped at width when the label wraps them.
    SIZE TextSize(int width) const;
    // Automatic sizing: the label takes the size of its text (its height only when it wraps words).
    void FitToText();

    TLabel* label_ = nullptr;
    TDirLabel* dirLabel_ = nullptr;
};

class PanelWindow : public ControlWindow {
public:
    PanelWindow(TPanel& panel, WindowLayer& layer) : ControlWindow(panel, layer), panel_(panel) {}

protected:
    HWND CreateHandle(HWND parent, int id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& rect) override;

private:
    TPanel& panel_;
};

class GroupBoxWindow : public ControlWindow {
public:
    GroupBoxWindow(TGroupBox& box, WindowLayer& layer) : ControlWindow(box, layer) {}

protected:
    HWND CreateHandle(HWND parent, int id) override;
    void Update(ControlProperty property) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& rect) override;
};

class BevelWindow : public ControlWindow {
public:
    BevelWindow(TBevel& bevel, WindowLayer& layer) : ControlWindow(bevel, layer), bevel_(bevel) {}

protected:
    HWND CreateHandle(HWND parent, int id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& rect) override;

private:
    TBevel& bevel_;
};

}  // namespace sp::ui::win32
