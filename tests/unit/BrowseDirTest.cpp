// The directory picker: what the path box proposes, what Execute returns, and the drive change with its
// Retry and Cancel, on a simulated machine.
#include <gtest/gtest.h>

#include <utility>

#include "components/BrowseDir.h"
#include "platform/sim/SimAnsiCodePage.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimEventLoop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcessEnvironment.h"

namespace sp {
namespace {

// The member order is the construction order: env needs fs, app needs loop and dialogs, and
// browser needs app, fs and env. A test queues the user's actions with User and then calls
// Execute, which shows the dialog and runs them.
struct BrowseDir : ::testing::Test {
    SimFileSystem fs;
    sim::SimProcessEnvironment env{fs};
    sim::SimEventLoop loop;
    sim::SimDialogs dialogs;
    ui::TApplication app{loop, dialogs};
    TNorvBrowseDir browser{app, fs, env};
    std::string pathBox;  // the path box as the dialog first showed it

    BrowseDir() {
        fs.MakeDirectories("C:\\Program Files\\Norvane Old");
        fs.MakeDirectories("C:\\SETUP");
        fs.AddDrive('D');
        fs.MakeDirectories("D:\\Apps");
        // Drive A exists but cannot be opened, which is what makes the picker ask Retry or Cancel.
        env.AddDriveWithoutMedium('A');
        env.SetModuleFileName("C:\\SETUP\\SETUP.EXE");
        // The directory has to exist in fs before it can be made current, so this follows
        // MakeDirectories.
        env.ChangeCurrentDirectory("C:\\SETUP");
        browser.TargetFolder = "Norvane";
        browser.CaptionText = "Select Destination Directory";
        browser.ReadOnly = true;
        // The trailing backslash matters: it makes this text differ from the one the list shows,
        // so a change event comes and adds the target folder.
        browser.InitialDir = "C:\\Program Files\\";
    }
    // Valid just while Execute is running; the pointer is null once it has returned, so use this
    // inside queued actions.
    TfrmBrowse& Dialog() { return *browser.Dialog(); }
    // Queues the user's actions in the dialog, after noting what the path box showed.
    void User(std::function<void()> actions) {
        // The actions are copied into the queued lambda because they run later, inside Execute.
        // What they capture by reference must live until Execute returns.
        loop.QueueInput([this, actions] {
            pathBox = Dialog().txtPath.Text();
            actions();
        });
    }
};

TEST_F(BrowseDir, ProposesTheOpenDirectoryWithTheTargetFolderAndReturnsItOnOk) {
    User([&] {
        EXPECT_EQ(Dialog().lblText.Caption(), "Select Destination Directory");
        EXPECT_TRUE(Dialog().txtPath.ReadOnly());
        // A read-only box refuses the user's text, so the proposed path stays as it was.
        EXPECT_FALSE(Dialog().txtPath.UserSetText("X:\\"));
        // Enter works as a click on OK, because btnOK is the default button.
        EXPECT_TRUE(Dialog().PressEnter());
    });
    EXPECT_TRUE(browser.Execute());
    EXPECT_EQ(pathBox, "C:\\Program Files\\Norvane");
    EXPECT_EQ(browser.Directory, "C:\\Program Files\\Norvane");
    EXPECT_EQ(browser.Dialog(), nullptr);
}

TEST_F(BrowseDir, PathBoxFollowsTheDirectoryOpenedInTheList) {
    User([&] {
        auto& list = Dialog().DirectoryBox;
        ASSERT_TRUE(list.UserOpen(0));  // the drive's root
        // The root already ends in a backslash, so the folder is added without a second one.
        EXPECT_EQ(Dialog().txtPath.Text(), "C:\\Norvane");
        // Opening a directory rebuilds the items: the root stays at 0, the opened path follows
        // level by level, and then its subdirectories. After Program Files is opened, Norvane Old
        // is therefore at 2.
        ASSERT_EQ(list.Items()[1].text, "Program Files");
        ASSERT_TRUE(list.UserOpen(1));
        ASSERT_TRUE(list.UserOpen(2));  // Norvane Old
        Dialog().btnOK.UserClick();
    });
    EXPECT_TRUE(browser.Execute());
    EXPECT_EQ(browser.Directory, "C:\\Program Files\\Norvane Old\\Norvane");
    // The picker makes the opened directory current and leaves it so after OK. The target folder
    // is not part of it, as it need not exist.
    EXPECT_EQ(env.CurrentDirectory(), "C:\\Program Files\\Norvane Old");
}

TEST_F(BrowseDir, StartingPointsOfTheList) {
    struct Case {
        const char* initialDir;
        const char* targetFolder;
        const char* pathBox;
    } cases[] = {
        {"C:\\", "Norvane", "C:\\Norvane"},
        {"C:\\Program Files", "", "C:\\Program Files"},
        {"C:\\Missing\\", "Norvane", "C:\\SETUP\\Norvane"},  // the program's directory instead
        {"", "Norvane", "C:\\SETUP\\Norvane"},
        // The very text the list shows: no change event, the bare directory stays.
        {"c:\\setup", "Norvane", "C:\\SETUP"},
        // The same directory under another text: the change event adds the folder.
        {"C:\\SETUP\\", "Norvane", "C:\\SETUP\\Norvane"},
    };
    for (const auto& c : cases) {
        // Each Execute can leave another current directory behind, so every case starts again from
        // the same one.
        env.ChangeCurrentDirectory("C:\\SETUP");
        browser.InitialDir = c.initialDir;
        browser.TargetFolder = c.targetFolder;
        User([&] { Dialog().btnOK.UserClick(); });
        EXPECT_TRUE(browser.Execute());
        EXPECT_EQ(pathBox, c.pathBox) << c.initialDir;
        // Nothing is changed before OK, so the result is the text first proposed.
        EXPECT_EQ(browser.Directory, c.pathBox) << c.initialDir;
    }
}

TEST_F(BrowseDir, EverythingButOkReturnsFalseAndAnEmptyDirectory) {
    User([&] { Dialog().btnCancel.UserClick(); });
    EXPECT_FALSE(browser.Execute());
    EXPECT_EQ(browser.Directory, "");
    User([&] {
        // Nothing happens on Escape, so the dialog is still open and has to be closed by the next
        // action.
        EXPECT_FALSE(Dialog().PressEscape());  // no button is bound to Escape
        EXPECT_TRUE(Dialog().UserClose());
    });
    EXPECT_FALSE(browser.Execute());
    EXPECT_EQ(browser.Directory, "");
}

TEST_F(BrowseDir, AnEditablePathBoxReturnsWhatWasTyped) {
    browser.ReadOnly = false;
    // The text comes back unchecked, even with a drive that does not exist or a character that is
    // not allowed in a path. An empty text with OK gives true and an empty Directory, so a caller
    // must go by the return value to tell OK from Cancel.
    for (const char* typed : {"Q:\\Not a path?", ""}) {
        User([&] {
            EXPECT_TRUE(Dialog().txtPath.UserSetText(typed));
            Dialog().btnOK.UserClick();
        });
        EXPECT_TRUE(browser.Execute());
        EXPECT_EQ(browser.Directory, typed);
    }
}

TEST_F(BrowseDir, ADriveWithAUsableRootOpensItsCurrentDirectory) {
    // Each drive remembers its own current directory. Visiting D:\\Apps and going back to C leaves
    // D:\\Apps as the place where drive D opens.
    env.ChangeCurrentDirectory("D:\\Apps");
    env.ChangeCurrentDirectory("C:\\SETUP");
    User([&] {
        // Drive reports a lower-case letter, while UserPick takes either case.
        EXPECT_EQ(Dialog().DriveBox.Drive(), 'c');
        EXPECT_TRUE(Dialog().DriveBox.UserPick('D'));
        EXPECT_EQ(Dialog().DirectoryBox.Directory(), "D:\\Apps");
        EXPECT_EQ(Dialog().txtPath.Text(), "D:\\Apps\\Norvane");
        Dialog().btnOK.UserClick();
    });
    EXPECT_TRUE(browser.Execute());
    EXPECT_EQ(browser.Directory, "D:\\Apps\\Norvane");
    // A drive that can be read is changed to without a question.
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(BrowseDir, AnUnusableDriveAsksRetryOrCancelAndCancelGoesBack) {
    // The answers are used in order: Retry tries the drive again, which fails and shows a second
    // box, and Cancel then goes back to drive C.
    dialogs.Answer({ModalAnswer::Retry, ModalAnswer::Cancel});
    User([&] {
        // Both boxes are answered within this call, so the checks that follow already see the
        // restored drive, directory and path.
        EXPECT_TRUE(Dialog().DriveBox.UserPick('A'));
        EXPECT_EQ(Dialog().DriveBox.Drive(), 'c');
        EXPECT_EQ(Dialog().DirectoryBox.Directory(), "C:\\Program Files");
        EXPECT_EQ(Dialog().txtPath.Text(), "C:\\Program Files\\Norvane");
        Dialog().btnOK.UserClick();
    });
    EXPECT_TRUE(browser.Execute());
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    for (const auto& box : dialogs.Shown()) {
        EXPECT_EQ(box.request.text, "Unable to access a:\\");
        EXPECT_EQ(box.request.kind, MessageKind::Error);
        EXPECT_EQ(box.request.buttons, MessageButtons::RetryCancel);
    }
    EXPECT_EQ(browser.Directory, "C:\\Program Files\\Norvane");
}

TEST_F(BrowseDir, RetryFindsTheDiskOnceItIsInserted) {
    // Runs while the box is up, so the drive has become usable by the time Retry is answered. One
    // answer is enough, because the second attempt succeeds.
    dialogs.OnShow([&](const MessageBoxRequest&) { fs.AddDrive('A'); });
    dialogs.Answer(ModalAnswer::Retry);
    User([&] {
        Dialog().DriveBox.UserPick('a');
        // No directory was visited on A, so it opens at its root.
        EXPECT_EQ(Dialog().txtPath.Text(), "A:\\Norvane");
        Dialog().btnOK.UserClick();
    });
    EXPECT_TRUE(browser.Execute());
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(browser.Directory, "A:\\Norvane");
}

// A process environment as a real machine may give it: a setup started from a network share has a
// current directory without a drive letter until a directory is opened, and a folder another user owns
// can be seen but not entered (access denied).
struct MachineEnvironment : sim::SimProcessEnvironment {
    using SimProcessEnvironment::SimProcessEnvironment;
    std::string share;    // the current directory until the first change, when not empty
    std::string refused;  // a directory that cannot be made the current one
    std::string CurrentDirectory() override {
        return share.empty() ? SimProcessEnvironment::CurrentDirectory() : share;
    }
    bool ChangeCurrentDirectory(const std::string& path) override {
        std::string canonical = path;
        while (canonical.size() > 3 && canonical.back() == '\\') canonical.pop_back();
        if (!refused.empty() && SameTextAscii(canonical, refused)) return false;
        const std::string was = std::exchange(share, std::string());
        if (SimProcessEnvironment::ChangeCurrentDirectory(path)) return true;
        share = was;
        return false;
    }
};

struct BrowseDirOnAMachine : ::testing::Test {
    SimFileSystem fs;
    MachineEnvironment env{fs};
    sim::SimEventLoop loop;
    sim::SimDialogs dialogs;
    ui::TApplication app{loop, dialogs};
    TNorvBrowseDir browser{app, fs, env};

    BrowseDirOnAMachine() {
        fs.MakeDirectories("C:\\Program Files");
        fs.MakeDirectories("C:\\Users\\Bob\\Apps");
        fs.MakeDirectories("C:\\SETUP");
        env.AddDriveWithoutMedium('A');
        env.SetModuleFileName("C:\\SETUP\\SETUP.EXE");
        env.ChangeCurrentDirectory("C:\\SETUP");
        browser.TargetFolder = "Norvane";
        browser.InitialDir = "C:\\Program Files\\";
    }
    TfrmBrowse& Dialog() { return *browser.Dialog(); }
};

// The drive box shows no drive then; Cancel after an unusable pick goes back to a drive, not to "\\:".
TEST_F(BrowseDirOnAMachine, StartedFromAShareCancelAfterAnUnusableDriveAsksOnceAndKeepsTheList) {
    env.share = "\\\\SERVER\\Share\\Setup";
    dialogs.Answer({ModalAnswer::Cancel, ModalAnswer::Cancel});  // the second for a box that must not come
    loop.QueueInput([&] {
        EXPECT_TRUE(Dialog().DriveBox.UserPick('a'));
        EXPECT_EQ(Dialog().DirectoryBox.Directory(), "C:\\Program Files");
        Dialog().btnOK.UserClick();
    });
    EXPECT_TRUE(browser.Execute());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Unable to access a:\\"});
    EXPECT_EQ(browser.Directory, "C:\\Program Files\\Norvane");
}

// A starting folder that is there but cannot be entered opens the list at the program's directory, as a
// missing one does; a folder the user opens that cannot be entered is named in a box and the list stays.
TEST_F(BrowseDirOnAMachine, AFolderThatCannotBeEntered) {
    env.refused = "C:\\Users\\Bob";
    browser.InitialDir = "C:\\Users\\Bob\\";
    dialogs.Answer(ModalAnswer::Ok);
    loop.QueueInput([&] {
        EXPECT_EQ(Dialog().txtPath.Text(), "C:\\SETUP\\Norvane");
        auto& list = Dialog().DirectoryBox;
        auto openNamed = [&list](const std::string& name) {
            for (int i = 0; i < static_cast<int>(list.Items().size()); ++i)
                if (list.Items()[i].text == name) return list.UserOpen(i);
            return false;
        };
        ASSERT_TRUE(openNamed("C:\\"));
        ASSERT_TRUE(openNamed("Users"));
        ASSERT_TRUE(openNamed("Bob"));
        EXPECT_EQ(Dialog().DirectoryBox.Directory(), "C:\\Users");
        Dialog().btnOK.UserClick();
    });
    EXPECT_TRUE(browser.Execute());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Unable to open directory C:\\Users\\Bob"});
    EXPECT_EQ(browser.Directory, "C:\\Users\\Norvane");
}

// Folder names in code page 932 whose characters have '\' or '|' as their second byte ("ソフト" starts
// with 83 5C, "表" is 95 5C, "ポータブル" starts with 83 7C): on a machine set to 932 the list shows them
// whole, and the path box puts the target folder after the backslash of its own.
TEST_F(BrowseDir, DoubleByteFolderNamesAreShownWholeAndTheTargetFolderAddedBehindThem) {
    SimAnsiCodePage japanese(932);
    const std::string soft = "C:\\\x83\x5C\x83\x74\x83\x67";
    const std::string table = "\x95\x5C";
    const std::string portable = "\x83\x7C\x81\x5B\x83\x5E\x83\x75\x83\x8B";
    fs.MakeDirectories(soft + "\\" + table);
    fs.MakeDirectories(soft + "\\" + portable);
    browser.InitialDir = soft + "\\";
    const auto items = [](const ui::TDirectoryListBox& list) {
        std::vector<std::string> texts;
        for (const auto& item : list.Items()) texts.push_back(item.text + " " + std::to_string(item.level));
        return texts;
    };
    std::vector<std::string> shown, opened;
    User([&] {
        auto& list = Dialog().DirectoryBox;
        shown = items(list);
        ASSERT_TRUE(list.UserOpen(3));
        opened = items(list);
        Dialog().btnOK.UserClick();
    });
    ASSERT_TRUE(browser.Execute());
    EXPECT_EQ(shown, (std::vector<std::string>{"C:\\ 0", soft.substr(3) + " 1", portable + " 2", table + " 2"}));
    EXPECT_EQ(pathBox, soft + "\\Norvane");
    EXPECT_EQ(opened, (std::vector<std::string>{"C:\\ 0", soft.substr(3) + " 1", table + " 2"}));
    EXPECT_EQ(browser.Directory, soft + "\\" + table + "\\Norvane");
    EXPECT_EQ(env.CurrentDirectory(), soft + "\\" + table);
}

TEST_F(BrowseDir, DialogLayout) {
    User([&] {
        TfrmBrowse& dialog = Dialog();
        EXPECT_EQ(dialog.Caption(), "Browse");
        EXPECT_EQ(dialog.BorderStyle, ui::TFormBorderStyle::bsDialog);
        EXPECT_EQ(dialog.Position, ui::TPosition::poScreenCenter);
        EXPECT_EQ(dialog.ClientWidth(), 271);
        EXPECT_EQ(dialog.ClientHeight(), 276);
        EXPECT_EQ(dialog.Font().Height, 10);
        EXPECT_EQ(dialog.Label1.Caption(), "&Path:");
        EXPECT_EQ(dialog.Label2.Caption(), "&Directories:");
        EXPECT_EQ(dialog.Label3.Caption(), "Dri&ves:");
        // The label has a font height of its own, 11 against the form's 10.
        EXPECT_EQ(dialog.Label1.Font().Height, 11);
        EXPECT_EQ(dialog.btnOK.Caption(), "&OK");
        EXPECT_TRUE(dialog.btnOK.Default);
        EXPECT_EQ(dialog.btnCancel.Caption(), "Ca&ncel");
        // This is why Escape does nothing in the dialog.
        EXPECT_FALSE(dialog.btnCancel.Cancel);
        // The last two numbers are width and height: the drive box below starts at 244 and is 19
        // high, so it ends at 263, inside the client height of 276.
        EXPECT_EQ(dialog.DirectoryBox.Bounds(), (ui::TRect{20, 102, 147, 116}));
        EXPECT_EQ(dialog.DriveBox.Bounds(), (ui::TRect{20, 244, 147, 19}));
        // The array is in the expected tab order, so each control's index is the TabOrder it must
        // have.
        const ui::TControl* tabs[] = {&dialog.txtPath, &dialog.DirectoryBox, &dialog.DriveBox, &dialog.btnOK,
                                      &dialog.btnCancel};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs[i]->TabOrder, i);
        // Closes the dialog so that Execute can return.
        dialog.btnCancel.UserClick();
    });
    browser.Execute();
}

}  // namespace
}  // namespace sp
