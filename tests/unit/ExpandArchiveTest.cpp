/*
 * Expands archives built in memory onto a simulated drive and checks files, caller's list,
 * callbacks and errors. For each entry the component settles the target path, lets OnCheckFile
 * change or refuse it, checks space where asked, decodes, and compares the checksum before the
 * file takes its final place. Many tests patch a well-formed archive by hand to reach states the
 * writer does not produce. Across the failure cases one rule recurs: a failed entry leaves an
 * existing file as it was and no partial file behind, while entries completed earlier stay.
 */
#include <gtest/gtest.h>

#include "archive/ArchiveErrors.h"
#include "archive/Compress.h"
#include "base/PlatformErrors.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimModuleResources.h"
#include "unit/ArchiveTestBuilder.h"

namespace sp {
namespace {

using test::ArchiveBuilder;

// The component as the setup configures it, over a simulated drive.
struct Scene {
    // The component is constructed from the drive and the resources, so both are declared before
    // it and outlive it.
    SimFileSystem files;
    SimModuleResources resources;
    TCompress comp{files, resources};
    Scene() {
        comp.TargetPath = "C:\\Program Files\\Norvane";
        comp.MakeDirectories = true;
    }
    // A null list expands all entries. Otherwise the list selects entries by name on the way in
    // and holds the written paths on the way out.
    void Expand(const std::vector<uint8_t>& archive, EntryList* list) {
        MemoryStream stream(archive);
        comp.ExpandArchive(stream, list);
    }
};

std::vector<std::string> Texts(const EntryList& list) {
    std::vector<std::string> texts;
    for (const auto& item : list) texts.push_back(item.text);
    return texts;
}

EntryList ListWith(std::initializer_list<const char*> names) {
    EntryList list;
    for (const char* name : names) list.Add(name);
    return list;
}

const std::string kDest = "C:\\Program Files\\Norvane\\";

// Two small files with their own dates, one of them read-only (0x21 is read-only plus archive),
// and a larger one in a subdirectory. SITES.INI stands in the middle, so tests can tell whether
// the walk goes on after it.
std::vector<uint8_t> ThreeFiles(const std::string& method = "NON") {
    return ArchiveBuilder(method)
        .Add("README.TXT", "read me", 0x20, 0x2B6E5C21)
        .Add("SITES.INI", "[sites]", 0x21, 0x2B6E5C22)
        .Add("Docs\\HELP.TXT", std::string(5000, 'h'))
        .Bytes();
}

TEST(ExpandArchive, WithoutAListEveryEntryIsWrittenWithItsDateAndAttributes) {
    Scene s;
    s.Expand(ThreeFiles(), nullptr);
    // AllFiles lists paths in sorted order, not in archive order, which puts Docs first.
    EXPECT_EQ(s.files.AllFiles(), (std::vector<std::string>{kDest + "Docs\\HELP.TXT", kDest + "README.TXT",
                                                             kDest + "SITES.INI"}));
    EXPECT_EQ(s.files.FileText(kDest + "README.TXT"), "read me");
    EXPECT_EQ(s.files.FileText(kDest + "Docs\\HELP.TXT"), std::string(5000, 'h'));
    EXPECT_EQ(s.files.GetDosDateTime(kDest + "README.TXT"), 0x2B6E5C21u);
    EXPECT_EQ(s.files.GetDosDateTime(kDest + "SITES.INI"), 0x2B6E5C22u);
    EXPECT_EQ(s.files.GetAttributes(kDest + "SITES.INI"), 0x21);
    // A stream left open would keep its file in use after the expansion.
    EXPECT_EQ(s.files.OpenStreams(), 0);
}

TEST(ExpandArchive, EveryMethodOfTheWriterExpandsBack) {
    std::string mixed;
    // Every seventh byte varies while the rest cycle through a to e, which gives the codecs both
    // repetition and change. At 40000 bytes the data spans several codec buffers.
    for (int i = 0; i < 40000; ++i) mixed += static_cast<char>(i % 7 == 0 ? i * 31 : 'a' + i % 5);
    for (const char* method : {"NON", "RLE", "LZH", "LH5"}) {
        Scene s;
        // The one-byte entry at the end is found only if the decoders before it stop exactly at
        // the end of their own data. The empty entry is written because the total has not been
        // reached yet.
        s.Expand(ArchiveBuilder(method).Add("MIXED.BIN", mixed).Add("EMPTY.BIN", "").Add("Z.BIN", "z").Bytes(), nullptr);
        EXPECT_EQ(s.files.FileText(kDest + "MIXED.BIN"), mixed) << method;
        EXPECT_EQ(s.files.FileText(kDest + "EMPTY.BIN"), "") << method;
        EXPECT_EQ(s.files.FileText(kDest + "Z.BIN"), "z") << method;
    }
}

TEST(ExpandArchive, AListSelectsEntriesWithoutRegardToCaseAndIsReplacedByThePathsWritten) {
    Scene s;
    EntryList list = ListWith({"readme.txt", "sites.ini"});
    s.Expand(ThreeFiles(), &list);
    // The names come back as full paths in the archive's spelling, not in the lower case used to
    // ask for them.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{kDest + "README.TXT", kDest + "SITES.INI"}));
    EXPECT_EQ(list[0].info, nullptr);
    EXPECT_FALSE(s.files.FileExists(kDest + "Docs\\HELP.TXT"));
}

TEST(ExpandArchive, TheWalkEndsOnceThePassedSizesReachTheTotal) {
    // "C" follows two entries whose sizes make up the whole total, so it is never reached; entries left out
    // by the list count toward the total, entries skipped by OnCheckFile do not.
    auto archive = ArchiveBuilder("NON").Add("A", "aaa").Add("B", "bb").Add("C", "c").Bytes();
    // 5 is A's 3 bytes plus B's 2. When the handler skips B only 3 have been counted, so the walk
    // goes on to C. With the list, A and B are passed over but still counted, so the C it asks for
    // is not reached.
    test::PatchTotal(archive, 5);
    struct Case {
        const char* what;
        bool useList;
        const char* skippedByHandler;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"all", false, "", {"C:\\D\\A", "C:\\D\\B"}},
        {"list without A and B", true, "", {}},
        {"handler skips B", false, "C:\\D\\B", {"C:\\D\\A", "C:\\D\\C"}},
    };
    for (const auto& cs : cases) {
        Scene s;
        s.comp.TargetPath = "C:\\D";
        const std::string skip = cs.skippedByHandler;
        s.comp.OnCheckFile = [&](std::string& path, TCProcessMode mode) {
            EXPECT_EQ(mode, cpExpand);
            // An emptied path tells the component to skip the entry.
            if (path == skip) path.clear();
        };
        EntryList list = ListWith({"C"});
        s.Expand(archive, cs.useList ? &list : nullptr);
        EXPECT_EQ(s.files.AllFiles(), cs.written) << cs.what;
    }
    // A well-formed archive ending in an empty entry: that entry is past the total and not written.
    Scene s;
    // FULL alone brings the passed size to the total of 1.
    s.Expand(ArchiveBuilder("NON").Add("FULL", "x").Add("EMPTY", "").Bytes(), nullptr);
    EXPECT_EQ(s.files.AllFiles(), std::vector<std::string>{kDest + "FULL"});
}

TEST(ExpandArchive, TargetPathKeepsOneTrailingBackslash) {
    // An empty path stays empty instead of becoming a root, and D: becomes the root of the drive
    // instead of its current directory.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Dest", "C:\\Dest\\"}, {"C:\\Dest\\", "C:\\Dest\\"}, {"", ""}, {"D:", "D:\\"}};
    for (const auto& [set, read] : cases) {
        TCompress comp;
        comp.TargetPath = set;
        EXPECT_EQ(comp.TargetPath, read);
        EXPECT_EQ(comp.TargetPath + "X", std::string(read) + "X");
    }
}

TEST(ExpandArchive, ANameBeginningWithABackslashIsAPathOnTheCurrentDrive) {
    Scene s;
    s.files.AddDrive('D');
    s.files.SetCurrentDrive('D');
    EntryList list = ListWith({"\\Tools\\X.EXE"});
    auto archive = ArchiveBuilder("NON").Add("Y", "y").Bytes();
    // The writer refuses such names, so the entry is renamed by hand (same length).
    std::vector<uint8_t> rooted = archive;
    const std::string name = "\\Tools\\X.EXE";
    // The entry was written with the one-byte name Y. The header first gets the new length of 12,
    // then that byte is swapped for the 12 new ones, so name and data still line up.
    test::PatchEntry(rooted, 0, [&](EntryHeader& e) { e.NameLength = static_cast<int16_t>(name.size()); });
    rooted.erase(rooted.begin() + kArchiveHeaderSize + kEntryHeaderSize);
    rooted.insert(rooted.begin() + kArchiveHeaderSize + kEntryHeaderSize, name.begin(), name.end());
    s.Expand(rooted, &list);
    // TargetPath is not put in front of such a name, and the list shows it without a drive. The
    // file lands on D: only because that is the current drive.
    EXPECT_EQ(Texts(list), std::vector<std::string>{"\\Tools\\X.EXE"});
    EXPECT_EQ(s.files.FileText("D:\\Tools\\X.EXE"), "y");
}

TEST(ExpandArchive, OnCheckFileRedirectsSkipsOrStops) {
    struct Case {
        const char* what;
        // A new path redirects the file, an empty one skips the entry, and "*" ends the walk
        // without an exception. HELP.TXT comes after SITES.INI and so shows the difference between
        // skipping and stopping.
        std::string answerForSites;  // what the handler makes of SITES.INI's path
        std::vector<std::string> list;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"redirect", "C:\\WINDOWS\\New\\SITES.INI",
         {kDest + "README.TXT", "C:\\WINDOWS\\New\\SITES.INI", kDest + "Docs\\HELP.TXT"},
         {kDest + "Docs\\HELP.TXT", kDest + "README.TXT", "C:\\WINDOWS\\New\\SITES.INI"}},
        {"skip", "", {kDest + "README.TXT", kDest + "Docs\\HELP.TXT"}, {kDest + "Docs\\HELP.TXT", kDest + "README.TXT"}},
        {"stop", "*", {kDest + "README.TXT"}, {kDest + "README.TXT"}},
    };
    for (const auto& cs : cases) {
        Scene s;
        std::vector<std::string> asked;
        s.comp.OnCheckFile = [&](std::string& path, TCProcessMode) {
            asked.push_back(path);
            if (ExtractFileName(path) == "SITES.INI") path = cs.answerForSites;
        };
        EntryList list = ListWith({"README.TXT", "SITES.INI", "DOCS\\HELP.TXT"});
        s.Expand(ThreeFiles(), &list);
        EXPECT_EQ(Texts(list), cs.list) << cs.what;
        EXPECT_EQ(s.files.AllFiles(), cs.files) << cs.what;
        EXPECT_EQ(asked.front(), kDest + "README.TXT");
    }
}

TEST(ExpandArchive, AnExistingFileIsReplacedAndAReadOnlyOneFollowsExceptionOnFileError) {
    for (const bool raise : {false, true}) {
        Scene s;
        s.comp.ExceptionOnFileError = raise;
        // The old text is longer than the new, so its tail would show if the file were overwritten
        // without being cut short.
        s.files.PutFile(kDest + "README.TXT", "old text, longer than the new");
        s.files.PutFile(kDest + "SITES.INI", "mine", kFileAttributeReadOnly);
        EntryList list = ListWith({"README.TXT", "SITES.INI", "DOCS\\HELP.TXT"});
        if (raise) {
            // README.TXT has been expanded by now, but the caller's list is replaced only when the
            // whole walk succeeds.
            EXPECT_THROW(s.Expand(ThreeFiles(), &list), EFCreateError);
            EXPECT_EQ(list.Count(), 3u);
            EXPECT_EQ(list[0].text, "README.TXT");  // the caller's list keeps its names
        } else {
            s.Expand(ThreeFiles(), &list);
            // With ExceptionOnFileError off, the file that cannot be created is dropped from the
            // list and the walk continues.
            EXPECT_EQ(Texts(list), (std::vector<std::string>{kDest + "README.TXT", kDest + "Docs\\HELP.TXT"}));
        }
        EXPECT_EQ(s.files.FileText(kDest + "README.TXT"), "read me");
        EXPECT_EQ(s.files.FileText(kDest + "SITES.INI"), "mine");
        EXPECT_EQ(s.files.FileExists(kDest + "Docs\\HELP.TXT"), !raise);
    }
}

TEST(ExpandArchive, FreeSpaceIsAskedOnlyWhenCheckedAndCountsTheFileThatWillBeReplaced) {
    const auto archive = ArchiveBuilder("NON").Add("A.BIN", std::string(100, 'a')).Add("B.BIN", std::string(300, 'b')).Bytes();
    struct Case {
        const char* what;
        bool check;
        double free;
        bool queryFails;
        size_t existingB;  // bytes of a B.BIN already there (0: none)
        std::vector<std::string> written;
        bool raises;
    };
    // The two entries need 100 + 300 = 400 bytes. With 399 free, A leaves 299, one too few for B.
    // In the replacing case 350 bytes remain after A, enough for the new 300 while the old 100 are
    // still there. The unchecked case has a failing query, which shows that no query is made.
    const Case cases[] = {
        {"unchecked, full drive", false, 1000, true, 0, {"C:\\D\\A.BIN", "C:\\D\\B.BIN"}, false},
        {"room for both", true, 400, false, 0, {"C:\\D\\A.BIN", "C:\\D\\B.BIN"}, false},
        {"room for A only", true, 399, false, 0, {"C:\\D\\A.BIN"}, true},
        // The check counts the file that B replaces; B is written beside it until complete, so the drive
        // must hold both for a moment.
        {"B replaces a file", true, 450, false, 100, {"C:\\D\\A.BIN", "C:\\D\\B.BIN"}, false},
        {"plenty", true, 3e9, false, 0, {"C:\\D\\A.BIN", "C:\\D\\B.BIN"}, false},
        {"query fails", true, 1e6, true, 0, {}, true},
    };
    for (const auto& cs : cases) {
        Scene s;
        s.comp.TargetPath = "C:\\D";
        s.comp.CheckSpaceBeforeExpand = cs.check;
        // Existing files reduce the simulated free space, so this one is placed first and the
        // figure set next holds as given.
        if (cs.existingB) s.files.PutFile("C:\\D\\B.BIN", std::string(cs.existingB, 'o'));
        s.files.SetFreeSpace('C', cs.free);
        s.files.SetFreeSpaceQueryFails('C', cs.queryFails);
        const int queriesBefore = s.files.FreeSpaceQueries();
        if (cs.raises) {
            try {
                s.Expand(archive, nullptr);
                ADD_FAILURE() << cs.what;
            } catch (const EInsufficientDiskSpace& e) {
                // An entry that does not fit is named by its full path: B once A has been written,
                // otherwise A.
                const std::string file = cs.written.empty() ? "C:\\D\\A.BIN" : "C:\\D\\B.BIN";
                EXPECT_EQ(e.Message(), "Not enough disk space to expand " + file) << cs.what;
            }
        } else {
            s.Expand(archive, nullptr);
        }
        EXPECT_EQ(s.files.AllFiles(), cs.written) << cs.what;
        EXPECT_EQ(s.files.FreeSpaceQueries() > queriesBefore, cs.check) << cs.what;
    }
}

TEST(ExpandArchive, SpaceForFileMeasuresTheDriveOfThePath) {
    Scene s;
    s.comp.CheckSpaceBeforeExpand = true;
    s.files.AddDrive('E', 5000);
    s.files.PutFile("E:\\OLD.BIN", std::string(1000, 'o'));
    // The 1000 bytes of OLD.BIN leave 4000 of 5000 free. A new file gets those 4000, while
    // replacing OLD.BIN adds its own 1000 back. The drive letter's case does not matter.
    EXPECT_EQ(s.comp.SpaceForFile("e:\\NEW.BIN"), 4000);
    EXPECT_EQ(s.comp.SpaceForFile("E:\\OLD.BIN"), 5000);
    s.files.SetFreeSpace('C', 2147483647.0);
    EXPECT_EQ(s.comp.SpaceForFile("\\X"), 0x7FFFFFFF);  // the current drive; rounds up to 2^31 as a float
    // Drives are numbered from 1 for A, so 5 is E. Drive 9 was not added, and the answer for it is
    // -1.
    EXPECT_EQ(s.comp.DriveFreeSpace(5), 4000.0f);
    EXPECT_EQ(s.comp.DriveFreeSpace(9), -1.0f);
    s.comp.CheckSpaceBeforeExpand = false;
    // With the check off the largest value is returned without looking at the drive, which does
    // not even exist here.
    EXPECT_EQ(s.comp.SpaceForFile("Q:\\NOWHERE"), 0x7FFFFFFF);
}

TEST(ExpandArchive, MissingDirectoriesAreCreatedDownToTheDrive) {
    Scene s;
    s.comp.CreateDirectoryPath("C:\\A\\B\\");
    EXPECT_TRUE(s.files.DirectoryExists("C:\\A\\B"));
    // An empty path and a bare drive root leave nothing to create and raise no error.
    s.comp.CreateDirectoryPath("");
    s.comp.CreateDirectoryPath("C:\\");
    s.files.PutFile("C:\\FILE", "x");
    EXPECT_THROW(s.comp.CreateDirectoryPath("C:\\FILE\\SUB\\"), EInOutError);
    // Without MakeDirectories a missing directory makes the file impossible to create.
    s.comp.MakeDirectories = false;
    s.comp.TargetPath = "C:\\NEW";
    EntryList list = ListWith({"README.TXT"});
    s.Expand(ThreeFiles(), &list);
    // ExceptionOnFileError is not set, so the failure shows only in the emptied list.
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(s.files.DirectoryExists("C:\\NEW"));
}

std::vector<uint8_t> LockedArchive(int32_t lock, int32_t key) {
    // Lock 2 comes from the writer with a key; Lock 1 is a plain entry whose checksum carries the key.
    if (lock == 2) return ArchiveBuilder("NON", key).Add("SECRET.TXT", "secret text").Bytes();
    auto archive = ArchiveBuilder("NON").Add("SECRET.TXT", "secret text").Bytes();
    test::PatchEntry(archive, 0, [&](EntryHeader& e) {
        e.Lock = lock;
        // The byte sum of the text is 1131, so key 77 stores 1208. A reader with key 78 arrives at
        // 1209 and is refused.
        e.Checksum += static_cast<uint32_t>(key);
    });
    return archive;
}

TEST(ExpandArchive, LockedEntriesNeedTheirKey) {
    struct Case {
        int32_t lock;
        int32_t key;  // the component's key when expanding
        bool passes;
    };
    // Lock 2 encrypts the data with the key, so a different key decodes to other bytes. Those must
    // be caught and must not be left on disk.
    const Case cases[] = {{1, 77, true}, {1, 78, false}, {2, 77, true}, {2, 0x0A0B0C0D, false}, {2, -77, false}};
    for (const auto& cs : cases) {
        Scene s;
        s.comp.Key = cs.key;
        const std::string path = kDest + "SECRET.TXT";
        if (cs.passes) {
            s.Expand(LockedArchive(cs.lock, 77), nullptr);
            EXPECT_EQ(s.files.FileText(path), "secret text") << cs.lock;
        } else {
            EXPECT_THROW(s.Expand(LockedArchive(cs.lock, 77), nullptr), EInvalidKey) << cs.lock << " " << cs.key;
            EXPECT_FALSE(s.files.FileExists(path)) << "the file is deleted";
        }
    }
}

TEST(ExpandArchive, ALockedEntryWithoutAKeyLeavesAnExistingFileAlone) {
    for (const int32_t lock : {1, 2}) {
        Scene s;
        s.files.PutFile(kDest + "SECRET.TXT", "precious");
        int progress = 0;
        s.comp.OnShowProgress = [&](int32_t&) { ++progress; };
        // No key is set on the component. The refusal comes before decoding starts, which is why
        // not even the first progress report arrives.
        EXPECT_THROW(s.Expand(LockedArchive(lock, 77), nullptr), EInvalidKey);
        EXPECT_EQ(s.files.FileText(kDest + "SECRET.TXT"), "precious");
        EXPECT_EQ(progress, 0) << "nothing decoded";
        Scene fresh;
        EXPECT_THROW(fresh.Expand(LockedArchive(lock, 77), nullptr), EInvalidKey);
        EXPECT_TRUE(fresh.files.AllFiles().empty());
    }
}

// A damaged LH5 stream: in a locked entry the bad decode table reads as a wrong key, in an open entry it
// is reported as it is; either way the file that was there keeps its bytes and nothing else is left.
TEST(ExpandArchive, ADamagedLh5StreamIsAWrongKeyWhenLockedAndABadTableWhenOpen) {
    const std::string text(3000, 'q');
    for (const int32_t key : {0, 4242}) {
        auto archive = ArchiveBuilder("LH5", key).Add("DATA.TXT", text).Bytes();
        // After the block size, a position-length code of one symbol that is out of range.
        const size_t data = test::EntryOffset(archive, 0) + kEntryHeaderSize + 8;
        const uint8_t damage[] = {0xFF, 0xFF, 0x07, 0xFF, 0xFF, 0xFF};
        std::copy(std::begin(damage), std::end(damage), archive.begin() + static_cast<std::ptrdiff_t>(data));
        Scene s;
        s.comp.Key = key;
        s.files.PutFile(kDest + "DATA.TXT", "precious");
        if (key == 0)
            EXPECT_THROW(s.Expand(archive, nullptr), ELZHBadDecodeTable);
        else
            EXPECT_THROW(s.Expand(archive, nullptr), EInvalidKey);
        EXPECT_EQ(s.files.FileText(kDest + "DATA.TXT"), "precious") << key;
        EXPECT_EQ(s.files.AllFiles(), std::vector<std::string>{kDest + "DATA.TXT"}) << key;
    }
}

// The key is added to the checksum with 32-bit wrap-around.
TEST(ExpandArchive, AKeyWhoseSumWithTheChecksumWrapsStillUnlocks) {
    for (const int32_t key : {-77, 77}) {
        Scene s;
        s.comp.Key = -77;
        // With key -77 the unsigned sum passes 2^32 and is stored as 1131 - 77 = 1054.
        const auto archive = LockedArchive(1, key);
        if (key == -77) {
            s.Expand(archive, nullptr);
            EXPECT_EQ(s.files.FileText(kDest + "SECRET.TXT"), "secret text");
        } else {
            EXPECT_THROW(s.Expand(archive, nullptr), EInvalidKey);
        }
    }
}

TEST(ExpandArchive, ChecksumRules) {
    struct Case {
        const char* what;
        uint8_t method;
        uint32_t checksum;  // stored in the entry
        bool handler;       // an OnExpand handler for the custom method
        bool passes;
        const char* contents;
    };
    // A stored sum of 0 switches the comparison off, so a case that should fail needs a sum other
    // than 0.
    const uint32_t right = test::ByteSum("payload");
    const Case cases[] = {
        {"stored, right sum", kMethodNon, right, false, true, "payload"},
        {"stored, sum 0 accepts anything", kMethodNon, 0, false, true, "payload"},
        {"stored, wrong sum", kMethodNon, right + 1, false, false, "payload"},
        {"custom without a handler, sum 0", kMethodCus, 0, false, true, ""},
        {"custom without a handler", kMethodCus, right, false, false, ""},
        {"custom with a handler", kMethodCus, right, true, true, "PAYLOAD"},
        {"unknown method byte", 9, 0, false, true, ""},
    };
    for (const auto& cs : cases) {
        // G.TXT is there to show whether the data of F.TXT was consumed: only then does the walk
        // find the next header.
        auto archive = ArchiveBuilder("NON").Add("F.TXT", "payload", 0x21, 0x2B6E5C21).Add("G.TXT", "g").Bytes();
        test::PatchEntry(archive, 0, [&](EntryHeader& e) {
            // Only the entry's method byte changes. The archive's own id remains NON, and that is
            // what the handler receives.
            e.Method = cs.method;
            e.Checksum = cs.checksum;
        });
        Scene s;
        // A clock unlike the entry's date makes sure that the date found later came from the
        // archive.
        s.files.SetNow(0x11111111);
        if (cs.handler) {
            s.comp.OnExpand = [](Stream& dest, Stream& source, int32_t sourceSize, int32_t destSize,
                                 const std::string& id, uint32_t& checksum) {
                EXPECT_EQ(id, "NON");
                EXPECT_EQ(destSize, 7);
                std::string text(static_cast<size_t>(sourceSize), '\0');
                source.ReadBuffer(text.data(), sourceSize);
                for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                dest.WriteBuffer(text.data(), sourceSize);
                // The comparison uses the sum the handler sets here, not one taken over the
                // written bytes. That is why PAYLOAD passes with the sum of the lower-case text.
                checksum = test::ByteSum("payload");
            };
        }
        const std::string path = kDest + "F.TXT";
        if (cs.passes) {
            s.Expand(archive, nullptr);
            // Without a codec nothing reads the stored data: the walk goes on inside it and finds no
            // further entry there.
            const bool readsData = cs.method == kMethodNon || cs.handler;
            EXPECT_EQ(s.files.FileExists(kDest + "G.TXT"), readsData) << cs.what;
            EXPECT_EQ(s.files.GetDosDateTime(path), 0x2B6E5C21u) << cs.what;
            EXPECT_EQ(s.files.FileText(path), cs.contents) << cs.what;
            EXPECT_EQ(s.files.GetAttributes(path), 0x21) << cs.what;
        } else {
            // The wrong bytes never take the place of the file: nothing is left of the entry.
            EXPECT_THROW(s.Expand(archive, nullptr), EBadChecksum) << cs.what;
            EXPECT_EQ(s.files.AllFiles(), std::vector<std::string>()) << cs.what;
        }
    }
}

TEST(ExpandArchive, NamesThatClimbOutOfTheTargetAreRefusedBeforeAnythingIsWritten) {
    // Covers parent steps with either slash, parts of dots with a trailing blank or a third dot,
    // drive letters with and without a root, network shares and a stream name after a colon.
    const char* names[] = {"..\\EVIL.TXT", "A\\..\\..\\EVIL.TXT", "../EVIL.TXT", "A\\...\\EVIL",
                           "A\\.. \\EVIL",  "C:\\EVIL.TXT",      "C:EVIL.TXT",  "\\\\SERVER\\SHARE\\EVIL",
                           "//SERVER/SHARE/EVIL", "FILE.TXT:STREAM"};
    for (const std::string name : names) {
        // The entry is written under a placeholder of the same length, so the real name can be
        // copied over it without touching header or offsets.
        auto archive = ArchiveBuilder("NON").Add("OK.TXT", "ok").Add(std::string(name.size(), 'x'), "evil").Bytes();
        const size_t at = test::EntryOffset(archive, 1) + kEntryHeaderSize;
        std::copy(name.begin(), name.end(), archive.begin() + static_cast<std::ptrdiff_t>(at));
        Scene s;
        bool asked = false;
        // OK.TXT is rightly put to the handler, so only paths containing EVIL count. The name must
        // be refused before the handler sees it.
        s.comp.OnCheckFile = [&](std::string& path, TCProcessMode) { asked = asked || path.find("EVIL") != std::string::npos; };
        EXPECT_THROW(s.Expand(archive, nullptr), EUnsafeEntryName) << name;
        EXPECT_FALSE(asked) << name;
        EXPECT_EQ(s.files.AllFiles(), std::vector<std::string>{kDest + "OK.TXT"}) << name;
        // Listing shows such names as they are.
        MemoryStream stream(archive);
        EntryList list;
        s.comp.ListArchive(stream, list);
        EXPECT_EQ(list[1].text, name);
    }
    // Dots inside names are fine.
    Scene s;
    // Only the dots at the end of the last part are dropped, so the file is found as d.
    s.Expand(ArchiveBuilder("NON").Add("a..b\\..c\\d..", "fine").Bytes(), nullptr);
    EXPECT_EQ(s.files.FileText(kDest + "a..b\\..c\\d"), "fine");
}

TEST(ExpandArchive, AShortStreamEmptiesTheListAndWritesNothing) {
    Scene s;
    EntryList list = ListWith({"A"});
    // Twenty bytes of filler count as an archive without entries: no exception is raised, and the
    // list is emptied since nothing was written.
    s.Expand(std::vector<uint8_t>(20, 0x53), &list);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(s.files.AllFiles().empty());
}

TEST(ExpandArchive, ProgressRunsFromZeroToAHundredPerEntryAndMinusOneEndsTheInput) {
    Scene s;
    std::vector<int32_t> reports;
    s.comp.OnShowProgress = [&](int32_t& percent) { reports.push_back(percent); };
    s.Expand(ArchiveBuilder("NON").Add("A", std::string(20000, 'a')).Add("B", "b").Bytes(), nullptr);
    // Each entry reports 0 before it starts, once per refill and 100 at its end. For A, 8192 of
    // 20000 gives 40 and 16384 gives 81; the last refill and the end both give 100.
    EXPECT_EQ(reports, (std::vector<int32_t>{0, 40, 81, 100, 100, 0, 100, 100}));
    // A handler that cancels at the first refill leaves the entry short and the checksum decides.
    Scene cancel;
    cancel.comp.OnShowProgress = [](int32_t& percent) {
        // The opening 0 is left alone, so the cancel falls on the first refill, at 40 percent.
        if (percent > 0 && percent < 100) percent = -1;
    };
    EXPECT_THROW(cancel.Expand(ArchiveBuilder("NON").Add("A", std::string(20000, 'a')).Bytes(), nullptr), EBadChecksum);
}

}  // namespace
}  // namespace sp
