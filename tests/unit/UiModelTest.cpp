// The portable control models: alignment, closing and its veto, modal loops, errors raised by handlers,
// the change events of edit boxes, the gauge's range, and the directory and drive lists' change rules.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/PlatformErrors.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimEventLoop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcessEnvironment.h"
#include "ui/model/Application.h"
#include "ui/model/DirectoryListBox.h"
#include "ui/model/Form.h"
#include "ui/model/StdControls.h"

namespace sp::ui {
namespace {

// Drives the control models with no real window system. UiModel gives each test an application on
// a simulated event loop and simulated dialogs; a test queues input or box answers first, then
// calls a control and checks its state and the number of events raised. Methods beginning with
// User stand for what a person does and report whether the action was taken, while the setters act
// as program code. DirectoryLists adds simulated drives and a current directory for the directory
// and drive lists.
struct UiModel : ::testing::Test {
    sim::SimEventLoop loop;
    sim::SimDialogs dialogs;
    // Has to be declared after loop and dialogs, which it is built from, since members are
    // constructed in the order of declaration.
    TApplication app{loop, dialogs};
};

TEST_F(UiModel, AlignedChildrenShareTheClientArea) {
    TForm form("frm", app);
    TPanel bottom("bottom", &form), left("left", &form), page("page", &form);
    TBevel line("line", &form);
    // Aligning keeps only the size across the edge, 41 here; the width of 10 is replaced by that
    // of the form.
    bottom.SetBounds(0, 0, 10, 41), bottom.SetAlign(TAlign::alBottom);
    line.SetBounds(0, 0, 10, 2), line.SetAlign(TAlign::alBottom);
    left.SetBounds(0, 0, 137, 10), left.SetAlign(TAlign::alLeft);
    page.SetAlign(TAlign::alClient);
    // The bottom controls are placed first, across the full width: 330 - 41 = 289 for the panel,
    // then 289 - 2 = 287 for the line. The left panel gets the 287 that remain in height, and the
    // page the 471 - 137 = 334 in width.
    form.SetClientSize(471, 330);
    EXPECT_EQ(bottom.Bounds(), (TRect{0, 289, 471, 41}));
    EXPECT_EQ(line.Bounds(), (TRect{0, 287, 471, 2}));
    EXPECT_EQ(left.Bounds(), (TRect{0, 0, 137, 287}));
    EXPECT_EQ(page.Bounds(), (TRect{137, 0, 334, 287}));
}

TEST_F(UiModel, CloseAsksTheQueryAndTheMainFormEndsTheProgram) {
    TForm main("main", app);
    app.SetMainForm(&main);
    main.Show();
    bool allow = false;
    int asked = 0;
    // The query decides through its reference argument. While it says no, the form stays visible
    // and the program goes on.
    main.OnCloseQuery = [&](bool& canClose) { ++asked, canClose = allow; };
    main.Close();
    EXPECT_TRUE(main.Visible());
    EXPECT_FALSE(app.Terminated());
    allow = true;
    main.Close();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(main.Visible());
    EXPECT_TRUE(app.Terminated());
}

TEST_F(UiModel, WhileABoxIsUpNoFormTakesTheUsersCloseRequest) {
    TForm dialog("dlg", app);
    dialog.Show();
    int questions = 0;
    dialog.OnCloseQuery = [&](bool& canClose) {
        ++questions;
        canClose = app.Confirm("Are you sure?") == ModalAnswer::Yes;
    };
    dialogs.Answer(ModalAnswer::No);
    // This runs while the question is up. The second close request is turned away before it
    // reaches OnCloseQuery, so questions stays at 1.
    dialogs.OnShow([&](const MessageBoxRequest&) {
        EXPECT_TRUE(app.BoxShowing());
        EXPECT_FALSE(dialog.UserClose());  // a second close while the question is up
    });
    // True means that the request was taken, not that the form closed: the answer was No and the
    // dialog is still visible.
    EXPECT_TRUE(dialog.UserClose());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(app.BoxShowing());
    EXPECT_TRUE(dialog.Visible());
    dialogs.OnShow(nullptr);
    dialogs.Answer(ModalAnswer::Yes);
    EXPECT_TRUE(dialog.UserClose());  // taken again once the box is gone
    EXPECT_FALSE(dialog.Visible());
}

TEST_F(UiModel, ModalFormEndsWithTheButtonsResultOrCancel) {
    TForm dialog("dlg", app);
    TButton ok("ok", &dialog);
    ok.ModalResult = mrOk;
    ok.Default = true;
    // Queued input runs inside the modal loop of ShowModal, so it must be queued before that call.
    // Enter presses the default button, whose ModalResult ends the loop.
    loop.QueueInput([&] { EXPECT_TRUE(dialog.PressEnter()); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(dialog.Visible());
    loop.QueueInput([&] { EXPECT_EQ(app.ModalForm(), &dialog), dialog.UserClose(); });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    // With nothing queued the modal loop ends as cancelled instead of waiting for ever.
    EXPECT_EQ(dialog.ShowModal(), mrCancel);  // no input left
    EXPECT_FALSE(dialog.PressEscape());       // no cancel button
}

TEST_F(UiModel, ErrorsOfHandlersAreShownUnderTheTitle) {
    app.Title = "Setup";
    TForm form("frm", app);
    form.Show();
    TButton button("btn", &form);
    // The exception does not leave UserClick, which still reports the click as taken; its text
    // appears in a box instead.
    button.OnClick = [] { throw std::runtime_error("Something failed"); };
    EXPECT_TRUE(button.UserClick());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].request.text, "Something failed");
    EXPECT_EQ(dialogs.Shown()[0].request.caption, "Setup");
    button.SetEnabled(false);
    EXPECT_FALSE(button.UserClick());
}

TEST_F(UiModel, BoxesAfterTheEndWasRequestedCloseAtOnce) {
    app.Terminate();
    // This answer is ready but not used: after Terminate the box closes at once and the result is
    // Closed.
    dialogs.Answer(ModalAnswer::No);
    EXPECT_EQ(app.Confirm("Go on ?"), ModalAnswer::Closed);
    EXPECT_TRUE(dialogs.Shown().back().request.closeAtOnce);
}

TEST_F(UiModel, EditRaisesChangeOnlyForADifferentTextAndRefusesTypingWhenReadOnly) {
    TForm form("frm", app);
    form.Show();
    TEdit edit("txt", &form);
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    edit.SetText("a");
    // The same text again raises no event, so the count stays at 1.
    edit.SetText("a");
    EXPECT_EQ(changes, 1);
    edit.SetReadOnly(true);
    EXPECT_FALSE(edit.UserSetText("b"));
    EXPECT_EQ(edit.Text(), "a");
}

TEST_F(UiModel, GaugeHoldsValuesAtTheEndsOfItsRange) {
    TForm form("frm", app);
    TGauge gauge("g", &form);
    // Values outside 0 to 100 are held at the nearer end and not refused: 150 becomes 100 and -1
    // becomes 0.
    gauge.SetProgress(150);
    EXPECT_EQ(gauge.Progress(), 100);
    gauge.SetProgress(-1);
    EXPECT_EQ(gauge.Progress(), 0);
    gauge.SetProgress(42);
    EXPECT_EQ(gauge.PercentDone(), 42);
}

struct DirectoryLists : UiModel {
    SimFileSystem fs;
    sim::SimProcessEnvironment env{fs};
    TForm form{"frm", app};
    DirectoryLists() {
        fs.MakeDirectories("C:\\Program Files\\Norvane");
        fs.MakeDirectories("C:\\Program Files\\Accessories");
        fs.AddDrive('D');
        fs.MakeDirectories("D:\\Data");
        env.AddDriveWithoutMedium('A');
        // A list opens at the process's current directory, so this must be set before a test
        // creates one, and after the directory itself exists.
        env.ChangeCurrentDirectory("C:\\Program Files");
        form.Show();
    }
};

TEST_F(DirectoryLists, ChangeEventFollowsTheTextNotTheDirectory) {
    TDirectoryListBox list("dir", &form, fs, env);
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    EXPECT_EQ(list.Directory(), "C:\\Program Files");
    list.SetDirectory("c:\\PROGRAM FILES");  // the same text apart from case
    EXPECT_EQ(changes, 0);
    // The given texts are compared, so the trailing backslash counts as a change, although
    // Directory reports the path without it.
    list.SetDirectory("C:\\Program Files\\");  // the same directory, another text
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.Directory(), "C:\\Program Files");
    // A failed change throws before any event is raised, so the count stays at 1.
    EXPECT_THROW(list.SetDirectory("C:\\Missing"), EInOutError);
    EXPECT_EQ(changes, 1);
}

TEST_F(DirectoryLists, ListsTheWayDownAndTheSubdirectoriesAndOpensItems) {
    TDirectoryListBox list("dir", &form, fs, env);
    // Two items lead down to the current directory and two are its subdirectories. Accessories
    // comes before Norvane although the fixture made it later.
    ASSERT_EQ(list.Items().size(), 4u);
    EXPECT_EQ(list.Items()[0].text, "C:\\");
    EXPECT_EQ(list.Items()[1].text, "Program Files");
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.Items()[2].text, "Accessories");
    EXPECT_EQ(list.Items()[3].text, "Norvane");
    EXPECT_EQ(list.Items()[3].level, 2);
    ASSERT_TRUE(list.UserOpen(3));
    EXPECT_EQ(list.Directory(), "C:\\Program Files\\Norvane");
    // Opening an item moves the process's current directory too, not just the list.
    EXPECT_EQ(env.CurrentDirectory(), "C:\\Program Files\\Norvane");
    ASSERT_TRUE(list.UserOpen(0));
    EXPECT_EQ(list.Directory(), "C:\\");
}

TEST_F(DirectoryLists, DriveSwitchGoesToTheDrivesCurrentDirectory) {
    TDirectoryListBox list("dir", &form, fs, env);
    // Going to D:\Data and back to C: leaves D:\Data as the current directory of drive D, which is
    // where the switch below must arrive.
    env.ChangeCurrentDirectory("D:\\Data");
    env.ChangeCurrentDirectory("C:\\Program Files");
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.SetDrive('c');
    EXPECT_EQ(changes, 0);
    list.SetDrive('d');
    EXPECT_EQ(list.Directory(), "D:\\Data");
    EXPECT_EQ(changes, 1);
}

TEST_F(DirectoryLists, DriveBoxClicksBeforeAndChangesAfter) {
    TDriveComboBox drives("drv", &form, env);
    // A drive without a medium is listed too, and letters are held in lower case.
    EXPECT_EQ(drives.Items(), (std::vector<char>{'a', 'c', 'd'}));
    EXPECT_EQ(drives.Drive(), 'c');
    std::string events;
    drives.OnClick = [&] { events += std::string("click:") + drives.Drive() + " "; };
    drives.OnChange = [&] { events += std::string("change:") + drives.Drive() + " "; };
    EXPECT_TRUE(drives.UserPick('D'));
    drives.SetDrive('d');
    drives.SetDrive('C');
    // The pick raises the click while Drive is still c, then the change with d. Setting d again
    // raises nothing, and setting C from code raises a change without a click.
    EXPECT_EQ(events, "click:c change:d change:c ");
    EXPECT_FALSE(drives.UserPick('q'));
}

}  // namespace
}  // namespace sp::ui
