// The setup's start: its settings (compiled in, or from the program's resource as INI text), the
// backdrop's creation handler, the private message that creates the wizard, and the cancel question.
#include <gtest/gtest.h>

#include "format/SetupSettingsIni.h"
#include "support/SimWindows.h"

namespace sp::test {
namespace {

// Covers the way from settings text to a running wizard. The SetupSettings tests mostly work on
// plain values: text from WriteSetupIni goes back through ParseSetupIni and whole TSetupControl
// objects are compared, with ESetupSettings as the sign of refused input. The SetupStart tests
// build a SimWindows, put in the settings resource, registry value or screen size first, and then
// start the setup, because the start is what reads them. After that they look at the backdrop from
// Main, the wizard from Wizard and the recorded dialogs.
constexpr auto HKLM = RegistryRoot::LocalMachine;
// The key below HKLM whose ProgramFilesDir value decides where Program Files is; the registry
// cases further down change or delete it.
const char* kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";

// Other tests lean on these values, since a key left out of the INI text falls back to them.
TEST(SetupSettings, CompiledInValuesOfThisBuild) {
    const TSetupControl settings;
    EXPECT_EQ(settings.ProgramName, "Norvane");
    EXPECT_EQ(settings.CaptionName, "Norvane 2.70");
    // The first character only holds a place: the start drops it and puts the Program Files
    // directory there, which gives C:\Program Files\Norvane.
    EXPECT_EQ(settings.TargetPath, "%\\Norvane");
    EXPECT_EQ(settings.ExeName, "Norvane.exe");
    EXPECT_EQ(settings.HelpFile, "Norvane.hlp");
    EXPECT_EQ(settings.Uninstaller, "unnorv.exe");
    EXPECT_FALSE(settings.Custom);
    EXPECT_TRUE(settings.ShortcutDesktop && settings.ShortcutSendTo && settings.ShortcutStartMenu);
    EXPECT_TRUE(settings.RegisterExt);
}

TEST(SetupSettings, IniTextRoundTrips) {
    TSetupControl settings;
    settings.ProgramName = "Other Product";
    // The value has an equals sign of its own, so it survives only if a line is split at the first
    // one.
    settings.TargetPath = "%\\Other = Product";
    settings.Custom = true;
    settings.ShortcutSendTo = false;
    const std::string text = WriteSetupIni(settings);
    // The 36 characters are 9 for the section line and 27 for the ProgramName line, each counted
    // with its CR and LF.
    EXPECT_EQ(text.substr(0, 36), "[Setup]\r\nProgramName=Other Product\r\n");
    // Booleans are written as 1 and 0. ShortcutDesktop was not touched and is written all the
    // same.
    EXPECT_NE(text.find("Custom=1\r\nShortcutDesktop=1\r\nShortcutSendTo=0\r\n"), std::string::npos);
    // A field the writer forgot would come back as its compiled-in value, so this comparison
    // proves the trip only for fields that were changed above.
    EXPECT_EQ(ParseSetupIni(text), settings);
}

TEST(SetupSettings, IniTextRoundTripsTheProductTextsCreatedFilesAndAppsAndFeaturesValues) {
    TSetupControl settings;
    settings.ProgramName = "Quillmate";
    settings.RunProgramText = "Start Quillmate = now";
    // An empty text has to be written as an empty value. If the key were left out, reading would
    // bring back the compiled-in account text and the comparison would fail.
    settings.AccountText = "";
    settings.Publisher = "Quillmate Software";
    settings.DisplayVersion = "3.1";
    settings.URLInfoAbout = "https://quillmate.example/?a=b";
    // The largest value of 32 unsigned bits; one more is refused in RefusesWhatItCannotRead.
    settings.EstimatedSize = 4294967295u;
    // Each name gets a CreatedFile line of its own, in list order. The order matters because the
    // lists are compared as vectors.
    settings.CreatedFiles = {"quill.ini", "logs\\today.log", "with blank.txt"};
    const std::string text = WriteSetupIni(settings);
    EXPECT_NE(text.find("EstimatedSize=4294967295\r\nCreatedFile=quill.ini\r\nCreatedFile=logs\\today.log\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(ParseSetupIni(text), settings);

    // No created files at all: one empty line says so, and reads back as none (not Norvane's three).
    settings.CreatedFiles.clear();
    EXPECT_NE(WriteSetupIni(settings).find("\r\nCreatedFile=\r\n"), std::string::npos);
    EXPECT_EQ(ParseSetupIni(WriteSetupIni(settings)), settings);
    // The compiled-in settings, Norvane's three files among them, read back as they are too.
    EXPECT_EQ(ParseSetupIni(WriteSetupIni(TSetupControl{})), TSetupControl{});
}

TEST(SetupSettings, NewKeysLeftOutKeepTheCompiledInValuesAndCreatedFilesReplaceThemWhole) {
    const TSetupControl compiledIn;
    EXPECT_EQ(compiledIn.CreatedFiles, (std::vector<std::string>{"norvane.ini", "norvane.log", "sites.ini"}));
    EXPECT_EQ(compiledIn.AccountText, "Enter your username and password for the Kelmar FTP server");
    EXPECT_EQ(RunProgramCaption(compiledIn), "Run Norvane now");
    EXPECT_EQ(AccountCaption(compiledIn), "Enter your username and password for the Kelmar FTP server");
    EXPECT_FALSE(HasAppsAndFeaturesInfo(compiledIn));
    EXPECT_EQ(compiledIn.EstimatedSize, 0u);

    // No CreatedFile line at all leaves the compiled-in list in place, unlike a single empty line,
    // which means none.
    const auto old = ParseSetupIni("[Setup]\r\nProgramName=Quillmate\r\nCustom=True\r\n");  // an older build's text
    EXPECT_EQ(old.CreatedFiles, compiledIn.CreatedFiles);
    // The run caption is made from ProgramName and so follows the new name, while the account
    // caption is a stored text and still names the Kelmar server.
    EXPECT_EQ(RunProgramCaption(old), "Run Quillmate now");
    EXPECT_EQ(AccountCaption(old), compiledIn.AccountText);

    // Key names match in any case and blanks around the equals sign are dropped. CreatedFile may
    // be repeated, unlike other keys: the first line replaces the compiled-in list and later ones
    // add to it. The empty line in the middle neither adds a name nor clears a.ini.
    const auto some = ParseSetupIni("[Setup]\nProgramName=Q\nAccountText=\ncreatedfile = a.ini\nCreatedFile=\nCREATEDFILE=b\\c.log\n");
    EXPECT_EQ(some.CreatedFiles, (std::vector<std::string>{"a.ini", "b\\c.log"}));
    // AccountText given as empty selects the text made from the program name, here Q.
    EXPECT_EQ(AccountCaption(some), "Enter your username and password for the Q server");

    // One of these three texts is enough; the compiled-in settings have none of them, so the
    // answer there is false.
    for (const char* given : {"Publisher=P", "DisplayVersion=1", "URLInfoAbout=u"})
        EXPECT_TRUE(HasAppsAndFeaturesInfo(ParseSetupIni(std::string("[Setup]\n") + given + "\n"))) << given;
}

// A good name is a relative path with backslashes. Refused are dot and dot-dot parts, a leading,
// trailing or doubled backslash, a colon for a drive or a stream, forward slashes, wildcards,
// quotes and control characters.
TEST(SetupSettings, CreatedFilesMustBeNamesBelowTheDestination) {
    const struct {
        const char* name;
        bool good;
    } cases[] = {
        {"norvane.ini", true},       {"logs\\today.log", true}, {"a b\\c d.txt", true},  {"..\\win.ini", false},
        {"logs\\..\\..\\x", false}, {".\\x", false},           {"\\boot.ini", false},     {"C:\\x.ini", false},
        {"x.ini:stream", false},     {"logs\\", false},         {"a\\\\b", false},         {"logs/today.log", false},
        {"a*.log", false},           {"a\"b", false},             {"a\tb", false},
    };
    for (const auto& c : cases) {
        // CreatedFileFault answers with a description of the fault, so an empty text means the
        // name is accepted.
        EXPECT_EQ(CreatedFileFault(c.name).empty(), c.good) << c.name;
        const std::string text = std::string("[Setup]\nCreatedFile=") + c.name + "\n";
        if (c.good) {
            EXPECT_EQ(ParseSetupIni(text).CreatedFiles, std::vector<std::string>{c.name});
        } else {
            EXPECT_THROW(ParseSetupIni(text), ESetupSettings) << c.name;
            // The writer checks as well, so settings filled in by code cannot become a text that
            // the parser would then refuse.
            TSetupControl settings;
            settings.CreatedFiles = {c.name};
            EXPECT_THROW(WriteSetupIni(settings), ESetupSettings) << c.name;
        }
    }
}

TEST(SetupSettings, ReadsHandWrittenIniWithOtherSectionsAndWords) {
    // Lines of other sections are skipped without being checked, so the one without an equals sign
    // does no harm here, though it would be refused under [Setup]. The section name is trimmed and
    // matched in any case, the value loses its trailing blanks, and both kinds of line end may be
    // mixed.
    const auto settings = ParseSetupIni(
        "; the product\n[Files]\nSource=payload/README.TXT\nnot a setting line\n"
        "[ setup ]\n  programname = Kelmar FTP  \r\nCustom=True\nRegisterExt=false\n");
    EXPECT_EQ(settings.ProgramName, "Kelmar FTP");
    EXPECT_TRUE(settings.Custom);
    EXPECT_FALSE(settings.RegisterExt);
    EXPECT_EQ(settings.CaptionName, "Norvane 2.70");  // missing keys keep the compiled-in value
}

TEST(SetupSettings, RefusesWhatItCannotRead) {
    // The parser throws instead of passing over a bad line, so a mistyped key cannot quietly leave
    // a compiled-in value in force. Repeats are found in any case, as exename after ExeName shows,
    // and an empty number is refused although an empty text is allowed.
    const char* texts[] = {
        "ProgramName=X\n",                     // no [Setup]
        "[Setup]\nProgramNam=X\n",             // unknown key
        "[Setup]\nExeName=a.exe\nexename=b.exe\n",  // repeated
        "[Setup]\nCustom=yes\n",               // not a Boolean
        "[Setup]\nProgramName\n",              // no '='
        "[Setup\nProgramName=X\n",             // broken section
        "[Setup]\nEstimatedSize=12 KB\n",      // not a number
        "[Setup]\nEstimatedSize=4294967296\n", // too large for the registry's number
        "[Setup]\nEstimatedSize=\n",
        "[Setup]\nPublisher=A\npublisher=B\n",  // repeated
    };
    for (const char* text : texts) EXPECT_THROW(ParseSetupIni(text), ESetupSettings) << text;
    TSetupControl settings;
    // Written as it is, the line break would end the value early and turn the rest into a line of
    // its own.
    settings.ProgramName = "Two\r\nLines";
    EXPECT_THROW(WriteSetupIni(settings), ESetupSettings);
    // The parser trims blanks around a value, so this name would come back as "Blank"; the writer
    // refuses what cannot be read back unchanged.
    settings.ProgramName = " Blank";
    EXPECT_THROW(WriteSetupIni(settings), ESetupSettings);
}

TEST(SetupSettings, StartUpTakesTheResourceWhenThereIsOne) {
    SimWindows windows;
    // Without a resource the compiled-in settings are used and nothing is thrown.
    EXPECT_EQ(LoadSetupSettings(windows.resources), TSetupControl{});
    TSetupControl settings;
    settings.ProgramName = "Kelmar";
    settings.CaptionName = "Kelmar 1.0";
    windows.SetSettingsResource(settings);
    EXPECT_EQ(LoadSetupSettings(windows.resources), settings);
    windows.StartSetup();
    EXPECT_EQ(windows.Main().SetupControl.ProgramName, "Kelmar");
    EXPECT_EQ(windows.Wizard().Caption(), "Kelmar 1.0 Setup");
    // The resource changed only the two names, so the folder is still the compiled-in one: the
    // target does not follow ProgramName.
    EXPECT_EQ(windows.Main().SetupControl.TargetPath, "C:\\Program Files\\Norvane");
}

TEST(SetupStart, TargetPathLosesItsFirstCharacterWhateverItIs) {
    // The first character is removed unseen and the rest is joined on with no backslash added.
    // "%Norvane" therefore becomes C:\Program FilesNorvane, and both "%" and the empty text leave
    // the directory alone.
    struct Case {
        const char* stored;
        const char* expanded;
    } cases[] = {
        {"%\\Norvane", "C:\\Program Files\\Norvane"},
        {"$\\Norvane", "C:\\Program Files\\Norvane"},
        {"%Norvane", "C:\\Program FilesNorvane"},
        {"%", "C:\\Program Files"},
        {"", "C:\\Program Files"},
    };
    for (const auto& c : cases) {
        SimWindows windows;
        TSetupControl settings;
        settings.TargetPath = c.stored;
        windows.SetSettingsResource(settings);
        windows.StartSetup();
        EXPECT_EQ(windows.Main().SetupControl.TargetPath, c.expanded) << c.stored;
        EXPECT_EQ(windows.Wizard().lblDestPath.DirName(), c.expanded) << c.stored;
    }
}

TEST(SetupStart, ProgramFilesDirectoryComesFromTheRegistryOrTheDefault) {
    // A missing key, a missing value and a value of another type all end in the default. As that
    // equals the installed value, only the D:\Apps case shows that the registry is really read.
    struct Case {
        const char* name;
        std::function<void(sim::SimRegistry&)> change;
        const char* expected;
    } cases[] = {
        {"as installed", [](sim::SimRegistry&) {}, "C:\\Program Files"},
        {"elsewhere", [](sim::SimRegistry& r) { r.SetString(HKLM, kCurrentVersion, "ProgramFilesDir", "D:\\Apps"); },
         "D:\\Apps"},
        {"value missing", [](sim::SimRegistry& r) { r.DeleteValue(HKLM, kCurrentVersion, "ProgramFilesDir"); },
         "C:\\Program Files"},
        {"key missing", [](sim::SimRegistry& r) { r.DeleteKey(HKLM, kCurrentVersion); }, "C:\\Program Files"},
        {"not a string",
         [](sim::SimRegistry& r) {
             r.SetValue(HKLM, kCurrentVersion, "ProgramFilesDir", {sim::SimValueType::DWord, "\1\0\0\0"});
         },
         "C:\\Program Files"},
    };
    for (const auto& c : cases) {
        SimWindows windows;
        c.change(windows.registry);
        windows.StartSetup();
        EXPECT_EQ(windows.Main().GetProgramFilesDir(), c.expected) << c.name;
        EXPECT_EQ(windows.Main().SetupControl.TargetPath, std::string(c.expected) + "\\Norvane") << c.name;
    }
}

TEST(SetupStart, CreationHandlerPreparesTheBackdropAndPostsOneMessage) {
    SimWindows windows;
    // The size must be set before the start, because the creation handler fits the form and its
    // gradient to the screen.
    windows.screen.Resize(800, 600);
    windows.fs.SetWindowsDirectory("D:\\WINNT");
    // The program is built by hand here instead of through StartSetup, so that the state between
    // Start and the first turn of the event loop can be checked.
    windows.program = std::make_unique<SetupProgram>(windows.Services(), windows.application);
    windows.program->Start();
    TfrmMain& main = windows.Main();
    EXPECT_EQ(windows.application.Title, "Setup");
    EXPECT_EQ(windows.application.MainForm(), &main);
    EXPECT_EQ(main.WizardState, 0);
    EXPECT_EQ(main.Caption(), "Norvane 2.70 Setup");
    EXPECT_EQ(main.lblTop.Caption(), "Norvane 2.70");
    EXPECT_EQ(main.lblBottom.Caption(), "Norvane 2.70");
    // The handler adds the trailing backslash, so file names can be appended directly.
    EXPECT_EQ(main.WinDir, "D:\\WINNT\\");
    ASSERT_NE(main.EntryList, nullptr);
    EXPECT_TRUE(main.EntryList->Empty());
    EXPECT_EQ(main.Bounds(), (ui::TRect{0, 0, 800, 600}));
    EXPECT_EQ(main.Gradi.Bounds(), (ui::TRect{0, 0, 800, 600}));
    // The backdrop fills the screen through its bounds and missing border, not by being maximized.
    EXPECT_EQ(main.WindowState, ui::TWindowState::wsNormal);
    EXPECT_EQ(main.FormStyle, ui::TFormStyle::fsNormal);
    EXPECT_EQ(main.BorderStyle, ui::TFormBorderStyle::bsNone);
    // The wizard waits for the event loop; the progress dialog is there, hidden.
    EXPECT_EQ(windows.program->frmSetup(), nullptr);
    EXPECT_EQ(windows.loop.PendingMessages(), 1u);
    EXPECT_FALSE(windows.Copy().Visible());
    EXPECT_FALSE(main.Visible());
    // Running the loop delivers the posted message; only now do the backdrop appear and the wizard
    // exist.
    windows.RunLoop();
    EXPECT_TRUE(main.Visible());
    ASSERT_NE(windows.program->frmSetup(), nullptr);
    EXPECT_EQ(windows.loop.Pending(), 0u);
}

TEST(SetupStart, BackdropShowsTheTitleOverItsShadowOnAGradient) {
    SimWindows windows;
    windows.StartSetup();
    TfrmMain& main = windows.Main();
    // The list runs from back to front: gradient, shadow, then title. Another order would put the
    // shadow over the white text.
    EXPECT_EQ(main.Controls(), (std::vector<ui::TControl*>{&main.Gradi, &main.lblBottom, &main.lblTop}));
    EXPECT_EQ(main.Gradi.BeginColor(), ui::clBlue);
    EXPECT_EQ(main.Gradi.EndColor(), ui::clBlack);
    EXPECT_EQ(main.Gradi.Steps(), 100);
    EXPECT_EQ(main.Gradi.GradientStyle(), ui::TGradientStyle::gsVertical);
    // Bounds are left, top, width and height. The shadow starts 4 to the left of the title and 4
    // below it.
    EXPECT_EQ(main.lblBottom.Bounds(), (ui::TRect{12, 20, 365, 77}));
    EXPECT_EQ(main.lblTop.Bounds(), (ui::TRect{16, 16, 369, 93}));
    for (auto* label : {&main.lblBottom, &main.lblTop}) {
        EXPECT_FALSE(label->AutoSize);
        EXPECT_TRUE(label->Transparent);
        EXPECT_EQ(label->Font().Name, "Arial");
        EXPECT_EQ(label->Font().Height, 48);
        EXPECT_TRUE(label->Font().Style.bold && label->Font().Style.italic);
    }
    EXPECT_EQ(main.lblTop.Font().Color, ui::clWhite);
    EXPECT_EQ(main.lblBottom.Font().Color, ui::clBlack);
}

TEST(SetupStart, TheMessageCreatesAndFillsTheWizard) {
    SimWindows windows;
    windows.StartSetup();
    TfrmSetup& wizard = windows.Wizard();
    EXPECT_TRUE(wizard.Visible());
    EXPECT_EQ(wizard.Caption(), "Norvane 2.70 Setup");
    EXPECT_EQ(wizard.lblDestPath.DirName(), "C:\\Program Files\\Norvane");
    // The expanded target is split at its last backslash: the part up to it is where browsing
    // begins, the rest is the folder name.
    EXPECT_EQ(wizard.Browser.InitialDir, "C:\\Program Files\\");
    EXPECT_EQ(wizard.Browser.TargetFolder, "Norvane");
    EXPECT_EQ(wizard.Browser.CaptionText, "Select Destination Directory");
    EXPECT_TRUE(wizard.Browser.ReadOnly);
    // The page texts use ProgramName, while the window caption uses CaptionName with its version.
    EXPECT_EQ(wizard.lblWelcome.Caption(),
              "Welcome to the Norvane Setup program.  This program will install Norvane on your computer.");
    EXPECT_EQ(wizard.lblFinish.Caption(),
              "Norvane has been successfully installed on your computer.  You can run it by double-clicking on "
              "its icon.");
    EXPECT_TRUE(wizard.pnlStart.Showing());
    EXPECT_FALSE(wizard.pnlCustom.Visible());
    EXPECT_FALSE(wizard.pnlPath.Visible());
    EXPECT_FALSE(wizard.pnlFinish.Visible());
    EXPECT_EQ(windows.Main().WizardState, 0);
    EXPECT_TRUE(windows.dialogs.Shown().empty());
}

TEST(SetupStart, CancelAnsweredNoChangesNothingAndYesEndsTheProgram) {
    SimWindows windows;
    windows.StartSetup();
    // Answers are used up in order, one for each press. Closing the box without an answer counts
    // as No.
    windows.dialogs.Answer({ModalAnswer::No, ModalAnswer::Closed});
    windows.Press(windows.Wizard().btnCancel);
    windows.Press(windows.Wizard().btnCancel);
    EXPECT_TRUE(windows.Main().Visible());
    EXPECT_TRUE(windows.Wizard().Visible());
    EXPECT_FALSE(windows.application.Terminated());
    EXPECT_EQ(windows.Main().WizardState, 0);
    windows.dialogs.Answer(ModalAnswer::Yes);
    windows.Press(windows.Wizard().btnCancel);
    EXPECT_TRUE(windows.application.Terminated());
    EXPECT_FALSE(windows.Main().Visible());
    EXPECT_EQ(windows.dialogs.Texts(), std::vector<std::string>(3, "Are you sure you want to cancel Setup?"));
    EXPECT_EQ(windows.dialogs.Shown()[0].request.kind, MessageKind::Confirmation);
    windows.RunLoop();  // the loop ends at once
    // Cancelling must not leave a started process behind.
    EXPECT_TRUE(windows.processes.Started().empty());
}

TEST(SetupStart, SettingsThatTheSetupDoesNotReadChangeNothing) {
    SimWindows windows;
    TSetupControl settings;
    settings.HelpFile = "Other.hlp";
    settings.Uninstaller = "other.exe";
    windows.SetSettingsResource(settings);
    windows.StartSetup();
    windows.Install({ModalAnswer::Yes, ModalAnswer::No, ModalAnswer::Yes});
    EXPECT_EQ(windows.Lines("C:\\Program Files\\Norvane\\install.log"), ExpectedDemoLog());
    // The uninstaller keeps the name unnorv.exe even though the settings say other.exe.
    EXPECT_TRUE(windows.fs.FileExists("C:\\WINDOWS\\unnorv.exe"));
}

}  // namespace
}  // namespace sp::test
