// Reading what the uninstaller is given: the command line, the install log's lines, and which paths it
// will act on, with the names Windows holds as they stand.
#include <gtest/gtest.h>

#include "format/WindowsNames.h"
#include "uninstall/CommandLine.h"
#include "uninstall/InstallLogReader.h"
#include "uninstall/PlainPath.h"

namespace sp {
namespace {

// The log path is never split at blanks, since the entry the setup writes leaves it unquoted: what
// follows the program is taken whole, and only blanks, line ends or quotes around it are dropped.
// The two blanks inside "D:\A  B" therefore survive.
TEST(UninstallCommandLine, TakesTheWholeRestAsTheLogPath) {
    // Where the program stops is the hard part. In "UNNORV.EXE C:\Tools\app.exe dir\install.log"
    // it stops at the first ".exe", whatever its case, so the second one stays in the log path. A
    // bare "unnorv" stops at the blank. A line with no path, or an empty one, gives an empty
    // string.
    const struct {
        const char* commandLine;
        const char* logPath;
    } cases[] = {
        // The uninstall entry as the setup writes it, with and without quotes around the program.
        {"C:\\WINDOWS\\unnorv.exe C:\\Program Files\\Norvane\\install.log", "C:\\Program Files\\Norvane\\install.log"},
        {"\"C:\\WINDOWS\\unnorv.exe\" C:\\Program Files\\Norvane\\install.log",
         "C:\\Program Files\\Norvane\\install.log"},
        // A Windows directory with blanks, unquoted: the program path ends after ".exe".
        {"C:\\My Windows\\unnorv.exe C:\\Program Files\\Norvane\\install.log",
         "C:\\Program Files\\Norvane\\install.log"},
        {"\"C:\\My Windows\\unnorv.exe\" D:\\A  B\\install.log", "D:\\A  B\\install.log"},
        // Blanks around the path, a quoted log path, a bare program name.
        {"  unnorv.exe   C:\\Norvane\\install.log  \r\n", "C:\\Norvane\\install.log"},
        {"unnorv \"C:\\Program Files\\Norvane\\install.log\"", "C:\\Program Files\\Norvane\\install.log"},
        {"UNNORV.EXE C:\\Tools\\app.exe dir\\install.log", "C:\\Tools\\app.exe dir\\install.log"},
        {"\"C:\\WINDOWS\\unnorv.exe\"", ""},
        {"C:\\WINDOWS\\unnorv.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogPathFromCommandLine(c.commandLine), c.logPath) << c.commandLine;
}

// SITES.INI is there twice on purpose, copied and later created in another case. Windows takes
// both spellings for one file, but the parser has to report each line as written.
constexpr const char* kExampleLog =
    "*** Install started: 11/8/2000 10:13:48 AM\r\n"
    "AppName: Norvane\r\n"
    "Copy: C:\\Program Files\\Norvane\\Norvane.exe\r\n"
    "Copy: C:\\Program Files\\Norvane\\SITES.INI\r\n"
    "RegKey: ftp\\shell\\open\\command\r\n"
    "CreateFile: C:\\WINDOWS\\Desktop\\Norvane.lnk\r\n"
    "CreateFile: C:\\Program Files\\Norvane\\sites.ini\r\n"
    "*** Install Completed: 11/8/2000 10:14:02 AM\r\n";

// Comparing whole vectors pins the order and spelling of the entries as well as the list each tag
// goes to.
TEST(InstallLogParse, SortsLinesByTag) {
    const LoggedInstallation log = ParseInstallLog(kExampleLog);
    EXPECT_TRUE(log.started);
    EXPECT_TRUE(log.completed);
    EXPECT_EQ(log.appName, "Norvane");
    EXPECT_EQ(log.copied, (std::vector<std::string>{"C:\\Program Files\\Norvane\\Norvane.exe",
                                                    "C:\\Program Files\\Norvane\\SITES.INI"}));
    EXPECT_EQ(log.registryKeys, std::vector<std::string>{"ftp\\shell\\open\\command"});
    EXPECT_EQ(log.createdFiles, (std::vector<std::string>{"C:\\WINDOWS\\Desktop\\Norvane.lnk",
                                                          "C:\\Program Files\\Norvane\\sites.ini"}));
    // Nothing may land here for a well-formed log, so the start, completion and AppName lines have
    // to be recognised too.
    EXPECT_TRUE(log.unknownLines.empty());
    EXPECT_TRUE(LooksLikeInstallLog(log));
}

// The last line has no line end and still counts as a copied file. A missing completion line only
// leaves the flag unset; the text still passes as an install log, so an installation that stopped
// early can be read.
TEST(InstallLogParse, AcceptsBareLineFeedsAndARunThatEndedEarly) {
    const LoggedInstallation log = ParseInstallLog("*** Install started: 1/1/2024\nAppName: Norvane\nCopy: C:\\N\\A.TXT");
    EXPECT_TRUE(LooksLikeInstallLog(log));
    EXPECT_FALSE(log.completed);
    EXPECT_EQ(log.copied, std::vector<std::string>{"C:\\N\\A.TXT"});
}

// A tag counts only with its exact case, at the start of the line and with the blank after its
// colon. A near miss is kept as an unknown line and never acted on as a path.
TEST(InstallLogParse, TagsMustMatchExactly) {
    const LoggedInstallation log = ParseInstallLog(
        "*** Install started: x\r\nappname: Other\r\nAppName: Norvane\r\nAppName: Second\r\ncopy: C:\\X\r\n"
        "Copy:C:\\Y\r\n Copy: C:\\Z\r\n\r\n");
    EXPECT_EQ(log.appName, "Norvane");  // the first one counts
    EXPECT_TRUE(log.copied.empty());
    // The four are "appname:", "copy:", "Copy:" with no blank after it and "Copy:" with a blank
    // before it. That leaves no room for the second AppName or the empty line, which are passed
    // over without being reported.
    EXPECT_EQ(log.unknownLines.size(), 4u);
}

// The start line has to come first: the first case holds both required lines, but in the wrong
// order. An AppName tag with nothing after it is as bad as none, and empty text is refused without
// any special handling by the caller.
TEST(InstallLogParse, WithoutStartLineOrNameItIsNoInstallLog) {
    EXPECT_FALSE(LooksLikeInstallLog(ParseInstallLog("AppName: Norvane\r\n*** Install started: x\r\n")));
    EXPECT_FALSE(LooksLikeInstallLog(ParseInstallLog("*** Install started: x\r\nCopy: C:\\A\r\n")));
    EXPECT_FALSE(LooksLikeInstallLog(ParseInstallLog("*** Install started: x\r\nAppName: \r\n")));
    EXPECT_FALSE(LooksLikeInstallLog(ParseInstallLog("")));
}

// A path passes only if every part of it stands for itself, so folders are checked like the last
// name: "C:\LPT9\a.txt" fails for its folder. The "..\..\" case shows the need, as it begins in
// the product's folder yet resolves to C:\WINDOWS\win.ini. A drive root or a closing backslash
// names no file and fails too.
TEST(PlainFullPath, OnlyDrivePathsThatNameOnePlace) {
    const struct {
        const char* path;
        bool plain;
    } cases[] = {
        {"C:\\Program Files\\Norvane\\README.TXT", true},
        {"d:\\x", true},
        {"\\\\server\\share\\Norvane\\a.txt", false},  // a network path
        {"\\\\.\\C:\\Norvane\\a.txt", false},           // device paths
        {"\\\\?\\C:\\Norvane\\a.txt", false},
        {"C:\\Norvane\\CON", false},                     // device names, with any extension
        {"C:\\Norvane\\nul.txt", false},
        {"C:\\Norvane\\Com1.log", false},
        {"C:\\LPT9\\a.txt", false},
        {"C:\\Norvane\\COM10.txt", true},
        {"C:\\Norvane\\CONSOLE.TXT", true},
        {"C:\\Norvane.\\a.txt", false},                 // the system would drop the dot
        {"C:\\Norvane\\a.txt ", false},
        {"C:\\Norvane\\...", false},
        {"C:\\", false},
        {"C:", false},
        {"C:relative.txt", false},
        {"relative.txt", false},
        {"\\WINDOWS\\win.ini", false},
        {"\\\\server\\share", false},
        {"C:\\Program Files\\Norvane\\..\\..\\WINDOWS\\win.ini", false},
        {"C:\\Norvane\\.\\a.txt", false},
        {"C:\\Norvane\\\\a.txt", false},
        {"C:\\Norvane\\", false},
        {"C:\\WINDOWS\\*.*", false},
        {"C:\\Norvane\\a?.txt", false},
        {"C:\\Norvane\\a.txt:stream", false},
        {"C:/Norvane/a.txt", false},
        {"C:\\Norvane\\a\tb.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlainFullPath(c.path), c.plain) << c.path;
}

// Some names break two rules, and the table fixes which one is reported: "CON." is a trailing dot
// before it is a device, while "." and ".." count as empty though "..." does not. The device check
// looks at the part before the first dot without its closing blanks, so "AUX  .tar.gz" is AUX but
// "NUL x.txt" is an ordinary name.
TEST(WindowsFileName, OneNameAsItStandsWithTheReasonWhenNot) {
    using enum WindowsNameFault;
    // Literals such as "\xDC" "ber" are split because a hex escape takes in every hex digit that
    // follows; joined up, the b and e would become part of the character's number.
    const struct {
        const char* name;
        WindowsNameFault fault;
    } cases[] = {
        {"README.TXT", None},
        {"CONSOLE.TXT", None},
        {"COM10", None},
        {"LPT", None},
        {"a.b.c", None},
        {".hidden", None},
        {"a b", None},
        {"\xDC" "ber", None},    // a letter of a code page
        {"\u00DC" "ber", None},  // the same as UTF-8
        {"NUL\u00E9", None},
        {"NUL x.txt", None},  // a blank inside the name is the name's own
        {"CON Notes.txt", None},
        {" NUL.txt", None},
        {"", Empty},
        {".", Empty},
        {"..", Empty},
        {"CON", DeviceName},
        {"con.txt", DeviceName},
        {"Com1.log", DeviceName},
        {"LPT9", DeviceName},
        {"aux.tar.gz", DeviceName},
        {"Prn", DeviceName},
        {"NUL .txt", DeviceName},  // blanks before the extension: still the device
        {"com1 .log", DeviceName},
        {"AUX  .tar.gz", DeviceName},
        {"x.", TrailingDotOrBlank},
        {"y ", TrailingDotOrBlank},
        {"...", TrailingDotOrBlank},
        {"CON.", TrailingDotOrBlank},
        {"a?b", Character},
        {"*.*", Character},
        {"a<b", Character},
        {"a>b", Character},
        {"a|b", Character},
        {"q\"q", Character},
        {"a:b", Character},
        {"a/b", Character},
        {"a\\b", Character},
        {"a\tb", Character},
        {"line\nbreak", Character},
        {"a\x01" "b", Character},
        {"a\x1F", Character},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowsNameFaultOf(c.name), c.fault) << c.name;
        // The yes-or-no check has to agree with the reason for each name, so a new fault can't be
        // added to one and missed by the other.
        EXPECT_EQ(IsWindowsFileName(c.name), c.fault == None) << c.name;
    }
}

}  // namespace
}  // namespace sp
