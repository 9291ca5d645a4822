#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <utility>

#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/CommandError.h"
#include "apps/setuppack/InputFiles.h"
#include "pe/PeImageRewriter.h"
#include "unit/ArchiveTestBuilder.h"
#include "unit/PeFixtures.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

class ArchiveVerbs : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests' directories apart. The same path can come up again in a
        // later run, so leftovers are removed before the directory is made.
        dir = fs::temp_directory_path() / ("sp-verbs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir / name;
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before its path is returned. Binary mode keeps newline bytes as they are on
        // Windows.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // A setup program: the probe executable with the archive as its TCOMPRESS/DATA resource.
    std::string SetupProgram(const std::vector<uint8_t>& archive) {
        // The type and name are the ones under which the verbs look for an archive inside an
        // executable.
        pe::PeResource resource;
        resource.type = pe::ResourceName::Parse("TCOMPRESS");
        resource.name = pe::ResourceName::Parse("DATA");
        resource.language = 0x409;
        resource.data = archive;
        return Write("setup.exe", pe::ReplaceResourceSection(test::PeFixture("probe64-bare.exe"), {resource}));
    }
    // What run printed; an exit status of a failed verb goes to *exitCode (else it must succeed).
    template <typename Run>
    std::string Output(Run run, int* exitCode = nullptr) {
        std::FILE* out = std::tmpfile();
        try {
            run(out);
        } catch (const CommandError& e) {
            // Without a place for the status, a failure is unexpected and goes on to the test
            // framework. The status is written on failure alone, so a caller sets its variable
            // beforehand.
            if (exitCode == nullptr) throw;
            *exitCode = e.ExitCode();
        }
        std::string text;
        // The run left the position at the end of its output, and C requires a repositioning
        // between writing and reading the same FILE.
        std::rewind(out);
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
        std::fclose(out);
        return text;
    }

    fs::path dir;
};

TEST_F(ArchiveVerbs, ASetupProgramIsListedTestedAndExtractedThroughItsResource) {
    const std::string help(20000, 'h');
    const auto archive = test::ArchiveBuilder("LZH").Add("NORVANE.EXE", help).Add("Docs\\README.TXT", "read me").Bytes();
    const std::string setup = SetupProgram(archive);

    const std::string listing = Output([&](std::FILE* out) { RunList({setup}, out); });
    EXPECT_NE(listing.find(" lzh  2001-11-14 11:33:02 ---A "), std::string::npos) << listing;
    EXPECT_NE(listing.find("Docs\\README.TXT\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("2 entries, archive method LZH, in a setup program"), std::string::npos) << listing;

    const std::string tested = Output([&](std::FILE* out) { RunTest({setup, 0}, out); });
    EXPECT_EQ(tested, "OK    NORVANE.EXE\nOK    Docs\\README.TXT\n2 entries tested, 0 failed\n");

    ExtractOptions extract;
    extract.archive = setup;
    extract.directory = (dir / "out").string();
    RunExtract(extract);
    std::ifstream readme(dir / "out" / "Docs" / "README.TXT");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(readme), {}), "read me");
    EXPECT_EQ(fs::file_size(dir / "out" / "NORVANE.EXE"), help.size());
}

// A name of 250 bytes fits the 255 that a folder's names may have, but not with ".partial" added: its
// temporary file takes a shorter name beside it.
TEST_F(ArchiveVerbs, ExtractWritesAFileWhoseNameIsNearTheLongestAFolderHolds) {
    const std::string name = std::string(246, 'n') + ".txt";
    ExtractOptions extract;
    extract.archive = Write("long.arc", test::ArchiveBuilder("LZH").Add(name, "near the limit").Bytes());
    extract.directory = (dir / "out").string();
    RunExtract(extract);
    std::ifstream file(dir / "out" / name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "near the limit");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1);
}

TEST_F(ArchiveVerbs, TestReportsEveryBadEntryAndTheTotalAndExitsWithTheCheckStatus) {
    auto archive = test::ArchiveBuilder("NON").Add("A", "aaa").Add("B", "bbb").Add("C", "ccc").Bytes();
    // The data stays intact and just the recorded sum is off by one, so the entry expands fully
    // before it fails. B after it must still be tested.
    test::PatchEntry(archive, 0, [](EntryHeader& e) { e.Checksum += 1; });
    test::PatchEntry(archive, 2, [](EntryHeader& e) { e.ExpandedSize = 2; });
    // Byte 8 is the low byte of the little-endian total, now 3 + 3 + 2 = 8 instead of 9. Adjusting
    // it leaves the two patched entries as the only faults to report.
    archive[8] = 8;  // the header's total follows the entries' sizes
    const std::string path = Write("bad.arc", archive);
    int status = 0;
    const std::string text = Output([&](std::FILE* out) { RunTest({path, 0}, out); }, &status);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(text,
              "FAIL  A: Bad checksum during expansion -- data may be invalid\n"
              "OK    B\n"
              "FAIL  C: expands to 3 bytes, the header says 2\n"
              "3 entries tested, 2 failed\n");
}

TEST_F(ArchiveVerbs, CreateStoresFilesInOrderWithRelativeBackslashNames) {
    fs::create_directories(dir / "tree" / "sub");
    std::ofstream(dir / "tree" / "b.txt") << "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
    std::ofstream(dir / "tree" / "sub" / "a.txt") << "a";
    std::ofstream(dir / "single.txt") << "single";
    CreateOptions create;
    create.archive = (dir / "new.arc").string();
    create.inputs = {(dir / "single.txt").string(), (dir / "tree").string()};
    create.method = "rle";
    RunCreate(create);
    const std::string listing = Output([&](std::FILE* out) { RunList({create.archive}, out); });
    const auto single = listing.find(" single.txt\n");
    const auto b = listing.find(" b.txt\n");
    const auto a = listing.find(" sub\\a.txt\n");
    ASSERT_NE(single, std::string::npos) << listing;
    ASSERT_NE(b, std::string::npos) << listing;
    ASSERT_NE(a, std::string::npos) << listing;
    EXPECT_LT(single, b);
    EXPECT_LT(b, a);
    EXPECT_NE(listing.find("3 entries, archive method RLE"), std::string::npos);
    EXPECT_NE(listing.find("   8% rle "), std::string::npos) << listing;  // 36 equal bytes in 3
}

// The message with which gathering the inputs fails, or "" when it succeeds.
std::string GatherFailure(const std::vector<std::string>& inputs) {
    try {
        GatherInputFiles(inputs, "", CodePage());
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

TEST_F(ArchiveVerbs, CreateRefusesNamesThatWindowsCannotHoldAsTheyStand) {
    const std::string kForbidden = " holds a control character or one of < > : \" / \\ | ? *)";
    const struct {
        std::string name;  // below the folder given; a "/" makes a folder
        std::string message;
    } cases[] = {
        {"CON", "\"CON\" cannot be a file name on Windows (\"CON\" is a device name)"},
        {"con.txt", "\"con.txt\" cannot be a file name on Windows (\"con.txt\" is a device name)"},
        {"COM1.log", "\"COM1.log\" cannot be a file name on Windows (\"COM1.log\" is a device name)"},
        {"LPT9", "\"LPT9\" cannot be a file name on Windows (\"LPT9\" is a device name)"},
        {"AUX/good.txt", "\"AUX\\good.txt\" cannot be a file name on Windows (\"AUX\" is a device name)"},
        {"a?b", "\"a?b\" cannot be a file name on Windows (\"a?b\"" + kForbidden},
        {"a*b", "\"a*b\" cannot be a file name on Windows (\"a*b\"" + kForbidden},
        {"a|b", "\"a|b\" cannot be a file name on Windows (\"a|b\"" + kForbidden},
        {"q\"q", "\"q\"q\" cannot be a file name on Windows (\"q\"q\"" + kForbidden},
        {"a<b", "\"a<b\" cannot be a file name on Windows (\"a<b\"" + kForbidden},
        {"a>b", "\"a>b\" cannot be a file name on Windows (\"a>b\"" + kForbidden},
        {"a:b", "\"a:b\" cannot be a file name on Windows (\"a:b\"" + kForbidden},
        {"a\\b", "\"a\\b\" cannot be a file name on Windows (\"a\\b\"" + kForbidden},
        {"line\nbreak", "\"line\nbreak\" cannot be a file name on Windows (\"line\nbreak\"" + kForbidden},
        {"a\x01" "b", "\"a\x01" "b\" cannot be a file name on Windows (\"a\x01" "b\"" + kForbidden},
        {"x.", "\"x.\" cannot be a file name on Windows (\"x.\" ends in a dot or a blank, which Windows drops)"},
        {"y ", "\"y \" cannot be a file name on Windows (\"y \" ends in a dot or a blank, which Windows drops)"},
        {"sub./good.txt", "\"sub.\\good.txt\" cannot be a file name on Windows (\"sub.\" ends in a dot or a blank, which Windows drops)"},
    };
    int folder = 0;
    for (const auto& c : cases) {
        const fs::path top = dir / ("case" + std::to_string(++folder));
        fs::create_directories((top / c.name).parent_path());
        std::ofstream(top / c.name) << "x";
        EXPECT_EQ(GatherFailure({top.string()}), c.message) << c.name;
        if (c.name.find('/') == std::string::npos) {
            EXPECT_EQ(GatherFailure({(top / c.name).string()}), c.message) << c.name << ", given as a file";
        }
    }
}

TEST_F(ArchiveVerbs, CreateTakesNamesThatOnlyResembleTheRefusedOnes) {
    const char* const names[] = {"CONSOLE.TXT", "COM10", "LPT", "a.b.c", ".hidden", "x.y", "a b",
                                 "\u00DC" "ber caf\u00E9.txt", "NUL\u00E9", "nul\u00E9/com1x.txt"};
    for (const char* name : names) {
        fs::create_directories((dir / "good" / name).parent_path());
        std::ofstream(dir / "good" / name) << "x";
    }
    std::vector<InputFile> files;
    ASSERT_NO_THROW(files = GatherInputFiles({(dir / "good").string()}, "", CodePage()));
    EXPECT_EQ(files.size(), std::size(names));
}

TEST_F(ArchiveVerbs, CreateRefusesTwoFilesThatWindowsTakesForOne) {
    const struct {
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        {"x", "x.", "\"x.\" cannot be a file name on Windows (\"x.\" ends in a dot or a blank, which Windows drops)"},
        {"y", "y ", "\"y \" cannot be a file name on Windows (\"y \" ends in a dot or a blank, which Windows drops)"},
        {"z.txt", "Z.TXT", "two files would have the entry name \"Z.TXT\""},
        {"\u00FC", "\u00DC", "two files would have the entry name \"\u00DC\""},
    };
    int folder = 0;
    for (const auto& c : cases) {
        const fs::path top = dir / ("pair" + std::to_string(++folder));
        fs::create_directories(top / "one");
        fs::create_directories(top / "two");
        std::ofstream(top / "one" / c.first) << "1";
        std::ofstream(top / "two" / c.second) << "2";
        EXPECT_EQ(GatherFailure({(top / "one").string(), (top / "two").string()}), c.message) << c.first;
    }
}

// A folder's files go in, a link to a file too; anything else a folder holds is refused, naming it,
// rather than left out of the archive unseen: a link to a folder (not followed, since it may lead above
// the folder or round in a loop), a link to nothing, a loop of links, a named pipe, a socket.
TEST_F(ArchiveVerbs, CreateRefusesWhatAFolderHoldsThatIsNoFile) {
    const auto fifo = [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); };
    const auto socket = [](const fs::path& at) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(at.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, at.c_str());
        EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(s);
    };
    const auto link = [](const char* to) { return [to](const fs::path& at) { fs::create_symlink(to, at); }; };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string problem;
    } cases[] = {
        {"pipe", fifo, "is a named pipe, not a file"},
        {"socket", socket, "is a socket, not a file"},
        {"up", link(".."), "is a link to a folder, which is not followed"},
        {"sub", link("real"), "is a link to a folder, which is not followed"},
        {"gone", link("nothing-here"), "is a link to nothing"},
        {"loop", link("loop"), "is a link that cannot be followed (Too many levels of symbolic links)"},
    };
    int folder = 0;
    for (const auto& c : cases) {
        const fs::path top = dir / ("f" + std::to_string(++folder));
        fs::create_directories(top / "real");
        std::ofstream(top / "real" / "file.txt") << "x";
        c.make(top / c.name);
        EXPECT_EQ(GatherFailure({top.string()}), "\"" + (top / c.name).string() + "\" " + c.problem) << c.name;
    }

    const fs::path top = dir / "linked";
    fs::create_directories(top);
    std::ofstream(dir / "target.txt") << "x";
    fs::create_symlink(dir / "target.txt", top / "file.txt");
    std::vector<InputFile> files;
    ASSERT_NO_THROW(files = GatherInputFiles({top.string()}, "", CodePage()));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].entryName, "file.txt");
}

// The files below a folder, each with its bytes (a symbolic link as "-> " and where it points).
std::map<std::string, std::string> Tree(const fs::path& top) {
    std::map<std::string, std::string> found;
    if (!fs::exists(top)) return found;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(top).string();
        if (it->is_symlink()) {
            found[name] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            found[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return found;
}

// An archive holds no symbolic links, so a link on an entry's way was there before the extraction: an
// entry that it would take outside the target is refused, as is one whose name cannot be a file's or
// whose temporary file would take an earlier entry's place or a file that is there, before anything is
// written.
TEST_F(ArchiveVerbs, ExtractRefusesBeforeWritingAnEntryThatWouldLandOutsideOrLoseAFile) {
    const std::string kTarget = (dir / "out").string();
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;  // name, contents
        std::string message;
    } cases[] = {
        {"a folder that is a link leading out", {{"first.txt", "1"}, {"away\\x.txt", "x"}},
         "entry \"away\\x.txt\" would be written outside the target directory, through the symbolic link \"" +
             kTarget + "/away\""},
        {"a link below a real folder", {{"real\\away\\deep\\x.txt", "x"}},
         "entry \"real\\away\\deep\\x.txt\" would be written outside the target directory, through the symbolic "
         "link \"" + kTarget + "/real/away\""},
        {"a link to a link leading out", {{"twice\\x.txt", "x"}},
         "entry \"twice\\x.txt\" would be written outside the target directory, through the symbolic link \"" +
             kTarget + "/twice\""},
        {"a NUL byte in the name", {{"first.txt", "1"}, {std::string("mine.txt\0.bak", 13), "x"}},
         "entry \"mine.txt?.bak\": a NUL byte cannot be part of a file name"},
        {"an earlier entry under its temporary name", {{"first.txt.partial", "1"}, {"first.txt", "x"}},
         "entry \"first.txt\" is written as \"first.txt.partial\" until it is complete, which would delete the "
         "entry of that name before it"},
        {"a file of the user's under an entry's temporary name", {{"first.txt", "1"}, {"mine.txt", "x"}},
         "entry \"mine.txt\" is written as \"mine.txt.partial\" until it is complete, and \"" + kTarget +
             "/mine.txt.partial\" is there: move or delete it"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir / "out");
        fs::remove_all(dir / "outside");
        fs::create_directories(dir / "out" / "real");
        fs::create_directories(dir / "outside");
        std::ofstream(dir / "out" / "mine.txt") << "mine";
        std::ofstream(dir / "out" / "mine.txt.partial") << "also mine";
        fs::create_directory_symlink(dir / "outside", dir / "out" / "away");
        fs::create_directory_symlink("../../outside", dir / "out" / "real" / "away");
        fs::create_directory_symlink("away", dir / "out" / "twice");
        const auto before = Tree(dir / "out");
        test::ArchiveBuilder builder;
        for (const auto& [name, contents] : c.entries) builder.Add(name, contents);
        ExtractOptions extract;
        extract.archive = Write("hostile.arc", builder.Bytes());
        extract.directory = kTarget;
        try {
            RunExtract(extract);
            ADD_FAILURE() << c.what << ": extracted";
        } catch (const CommandError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
            EXPECT_EQ(e.ExitCode(), 1) << c.what;
        } catch (const Exception& e) {
            ADD_FAILURE() << c.what << ": " << e.Message();
        }
        EXPECT_EQ(Tree(dir / "out"), before) << c.what;
        EXPECT_EQ(Tree(dir / "outside"), (std::map<std::string, std::string>{})) << c.what;
    }

    // A link that stays inside the target is followed.
    test::ArchiveBuilder builder;
    builder.Add("inner\\x.txt", "x");
    fs::create_directory_symlink("real", dir / "out" / "inner");
    ExtractOptions extract;
    extract.archive = Write("inner.arc", builder.Bytes());
    extract.directory = kTarget;
    RunExtract(extract);
    EXPECT_EQ(Tree(dir / "out" / "real")["x.txt"], "x");

    // A file under an entry's temporary name that a later entry writes anew is no file of the user's: the
    // archive extracts again over its own files.
    test::ArchiveBuilder own;
    own.Add("twin.txt", "1");
    own.Add("twin.txt.partial", "2");
    extract.archive = Write("own.arc", own.Bytes());
    RunExtract(extract);
    RunExtract(extract);
    EXPECT_EQ(Tree(dir / "out")["twin.txt"], "1");
    EXPECT_EQ(Tree(dir / "out")["twin.txt.partial"], "2");
}

// On Linux a backslash is a letter of a file's name like any other. A file below a folder whose name
// holds one keeps its own time and read-only bit in the archive, whether the folder or the file is
// given, and takes nothing from a file whose path reads the same with slashes.
TEST_F(ArchiveVerbs, CreateKeepsTheTimeAndReadOnlyBitOfAFileWhosePathHoldsABackslash) {
    const fs::path folder = dir / "my\\folder";
    fs::create_directories(folder);
    fs::create_directories(dir / "my" / "folder");
    std::ofstream(folder / "a.txt") << "mine";
    std::ofstream(dir / "my" / "folder" / "a.txt") << "another";
    const auto stamp = [](const fs::path& path, const char* when) {
        std::tm local{};
        ASSERT_NE(::strptime(when, "%Y-%m-%d %H:%M:%S", &local), nullptr);
        local.tm_isdst = -1;
        const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    stamp(folder / "a.txt", "2020-05-06 07:08:10");
    stamp(dir / "my" / "folder" / "a.txt", "2011-01-01 00:00:00");
    fs::permissions(folder / "a.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const struct {
        const char* what;
        std::string input;
    } cases[] = {
        {"the folder given", folder.string()},
        {"the file given", (folder / "a.txt").string()},
    };
    for (const auto& c : cases) {
        CreateOptions create;
        create.archive = (dir / "dated.arc").string();
        create.inputs = {c.input};
        create.method = "non";
        RunCreate(create);
        const std::string listing = Output([&](std::FILE* out) { RunList({create.archive}, out); });
        EXPECT_NE(listing.find(" non  2020-05-06 07:08:10 R--A "), std::string::npos) << c.what << "\n" << listing;
    }
}

// A target directory is the folder of that name: a backslash in its path is no separator on Linux. The
// files go below it, not below a folder whose path reads the same with slashes (here one of the user's,
// and one reached through a link that leads elsewhere).
TEST_F(ArchiveVerbs, ExtractWritesBelowTheTargetDirectoryWhosePathHoldsABackslash) {
    ExtractOptions extract;
    extract.archive = Write("plain.arc", test::ArchiveBuilder().Add("a.txt", "new").Add("deep\\b.txt", "b").Bytes());
    const char* const targets[] = {"mine\\sub", "link\\sub"};
    for (const char* target : targets) {
        for (const char* made : {"mine", "elsewhere", "link", target}) fs::remove_all(dir / made);
        fs::create_directories(dir / "mine" / "sub");
        std::ofstream(dir / "mine" / "sub" / "a.txt") << "the user's";
        fs::create_directories(dir / "elsewhere");
        fs::create_directory_symlink(dir / "elsewhere", dir / "link");
        extract.directory = (dir / target).string();
        try {
            RunExtract(extract);
            EXPECT_EQ(Tree(dir / target), (std::map<std::string, std::string>{{"a.txt", "new"}, {"deep/b.txt", "b"}}))
                << target;
        } catch (const CommandError& e) {
            EXPECT_EQ(e.ExitCode(), 1) << target << ": " << e.Message();
        }
        EXPECT_EQ(Tree(dir / "mine"), (std::map<std::string, std::string>{{"sub/a.txt", "the user's"}})) << target;
        EXPECT_EQ(Tree(dir / "elsewhere"), (std::map<std::string, std::string>{})) << target;
    }
}

// An entry's temporary file is the name of a later entry only when that entry is written: the empty
// entries at the archive's end are not (the walk stops at the total), and a file of the user's under such
// a name is refused as any other, before anything is written.
TEST_F(ArchiveVerbs, ExtractKeepsAUsersFileUnderATemporaryNameThatNoWrittenEntryTakes) {
    fs::create_directories(dir / "out");
    std::ofstream(dir / "out" / "a.txt.partial") << "mine";
    ExtractOptions extract;
    extract.archive = Write("tail.arc", test::ArchiveBuilder().Add("a.txt", "1").Add("a.txt.partial", "").Bytes());
    extract.directory = (dir / "out").string();
    int status = 0;
    try {
        RunExtract(extract);
    } catch (const CommandError& e) {
        status = e.ExitCode();
        EXPECT_EQ(e.Message(), "entry \"a.txt\" is written as \"a.txt.partial\" until it is complete, and \"" +
                                   (dir / "out").string() + "/a.txt.partial\" is there: move or delete it");
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Tree(dir / "out"), (std::map<std::string, std::string>{{"a.txt.partial", "mine"}}));
}

// A file of the user's under an entry's temporary name that a later entry writes anew stays in place
// until that entry replaces it: the earlier entry is written through its second temporary name. Should
// the later entry fail its checksum, the user's file is still there.
TEST_F(ArchiveVerbs, ExtractLosesNoUsersFileUnderATemporaryNameWhenTheEntryOfThatNameFails) {
    fs::create_directories(dir / "out");
    std::ofstream(dir / "out" / "a.txt.partial") << "mine";
    auto archive = test::ArchiveBuilder().Add("a.txt", "1").Add("a.txt.partial", "2").Bytes();
    test::PatchEntry(archive, 1, [](EntryHeader& e) { e.Checksum += 1; });
    ExtractOptions extract;
    extract.archive = Write("failing.arc", archive);
    extract.directory = (dir / "out").string();
    EXPECT_ANY_THROW(RunExtract(extract));
    EXPECT_EQ(Tree(dir / "out"), (std::map<std::string, std::string>{{"a.txt", "1"}, {"a.txt.partial", "mine"}}));
}

// The archive's own path may be a symbolic link: the new archive takes the link's place (nothing is
// written through it), so the file the link names is an input like any other, neither left out of a
// folder nor refused when given.
TEST_F(ArchiveVerbs, CreateAddsTheFileThatALinkAtTheArchivesPathNames) {
    fs::create_directories(dir / "src");
    std::ofstream(dir / "src" / "data.bin") << "data";
    std::ofstream(dir / "src" / "b.txt") << "b";
    fs::create_symlink(dir / "src" / "data.bin", dir / "linked.arc");
    const struct {
        const char* what;
        std::vector<std::string> inputs;
    } cases[] = {
        {"in a folder", {(dir / "src").string()}},
        {"given", {(dir / "src" / "data.bin").string()}},
    };
    for (const auto& c : cases) {
        fs::remove(dir / "linked.arc");
        fs::create_symlink(dir / "src" / "data.bin", dir / "linked.arc");
        CreateOptions create;
        create.archive = (dir / "linked.arc").string();
        create.inputs = c.inputs;
        try {
            RunCreate(create);
        } catch (const Exception& e) {
            ADD_FAILURE() << c.what << ": " << e.Message();
            continue;
        }
        const std::string listing = Output([&](std::FILE* out) { RunList({create.archive}, out); });
        EXPECT_NE(listing.find(" data.bin\n"), std::string::npos) << c.what << "\n" << listing;
        std::ifstream data(dir / "src" / "data.bin");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(data), {}), "data") << c.what;
    }
}

// A file that cannot be written is named as the tool names it, with "/" between its folders on Linux
// (where a backslash is part of a name, and names another file).
TEST_F(ArchiveVerbs, ExtractNamesAFileItCannotWriteByItsOwnPath) {
    const std::string kTarget = (dir / "out").string();
    const struct {
        const char* what;
        const char* entry;
        std::string named;
    } cases[] = {
        {"a read-only file", "sub\\ro.txt", kTarget + "/sub/ro.txt"},
        {"a folder under the entry's name", "sub\\folder", kTarget + "/sub/folder"},
        {"a file where a folder must be made", "sub\\plain\\x.txt", kTarget + "/sub/plain"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out" / "sub" / "folder");
        std::ofstream(dir / "out" / "sub" / "ro.txt") << "kept";
        fs::permissions(dir / "out" / "sub" / "ro.txt", fs::perms::owner_write | fs::perms::group_write |
                        fs::perms::others_write, fs::perm_options::remove);
        std::ofstream(dir / "out" / "sub" / "plain") << "kept";
        ExtractOptions extract;
        extract.archive = Write("one.arc", test::ArchiveBuilder().Add(c.entry, "new").Bytes());
        extract.directory = kTarget;
        try {
            RunExtract(extract);
            ADD_FAILURE() << c.what << ": extracted";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.named), std::string::npos) << c.what << ": " << e.Message();
            EXPECT_EQ(e.Message().find('\\'), std::string::npos) << c.what << ": " << e.Message();
        }
    }
}

}  // namespace
}  // namespace sp
