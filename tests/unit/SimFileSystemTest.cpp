/*
 * Pins down how the simulated Windows drive behaves, from the parsing of path text to streams,
 * sharing, attributes, free space and directories, and how embedded resources are looked up. No
 * test shares a file system with another, so they can run in any order. A test typically seeds
 * files with PutFile, acts through Open or a drive call, and reads the result back with FileText,
 * AllFiles or GetAttributes. A refused Open throws, while DeleteFile, MoveFile and CreateDirectory
 * return false. A stream holds its claim on the file until it is destroyed, so closing it is part
 * of the steps.
 */
#include <gtest/gtest.h>

#include "base/PlatformErrors.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimModuleResources.h"
#include "platform/sim/SimPath.h"

namespace sp {
namespace {

// The current directory is C:\WORK, so a bare name and one with C: both land there, while
// D:NAME.TXT falls back to the root of D: because the current path covers one drive. Going up past
// the root stops there: C:\A\..\..\..\B becomes C:\B. Trailing dots and spaces are dropped, and
// case is kept as written.
TEST(SimPath, ResolvesTheWaysAWindowsPathCanBeWritten) {
    const SimPath current{'C', {"WORK"}};
    struct Case {
        const char* path;
        const char* full;  // "" = refused
    };
    const Case cases[] = {
        {"C:\\A\\B.TXT", "C:\\A\\B.TXT"},
        {"c:/a//b.txt", "C:\\a\\b.txt"},
        {"\\TOOLS\\X.EXE", "C:\\TOOLS\\X.EXE"},
        {"NAME.TXT", "C:\\WORK\\NAME.TXT"},
        {"C:NAME.TXT", "C:\\WORK\\NAME.TXT"},
        {"D:NAME.TXT", "D:\\NAME.TXT"},
        {"C:\\A\\..\\..\\..\\B", "C:\\B"},
        {"C:\\A\\.\\B\\", "C:\\A\\B"},
        {"C:\\NAME.  ", "C:\\NAME"},
        {"C:\\", "C:\\"},
        {"", ""},
        {"\\\\SERVER\\SHARE\\X", ""},
        {"C:\\A?B", ""},
        {"C:\\A\\B:C", ""},
        {"C:\\A\tB", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseSimPath(c.path, current);
        EXPECT_EQ(parsed ? parsed->Text() : std::string(), c.full) << c.path;
    }
    // Three characters of root and 256 of name make 259, which is accepted; 260 is not, matching
    // the Windows MAX_PATH of 260 that counts the terminating null.
    EXPECT_TRUE(ParseSimPath("C:\\" + std::string(256, 'A'), current));
    EXPECT_FALSE(ParseSimPath("C:\\" + std::string(257, 'A'), current));
}

TEST(SimFileSystem, AFreshSystemHasDriveCWithTheWindowsDirectory) {
    SimFileSystem fs;
    EXPECT_EQ(fs.Drives(), std::vector<std::string>{"C:\\"});
    EXPECT_EQ(fs.CurrentDrive(), 'C');
    EXPECT_EQ(fs.WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_TRUE(fs.DirectoryExists("c:\\windows\\"));
    EXPECT_FALSE(fs.FileExists("C:\\WINDOWS"));
    EXPECT_TRUE(fs.AllFiles().empty());
}

TEST(SimFileSystem, NamesCompareWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    SimFileSystem fs;
    // PutFile creates the directories missing on the way, which Open with CreateExclusive refuses
    // to do.
    fs.PutFile("C:\\Program Files\\Norvane\\ReadMe.txt", "hello");
    EXPECT_EQ(fs.FileText("c:\\PROGRAM FILES\\norvane\\README.TXT"), "hello");
    EXPECT_EQ(fs.AllFiles(), std::vector<std::string>{"C:\\Program Files\\Norvane\\ReadMe.txt"});
    // WINDOWS existed first yet comes second, so the names are not in creation order. The extra
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(fs.SubDirectories("C:\\"), (std::vector<std::string>{"Program Files", "WINDOWS"}));
    EXPECT_EQ(fs.Files("C:\\PROGRAM FILES\\NORVANE"), std::vector<std::string>{"ReadMe.txt"});
    // Re-creating under another spelling keeps the file's name.
    fs.Open("C:\\PROGRAM FILES\\NORVANE\\README.TXT", FileOpenMode::CreateExclusive)->WriteBuffer("x", 1);
    EXPECT_EQ(fs.Files("C:\\Program Files\\Norvane"), std::vector<std::string>{"ReadMe.txt"});
    EXPECT_EQ(fs.FileText("C:\\Program Files\\Norvane\\ReadMe.txt"), "x");
}

TEST(SimFileSystem, CreateNeedsTheDirectoryAndTruncatesAnExistingFile) {
    SimFileSystem fs;
    EXPECT_THROW(fs.Open("C:\\MISSING\\A.TXT", FileOpenMode::CreateExclusive), EFCreateError);
    EXPECT_THROW(fs.Open("C:\\WINDOWS", FileOpenMode::CreateExclusive), EFCreateError);
    EXPECT_THROW(fs.Open("Q:\\A.TXT", FileOpenMode::CreateExclusive), EFCreateError);
    EXPECT_THROW(fs.Open("C:\\NONE.TXT", FileOpenMode::Read), EInOutError);
    fs.PutFile("C:\\A.TXT", "long contents", kFileAttributeArchive);
    {
        // The old contents go at the moment of opening, before any write, but the attributes given
        // to PutFile stay with the file.
        auto file = fs.Open("C:\\A.TXT", FileOpenMode::CreateExclusive);
        EXPECT_EQ(file->Size(), 0);
        file->WriteBuffer("ab", 2);
    }
    EXPECT_EQ(fs.FileText("C:\\A.TXT"), "ab");
    EXPECT_EQ(fs.GetAttributes("C:\\A.TXT"), kFileAttributeArchive);
}

TEST(SimFileSystem, CreateNewFailsWhereAnythingIsAndOtherwiseCreatesUnshared) {
    SimFileSystem fs;
    fs.PutFile("C:\\A.TXT", "kept", kFileAttributeArchive);
    EXPECT_THROW(fs.Open("C:\\a.txt", FileOpenMode::CreateNew), EFCreateError);
    EXPECT_THROW(fs.Open("C:\\WINDOWS", FileOpenMode::CreateNew), EFCreateError);
    EXPECT_EQ(fs.FileText("C:\\A.TXT"), "kept");
    auto file = fs.Open("C:\\B.TXT", FileOpenMode::CreateNew);
    file->WriteBuffer("b", 1);
    // While the creating handle is open even a reader is turned away, so the handle has to be
    // released first.
    EXPECT_THROW(fs.Open("C:\\B.TXT", FileOpenMode::Read), EInOutError);
    file.reset();
    EXPECT_EQ(fs.FileText("C:\\B.TXT"), "b");
}

// Hidden and system files can be appended to and deleted but not replaced through CreateExclusive,
// as with CREATE_ALWAYS on Windows. Read-only blocks all three, yet the file can still be read.
TEST(SimFileSystem, AttributesDecideWhatMayBeOpenedReplacedOrDeleted) {
    struct Case {
        int32_t attributes;
        bool create, append, remove;
    };
    const Case cases[] = {
        {kFileAttributeArchive, true, true, true},
        {kFileAttributeReadOnly | kFileAttributeArchive, false, false, false},
        {kFileAttributeHidden, false, true, true},
        {kFileAttributeSystem, false, true, true},
        {0, true, true, true},
    };
    for (const auto& c : cases) {
        SimFileSystem fs;
        fs.PutFile("C:\\F.TXT", "data", c.attributes);
        EXPECT_EQ(fs.GetAttributes("C:\\F.TXT"), c.attributes == 0 ? kFileAttributeNormal : c.attributes);
        // The stream returned by Open is a temporary that dies at the end of its statement, so one
        // probe does not block the next by sharing. An exception other than EFCreateError is not
        // caught here and fails the test.
        auto opens = [&](FileOpenMode mode) {
            try {
                fs.Open("C:\\F.TXT", mode);
                return true;
            } catch (const EFCreateError&) {
                return false;
            }
        };
        EXPECT_EQ(opens(FileOpenMode::CreateExclusive), c.create) << c.attributes;
        EXPECT_EQ(opens(FileOpenMode::Append), c.append) << c.attributes;
        EXPECT_NO_THROW(fs.Open("C:\\F.TXT", FileOpenMode::Read));
        EXPECT_EQ(fs.DeleteFile("C:\\F.TXT"), c.remove) << c.attributes;
    }
}

TEST(SimFileSystem, AnExclusiveFileCannotBeOpenedAgainUntilClosed) {
    SimFileSystem fs;
    auto first = fs.Open("C:\\X.BIN", FileOpenMode::CreateExclusive);
    EXPECT_THROW(fs.Open("C:\\X.BIN", FileOpenMode::Read), EInOutError);
    EXPECT_THROW(fs.Open("C:\\x.bin", FileOpenMode::CreateExclusive), EFCreateError);
    EXPECT_THROW(fs.Open("C:\\X.BIN", FileOpenMode::Append), EFCreateError);
    EXPECT_FALSE(fs.DeleteFile("C:\\X.BIN"));
    EXPECT_FALSE(fs.MoveFile("C:\\X.BIN", "C:\\Y.BIN"));
    EXPECT_EQ(fs.OpenStreams(), 1);
    first.reset();
    EXPECT_EQ(fs.OpenStreams(), 0);
    auto reader = fs.Open("C:\\X.BIN", FileOpenMode::Read);
    EXPECT_NO_THROW(fs.Open("C:\\X.BIN", FileOpenMode::Read));
    EXPECT_THROW(fs.Open("C:\\X.BIN", FileOpenMode::CreateExclusive), EFCreateError);
}

TEST(SimFileSystem, AppendWritesAtTheEndAndCreatesAMissingFile) {
    SimFileSystem fs;
    fs.Open("C:\\LOG.TXT", FileOpenMode::Append)->WriteBuffer("one\n", 4);
    {
        auto log = fs.Open("C:\\LOG.TXT", FileOpenMode::Append);
        // Moving to the start has no effect on an append handle: the write still lands after the
        // first four bytes, giving eight in all.
        log->SetPosition(0);
        log->WriteBuffer("two\n", 4);
        EXPECT_EQ(fs.FileText("C:\\LOG.TXT"), "one\ntwo\n");  // readable while open
        EXPECT_THROW(fs.Open("C:\\LOG.TXT", FileOpenMode::Append), EFCreateError);
    }
    EXPECT_EQ(fs.FileText("C:\\LOG.TXT"), "one\ntwo\n");
}

TEST(SimFileSystem, StreamsReadSeekAndRefuseTheWrongDirection) {
    SimFileSystem fs;
    fs.PutFile("C:\\R.BIN", "0123456789");
    auto in = fs.Open("C:\\R.BIN", FileOpenMode::Read);
    char buffer[4] = {};
    EXPECT_EQ(in->Size(), 10);
    // Three back from the end of 10 bytes is position 7, so a request for 4 bytes returns 3 of
    // them without an error.
    in->Seek(-3, SeekOrigin::End);
    EXPECT_EQ(in->Read(buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(in->Write("x", 1), 0);
    EXPECT_FALSE(in->SetDosDateTime(0x21));
    auto out = fs.Open("C:\\W.BIN", FileOpenMode::CreateExclusive);
    // A write at position 4 of an empty file fills the gap with zeros, so one byte written makes
    // five.
    out->Seek(4, SeekOrigin::Begin);
    out->WriteBuffer("z", 1);
    EXPECT_EQ(fs.FileBytes("C:\\W.BIN"), (std::vector<uint8_t>{0, 0, 0, 0, 'z'}));
}

TEST(SimFileSystem, WritesStampTheClockUnlessTheHandleSetItsOwnTime) {
    SimFileSystem fs;
    fs.SetNow(0x2B6E5C21);
    {
        auto file = fs.Open("C:\\T.BIN", FileOpenMode::CreateExclusive);
        file->WriteBuffer("a", 1);
        EXPECT_EQ(fs.GetDosDateTime("C:\\T.BIN"), 0x2B6E5C21u);
        // Once a time is set through the handle, later writes through it no longer stamp the
        // clock, so the write of "b" leaves 0x12345678 in place.
        EXPECT_TRUE(file->SetDosDateTime(0x12345678));
        file->WriteBuffer("b", 1);
    }
    EXPECT_EQ(fs.GetDosDateTime("c:\\t.bin"), 0x12345678u);
    EXPECT_FALSE(fs.GetDosDateTime("C:\\NONE"));
}

TEST(SimFileSystem, FreeSpaceFollowsTheFilesAndAFullDriveTakesWhatFits) {
    SimFileSystem fs;
    // Files use up the figure set here: 10 less the 4 bytes of A.BIN leaves 6. Drive numbers count
    // from 1 for A:, so 3 is C:, and 0 means the current drive.
    fs.SetFreeSpace('C', 10);
    fs.PutFile("C:\\A.BIN", "1234");
    EXPECT_EQ(fs.DriveFreeSpace(3), 6.0);
    EXPECT_EQ(fs.DriveFreeSpace(0), 6.0);
    {
        auto file = fs.Open("C:\\B.BIN", FileOpenMode::CreateExclusive);
        // Write takes what fits, 6 of 10 bytes, and returns that count; WriteBuffer must write
        // everything and throws when it cannot.
        EXPECT_EQ(file->Write("0123456789", 10), 6);
        EXPECT_THROW(file->WriteBuffer("x", 1), EWriteError);
    }
    EXPECT_EQ(fs.FreeSpace('C'), 0.0);
    EXPECT_TRUE(fs.DeleteFile("C:\\B.BIN"));
    EXPECT_EQ(fs.FreeSpace('C'), 6.0);
    fs.SetFreeSpaceQueryFails('C', true);
    EXPECT_EQ(fs.DriveFreeSpace(3), -1.0);
    EXPECT_EQ(fs.DriveFreeSpace(4), -1.0);  // no drive D:
    // The four DriveFreeSpace calls are counted, including the two that gave -1; the FreeSpace
    // calls are not.
    EXPECT_EQ(fs.FreeSpaceQueries(), 4);
}

TEST(SimFileSystem, DrivesAndTheCurrentDirectoryResolveRelativeNames) {
    SimFileSystem fs;
    fs.AddDrive('d', 1000);
    fs.MakeDirectories("D:\\WORK\\SUB");
    EXPECT_TRUE(fs.SetCurrentDirectory("d:\\work"));
    EXPECT_EQ(fs.CurrentDrive(), 'D');
    // The first name is taken relative to D:\WORK, the second from the root of the current drive.
    // Each file holds one byte, so 1000 becomes 998; the directories cost nothing.
    fs.PutFile("SUB\\F.TXT", "f");
    fs.PutFile("\\ROOT.TXT", "r");
    EXPECT_EQ(fs.AllFiles(), (std::vector<std::string>{"D:\\ROOT.TXT", "D:\\WORK\\SUB\\F.TXT"}));
    EXPECT_EQ(fs.DriveFreeSpace(0), 998.0);
    EXPECT_EQ(fs.Drives(), (std::vector<std::string>{"C:\\", "D:\\"}));
    EXPECT_FALSE(fs.SetCurrentDirectory("D:\\WORK\\SUB\\F.TXT"));
}

TEST(SimFileSystem, DirectoriesAreCreatedOneLevelAtATime) {
    SimFileSystem fs;
    EXPECT_FALSE(fs.CreateDirectory("C:\\A\\B"));
    EXPECT_TRUE(fs.CreateDirectory("C:\\A"));
    EXPECT_FALSE(fs.CreateDirectory("c:\\a"));
    EXPECT_TRUE(fs.CreateDirectory("C:\\A\\B\\"));
    EXPECT_EQ(fs.GetAttributes("C:\\A\\B"), kFileAttributeDirectory);
    fs.PutFile("C:\\FILE", "x");
    EXPECT_FALSE(fs.CreateDirectory("C:\\FILE\\SUB"));
    EXPECT_FALSE(fs.MakeDirectories("C:\\FILE\\SUB"));
    EXPECT_FALSE(fs.CreateDirectory("C:\\"));
}

TEST(SimFileSystem, MoveRenamesButNeverReplaces) {
    SimFileSystem fs;
    fs.PutFile("C:\\DEST\\A.TXT", "new");
    fs.PutFile("C:\\DEST\\BACKUP\\A.TXT", "old");
    EXPECT_FALSE(fs.MoveFile("C:\\DEST\\A.TXT", "C:\\DEST\\BACKUP\\A.TXT"));
    EXPECT_FALSE(fs.MoveFile("C:\\DEST\\A.TXT", "C:\\NOWHERE\\A.TXT"));
    EXPECT_TRUE(fs.MoveFile("C:\\DEST\\A.TXT", "C:\\DEST\\BACKUP\\B.TXT"));
    // The name found at the target is the file itself, so this does not count as replacing another
    // one.
    EXPECT_TRUE(fs.MoveFile("C:\\DEST\\BACKUP\\B.TXT", "C:\\DEST\\BACKUP\\b.txt"));  // a change of case
    EXPECT_EQ(fs.AllFiles(), (std::vector<std::string>{"C:\\DEST\\BACKUP\\A.TXT", "C:\\DEST\\BACKUP\\b.txt"}));
    EXPECT_FALSE(fs.MoveFile("C:\\DEST", "C:\\DEST\\BACKUP\\INNER"));
    EXPECT_TRUE(fs.MoveFile("C:\\DEST\\BACKUP", "C:\\SAVED"));
    EXPECT_EQ(fs.FileText("C:\\SAVED\\A.TXT"), "old");
}

// The stream must keep the file's data alive by itself: if it pointed into the file system, the
// read after the reset would touch freed memory.
TEST(SimFileSystem, AStreamMayOutliveItsFileSystem) {
    auto fs = std::make_unique<SimFileSystem>();
    fs->PutFile("C:\\A", "abc");
    auto stream = fs->Open("C:\\A", FileOpenMode::Read);
    fs.reset();
    char buffer[3];
    EXPECT_EQ(stream->Read(buffer, 3), 3);
}

TEST(SimModuleResources, FindsResourcesWithoutRegardToCaseAndFailsAsTheSystemDoes) {
    SimModuleResources resources;
    resources.Add("TCOMPRESS", "DATA", {1, 2, 3});
    // The same resource under extra.dll holds 1 byte against 3, so the sizes below show which
    // module was searched. An empty module name finds the entry added without one.
    resources.Add("TCOMPRESS", "DATA", {9}, "extra.dll");
    auto stream = resources.Open("tcompress", "data", "");
    EXPECT_EQ(stream->Size(), 3);
    EXPECT_EQ(resources.Open("TCOMPRESS", "Data", "EXTRA.DLL")->Size(), 1);
    try {
        resources.Open("TCOMPRESS", "DATA", "missing.dll");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Could not load missing.dll DLL");
    }
    EXPECT_THROW(resources.Open("TCOMPRESS", "OTHER", ""), EResNotFound);
    EXPECT_THROW(resources.Open("RCDATA", "DATA", ""), EResNotFound);
    EXPECT_THROW(stream->Write("x", 1), EWriteError);
    // Failed calls count too: two successes and three failures make five.
    EXPECT_EQ(resources.Opens(), 5);
}

}  // namespace
}  // namespace sp
