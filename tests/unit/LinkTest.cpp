// TLink over the simulated registry, file system and shell links: where links go, what they hold, and
// how a missing shell folder is reported.
#include <gtest/gtest.h>

#include <functional>

#include "components/Link.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimShellLinks.h"

namespace sp {
namespace {

constexpr auto HKCU = RegistryRoot::CurrentUser;
const std::string kTarget = "C:\\Program Files\\Norvane\\norvane.exe";

// Gives each test its own registry, file system and link recorder, with a link whose description,
// target and options are set. Tests add at least the LinkFolder where they create a link.
class LinkTest : public ::testing::Test {
protected:
    LinkTest() {
        link.Description = "Norvane";
        link.FileName = kTarget;
        link.Options = {ldoUseDesc, ldoUseIcon, ldoUseWorkDir};
    }

    // Returns the message of the registry exception that CreateLink raises. Other exception types
    // pass through and fail the test.
    std::string RaisedMessage() {
        try {
            link.CreateLink();
        } catch (const ERegistryException& e) {
            return e.Message();
        }
        // This text matches none of the expected messages, so a call that does not raise shows up
        // as a mismatch.
        return "(nothing raised)";
    }

    SimFileSystem fs;
    std::unique_ptr<sim::SimRegistry> registry = sim::MakeFreshWindowsRegistry();
    sim::SimShellLinks links{fs};
    // Members are built in declaration order, and this one is constructed from the three above, so
    // it has to stay last.
    TLink link{*registry, fs, links};
};

TEST_F(LinkTest, DesktopLinkWithTheSetupsOptions) {
    link.Arguments = "ignored without ldoUseArgs";
    link.LinkFolder = "Desktop";
    EXPECT_EQ(link.CreateLink(), "C:\\WINDOWS\\Desktop\\Norvane.lnk");

    ASSERT_EQ(links.Links().size(), 1u);
    const auto& written = links.Links()[0];
    EXPECT_EQ(written.linkPath, "C:\\WINDOWS\\Desktop\\Norvane.lnk");
    EXPECT_EQ(written.savedPath, written.linkPath);
    EXPECT_EQ(written.status, kStatusOk);
    const TLinkData& data = written.data;
    EXPECT_EQ(data.FileName, kTarget);
    EXPECT_EQ(data.Description, "Norvane");
    // Each option is one bit: the description is bit 0, and the icon and work directory take bits
    // 2 and 3. Bit 1, the arguments, stays clear although Arguments was set, and the file below
    // has no Arguments line.
    EXPECT_EQ(data.Options.Bits(), 0b001101);
    EXPECT_EQ(data.WorkDir, "C:\\Program Files\\Norvane\\");
    // The icon option is on but no icon is given, so the file gets an empty path and index 0,
    // written as ",0".
    EXPECT_EQ(data.IconPath, "");
    EXPECT_EQ(data.IconIndex, 0);
    EXPECT_EQ(data.ShowCmd, 0);
    EXPECT_EQ(data.HotKey, 0);
    // The lookup uses lower case on purpose of the check: the simulated file system finds names
    // regardless of case.
    EXPECT_EQ(fs.FileText("c:\\windows\\desktop\\norvane.lnk"),
              "[ShellLink]\r\nTarget=" + kTarget +
                  "\r\nDescription=Norvane\r\nIconLocation=,0\r\n"
                  "WorkingDirectory=C:\\Program Files\\Norvane\\\r\n");
}

// The part of LinkFolder before the first backslash names a registry value, and the rest is
// appended to that value as it stands. A backslash, the description and ".lnk" follow. Nothing is
// normalised, so "Programs\\" and a value that itself ends in a backslash both give a doubled
// separator.
TEST_F(LinkTest, LinkPathComposition) {
    registry->SetString(HKCU, sim::kShellFoldersKey, "Trailing", "C:\\WINDOWS\\Trailing\\");
    // An empty value name sets the key's default value, which is what a LinkFolder starting with a
    // backslash looks up.
    registry->SetString(HKCU, sim::kShellFoldersKey, "", "C:\\WINDOWS\\Default");
    registry->SetValue(HKCU, sim::kShellFoldersKey, "Expand", {sim::SimValueType::ExpandString, "%windir%\\X"});
    struct Case {
        std::string linkFolder, description, expected;
    } cases[] = {
        {"Programs", "Norvane", "C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk"},
        {"programs\\Norvane\\Tools", "Norvane", "C:\\WINDOWS\\Start Menu\\Programs\\Norvane\\Tools\\Norvane.lnk"},
        {"Programs\\", "Norvane", "C:\\WINDOWS\\Start Menu\\Programs\\\\Norvane.lnk"},
        {"Trailing", "Norvane", "C:\\WINDOWS\\Trailing\\\\Norvane.lnk"},
        {"\\Group", "Norvane", "C:\\WINDOWS\\Default\\Group\\Norvane.lnk"},  // the key's default value
        {"Expand", "Norvane", "%windir%\\X\\Norvane.lnk"},                  // used unexpanded
        {"SendTo", "", "C:\\WINDOWS\\SendTo\\.lnk"},
        {"Start Menu", "Norvane 2.70", "C:\\WINDOWS\\Start Menu\\Norvane 2.70.lnk"},
    };
    for (const auto& c : cases) {
        link.LinkFolder = c.linkFolder;
        link.Description = c.description;
        EXPECT_EQ(link.CreateLink(), c.expected) << c.linkFolder;
        // The recorder keeps the links of earlier cases, so the newest is at the back.
        EXPECT_EQ(links.Links().back().linkPath, c.expected);
    }
}

TEST_F(LinkTest, CreatesTheFolderWithEveryMissingLevel) {
    link.LinkFolder = "Programs\\Norvane\\Tools";
    const auto path = link.CreateLink();
    // The file system starts without this folder, so finding it shows that parents are created
    // too.
    EXPECT_TRUE(fs.DirectoryExists("C:\\WINDOWS\\Start Menu"));
    EXPECT_TRUE(fs.DirectoryExists("C:\\WINDOWS\\Start Menu\\Programs\\Norvane\\Tools"));
    EXPECT_TRUE(fs.FileExists(path));
    EXPECT_EQ(links.Links().back().status, kStatusOk);
}

TEST_F(LinkTest, WorkDirIsTheTargetsDirectory) {
    link.LinkFolder = "Desktop";
    // The directory is everything up to and including the last backslash or colon. A bare file
    // name has neither and gives an empty string.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\A\\B\\prog.exe", "C:\\A\\B\\"}, {"prog.exe", ""}, {"D:prog.exe", "D:"}, {"C:\\prog.exe", "C:\\"}};
    for (const auto& [fileName, workDir] : cases) {
        link.FileName = fileName;
        link.CreateLink();
        EXPECT_EQ(links.Links().back().data.WorkDir, workDir) << fileName;
        EXPECT_EQ(links.Links().back().data.FileName, fileName);
    }
}

TEST_F(LinkTest, OptionsThatTLinkHasNoValuesForWriteZero) {
    link.LinkFolder = "Desktop";
    link.Arguments = "-x ftp://host";
    // This replaces the fixture's options, so the Description and WorkingDirectory lines disappear
    // from the file. The description still names the link file.
    link.Options = {ldoUseArgs, ldoUseHotKey, ldoUseShowCmd};
    link.CreateLink();
    EXPECT_EQ(links.Links().back().data.Arguments, "-x ftp://host");
    EXPECT_EQ(fs.FileText("C:\\WINDOWS\\Desktop\\Norvane.lnk"),
              "[ShellLink]\r\nTarget=" + kTarget + "\r\nArguments=-x ftp://host\r\nHotKey=0\r\nShowCmd=0\r\n");
}

TEST_F(LinkTest, MissingShellFolderRaisesAndCreatesNothing) {
    // A value of the wrong type is reported differently from a missing one, while an empty string
    // counts as missing.
    registry->SetValue(HKCU, sim::kShellFoldersKey, "Binary", {sim::SimValueType::Binary, "\x01\x02"});
    registry->SetString(HKCU, sim::kShellFoldersKey, "Empty", "");
    // The messages quote only the part before the first backslash, which is the value name that
    // was looked up.
    const std::pair<std::string, std::string> cases[] = {
        {"Nowhere", "\"Nowhere\" item not found in registry"},
        {"Empty\\Sub", "\"Empty\" item not found in registry"},
        {"\\Sub", "\"\" item not found in registry"},  // the default value is not set
        {"", "\"\" item not found in registry"},
        {"Binary", "Invalid data type for 'Binary'"},
    };
    for (const auto& [linkFolder, message] : cases) {
        link.LinkFolder = linkFolder;
        EXPECT_EQ(RaisedMessage(), message) << linkFolder;
    }
    // Deleting the whole key comes after the loop because the cases above need it to exist. The
    // error then names the key instead of a value.
    registry->DeleteKey(HKCU, sim::kShellFoldersKey);
    link.LinkFolder = "Desktop";
    EXPECT_EQ(RaisedMessage(),
              "Folder key \"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\" not found");
    // The lookup fails before anything is written, so after all these attempts there is no link,
    // file or folder.
    EXPECT_TRUE(links.Links().empty());
    EXPECT_TRUE(fs.AllFiles().empty());
    EXPECT_FALSE(fs.DirectoryExists("C:\\WINDOWS\\Desktop"));
}

TEST_F(LinkTest, GetShellFolderReturnsTheValueUnchanged) {
    // The value name is matched without regard to case, and the result has no trailing backslash
    // added.
    EXPECT_EQ(link.GetShellFolder("sendto"), "C:\\WINDOWS\\SendTo");
    EXPECT_THROW(link.GetShellFolder("NoSuch"), ERegistryException);
}

TEST_F(LinkTest, FailedWritesAreNotReported) {
    link.LinkFolder = "Desktop";
    links.FailWith(sim::kStatusFail);
    // CreateLink returns the composed path even when the save fails; here the failure is visible
    // only in the recorded status and the absent file.
    EXPECT_EQ(link.CreateLink(), "C:\\WINDOWS\\Desktop\\Norvane.lnk");
    EXPECT_TRUE(fs.DirectoryExists("C:\\WINDOWS\\Desktop"));  // the folder was made all the same
    EXPECT_FALSE(fs.FileExists("C:\\WINDOWS\\Desktop\\Norvane.lnk"));
    EXPECT_TRUE(StatusFailed(links.Links().back().status));

    links.Succeed();  // a folder on a drive that does not exist cannot be made
    // Failure is no longer forced here, so the error status comes from the path itself.
    registry->SetString(HKCU, sim::kShellFoldersKey, "Desktop", "Q:\\Desktop");
    EXPECT_EQ(link.CreateLink(), "Q:\\Desktop\\Norvane.lnk");
    EXPECT_EQ(links.Links().back().status, sim::kStatusPathNotFound);
}

TEST_F(LinkTest, OverlongLinkPathReachesTheSaveEmpty) {
    const std::string folder = "C:\\WINDOWS\\Start Menu\\Programs\\";
    link.LinkFolder = "Programs";
    // Windows path buffers hold 260 characters including the terminator, so 259 is the longest
    // path that fits and 260 the first that does not.
    for (const std::size_t pathLength : {259u, 260u, 300u}) {
        // The folder already ends in a backslash, so only the 4 characters of ".lnk" are taken
        // off. With a 31-character folder, a path of 259 needs a description of 224.
        link.Description = std::string(pathLength - folder.size() - 4, 'x');
        const std::string expected = folder + link.Description + ".lnk";
        ASSERT_EQ(expected.size(), pathLength);
        EXPECT_EQ(link.CreateLink(), expected);
        const auto& written = links.Links().back();
        EXPECT_EQ(written.linkPath, expected);
        // The requested path is recorded in full either way; only the path that reaches the save
        // becomes empty, and that save fails.
        EXPECT_EQ(written.savedPath, pathLength <= 259 ? expected : "") << pathLength;
        EXPECT_EQ(StatusFailed(written.status), pathLength > 259) << pathLength;
    }
}

TEST(TLinkDataOptions, OneBytePerMemberOrdinal) {
    TLinkDataOptions options{ldoUseDesc, ldoUseShowCmd};
    // 0x21 is bit 0 for the description plus bit 5 for the show command.
    EXPECT_EQ(options.Bits(), 0x21);
    EXPECT_TRUE(options.Contains(ldoUseShowCmd));
    EXPECT_FALSE(options.Contains(ldoUseArgs));
    options.Exclude(ldoUseDesc);
    options.Include(ldoUseHotKey);
    // Dropping bit 0 and adding bit 4 for the hot key turns 0x21 into 0x30.
    EXPECT_EQ(options, TLinkDataOptions::FromByte(0x30));
    EXPECT_TRUE(TLinkDataOptions{}.Empty());
    EXPECT_EQ(sizeof(TLinkDataOptions), 1u);
}

}  // namespace
}  // namespace sp
