/*
 * Checks how TCompress walks an archive: what it lists, where it stops, which headers it refuses,
 * and how it finds names and archive resources. Archives are built in memory by ArchiveBuilder,
 * then cut short or patched byte by byte to reach the unusual cases. Listing and expanding are
 * often run on the same bytes, each with a fresh stream because a walk moves the position.
 * Expanded files land in a simulated file system, so a test can tell exactly what was written
 * before an error.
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

// The component is constructed from the two simulated services, and members are initialized in the
// order they are declared, so comp has to stay last.
struct Component {
    SimFileSystem files;
    SimModuleResources resources;
    TCompress comp{files, resources};
};

// Exceptions from the walk pass through, and the partial list is lost with them. Tests that need
// the entries found before an error call ListArchive themselves.
EntryList ListOf(TCompress& comp, const std::vector<uint8_t>& archive) {
    MemoryStream stream(archive);
    EntryList list;
    comp.ListArchive(stream, list);
    return list;
}

std::vector<std::string> Names(const EntryList& list) {
    std::vector<std::string> names;
    for (const auto& item : list) names.push_back(item.text);
    return names;
}

TEST(ArchiveReader, ListsEveryEntryWithItsHeaderFieldsAndAppendsToTheList) {
    Component c;
    auto archive = ArchiveBuilder("NON").Add("README.TXT", "hello", 0x21, 0x12345678).Add("Sub\\b.bin", "").Bytes();
    // The builder offers no way to set Lock, so it is patched into the second entry's header.
    test::PatchEntry(archive, 1, [](EntryHeader& e) { e.Lock = 1; });
    MemoryStream stream(archive);
    EntryList list;
    list.Add("kept");
    c.comp.ListArchive(stream, list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"kept", "README.TXT", "Sub\\b.bin"}));
    // Index 0 is the entry that was in the list before the call, so the archive's first entry is
    // at 1.
    const TCompressedFileInfo& first = *list[1].info;
    EXPECT_EQ(first.DateTime, 0x12345678);
    EXPECT_EQ(first.Attributes, 0x21);
    EXPECT_EQ(first.ExpandedSize, 5);
    EXPECT_EQ(first.StoredSize, 5);
    EXPECT_EQ(first.Method, kMethodNon);
    EXPECT_EQ(static_cast<uint32_t>(first.Checksum), test::ByteSum("hello"));
    // The position is that of the entry's header, not of its data: the first one directly follows
    // the archive header.
    EXPECT_EQ(first.HeaderPosition, kArchiveHeaderSize);
    EXPECT_FALSE(first.Locked);
    // The first entry takes its header, the 10 bytes of "README.TXT" and 5 stored bytes. With
    // headers of 21 and 25 bytes, the second starts at 21 + 25 + 10 + 5 = 61.
    EXPECT_EQ(list[2].info->HeaderPosition, kArchiveHeaderSize + kEntryHeaderSize + 10 + 5);
    EXPECT_TRUE(list[2].info->Locked);
    EXPECT_EQ(stream.Position(), static_cast<int64_t>(archive.size()));
}

TEST(ArchiveReader, ShortOrCutArchivesEndTheWalkQuietly) {
    Component c;
    const auto whole = ArchiveBuilder("NON").Add("A.TXT", "aaaa").Add("BB.TXT", "bbbb").Bytes();
    // 21 for the archive header, 25 for the entry header, 5 for "A.TXT" and 4 stored bytes put
    // this at 55.
    const size_t second = test::EntryOffset(whole, 1);
    struct Case {
        const char* what;
        size_t length;
        size_t entries;
    };
    // An entry counts only when its header and its name are complete. The cut at second + 24 lacks
    // the header's last byte, and the one at second + 30 lacks the last letter of "BB.TXT"; both
    // still list the first entry.
    const Case cases[] = {
        {"nothing", 0, 0},
        {"less than a header", 20, 0},
        {"the archive header alone", 21, 0},
        {"one byte short of a header and an entry header", 45, 0},
        {"inside the second entry header", second + 24, 1},
        {"inside the second name", second + 25 + 5, 1},
        {"the whole archive", whole.size(), 2},
    };
    for (const auto& cs : cases) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cs.length));
        EXPECT_EQ(ListOf(c.comp, cut).Count(), cs.entries) << cs.what;
    }
    // Fewer than 46 bytes are not even looked at.
    EXPECT_EQ(ListOf(c.comp, std::vector<uint8_t>(45, 0xEE)).Count(), 0u);
}

TEST(ArchiveReader, ForeignHeadersAreRejectedWithTheComponentsWords) {
    auto base = ArchiveBuilder("LZH").Add("A", "a").Bytes();
    struct Case {
        size_t offset;
        uint8_t value;
        const char* message;
    };
    // Offsets 0 and 4 fall in the signature, 5 to 7 hold the method id and 12 the archive type.
    // The lower-case letters show that method ids are compared with regard to case, and that the
    // message quotes the id as found.
    const Case cases[] = {
        {0, 'X', "Can't recognize compressed file header"},
        {4, 0x1B, "Can't recognize compressed file header"},
        {12, 2, "Archive type must be caMulti"},
        {12, 0, "Archive type must be caMulti"},
        {5, 'l', "Unrecognized compression method: \"lZH\" in header"},
        {7, 'h', "Unrecognized compression method: \"LZh\" in header"},
    };
    for (const auto& cs : cases) {
        auto archive = base;
        archive[cs.offset] = cs.value;
        Component c;
        MemoryStream stream(archive);
        EntryList list;
        try {
            c.comp.ListArchive(stream, list);
            ADD_FAILURE() << cs.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), cs.message);
        }
        MemoryStream again(archive);
        // Expanding must refuse the header before it creates anything, which the empty file system
        // confirms.
        EXPECT_THROW(c.comp.ExpandArchive(again, nullptr), Exception);
        EXPECT_TRUE(c.files.AllFiles().empty());
    }
}

TEST(ArchiveReader, OnRecognizeAcceptsACustomMethodId) {
    auto archive = ArchiveBuilder("NON").Add("A", "a").Bytes();
    // Writes over the three letters of the method id and leaves the rest of the header valid.
    std::copy_n("ZIP", 3, archive.begin() + 5);
    Component c;
    std::string asked;
    // The handler answers through its second argument. Accepting an id makes it kMethodCus;
    // leaving it unrecognized ends in an exception, as "RAR" shows below. "LH5" keeps its own
    // method although this handler would decline it.
    c.comp.OnRecognize = [&](const std::string& id, bool& recognized) {
        asked = id;
        recognized = id == "ZIP";
    };
    EXPECT_EQ(ListOf(c.comp, archive).Count(), 1u);
    EXPECT_EQ(asked, "ZIP");
    EXPECT_EQ(c.comp.RecognizeMethod("ZIP"), kMethodCus);
    EXPECT_EQ(c.comp.RecognizeMethod("LH5"), kMethodLh5);
    EXPECT_THROW(c.comp.RecognizeMethod("RAR"), EUnrecognizedCompressionMethod);
}

TEST(ArchiveReader, AStoredSizeThatCannotBeTrueStopsTheWalkNamingTheEntry) {
    const auto whole = ArchiveBuilder("NON").Add("FIRST.TXT", "0123456789").Add("SECOND.TXT", "abc").Bytes();
    // Negative sizes would send the walk backwards: header and name take 25 + 10 = 35 bytes, so
    // -40 would lead to 5 bytes before the entry itself. The largest value would overflow a 32-bit
    // sum of position and size, and 4 is the smallest size that is too large.
    const int32_t cases[] = {-1, -40, INT32_MIN, 4, 0x7FFFFFFF};
    for (const int32_t stored : cases) {
        auto archive = whole;
        test::PatchEntry(archive, 1, [&](EntryHeader& e) { e.StoredSize = stored; });
        Component c;
        MemoryStream stream(archive);
        EntryList list;
        try {
            c.comp.ListArchive(stream, list);
            ADD_FAILURE() << stored;
        } catch (const EDamagedArchive& e) {
            EXPECT_NE(e.Message().find("\"SECOND.TXT\""), std::string::npos) << e.Message();
        }
        // Entries before the damaged one stay in the list, while the damaged one is not added.
        EXPECT_EQ(Names(list), std::vector<std::string>{"FIRST.TXT"}) << stored;
        MemoryStream again(archive);
        EXPECT_THROW(c.comp.ExpandArchive(again, nullptr), EDamagedArchive) << stored;
        // Expansion goes entry by entry, so the file before the damaged entry has already been
        // written when the exception comes.
        EXPECT_EQ(c.files.AllFiles(), std::vector<std::string>{"C:\\FIRST.TXT"});
    }
    // 4 stored bytes for "abc" reach one byte past the end; 3 fit exactly.
    auto exact = whole;
    test::PatchEntry(exact, 1, [](EntryHeader& e) { e.StoredSize = 3; });
    Component c;
    EXPECT_EQ(ListOf(c.comp, exact).Count(), 2u);
}

TEST(ArchiveReader, NameInListIgnoresTheCaseOfAsciiLettersOnly) {
    EntryList list;
    list.Add("sites.ini");
    list.Add("\xE4ndern.txt");
    EXPECT_TRUE(TCompress::NameInList(list, "SITES.INI"));
    // The byte 0xE4 matches itself while the ASCII letters after it are folded. 0xC4, its capital
    // in Windows-1252, does not match.
    EXPECT_TRUE(TCompress::NameInList(list, "\xE4NDERN.TXT"));
    EXPECT_FALSE(TCompress::NameInList(list, "\xC4NDERN.TXT"));
    EXPECT_FALSE(TCompress::NameInList(list, "SITES.IN"));
}

// The search that carries on from the last name found answers as a search from the start does, whatever
// the order of the names asked for.
TEST(ArchiveReader, NameInListFromTheLastFindAnswersForAnyOrder) {
    EntryList list;
    for (const char* name : {"a.txt", "docs\\b.txt", "docs\\c.txt", "d.exe"}) list.Add(name);
    // Forwards, backwards, and a mixed order with a missing name and a repeated one: the cases in
    // which a search that only moves forward would miss names.
    const std::vector<std::vector<std::string>> walks = {
        {"A.TXT", "DOCS\\B.TXT", "DOCS\\C.TXT", "D.EXE"},
        {"D.EXE", "DOCS\\C.TXT", "DOCS\\B.TXT", "A.TXT"},
        {"docs\\c.txt", "gone.txt", "a.txt", "d.exe", "a.txt", "docs\\b.txt"},
    };
    for (const auto& walk : walks) {
        // Carried from one name to the next, since each call may update it. Resetting it inside
        // the loop would test nothing but searches from the start.
        size_t from = 0;
        for (const auto& name : walk)
            EXPECT_EQ(TCompress::NameInList(list, name, from), TCompress::NameInList(list, name)) << name;
    }
    // A start position beyond the end of the list, here 3 in an empty one, must give no match
    // rather than an access out of range.
    size_t from = 3;
    EXPECT_FALSE(TCompress::NameInList(EntryList(), "a.txt", from));
}

TEST(ArchiveReader, OpenArchiveResourceTakesTheTcompressResourceOfTheModuleOrALibrary) {
    Component c;
    const auto archive = ArchiveBuilder("NON").Add("A.TXT", "a").Bytes();
    // Registered in upper case and asked for in lower case below, since resource and library names
    // are matched without regard to case. An empty library name means the program's own module.
    c.resources.Add("TCOMPRESS", "DATA", archive);
    c.resources.Add("TCOMPRESS", "OTHER", {1, 2}, "pack.dll");
    auto stream = c.comp.OpenArchiveResource("data", "");
    EntryList list;
    c.comp.ListArchive(*stream, list);
    EXPECT_EQ(Names(list), std::vector<std::string>{"A.TXT"});
    // Two bytes are no archive, yet opening succeeds: the contents are not examined until the
    // stream is listed or expanded.
    EXPECT_EQ(c.comp.OpenArchiveResource("other", "PACK.DLL")->Size(), 2);
    try {
        // A library that cannot be loaded is reported by name, unlike a resource missing from a
        // loaded module, which raises EResNotFound.
        c.comp.OpenArchiveResource("data", "none.dll");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Could not load none.dll DLL");
    }
    EXPECT_THROW(c.comp.OpenArchiveResource("missing", ""), EResNotFound);
    // Constructed without a file system or resources, the component has nowhere to look for a
    // resource and must throw.
    TCompress codecOnly;
    EXPECT_THROW(codecOnly.OpenArchiveResource("data", ""), Exception);
}

}  // namespace
}  // namespace sp
