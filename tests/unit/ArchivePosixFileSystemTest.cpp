/*
 * Exercises PosixFileSystem against real files, and TCompress on top of it, so that behaviour
 * written for Windows paths, DOS dates and attribute bits is checked on a POSIX disk. The path and
 * date conversions are tested first as plain functions. The fixture then gives each remaining test
 * an empty directory, in which results are read back through the file system under test and,
 * independently, through the standard library or stat. The last test runs code that kills its own
 * process, so it works in child processes and inspects what they leave on disk. Nothing here is
 * built on Windows.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "archive/Compress.h"
#include "base/PlatformErrors.h"
#include "platform/TemporaryFiles.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/sim/SimModuleResources.h"
#include "unit/ArchiveTestBuilder.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// The process id in the directory's name keeps test programs that run at the same time apart, and
// the test's name does the same for tests within one program.
class PosixScratch : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("sp-posix-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run with the same process id and test name would make the
        // tests that expect new files fail.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // Most tests make no out/RO.TXT. The error code takes up that failure, which would
        // otherwise be thrown out of TearDown.
        std::error_code ignored;
        fs::permissions(root / "out" / "RO.TXT", fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty contents
    // also proves that the file exists.
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root;
    PosixFileSystem files;
};

TEST(PosixPath, BackslashesBecomeSlashesAndDriveLettersHaveNoMeaning) {
    EXPECT_EQ(PosixPathOf("out\\Docs\\A.TXT"), "out/Docs/A.TXT");
    EXPECT_EQ(PosixPathOf("/tmp/x\\y"), "/tmp/x/y");
    // The result is an empty one, not a path: "C:" is refused rather than dropped or taken as a
    // folder's name.
    EXPECT_FALSE(PosixPathOf("C:\\WINDOWS"));
}

TEST(PosixPath, DosDateTimesRoundTripThroughLocalTime) {
    // The high word holds year since 1980, month and day in 7, 4 and 5 bits; the low word holds
    // hour, minute and half the seconds. 0x2B6E is 21, 11, 14 and 0x5C21 is 11, 33, 1, which gives
    // 2001-11-14 11:33:02. 0x00210000 is the smallest valid value, since month and day start at 1.
    for (const uint32_t dos : {0x2B6E5C21u, 0x00210000u, 0x58210000u, 0x5B8F8BDDu})
        EXPECT_EQ(DosDateTimeFromTime(TimeFromDosDateTime(dos)), dos);
    EXPECT_EQ(DosDateTimeFromTime(0), 0x00210000u);  // before 1980: the first DOS day
}

// DOS dates carry no time zone, so the expected values hold on a machine in any zone only if the
// seconds are made from local time as well.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime find out whether summer time applies. With 0, a June time would come out an
    // hour off in zones that have it.
    local.tm_isdst = -1;
    return static_cast<int64_t>(::mktime(&local));
}

// The same table as the Windows file system's check under Wine (tests/win32/setup_platform_check.cpp),
// and times so far away that they have no local time. A real file's time is clamped by its file system
// first (ext4 holds 1901 to 2446), which leaves it on the same side.
TEST_F(PosixScratch, AFilesTimeBefore1980OrAfter2107IsTheNearerEndOfWhatADosDateHolds) {
    // The rows on both sides of each limit show where clamping begins. The last DOS time ends in
    // 58 because seconds are stored in steps of two. The row from 2000 lies inside the range and
    // must come through exactly, and 2^62 seconds, some 146 billion years, overflows any calendar
    // conversion.
    const struct {
        int64_t seconds;
        uint32_t expected;
        const char* what;
    } cases[] = {
        {-(int64_t{1} << 62), kFirstDosDateTime, "billions of years ago"},
        {LocalTime(1979, 6, 15, 12, 0, 0), kFirstDosDateTime, "1979-06-15 12:00:00"},
        {LocalTime(1979, 12, 31, 23, 59, 58), kFirstDosDateTime, "1979-12-31 23:59:58"},
        {LocalTime(1980, 1, 1, 0, 0, 0), kFirstDosDateTime, "1980-01-01 00:00:00"},
        {LocalTime(2000, 11, 8, 10, 13, 48), 0x296851B8, "2000-11-08 10:13:48"},
        {LocalTime(2107, 12, 31, 23, 59, 58), kLastDosDateTime, "2107-12-31 23:59:58"},
        {LocalTime(2108, 1, 1, 0, 0, 0), kLastDosDateTime, "2108-01-01 00:00:00"},
        {LocalTime(2108, 6, 15, 12, 0, 0), kLastDosDateTime, "2108-06-15 12:00:00"},
        {LocalTime(30000, 1, 1, 0, 0, 0), kLastDosDateTime, "30000-01-01 00:00:00"},
        {int64_t{1} << 62, kLastDosDateTime, "billions of years ahead"},
    };
    const fs::path path = root / "dated.txt";
    std::ofstream(path) << "dated";
    for (const auto& c : cases) {
        EXPECT_EQ(DosDateTimeFromTime(c.seconds), c.expected) << c.what;
        // The first element is the access time, which UTIME_OMIT leaves alone; the second is the
        // modification time, the one GetDosDateTime is checked against.
        struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(c.seconds), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << c.what;
        EXPECT_EQ(files.GetDosDateTime(path.string()), c.expected) << c.what;
    }
}

TEST_F(PosixScratch, TheComponentExpandsIntoRealFilesWithDatesAndTheReadOnlyBit) {
    // Three kinds of entry: one with a date of its own, one in nested folders with 9000 bytes of
    // contents, and one with attributes 0x21, the read-only bit 0x01 added to the usual 0x20.
    const auto archive = test::ArchiveBuilder("LZH")
                             .Add("README.TXT", "read me", 0x20, 0x2B6E5C21)
                             .Add("Docs\\Deep\\HELP.TXT", std::string(9000, 'h'))
                             .Add("RO.TXT", "locked in", 0x21)
                             .Bytes();
    SimModuleResources resources;
    TCompress comp(files, resources);
    comp.TargetPath = (root / "out").string();
    comp.MakeDirectories = true;
    MemoryStream stream(archive);
    EntryList list;
    // The names asked for differ in case from the archive's. Files are created with the archive's
    // spelling, which matters on a file system that tells the cases apart.
    list.Add("readme.txt");
    list.Add("DOCS\\DEEP\\HELP.TXT");
    list.Add("RO.TXT");
    comp.ExpandArchive(stream, &list);
    ASSERT_EQ(list.Count(), 3u);
    // Expanding replaces the name asked for with the path written: the target as given, then the
    // entry's name with its backslashes.
    EXPECT_EQ(list[1].text, (root / "out").string() + "\\Docs\\Deep\\HELP.TXT");
    EXPECT_EQ(Read(root / "out" / "README.TXT"), "read me");
    EXPECT_EQ(Read(root / "out" / "Docs" / "Deep" / "HELP.TXT"), std::string(9000, 'h'));
    EXPECT_EQ(files.GetDosDateTime((root / "out" / "README.TXT").string()), 0x2B6E5C21u);
    EXPECT_EQ(files.GetAttributes((root / "out" / "RO.TXT").string()), 0x21);
    EXPECT_EQ(files.GetAttributes((root / "out").string()), kFileAttributeDirectory);
    struct stat info {};
    ASSERT_EQ(::stat((root / "out" / "RO.TXT").c_str(), &info), 0);
    // Read-only means that the write bits of owner, group and others are all cleared.
    EXPECT_EQ(info.st_mode & 0222, 0u);

    // Expanding again: the read-only file is skipped (not replaced, even for root), the others replaced.
    MemoryStream again(archive);
    EntryList second;
    second.Add("RO.TXT");
    second.Add("README.TXT");
    comp.ExpandArchive(again, &second);
    // Only written files stay in the list, so the skipped RO.TXT has been taken out of it.
    ASSERT_EQ(second.Count(), 1u);
    EXPECT_EQ(Read(root / "out" / "RO.TXT"), "locked in");
    // With this set, the same read-only file raises an error instead of being skipped. Passing no
    // list makes the walk reach it.
    comp.ExceptionOnFileError = true;
    MemoryStream third(archive);
    EXPECT_THROW(comp.ExpandArchive(third, nullptr), EFCreateError);
}

TEST_F(PosixScratch, FileOperationsFollowTheWindowsRulesTheSetupExpects) {
    const std::string dir = (root / "d").string();
    EXPECT_TRUE(files.CreateDirectory(dir));
    EXPECT_FALSE(files.CreateDirectory(dir));
    EXPECT_TRUE(files.DirectoryExists(dir));
    {
        // Append creates a missing file. Closing it at the end of the block lets the next block
        // show that reopening keeps its contents.
        auto log = files.Open(dir + "\\log.txt", FileOpenMode::Append);
        log->WriteBuffer("one\n", 4);
        log->Flush();
    }
    {
        auto log = files.Open(dir + "\\log.txt", FileOpenMode::Append);
        // Moving to the start must not matter: in this mode writes go to the end, so "two" follows
        // "one" instead of overwriting it.
        log->SetPosition(0);
        log->WriteBuffer("two\n", 4);
    }
    EXPECT_EQ(Read(root / "d" / "log.txt"), "one\ntwo\n");
    EXPECT_EQ(files.Files(dir), std::vector<std::string>{"log.txt"});
    EXPECT_TRUE(files.MoveFile(dir + "\\log.txt", dir + "\\moved.txt"));
    {
        auto other = files.Open(dir + "\\other.txt", FileOpenMode::CreateExclusive);
        // The date is set while the file is open and read by path after it is closed, so closing
        // must not stamp it with the current time.
        EXPECT_TRUE(other->SetDosDateTime(0x2B6E5C21));
    }
    EXPECT_EQ(files.GetDosDateTime(dir + "\\other.txt"), 0x2B6E5C21u);
    // POSIX rename would silently replace the destination; MoveFile has to refuse it, as Windows
    // does.
    EXPECT_FALSE(files.MoveFile(dir + "\\moved.txt", dir + "\\other.txt"));
    EXPECT_TRUE(files.SetAttributes(dir + "\\other.txt", 0x21));
    // POSIX lets a file be unlinked whatever its own write bits say, so the refusal has to come
    // from the file system class. Clearing the attribute below makes the same call succeed.
    EXPECT_FALSE(files.DeleteFile(dir + "\\other.txt"));
    EXPECT_THROW(files.Open(dir + "\\other.txt", FileOpenMode::Append), EFCreateError);
    EXPECT_TRUE(files.SetAttributes(dir + "\\other.txt", 0x20));
    EXPECT_TRUE(files.DeleteFile(dir + "\\other.txt"));
    // The exception type depends on the mode: a failed Read raises EInOutError, a failed creation
    // or append EFCreateError.
    EXPECT_THROW(files.Open(dir + "\\none.txt", FileOpenMode::Read), EInOutError);
    EXPECT_THROW(files.Open("C:\\X", FileOpenMode::CreateExclusive), EFCreateError);
    EXPECT_GT(files.DriveFreeSpace(0), 0.0);
    EXPECT_EQ(files.DriveFreeSpace(3), -1.0);
}

// CreateNew never opens what is there, a symbolic link included (whose target is not made), and the file
// it makes is removed by a signal that ends the process, until it is moved into place or deleted.
TEST_F(PosixScratch, CreateNewMakesOnlyNewFilesThatASignalRemovesUntilTheyAreMovedOrDeleted) {
    const std::string dir = root.string();
    std::ofstream(root / "there.txt") << "kept";
    // The link's target does not exist. An ordinary creating open would follow the link and make
    // target.txt.
    fs::create_symlink(root / "target.txt", root / "link.partial");
    EXPECT_THROW(files.Open(dir + "\\there.txt", FileOpenMode::CreateNew), EFCreateError);
    EXPECT_THROW(files.Open(dir + "\\link.partial", FileOpenMode::CreateNew), EFCreateError);
    EXPECT_EQ(Read(root / "there.txt"), "kept");
    EXPECT_FALSE(fs::exists(root / "target.txt"));

    // The statement runs in a child process, so the signal ends the child and the test goes on to
    // look at the directory. One file is still open and the other already closed when the signal
    // comes; both must go. KilledBySignal also demands that the process really dies of the signal
    // instead of exiting normally after the cleanup.
    EXPECT_EXIT(
        {
            InstallTemporaryFileCleanup();
            auto stillOpen = files.Open(dir + "\\open.partial", FileOpenMode::CreateNew);
            files.Open(dir + "\\closed.partial", FileOpenMode::CreateNew)->WriteBuffer("x", 1);
            std::raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_FALSE(fs::exists(root / "open.partial"));
    EXPECT_FALSE(fs::exists(root / "closed.partial"));

    // Names that are free again are forgotten: files made there afterwards by others stay.
    EXPECT_EXIT(
        {
            InstallTemporaryFileCleanup();
            files.Open(dir + "\\moved.partial", FileOpenMode::CreateNew).reset();
            files.MoveFileReplacing(dir + "\\moved.partial", dir + "\\moved.txt");
            files.Open(dir + "\\deleted.partial", FileOpenMode::CreateNew).reset();
            files.DeleteFile(dir + "\\deleted.partial");
            std::ofstream(root / "moved.partial") << "other";
            std::ofstream(root / "deleted.partial") << "other";
            std::raise(SIGINT);
        },
        ::testing::KilledBySignal(SIGINT), "");
    // The moved file survives under its new name, and the old names, now holding "other", show
    // that cleanup no longer acts on them.
    EXPECT_TRUE(fs::exists(root / "moved.txt"));
    EXPECT_EQ(Read(root / "moved.partial"), "other");
    EXPECT_EQ(Read(root / "deleted.partial"), "other");
}

}  // namespace
}  // namespace sp
#endif
