// setuppack build: reading and checking product files, the resources of the built setup program, and
// where the stub is found.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/BuildCommand.h"
#include "apps/setuppack/IniLines.h"
#include "apps/setuppack/PeFileResources.h"
#include "apps/setuppack/ProductIni.h"
#include "apps/setuppack/ProductPathLengths.h"
#include "apps/setuppack/SetupImageSize.h"
#include "apps/setuppack/SetupVersionInfo.h"
#include "apps/setuppack/StubLocator.h"
#include "archive/ArchiveFormat.h"
#include "pe/CertificateTable.h"
#include "pe/PeResourceEditor.h"
#include "pe/PeResources.h"
#include "pe/VersionInfo.h"
#include "format/SetupSettingsIni.h"
#include "unit/PeFixtures.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSetup =
    "[Setup]\n"
    "ProgramName=Quillmate\n"
    "CaptionName=Quillmate 1.2\n"
    "TargetPath=%\\Quillmate\n"
    "ExeName=Quill.exe\n"
    "Custom=True\n"
    "ShortcutSendTo=0\n";

// Gives each test a folder of its own with a small product tree in it, and runs the parser over
// text held in memory. The tests add what else they need with Put. BuildSetup derives from this
// for the tests that run a whole build.
class BuildProduct : public ::testing::Test {
protected:
    void SetUp() override {
        // The path holds the seed and the test's name but not its suite's, so a test name should
        // be used once across the suites that share this fixture: two of one name run at the same
        // time would delete each other's files.
        dir = fs::temp_directory_path() / ("sp-build-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left, since TearDown does not run then. A folder
        // that does not exist is no error for remove_all.
        fs::remove_all(dir);
        // These contents are counted elsewhere: 10 + 5 + 1 bytes here in payload and 14 in
        // bin/unnorv.exe make the 30 that the installed-size test adds its 3000 to.
        Put("payload/Quill.exe", "MZ program");
        Put("payload/docs/guide.txt", "guide");
        Put("payload/docs/a.txt", "a");
        Put("bin/unnorv.exe", "MZ uninstaller");
        // A second Quill.exe, so that a test can tell from the path which folder a source was
        // taken from.
        Put("other/Quill.exe", "MZ another");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Makes the folders above the file, replaces a file already there and returns its full path. A
    // name has "/" between its parts. Binary mode keeps line ends and odd bytes as given, and the
    // temporary stream is closed by the end of its statement, so the file is complete when Put
    // returns.
    std::string Put(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // No prod.ini exists on disk: the name is there for the messages, and dir is the folder that
    // relative sources are looked up in.
    Product Parse(const std::string& text, const ProductFileOptions& options = {}) {
        return ParseProductFile("prod.ini", text, dir.string(), options);
    }
    // The message of the failure that parsing text raises, or "" when it succeeds.
    std::string Failure(const std::string& text) {
        // An exception of another type than EIniLine is not turned into text here. It leaves the
        // function and fails the test that called it, so an expected "" really means that the text
        // was accepted.
        try {
            Parse(text);
        } catch (const EIniLine& e) {
            return e.Message();
        }
        return "";
    }

    fs::path dir;
};

// [Setup] has bare line feeds and [Files] has CR LF, blanks around "=" and both kinds of slash,
// and the one parse has to take them all.
TEST_F(BuildProduct, AProductFileGivesTheSettingsAndTheFilesInOrder) {
    const Product product = Parse(std::string(kSetup) +
                                  "[Files]\r\n"
                                  "Method = lh5\r\n"
                                  "Source=payload/Quill.exe\r\n"
                                  "Source=payload\\docs\r\n"
                                  "Bin=bin\r\n"
                                  "Source={bin}/unnorv.exe\r\n");
    EXPECT_EQ(product.settings.ProgramName, "Quillmate");
    EXPECT_EQ(product.settings.ExeName, "Quill.exe");
    EXPECT_TRUE(product.settings.Custom);
    EXPECT_FALSE(product.settings.ShortcutSendTo);
    EXPECT_TRUE(product.settings.ShortcutDesktop);  // not given: the setup's own value
    // Compared with a default-constructed control, so the test does not repeat the default and
    // still holds when that changes.
    EXPECT_EQ(product.settings.HelpFile, TSetupControl{}.HelpFile);
    // The resource text reads back as the same settings.
    EXPECT_EQ(ParseSetupIni(product.settingsIni), product.settings);
    EXPECT_EQ(product.method, kMethodLh5);
    std::vector<std::string> names;
    for (const auto& file : product.files) names.push_back(file.entryName);
    // The Source lines keep their order, while the files of one folder come sorted: guide.txt was
    // created before a.txt but is listed after it. The names are relative to the folder that
    // Source names, so payload\docs gives "a.txt" and not "docs\a.txt".
    EXPECT_EQ(names, (std::vector<std::string>{"Quill.exe", "a.txt", "guide.txt", "unnorv.exe"}));
    // The path is absolute and free of "." and ".." parts, with {bin} replaced by the Bin folder,
    // which is itself taken from the product file's folder.
    EXPECT_EQ(fs::path(product.files[3].path), fs::absolute(dir / "bin" / "unnorv.exe").lexically_normal());
    EXPECT_TRUE(product.hasUninstaller);
}

TEST_F(BuildProduct, TheProductsTextsCreatedFilesAndAppsAndFeaturesValuesAndNothingOfNorvanes) {
    // Left out: no account text of Norvane's (the setup builds one from ProgramName), no created files.
    const Product silent = Parse(std::string(kSetup) + "[Files]\nSource=payload\n");
    EXPECT_EQ(silent.settings.AccountText, "");
    EXPECT_EQ(silent.settings.RunProgramText, "");
    EXPECT_TRUE(silent.settings.CreatedFiles.empty());
    EXPECT_FALSE(HasAppsAndFeaturesInfo(silent.settings));
    EXPECT_EQ(ParseSetupIni(silent.settingsIni), silent.settings);

    // CreatedFile may be given more than once and its values add up in file order, unlike a
    // setting such as Custom, whose second line is a fault.
    const Product given = Parse(std::string(kSetup) +
                                "RunProgramText=Start Quillmate\nAccountText=Sign in to Quillmate Cloud\n"
                                "CreatedFile=quill.ini\nCreatedFile=logs\\quill.log\nPublisher=Quillmate Software\n"
                                "DisplayVersion=3.1\nURLInfoAbout=https://quillmate.example/\n[Files]\nSource=payload\n");
    EXPECT_EQ(given.settings.RunProgramText, "Start Quillmate");
    EXPECT_EQ(given.settings.AccountText, "Sign in to Quillmate Cloud");
    EXPECT_EQ(given.settings.CreatedFiles, (std::vector<std::string>{"quill.ini", "logs\\quill.log"}));
    EXPECT_EQ(given.settings.Publisher, "Quillmate Software");
    EXPECT_EQ(given.settings.DisplayVersion, "3.1");
    EXPECT_EQ(given.settings.URLInfoAbout, "https://quillmate.example/");
    // CreatedFile is the value with several lines in the written text, so this comparison also
    // shows that both come back, in the same order.
    EXPECT_EQ(ParseSetupIni(given.settingsIni), given.settings);
}

// The title and the default folder name the product: left out, they are built from ProgramName, not
// the compiled-in Norvane 2.70 and %\Norvane (whose folder holds another product's log). A name that
// cannot be a folder's as it stands asks for a TargetPath.
TEST_F(BuildProduct, LeftOutTheTitleAndTheFolderAreBuiltFromProgramName) {
    const struct {
        const char* setup;  // after ProgramName and ExeName
        const char* programName;
        const char* caption;
        const char* target;
        const char* failure;  // nullptr: builds
    } cases[] = {
        {"", "Quillmate", "Quillmate", "%\\Quillmate", nullptr},
        {"", "Quill & Mate 100%", "Quill & Mate 100%", "%\\Quill & Mate 100%", nullptr},
        {"CaptionName=Quillmate FTP 3.1\n", "Quillmate", "Quillmate FTP 3.1", "%\\Quillmate", nullptr},
        {"TargetPath=%\\Quill\\FTP\n", "Quillmate", "Quillmate", "%\\Quill\\FTP", nullptr},
        {"TargetPath=%\\Acme\n", "Acme Inc.", "Acme Inc.", "%\\Acme", nullptr},
        {"", "Acme Inc.", nullptr, nullptr,
         "prod.ini:2: ProgramName \"Acme Inc.\" cannot name the default folder (%\\Acme Inc.): \"Acme Inc.\" ends "
         "with a dot or blank, which Windows drops; give TargetPath="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.programName) + " " + c.setup);
        const std::string text = std::string("[Setup]\nProgramName=") + c.programName + "\nExeName=Quill.exe\n" +
                                 c.setup + "[Files]\nSource=payload\n";
        // A failing row has null for caption and target, and a std::string must not be compared
        // with a null pointer, so the loop has to go on before those are used.
        if (c.failure != nullptr) {
            EXPECT_EQ(Failure(text), c.failure);
            continue;
        }
        const Product product = Parse(text);
        EXPECT_EQ(product.settings.CaptionName, c.caption);
        EXPECT_EQ(product.settings.TargetPath, c.target);
        EXPECT_EQ(ParseSetupIni(product.settingsIni), product.settings);
    }
}

// Pointing the system's ftp protocol at the program is for an FTP client that asks for it: left out,
// another product's setup leaves the user's handler alone.
TEST_F(BuildProduct, TheFtpHandlerIsTakenOnlyWhenTheProductFileAsksForIt) {
    // The first element is spelled std::pair because the element type of the list is deduced from
    // it, a pair of const char* and bool. The bare braces after it cannot give a type and are
    // converted to that one.
    for (const auto& [line, registers] : {std::pair{"", false}, {"RegisterExt=True\n", true}, {"RegisterExt=0\n", false}}) {
        SCOPED_TRACE(line);
        const Product product = Parse(std::string("[Setup]\nProgramName=Quillmate\nExeName=Quill.exe\n") + line +
                                      "[Files]\nSource=payload\n");
        EXPECT_EQ(product.settings.RegisterExt, registers);
        // Checked in the resource text as well, since that text is what the built setup reads its
        // settings from.
        EXPECT_EQ(ParseSetupIni(product.settingsIni).RegisterExt, registers);
    }
}

// The text begins with a UTF-8 byte order mark, which must not become part of the first line:
// "[Setup]" would not be recognised as a section then.
TEST_F(BuildProduct, ADirectoryAddsItsFilesUnderBackslashNamesAndTheMethodDefaultsToLzh) {
    const Product product = Parse("\xEF\xBB\xBF" + std::string(kSetup) + "[Files]\nSource=payload\n");
    std::vector<std::string> names;
    for (const auto& file : product.files) names.push_back(file.entryName);
    // Here Source names the parent folder, so the files of docs keep "docs\" in their entry names.
    // Named as a source itself, as in the first test, docs adds no prefix.
    EXPECT_EQ(names, (std::vector<std::string>{"Quill.exe", "docs\\a.txt", "docs\\guide.txt"}));
    EXPECT_EQ(product.method, kMethodLzh);
    EXPECT_FALSE(product.hasUninstaller);
}

TEST_F(BuildProduct, TheBinOptionOverridesBinAndExeNameMayNameAFileBelowTheDestination) {
    // The folder "nowhere" does not exist, so the parse can succeed only because the option is put
    // in place of the Bin line, and a Bin folder that goes unused is not reported.
    const Product product = Parse(std::string(kSetup) + "[Files]\nBin=nowhere\nSource={bin}/Quill.exe\n",
                                  {(dir / "other").string(), ""});
    // Stops the test here if the count is wrong, since the next line indexes the list.
    ASSERT_EQ(product.files.size(), 1u);
    EXPECT_EQ(fs::path(product.files[0].path), (dir / "other" / "Quill.exe").lexically_normal());

    std::string setup = kSetup;
    // 17 is the length of "ExeName=Quill.exe", 8 for the key with its "=" and 9 for the value. The
    // new value has a forward slash and capitals, and still has to match the entry
    // "docs\guide.txt".
    setup.replace(setup.find("ExeName=Quill.exe"), 17, "ExeName=docs/GUIDE.TXT");
    EXPECT_NO_THROW(Parse(setup + "[Files]\nSource=payload\n"));
}

// Each row gives a text with one fault and the start of the message it must raise. The sources
// named in the rows are created after the table, before the loop parses them.
TEST_F(BuildProduct, FaultsNameTheFileAndLine) {
    const std::string files = "[Files]\nSource=payload\n";  // lines 8 and 9 after kSetup
    // The message is compared as a prefix, so a row may stop before a long tail or a part that
    // depends on the machine. It must not be empty, because an empty prefix would match whatever
    // happens.
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // A fault is reported at the line that caused it: with files appended to kSetup, a Method line
    // follows on 10 and a second one is faulted on 11. A missing key is reported at its section's
    // header, and a missing section with the file name alone. A UTF-8 offset counts from the start
    // of the value or name, so 0xE4 in "Quillm\xE4te" is at 6. The limit of 251 for ProgramName
    // leaves four characters for ".lnk", 255 in total, the longest file name Windows takes.
    const std::vector<Case> cases = {
        {"unknown setting", std::string(kSetup) + "Colour=blue\n" + files, "prod.ini:8: unknown setting Colour"},
        {"bad Boolean", "[Setup]\nProgramName=Q\nExeName=Quill.exe\nCustom=yes\n" + files,
         "prod.ini:4: \"yes\" is not a Boolean value of Custom"},
        {"setting twice", std::string(kSetup) + "custom=0\n" + files, "prod.ini:8: setting custom given twice"},
        {"no ProgramName", "; a product\n[Setup]\nExeName=Quill.exe\n" + files, "prod.ini:2: [Setup] has no ProgramName="},
        {"empty ProgramName", "[Setup]\nProgramName=\nExeName=Quill.exe\n" + files, "prod.ini:2: ProgramName is empty"},
        {"no ExeName", "[Setup]\nProgramName=Q\n" + files, "prod.ini:1: [Setup] has no ExeName="},
        {"ProgramName with a path", "[Setup]\nExeName=Quill.exe\nProgramName=..\\Run\n" + files,
         "prod.ini:3: ProgramName names the shortcut files and the uninstall key: it cannot hold any of \\/:*?\"<>|"},
        {"no [Setup]", files, "prod.ini: no [Setup] section"},
        {"unknown section", std::string(kSetup) + files + "[Icons]\n", "prod.ini:10: unknown section [Icons]"},
        {"section twice", std::string(kSetup) + files + "[files]\n", "prod.ini:10: section [files] given twice"},
        {"not key=value", std::string(kSetup) + "[Files]\nSource payload\n", "prod.ini:9: expected key=value"},
        {"key before a section", "ProgramName=Q\n" + std::string(kSetup) + files,
         "prod.ini:1: key=value before the first [section]"},
        {"no [Files]", kSetup, "prod.ini: no [Files] section"},
        {"unknown key in [Files]", std::string(kSetup) + files + "Exclude=*.bak\n",
         "prod.ini:10: unknown key Exclude in [Files]"},
        {"bad method", std::string(kSetup) + files + "Method=zip\n", "prod.ini:10: unknown method \"zip\""},
        {"method twice", std::string(kSetup) + files + "Method=lzh\nMethod=lh5\n", "prod.ini:11: Method given twice"},
        {"no Source", std::string(kSetup) + "[Files]\nMethod=lzh\n", "prod.ini:8: [Files] has no Source= line"},
        {"missing source", std::string(kSetup) + files + "Source=payload/README.TXT\n",
         "prod.ini:10: no file or directory \"payload/README.TXT\""},
        {"{bin} without Bin", std::string(kSetup) + files + "Source={bin}/unnorv.exe\n",
         "prod.ini:10: \"{bin}\" needs a Bin= folder"},
        {"missing file in Bin", std::string(kSetup) + files + "Bin=other\nSource={bin}/unnorv.exe\n",
         "prod.ini:11: no file or directory \"{bin}/unnorv.exe\""},
        {"two files under one name", std::string(kSetup) + files + "Source=upper/QUILL.EXE\n",
         "prod.ini:10: a second file named"},
        {"empty directory", std::string(kSetup) + files + "Source=empty\n", "prod.ini:10: \"empty\" holds no file"},
        {"payload without ExeName", std::string(kSetup) + "[Files]\nSource=payload/docs\n",
         "prod.ini:5: the files of [Files] hold no \"Quill.exe\" (ExeName)"},
        {"a setting outside the code page", std::string(kSetup) + "HelpFile=\u65E5\u672C.hlp\n" + files,
         "prod.ini:8: HelpFile: \"\u65E5\" (U+65E5) is not in code page 1252"},
        {"a letter of another code page", "[Setup]\nProgramName=\u0141\u00F3d\u017A\nExeName=Quill.exe\n" + files,
         "prod.ini:2: ProgramName: \"\u0141\" (U+0141) is not in code page 1252"},
        {"a setting that is not UTF-8", std::string(kSetup) + "CaptionName=Quillm\xE4te\n" + files,
         "prod.ini:8: CaptionName: not UTF-8 (byte 0xE4 at offset 6); the product file is read as UTF-8"},
        {"a file name outside the code page", std::string(kSetup) + files + "Source=cjk\n",
         "prod.ini:10: file name \"\u65E5\u672C.txt\": \"\u65E5\" (U+65E5) is not in code page 1252"},
        {"a file name outside the code page given", "[Setup]\nCodePage=1251\nProgramName=Q\nExeName=Quill.exe\n" + files,
         "prod.ini:6: file name \"docs\\\u00DCber.txt\": \"\u00DC\" (U+00DC) is not in code page 1251"},
        {"a file name that is not UTF-8", std::string(kSetup) + files + "Source=latin1\n",
         "prod.ini:10: file name \"caf\xE9.txt\": not UTF-8 (byte 0xE9 at offset 3)"},
        {"unsupported code page", std::string(kSetup) + "CodePage=932\n" + files,
         "prod.ini:8: code page 932 is not supported (874 and 1250 to 1258"},
        {"code page not a number", std::string(kSetup) + "CodePage=cp1252\n" + files,
         "prod.ini:8: CodePage is a number (874, 1250 to 1258), not \"cp1252\""},
        {"code page twice", std::string(kSetup) + "CodePage=1252\ncodepage=1250\n" + files,
         "prod.ini:9: codepage given twice"},
        {"two files whose names differ in a letter's case", std::string(kSetup) + files + "Source=cased\n",
         "prod.ini:10: two files would have the entry name \"\u00FCber.txt\""},
        {"size by hand", std::string(kSetup) + "EstimatedSize=100\n" + files,
         "prod.ini:8: EstimatedSize is not set by hand: setuppack computes it"},
        {"created file outside", std::string(kSetup) + "CreatedFile=a.ini\nCreatedFile=..\\win.ini\n" + files,
         "prod.ini:9: CreatedFile \"..\\win.ini\" must name a file below the destination"},
        // Values the setup would take as they stand, to no good: a destination beside the program-files
        // folder ("C:\Program Filesuillmate") or inside it under a mangled name ("C:\Program Files:\Apps",
        // which every run refuses); shortcut files that cannot be made; files the uninstaller may not delete;
        // a program that the setup puts into the Windows folder.
        {"TargetPath without its \"%\"", "[Setup]\nProgramName=Q\nExeName=Quill.exe\nTargetPath=Quillmate\n" + files,
         "prod.ini:4: TargetPath is the folder below the program-files folder, which \"%\" stands for (%\\Quillmate): "
         "\"Quillmate\" does not begin with \"%\""},
        {"TargetPath on a drive", "[Setup]\nProgramName=Q\nExeName=Quill.exe\nTargetPath=C:\\Apps\\Quill\n" + files,
         "prod.ini:4: TargetPath is the folder below the program-files folder"},
        {"TargetPath on a share", "[Setup]\nProgramName=Q\nExeName=Quill.exe\nTargetPath=\\\\server\\apps\n" + files,
         "prod.ini:4: TargetPath is the folder below the program-files folder"},
        {"TargetPath without a backslash", "[Setup]\nProgramName=Q\nExeName=Quill.exe\nTargetPath=%Quill\n" + files,
         "prod.ini:4: TargetPath is the folder below the program-files folder, which \"%\" stands for (%\\Quillmate): "
         "\"%Quill\" has no \\ after the \"%\""},
        {"TargetPath with an empty folder name", "[Setup]\nProgramName=Q\nExeName=Quill.exe\nTargetPath=%\\Quill\\\\1.2\n" + files,
         "prod.ini:4: TargetPath is the folder below the program-files folder, which \"%\" stands for (%\\Quillmate): "
         "\"\" names no file or folder"},
        {"TargetPath with a colon", "[Setup]\nProgramName=Q\nExeName=Quill.exe\nTargetPath=%\\Quill: 2\n" + files,
         "prod.ini:4: TargetPath is the folder below the program-files folder, which \"%\" stands for (%\\Quillmate): "
         "\"Quill: 2\" holds a control character or one of <>:\"/\\|?*"},
        {"ProgramName with a control character", "[Setup]\nExeName=Quill.exe\nProgramName=Quill\tmate\n" + files,
         "prod.ini:3: ProgramName names the shortcut files and the uninstall key: it cannot hold any of \\/:*?\"<>| or a "
         "control character"},
        {"ProgramName of a device", "[Setup]\nExeName=Quill.exe\nProgramName=Com1\n" + files,
         "prod.ini:3: ProgramName names the shortcut files and the uninstall key: \"Com1.lnk\" is the name of a device"},
        {"ProgramName too long for a file name", "[Setup]\nExeName=Quill.exe\nProgramName=" + std::string(252, 'q') + "\n" + files,
         "prod.ini:3: ProgramName names the shortcut files and the uninstall key: it is longer than 251 characters"},
        {"created file of a device", std::string(kSetup) + "CreatedFile=logs\\aux.log\n" + files,
         "prod.ini:8: CreatedFile \"logs\\aux.log\": \"aux.log\" is the name of a device on Windows"},
        {"created file with a trailing dot", std::string(kSetup) + "CreatedFile=a.ini\nCreatedFile=logs.\\b.log\n" + files,
         "prod.ini:9: CreatedFile \"logs.\\b.log\": \"logs.\" ends with a dot or blank, which Windows drops"},
        {"ExeName the uninstaller", "[Setup]\nProgramName=Q\nExeName=unnorv.exe\n[Files]\nSource=bin\n",
         "prod.ini:3: ExeName is the uninstaller, which the setup puts into the Windows folder, not the destination"},
        // A setup with backups would move the user's docs\guide.txt there, then write this file over it.
        {"a file of the product's Backup folder where another's backup goes", std::string(kSetup) + files +
             "Source=with-backup\n",
         "prod.ini:10: \"Backup\\docs\\GUIDE.TXT\" is where a setup with backups keeps the user's \"docs\\guide.txt\" "
         "while it writes the product's, and would then write over it: give the product's Backup folder another name"},
        // The setup's own names in the destination: its install log, which it holds open while the files
        // are written, and the folder that a setup with backups keeps the replaced files in (a file of
        // that name installs once, and every later run with backups fails).
        {"a file where the setup writes its install log", std::string(kSetup) + files + "Source=own-log\n",
         "prod.ini:10: \"INSTALL.LOG\" is the install log that the setup writes into the destination: give the "
         "product's file another name"},
        {"a file where a setup with backups makes its Backup folder", std::string(kSetup) + files +
             "Source=backup-file/backup\n",
         "prod.ini:10: \"backup\" is the folder where a setup with backups keeps the files it replaces: give the "
         "product's file another name"},
    };
    // This file and the next differ from the setup's own names in purpose only: they lie directly
    // in the folder or are named as the source itself, so their entry names are exactly
    // "INSTALL.LOG" and "backup". The second is lower case, which shows that case does not matter
    // in that comparison.
    Put("own-log/INSTALL.LOG", "the product's notes");
    Put("backup-file/backup", "a script");
    // Made directly, because Put cannot leave a folder without a file in it.
    fs::create_directories(dir / "empty");
    // Its entry name differs from that of payload/Quill.exe in case alone, which counts as the
    // same file on Windows.
    Put("upper/QUILL.EXE", "MZ");
    // Part of payload from here on, so each row that has Source=payload carries it. Code page 1252
    // has this letter and those rows are not disturbed. Code page 1251 lacks it, and the row with
    // CodePage=1251 fails on this name.
    Put("payload/docs/\u00DCber.txt", "u");
    Put("cjk/\u65E5\u672C.txt", "j");
    // The single byte 0xE9 is not valid UTF-8. Such a name can be created where the file system
    // keeps names as plain bytes, as on Linux.
    Put("latin1/caf\xE9.txt", "c");
    // Needs a file system that tells case apart. On another, the second Put would write over the
    // first file and the folder would hold no clash to report.
    Put("cased/\u00DCber.txt", "1");
    Put("cased/\u00FCber.txt", "2");
    // Lands on Backup\docs\GUIDE.TXT, the place where the backup of docs\guide.txt goes, again
    // matched without regard to case.
    Put("with-backup/Backup/docs/GUIDE.TXT", "the product's");
    for (const auto& c : cases) {
        const std::string message = Failure(c.text);
        // When the parse succeeds, message is "" and its prefix cannot equal a row's text, so a
        // fault that goes unnoticed fails here too. The label and the whole message are printed,
        // since the prefix alone may not show what differs.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.what << ": " << message;
    }
    // A Backup folder whose files are no other file's backups is the product's own, and so are the
    // setup's names below the destination's own folder.
    Put("own-backup/Backup/notes.txt", "n");
    EXPECT_EQ(Failure(std::string(kSetup) + files + "Source=own-backup\n"), "");
    Put("below/logs/install.log", "l");
    Put("below/docs/Backup", "b");
    EXPECT_EQ(Failure(std::string(kSetup) + files + "Source=below\n"), "");
}

// The product file is UTF-8, while the settings and entry names that go into the setup are single
// bytes of the product's code page. Both directions of a mistake show up here: text left in UTF-8,
// and text converted with another page than the one given.
TEST_F(BuildProduct, SettingsAndEntryNamesAreWrittenInTheProductsCodePage) {
    Put("payload/docs/\u00DCber.txt", "u");
    const Product western = Parse("[Setup]\nProgramName=Quillm\u00E4te\nCaptionName=Quillm\u00E4te \u20AC 3\n"
                                  "ExeName=Quill.exe\n[Files]\nSource=payload\n");
    // There is no CodePage line, so this is the default.
    EXPECT_EQ(western.codePage, 1252);
    EXPECT_EQ(western.settings.ProgramName, "Quillm\xE4te");
    // The euro sign is byte 0x80 in code page 1252 and three bytes in UTF-8, so a value passed
    // through unconverted would differ.
    EXPECT_EQ(western.settings.CaptionName, "Quillm\xE4te \x80 3");
    EXPECT_NE(western.settingsIni.find("ProgramName=Quillm\xE4te\r\n"), std::string::npos);
    EXPECT_EQ(ParseSetupIni(western.settingsIni), western.settings);
    ASSERT_EQ(western.files.size(), 4u);
    // The literal is split because a hexadecimal escape takes every hex digit that follows it:
    // "\xDCber" would take the "b" and the "e" as well.
    EXPECT_EQ(western.files[3].entryName, "docs\\\xDC" "ber.txt");
    // Two forms of one name: entryName has the bytes stored in the archive, and shownName stays
    // UTF-8.
    EXPECT_EQ(western.files[3].shownName, "docs\\\u00DCber.txt");

    // Both the folder and the file have Cyrillic names, so each part of the path has to be
    // converted, with a plain backslash between the parts.
    Put("cyr/\u041F\u0430\u043F\u043A\u0430/\u0424\u0430\u0439\u043B.txt", "f");  // Папка/Файл.txt
    const Product cyrillic = Parse("[Setup]\nCodePage=1251\nProgramName=\u041A\u0432\u0438\u043B\u043B\n"
                                   "ExeName=Quill.exe\n[Files]\nSource=payload/Quill.exe\nSource=cyr\n");
    EXPECT_EQ(cyrillic.codePage, 1251);
    EXPECT_EQ(cyrillic.settings.ProgramName, "\xCA\xE2\xE8\xEB\xEB");
    ASSERT_EQ(cyrillic.files.size(), 2u);
    EXPECT_EQ(cyrillic.files[1].entryName, "\xCF\xE0\xEF\xEA\xE0\\\xD4\xE0\xE9\xEB.txt");

    // ExeName is compared in the code page, with its letters' case.
    EXPECT_NO_THROW(Parse("[Setup]\nProgramName=Q\nExeName=DOCS\\\u00FC" "ber.txt\n[Files]\nSource=payload\n"));
}

TEST_F(BuildProduct, ReadingAFileResolvesSourcesFromItsFolder) {
    // The file lies in dir/product and its source starts with "..", so it is found only when
    // looked up from the product file's own folder.
    const std::string path = Put("product/quill.ini", std::string(kSetup) + "[Files]\nSource=../payload/Quill.exe\n");
    EXPECT_EQ(ReadProductFile(path, {}).files.size(), 1u);
    try {
        Put("product/bad.ini", std::string(kSetup) + "[Files]\nSource=payload/Quill.exe\n");
        ReadProductFile((dir / "product" / "bad.ini").string(), {});
        FAIL() << "a source relative to the current directory was found";
    } catch (const EIniLine& e) {
        // A position of 0 means that the text starts with the full path that was given, followed
        // by the line, and not with the bare file name.
        EXPECT_EQ(std::string(e.what()).find((dir / "product" / "bad.ini").string() + ":9: "), 0u) << e.what();
    }
}

// Below "C:\\Program Files (x86)\\Quillmate\\" (33 characters, where a 32-bit setup goes on a 64-bit
// Windows) a file's path may have 259 characters and its folder 247; a 64-bit setup's folder is 6 shorter.
TEST_F(BuildProduct, FilesWhosePathsPassWhatWindowsTakesBelowTheDefaultFolderAreNamed) {
    const std::string fits = std::string(222, 'a') + ".txt";                                 // 33 + 226 = 259
    const std::string tooLong = std::string(223, 'b') + ".txt";                              // 260
    // The two parts are 100 and 114 characters with one backslash between them, 215 in all. The
    // folder is one past its limit of 247, although the file in it stays below 259.
    const std::string deepFolder = std::string(100, 'd') + "\\" + std::string(114, 'e');  // 33 + 215 = 248
    // The names are kept with backslashes, as in the messages. For the disk they are turned to
    // "/", which Put needs to make the folders.
    for (const auto& name : {fits, tooLong, deepFolder + "\\f.txt"}) {
        std::string path = name;
        for (char& c : path)
            if (c == '\\') c = '/';
        Put("payload/" + path, "x");
    }
    const Product product = Parse(std::string(kSetup) + "[Files]\nSource=payload\nSource=bin/unnorv.exe\n");

    const auto win32 = FilesPastThePathLimit(product, "win32");
    // The name that makes exactly 259 is not listed, which pins the limit as the last length
    // allowed.
    ASSERT_EQ(win32.size(), 2u);
    EXPECT_NE(win32[0].find("\"" + tooLong + "\" would be a path of 260 characters"), std::string::npos) << win32[0];
    // 248 for the folder and 6 for "\f.txt" make 254. That number is below 259, so the file is
    // listed for its folder alone, and the message names both limits for this reason.
    EXPECT_EQ(win32[1], "\"" + deepFolder + "\\f.txt\" would be a path of 254 characters below C:\\Program Files "
                        "(x86)\\Quillmate, past the 259 Windows takes (247 for its folder): the setup cannot install "
                        "it there");
    // "C:\Program Files" lacks the 6 characters of " (x86)", so the same product gives 254 for the
    // long name and 242 for the deep folder, and both fit.
    EXPECT_TRUE(FilesPastThePathLimit(product, "win64").empty());
}

// TargetPath "%" (or empty, or "%\\") is the program-files folder itself, as the setup expands it: the
// files' paths are measured below "C:\\Program Files (x86)\\" (23 characters), where 236 more fit.
TEST_F(BuildProduct, FilesBelowTheProgramFilesFolderItselfAreMeasuredAsTheSetupPlacesThem) {
    const std::string fits = std::string(232, 'a') + ".txt";     // 23 + 236 = 259
    const std::string tooLong = std::string(233, 'b') + ".txt";  // 260
    Put("payload/" + fits, "x");
    Put("payload/" + tooLong, "x");
    // Three spellings of the same folder. Each has to give one backslash between the folder and
    // the file: counting a second one, or none, would move the 259 and 260 by one and change the
    // list.
    for (const char* target : {"TargetPath=\n", "TargetPath=%\n", "TargetPath=%\\\n"}) {
        SCOPED_TRACE(target);
        const Product product = Parse(std::string("[Setup]\nProgramName=Q\nExeName=Quill.exe\n") + target +
                                      "[Files]\nSource=payload\n");
        // Declared outside the macro because the assignment happens inside it. After a throw it is
        // still empty, and the size check below stops the test before lines[0] is read.
        std::vector<std::string> lines;
        EXPECT_NO_THROW(lines = FilesPastThePathLimit(product, "win32"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "\"" + tooLong + "\" would be a path of 260 characters below C:\\Program Files (x86), "
                            "past the 259 Windows takes (247 for its folder): the setup cannot install it there");
    }
}

// A 32-bit setup program is mapped whole into its 2 GB of address space: past 1 GiB it may not start, and
// the build says so; a 64-bit one has room. Past 2 GiB no setup program is written.
TEST(SetupImageSize, ABigThirtyTwoBitSetupIsWarnedOfAndOnePastTwoGibIsRefused) {
    // The sizes sit on both sides of each limit. Exactly 1 GiB gives no warning and one byte more
    // does, and 0x7FFFFFFF is the largest size accepted. The warning depends on the bitness and
    // the refusal does not, so the refused row, a 64-bit one, expects no warning.
    const struct {
        uint64_t size;
        bool is64;
        bool warned;
        bool refused;
    } cases[] = {
        {1000ull << 20, false, false, false},   // starts under the 32-bit Wine
        {1ull << 30, false, false, false},
        {(1ull << 30) + 1, false, true, false},
        {1100ull << 20, false, true, false},    // does not
        {1100ull << 20, true, false, false},
        {0x7FFFFFFF, true, false, false},
        {0x80000000, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.is64 ? " 64-bit" : " 32-bit"));
        const std::string warning = SetupSizeWarning(c.size, c.is64);
        EXPECT_EQ(!warning.empty(), c.warned) << warning;
        if (c.warned) {
            // The warning opens with the exact size in bytes and also names the option that avoids
            // the problem.
            EXPECT_EQ(warning.find("the setup program is " + std::to_string(c.size) + " bytes"), 0u);
            EXPECT_NE(warning.find("--arch win64"), std::string::npos);
        }
        bool refused = false;
        try {
            CheckSetupSize(c.size);
        } catch (const Exception& e) {
            refused = true;
            // The number is the size in the last row, 0x80000000, the one row that is refused.
            // Another refused row would need its own text here.
            EXPECT_EQ(e.Message(), "the setup program would be 2147483648 bytes, past the 2 GiB a setup program can have");
        }
        EXPECT_EQ(refused, c.refused);
    }
}

// Adds a real program as the stub, a product file on disk and an output path, so the tests run
// RunBuild from the input files to the written setup. The product file is read again at each
// build, so a test changes the product by putting a new quill.ini before it calls Build.
class BuildSetup : public BuildProduct {
protected:
    void SetUp() override {
        // Has to come first, since it empties and fills the folder that the lines below write
        // into. The framework calls the most derived SetUp alone, so the base's would not run
        // otherwise. TearDown is inherited and removes the whole folder.
        BuildProduct::SetUp();
        // Put makes an empty file just to get the path. The copy then needs overwrite_existing,
        // because copy_file treats an existing target as an error.
        stub = Put("stub.exe", "");
        fs::copy_file(test::PeFixtureDir() / "probe64.exe", stub, fs::copy_options::overwrite_existing);
        product = Put("quill.ini", std::string(kSetup) + "[Files]\nSource=payload\nSource=bin/unnorv.exe\n");
        output = (dir / "Setup.exe").string();
    }
    // What the build printed.
    std::string Build(const std::string& fromStub, const std::string& arch = "win64", bool archGiven = false) {
        BuildOptions options;
        options.productFile = product;
        options.output = output;
        options.stub = fromStub;
        options.arch = arch;
        options.archGiven = archGiven;
        // The temporary file is closed, and with that deleted, by the pointer's deleter, also when
        // RunBuild throws.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose);
        RunBuild(options, out.get());
        // Takes the stream back to its start. A stream open for both also needs such a
        // repositioning between writing and reading.
        std::rewind(out.get());
        std::string printed;
        // c is an int so that EOF stays distinct from a byte of 0xFF.
        for (int c = std::fgetc(out.get()); c != EOF; c = std::fgetc(out.get())) printed.push_back(static_cast<char>(c));
        return printed;
    }
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    size_t Count(const std::vector<uint8_t>& image, const std::string& type) {
        size_t count = 0;
        // Adds one for each resource of the type, whatever its name or language, so a second copy
        // under another language is counted and not hidden.
        for (const auto& resource : pe::ReadPeResources(image)) count += resource.type.ToString() == type;
        return count;
    }

    std::string stub, product, output;
};

// The stub already has a TCOMPRESS resource, so the count of 1 shows that the build replaces it.
// SETUPINI is new.
TEST_F(BuildSetup, TheSetupProgramCarriesTheSettingsAndTheArchiveOnce) {
    const auto stubImage = test::ReadFileBytes(stub);
    ASSERT_EQ(Count(stubImage, "TCOMPRESS"), 1u);  // the probe carries an archive resource already
    Build(stub);
    const auto image = test::ReadFileBytes(output);
    EXPECT_EQ(Count(image, "TCOMPRESS"), 1u);
    EXPECT_EQ(Count(image, "SETUPINI"), 1u);
    PeFileResources resources(image);
    EXPECT_EQ(LoadSetupSettings(resources).ProgramName, "Quillmate");
    // The count alone would also be 1 if the stub's archive had been left in place, so the bytes
    // have to differ.
    EXPECT_NE(*FindPeResource(image, "TCOMPRESS", "DATA"), *FindPeResource(stubImage, "TCOMPRESS", "DATA"));
    // The probe's other resources are kept.
    EXPECT_EQ(FindPeResource(image, "TEXT", "TEXT"), FindPeResource(stubImage, "TEXT", "TEXT"));

    // Built again from its own output with other settings: replaced, not added.
    Put("quill.ini", "[Setup]\nProgramName=Quill Two\nExeName=Quill.exe\n[Files]\nSource=payload/Quill.exe\n");
    // The input and the output are the same file here, so the build must be done reading the stub
    // before it replaces the output.
    Build(output);
    const auto again = test::ReadFileBytes(output);
    EXPECT_EQ(Count(again, "TCOMPRESS"), 1u);
    EXPECT_EQ(Count(again, "SETUPINI"), 1u);
    PeFileResources rebuilt(again);
    EXPECT_EQ(LoadSetupSettings(rebuilt).ProgramName, "Quill Two");
}

// The installed size in KB, rounded up, goes into the settings; the version information names the
// product, in place of the stub's (whose other values stay) or as a resource of its own.
TEST_F(BuildSetup, TheSetupCarriesTheInstalledSizeAndVersionInformationNamingTheProduct) {
    // 10 + 5 + 1 + 14 bytes from the fixture and these 3000 give 3030, and 3030 / 1024 is 2.96.
    Put("payload/docs/big.bin", std::string(3000, 'x'));  // with the other four files: 3030 bytes
    Put("quill.ini", std::string(kSetup) + "DisplayVersion=3.1\nPublisher=Quillmate Software\n[Files]\nSource=payload\nSource=bin/unnorv.exe\n");
    Build(stub);
    auto image = test::ReadFileBytes(output);
    PeFileResources resources(image);
    EXPECT_EQ(LoadSetupSettings(resources).EstimatedSize, 3u);  // 2.96 KB, rounded up
    // "#" marks a numeric identifier: type 16 is the version resource of Windows programs, and 1
    // is the name under which it is kept.
    auto version = FindPeResource(image, "#16", "#1");
    ASSERT_TRUE(version);  // the probe has none: added
    pe::VersionInfo info = pe::ReadVersionInfo(*version);
    EXPECT_EQ(*info.Find(u"ProductName"), u"Quillmate");
    EXPECT_EQ(*info.Find(u"FileDescription"), u"Quillmate Setup");
    EXPECT_EQ(*info.Find(u"ProductVersion"), u"3.1");
    EXPECT_EQ(*info.Find(u"CompanyName"), u"Quillmate Software");
    // "3.1" has two numbers, and the missing ones become zero.
    EXPECT_EQ(info.fixed.productVersion, (pe::VersionNumber{3, 1, 0, 0}));

    // A stub with version information of its own (the resource compiler's block).
    pe::PeResourceEditor editor(test::ReadFileBytes(stub));
    // The probe has no version resource, so the tests below need one put in. It has the type and
    // name that the build looks for, and the stub file is then written over with the result.
    editor.Set(pe::ResourceName(16), pe::ResourceName(1), test::PeFixture("version-info.bin"));
    const auto stubBytes = editor.Write();
    std::ofstream(stub, std::ios::binary).write(reinterpret_cast<const char*>(stubBytes.data()),
                                                static_cast<std::streamsize>(stubBytes.size()));
    // Keeps a value that stands for "not found" until the loop meets the version resource. The
    // language matters because a resource is identified by type, name and language: written under
    // another one, the new block would stand beside the stub's instead of replacing it.
    uint16_t stubLanguage = 0xFFFF;
    for (const auto& resource : pe::ReadPeResources(stubBytes))
        if (resource.type.IsId() && resource.type.Id() == 16) stubLanguage = resource.language;
    const struct {
        const char* setup;  // added to kSetup
        const char16_t* productVersion;  // nullptr: none
        pe::VersionNumber fixed;
        const char16_t* company;
    } cases[] = {
        {"DisplayVersion=2.70 beta\n", u"2.70 beta", {}, u"Kelmar Software"},
        {"DisplayVersion=1.2.3.4\nPublisher=Q\n", u"1.2.3.4", {1, 2, 3, 4}, u"Q"},
        {"", nullptr, {}, u"Kelmar Software"},
    };
    for (const auto& c : cases) {
        Put("quill.ini", std::string(kSetup) + c.setup + "[Files]\nSource=payload\n");
        Build(stub);
        image = test::ReadFileBytes(output);
        size_t versions = 0;
        for (const auto& resource : pe::ReadPeResources(image)) {
            if (!resource.type.IsId() || resource.type.Id() != 16) continue;
            // info takes the last block seen, and if there were none it would keep the one from
            // the build before. The count of exactly 1 below is what ties it to this image.
            ++versions;
            EXPECT_EQ(resource.language, stubLanguage);
            info = pe::ReadVersionInfo(resource.data);
        }
        EXPECT_EQ(versions, 1u) << c.setup;
        EXPECT_EQ(*info.Find(u"ProductName"), u"Quillmate") << c.setup;
        EXPECT_EQ(*info.Find(u"FileDescription"), u"Quillmate Setup") << c.setup;
        EXPECT_EQ(*info.Find(u"CompanyName"), c.company) << c.setup;
        if (c.productVersion) {
            // Stops the test before the next line dereferences a null pointer.
            ASSERT_NE(info.Find(u"ProductVersion"), nullptr) << c.setup;
            EXPECT_EQ(*info.Find(u"ProductVersion"), c.productVersion) << c.setup;
        } else {
            EXPECT_EQ(info.Find(u"ProductVersion"), nullptr) << c.setup;
        }
        EXPECT_EQ(info.fixed.productVersion, c.fixed) << c.setup;
        EXPECT_EQ(info.fixed.fileVersion, (pe::VersionNumber{1, 2, 3, 4})) << c.setup;  // the stub's own
        EXPECT_EQ(*info.Find(u"Comments"), u"") << c.setup;
    }
}

TEST(SetupVersionText, TakesTheSettingsBytesInTheProductsCodePage) {
    EXPECT_EQ(VersionText("Quill", 1252), u"Quill");
    // In code page 1252 byte 0x80 is the euro sign and 0x9F is a capital Y with diaeresis. 0x81
    // has no character there and becomes U+FFFD, the replacement character, and does not raise an
    // error.
    EXPECT_EQ(VersionText("Quillm\xE4te \x80 \x9F \x81", 1252), u"Quillm\u00e4te \u20ac \u0178 \uFFFD");
    // Byte 0xE4 is a Cyrillic letter here and a Latin one in 1250 and 1252, so the result shows
    // that the page given is the one used.
    EXPECT_EQ(VersionText("\xC0\xE4", 1251), u"\u0410\u0434");
    EXPECT_EQ(VersionText("\xA3\xE4", 1250), u"\u0141\u00e4");
}

// The three builds fail for different reasons: a source that does not exist, a stub that is not a
// program, and a stub of another architecture. None may touch the earlier output.
TEST_F(BuildSetup, AFailedBuildLeavesTheOutputAlone) {
    Put("Setup.exe", "previous");
    Put("quill.ini", std::string(kSetup) + "[Files]\nSource=payload\nSource=missing.txt\n");
    EXPECT_THROW(Build(stub), EIniLine);
    // The product file is made valid again, so the next two failures come from the stub and not
    // from the missing source.
    Put("quill.ini", std::string(kSetup) + "[Files]\nSource=payload\n");
    EXPECT_THROW(Build((dir / "payload" / "Quill.exe").string()), Exception);  // not a Windows program
    EXPECT_THROW(Build(stub, "win32", true), Exception);                       // a 64-bit stub
    // A file whose name holds "Setup.exe.part" would be a half-written output that a failed build
    // left behind.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("Setup.exe.part"), std::string::npos) << entry.path();
    std::ifstream in(output);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "previous");
}

// The product file is an input of the build, never its output (a stub may be: built again over itself).
TEST_F(BuildSetup, TheOutputIsNeverTheProductFile) {
    // Read before the build, so the check at the end compares with the file as it was.
    const auto productBytes = test::ReadFileBytes(product);
    output = product;
    try {
        Build(stub);
        // ADD_FAILURE lets the test go on, where FAIL would return from it, so the bytes of the
        // product file are compared even when the build wrongly succeeds.
        ADD_FAILURE() << "built over the product file";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "the output \"" + product + "\" is the product file it is built from");
    }
    EXPECT_EQ(test::ReadFileBytes(product), productBytes);
}

// The setup stops expanding once the entries it has passed reach the archive's total size, so an empty
// file after the last file with bytes would never be installed. Every file of the product is installed
// whatever the order of its empty files; a product of nothing but empty files, of which a setup would
// install none, is refused.
TEST_F(BuildSetup, EveryFileIsInstalledAlsoEmptyFilesThatComeLast) {
    Put("empty/first.txt", "");
    Put("empty/second.txt", "");
    // The folder of empty files is the last source, which puts first.txt and second.txt after the
    // last file that has bytes.
    Put("quill.ini", std::string(kSetup) + "[Files]\nSource=payload\nSource=bin/unnorv.exe\nSource=empty\n");
    Build(stub);
    ExtractOptions extract;
    // The setup program itself is given as the archive, so the extraction reads what the build put
    // into it.
    extract.archive = output;
    extract.directory = (dir / "installed").string();
    RunExtract(extract);
    for (const char* name : {"Quill.exe", "docs/a.txt", "docs/guide.txt", "unnorv.exe", "first.txt", "second.txt"})
        EXPECT_TRUE(fs::is_regular_file(dir / "installed" / name)) << name;
    std::error_code error;
    // With an error code, file_size does not throw for a missing file but returns the largest
    // value, so the comparison fails and the test goes on.
    EXPECT_EQ(fs::file_size(dir / "installed" / "second.txt", error), 0u);

    // Quill.exe exists, though empty, so the check for ExeName passes and the build gets as far as
    // the refusal tested here.
    Put("void/Quill.exe", "");
    Put("void/readme.txt", "");
    Put("quill.ini", std::string(kSetup) + "[Files]\nSource=void\n");
    // The build above left a setup here. Without removing it, the last check could not show that
    // the refused build wrote nothing.
    fs::remove(output);
    try {
        Build(stub);
        ADD_FAILURE() << "built a setup that installs nothing";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "the files of [Files] are all empty: a setup program installs none of them");
    }
    EXPECT_FALSE(fs::exists(output));
}

// A signed stub, and a signed setup built again over itself, give the bytes that the unsigned one gives:
// the signature is dropped and the build says so, once. A certificate table that other bytes follow is
// refused, naming the stub, and nothing is written.
TEST_F(BuildSetup, ASignedStubOrSetupLosesItsSignatureAndTheBuildSaysSo) {
    const std::string dropped = "setuppack: removed the stub's Authenticode signature; sign " + output + " again\n";
    const std::string unsignedPrint = Build(stub);
    // The search heeds case, and has to: the folder carries the test's name, with "Signature" in
    // it, and a printed path must not count as a message.
    EXPECT_EQ(unsignedPrint.find("signature"), std::string::npos) << unsignedPrint;
    // The reference for the two comparisons below. They are byte for byte, so equal inputs have to
    // give equal outputs, with nothing in them that depends on the time or the stub's path.
    const auto unsignedBuild = test::ReadFileBytes(output);

    const std::string signedStub = (dir / "signed-stub.exe").string();
    Write(signedStub, test::WithCertificateTable(test::ReadFileBytes(stub), 1500));
    const std::string printed = Build(signedStub);
    EXPECT_EQ(printed.find(dropped), 0u) << printed;
    // The search starts behind the first message, which contains the word itself, so a second
    // mention is what would be found.
    EXPECT_EQ(printed.find("signature", dropped.size()), std::string::npos) << printed;
    EXPECT_EQ(test::ReadFileBytes(output), unsignedBuild);

    // The setup just built gets a certificate table and is then both stub and output.
    Write(output, test::WithCertificateTable(unsignedBuild, 2000));
    EXPECT_EQ(Build(output).find(dropped), 0u);
    EXPECT_EQ(test::ReadFileBytes(output), unsignedBuild);
    EXPECT_FALSE(pe::FindCertificateTable(unsignedBuild));

    auto trailing = test::WithCertificateTable(test::ReadFileBytes(stub), 1500);
    // Eight bytes, the number that the expected message states.
    trailing.insert(trailing.end(), {'m', 'o', 'r', 'e', ' ', 'd', 'a', 't'});
    Write(signedStub, trailing);
    // Removed so that the check at the end shows this build wrote no file.
    fs::remove(output);
    try {
        Build(signedStub);
        ADD_FAILURE() << "built";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()).find("stub \"" + signedStub + "\": PE image has 8 bytes after its certificate table"),
                  0u) << e.what();
    }
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(BuildProduct, TheStubIsLookedForBesideTheToolThenInTheInstalledTreeThenInTheSourceTree) {
    // The tool's folder is prefix/bin, and the installed stubs are in prefix/share, so the second
    // candidate is reached from the folder above the tool's.
    const std::string tool = (dir / "prefix" / "bin").string();
    const std::string source = (dir / "src").string();
    // None of these files exists yet: the candidates are plain names in order of preference, and
    // looking at the disk is left to FindStub.
    const auto candidates = StubCandidates("win64", tool, source);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(fs::path(candidates[0]), dir / "prefix" / "bin" / "stubs" / "setup-win64.exe");
    EXPECT_EQ(fs::path(candidates[1]), dir / "prefix" / "share" / "setuppack" / "stubs" / "setup-win64.exe");
    EXPECT_EQ(fs::path(candidates[2]), dir / "src" / "build" / "win64" / "bin" / "setup.exe");

    try {
        FindStub("win32", tool, source);
        FAIL() << "a stub was found in an empty tree";
    } catch (const Exception& e) {
        // When none is found, the message includes the last place looked in, so the user can see
        // where a stub was expected.
        EXPECT_NE(std::string(e.what()).find(StubCandidates("win32", tool, source)[2]), std::string::npos) << e.what();
    }
    // The stubs are created from the least preferred place to the most preferred. Each new one has
    // to win over those already there, which proves the order. Created the other way round, the
    // first would win each time and the later places would go untested.
    Put("src/build/win64/bin/setup.exe", "MZ");
    EXPECT_EQ(FindStub("win64", tool, source), candidates[2]);
    Put("prefix/share/setuppack/stubs/setup-win64.exe", "MZ");
    EXPECT_EQ(FindStub("win64", tool, source), candidates[1]);
    Put("prefix/bin/stubs/setup-win64.exe", "MZ");
    EXPECT_EQ(FindStub("win64", tool, source), candidates[0]);
    EXPECT_THROW(StubCandidates("arm64", tool, source), Exception);
}

}  // namespace
}  // namespace sp
