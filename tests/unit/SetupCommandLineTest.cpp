// The setup's command line, case by case: what each argument string gives, and which are refused.
#include <gtest/gtest.h>

#include "setup/SetupCommandLine.h"

namespace sp {
namespace {

// Runs the setup's argument parser over a table of argument strings and holds the usage text to
// the switches and exit codes it must mention. One test takes the rows in turn, checks the flags
// and the log path in every row, and then either the destination or a piece of the error text. The
// rows share no state, so one can be added or moved without touching the others.
struct Case {
    const char* arguments;
    bool silent;
    const char* destination;
    const char* logPath;
    bool noBackup;
    bool noIcons;
    bool help;
    const char* errorHas;  // "" when the command line is good
};

// In a refused row the destination column is not compared, but the flags still are. In the row
// that puts /NOICONS after an unquoted /D= path, noIcons is expected to stay false, because /D=
// has taken the rest of the line as its path.
const Case kCases[] = {
    {"", false, "", "", false, false, false, ""},
    {"   ", false, "", "", false, false, false, ""},
    {"/S", true, "", "", false, false, false, ""},
    {"/s", true, "", "", false, false, false, ""},
    {"/VERYSILENT", true, "", "", false, false, false, ""},
    {"/verysilent /nobackup /NoIcons", true, "", "", true, true, false, ""},
    {"/?", false, "", "", false, false, true, ""},
    // NSIS's destination: the rest of the line, blanks and all, unquoted; trailing blanks dropped.
    {"/S /D=C:\\Other Place\\Quill", true, "C:\\Other Place\\Quill", "", false, false, false, ""},
    {"/S /d=C:\\Other Place\\Quill   ", true, "C:\\Other Place\\Quill", "", false, false, false, ""},
    {"/S /D=C:\\Other Place\\Quill /NOICONS", true, "", "", false, false, false, "not a plain folder path"},
    {"/S /D=\"C:\\Other Place\\Quill\"", true, "C:\\Other Place\\Quill", "", false, false, false, ""},
    {"\"/D=C:\\Other Place\\Quill\" /S", true, "C:\\Other Place\\Quill", "", false, false, false, ""},
    {"/D=C:\\Apps\\Quill\\", false, "C:\\Apps\\Quill", "", false, false, false, ""},
    {"/S /D=D:/Apps/Quill", true, "D:\\Apps\\Quill", "", false, false, false, ""},
    // Inno's destination: one argument, quoted where it holds blanks.
    {"/DIR=\"C:\\Other Place\\Quill\" /S", true, "C:\\Other Place\\Quill", "", false, false, false, ""},
    {"/dir=C:\\Quill /log=\"C:\\logs\\setup run.txt\"", false, "C:\\Quill", "C:\\logs\\setup run.txt", false, false, false, ""},
    {"\"/LOG=C:\\a b.txt\" /S", true, "", "C:\\a b.txt", false, false, false, ""},
    // Refused.
    {"/X", false, "", "", false, false, false, "unknown switch /X"},
    {"/SILENT", false, "", "", false, false, false, "unknown switch /SILENT"},
    {"install", false, "", "", false, false, false, "\"install\" is not a switch"},
    {"/S=1", false, "", "", false, false, false, "/S takes no value"},
    {"/LOG", false, "", "", false, false, false, "/LOG needs a value"},
    {"/LOG=", false, "", "", false, false, false, "/LOG needs a value"},
    {"/DIR=", false, "", "", false, false, false, "/DIR needs a value"},
    {"/S /D=", true, "", "", false, false, false, "/D= needs a folder"},
    {"/S /D=Quill", true, "Quill", "", false, false, false, "not a full path"},
    {"/S /D=\\Apps\\Quill", true, "\\Apps\\Quill", "", false, false, false, "not a full path"},
    {"/S /D=C:Apps", true, "C:Apps", "", false, false, false, "not a full path"},
    {"/S /DIR=..\\Quill", true, "..\\Quill", "", false, false, false, "not a full path"},
    {"/S /D=\\\\server\\share\\Quill", true, "\\\\server\\share\\Quill", "", false, false, false, "not a full path"},
    {"/S /D=C:\\", true, "C:\\", "", false, false, false, "root of a drive"},
    // The Windows folder, however it is spelled: the uninstaller would not act on its log. A folder below
    // it is the product's own.
    {"/S /D=C:\\Windows", true, "", "", false, false, false, "is the Windows folder"},
    {"/S /D=c:/windows/", true, "", "", false, false, false, "is the Windows folder"},
    {"/S /DIR=\"C:\\WINDOWS\\\\\"", true, "", "", false, false, false, "is the Windows folder"},
    {"/S /D=C:\\Windows\\Quill", true, "C:\\Windows\\Quill", "", false, false, false, ""},
    {"/S /D=C:\\Apps\\..\\Quill", true, "C:\\Apps\\..\\Quill", "", false, false, false, "not a plain folder path"},
    {"/S /D=C:\\Apps\\\\Quill", true, "C:\\Apps\\\\Quill", "", false, false, false, "not a plain folder path"},
    {"/S /D=C:\\Apps\\Qu*ll", true, "C:\\Apps\\Qu*ll", "", false, false, false, "not a plain folder path"},
    {"/S /DIR=\"C:\\Apps\\Quill", true, "", "", false, false, false, "a quote is not closed"},
    // A fault does not hide a later /S or /LOG: the fault is reported the way the caller asked for.
    {"/X /S /LOG=C:\\run.txt", true, "", "C:\\run.txt", false, false, false, "unknown switch /X"},
    {"/LOG=C:\\run.txt /S /D=Quill", true, "Quill", "C:\\run.txt", false, false, false, "not a full path"},
};

TEST(SetupCommandLine, EachArgumentStringGivesItsSwitchesOrItsFault) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments);
        // The Windows folder is passed in, so the rows do not depend on where the test machine
        // keeps its own. It is in capitals while rows write C:\Windows and c:/windows/, which
        // match only if case, slash direction and a trailing separator are ignored.
        const SetupCommandLine line = ParseSetupCommandLine(c.arguments, "C:\\WINDOWS");
        // These checks stand before the branch because a refused line must still report them: "/X
        // /S /LOG=C:\run.txt" fails on /X, yet silent is true and the log path is set.
        EXPECT_EQ(line.silent, c.silent);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.noBackup, c.noBackup);
        EXPECT_EQ(line.noIcons, c.noIcons);
        EXPECT_EQ(line.logPath, c.logPath);
        // An empty fragment needs its own branch: find would match it at position 0 of whatever
        // error came back, so a good row would pass even with a fault reported.
        if (*c.errorHas == '\0') {
            EXPECT_EQ(line.error, "");
            EXPECT_EQ(line.destination, c.destination);
        } else {
            EXPECT_NE(line.error.find(c.errorHas), std::string::npos) << line.error;
        }
    }
}

TEST(SetupCommandLine, UsageNamesEverySwitchAndExitCode) {
    const std::string usage = SetupUsageText();
    for (const char* word : {"/S", "/VERYSILENT", "/D=", "/DIR=", "/NOBACKUP", "/NOICONS", "/LOG=", "/?"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // The digit is tied to the start of a line and a following tab, so a 3 elsewhere in the text
    // does not count for code 3. Code 0 needs a line break before it too, so it cannot open the
    // text. A code above 5 is checked only once this bound is raised.
    for (int code = 0; code <= 5; ++code)
        EXPECT_NE(usage.find("\r\n" + std::to_string(code) + "\t"), std::string::npos) << code;
}

}  // namespace
}  // namespace sp
