/*
 * Reads resources out of PE images, one by type and name or all as a list, and checks both answers
 * against known probe files. Parameterized tests ask the same questions of three probes and expect
 * identical results. The others take a good image, cut it short or overwrite a few header or
 * directory fields in memory, and expect a format error. The distinction kept throughout is that a
 * resource which is merely absent gives an empty optional, while a damaged image or a malformed
 * name raises EPeFormatError.
 */
#include <gtest/gtest.h>

#include <optional>

#include "pe/PeErrors.h"
#include "pe/PeResources.h"
#include "pe/ResourceDirectory.h"
#include "unit/PeFixtures.h"

namespace sp {
namespace {

using test::Bytes;
using test::PeFixture;

// An empty optional in expected means a well-formed name that the probe does not contain, which
// must not raise.
struct Lookup {
    std::string type;
    std::string name;
    std::optional<std::vector<uint8_t>> expected;
};

// A leading # selects a numeric ID and other text is a string name. The misses stay close to real
// entries: DATA2 and DAT are one character longer or shorter than DATA, and RCDATA is not accepted
// as another way to write type #10.
std::vector<Lookup> ProbeLookups() {
    return {
        {"TCOMPRESS", "DATA", test::ProbeData()},
        {"tcompress", "data", test::ProbeData()},  // the ASCII letters' case is ignored
        {"TCompress", "Data", test::ProbeData()},
        {"#10", "GREETING", Bytes("deutsch")},       // first language: 1031 before 1033
        {"#10", "#7", Bytes(std::string("seven\0", 6))},
        {"text", "README", Bytes("hello, resources")},
        {"TCOMPRESS", "DATA2", std::nullopt},
        {"TCOMPRESS", "DAT", std::nullopt},
        {"#10", "7", std::nullopt},                  // "7" is a name, not ID 7
        {"10", "#7", std::nullopt},
        {"#3", "#7", std::nullopt},
        {"RCDATA", "GREETING", std::nullopt},
    };
}

class ProbeImages : public testing::TestWithParam<std::string> {};

TEST_P(ProbeImages, FindsEveryResourceOfTheProbe) {
    std::vector<uint8_t> image = PeFixture(GetParam());
    for (const Lookup& lookup : ProbeLookups()) {
        EXPECT_EQ(FindPeResource(image, lookup.type, lookup.name), lookup.expected)
            << lookup.type << "/" << lookup.name;
    }
}

// String names come before IDs and languages ascend within a name. The last field is the data
// size: 18 bytes for the archive, 16 for "hello, resources", and 6 for "seven" with its zero byte.
TEST_P(ProbeImages, ListsResourcesInDirectoryOrder) {
    std::vector<pe::PeResource> resources = pe::ReadPeResources(PeFixture(GetParam()));
    std::vector<std::string> listed;
    for (const pe::PeResource& r : resources) {
        listed.push_back(r.type.ToString() + "/" + r.name.ToString() + "/" + std::to_string(r.language) + "/" +
                         std::to_string(r.data.size()));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"TCOMPRESS/DATA/0/18", "TEXT/README/0/16", "#10/GREETING/1031/7",
                                                "#10/GREETING/1033/7", "#10/#7/0/6"}));
    // Both GREETING entries have 7 bytes, so the sizes above cannot tell them apart; the contents
    // can.
    EXPECT_EQ(resources[3].data, Bytes("english"));
}

INSTANTIATE_TEST_SUITE_P(Pe, ProbeImages, testing::Values("probe64.exe", "probe64-last.exe", "probe32.exe"));

// A valid image with no resources is an ordinary answer, unlike the foreign bytes in the next
// test, which raise.
TEST(PeResources, ImageWithoutResourcesHasNone) {
    std::vector<uint8_t> image = PeFixture("probe64-bare.exe");
    EXPECT_EQ(FindPeResource(image, "TCOMPRESS", "DATA"), std::nullopt);
    EXPECT_TRUE(pe::ReadPeResources(image).empty());
}

TEST(PeResources, ForeignBytesAreRefused) {
    // The ELF literal is split after \x7f because E is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    std::vector<std::vector<uint8_t>> foreign = {
        {},
        Bytes("MZ"),
        Bytes("\x7f" "ELF\x02\x01\x01\x00 not a windows program at all, just some bytes"),
        std::vector<uint8_t>(4096, 0),
    };
    for (const std::vector<uint8_t>& bytes : foreign) {
        EXPECT_THROW(FindPeResource(bytes, "TCOMPRESS", "DATA"), EPeFormatError);
        // The probe function reports false for the same bytes on which the lookup raises.
        EXPECT_FALSE(pe::LooksLikePeImage(bytes));
    }
    // Without a positive case, a function that returned false for any input would pass.
    EXPECT_TRUE(pe::LooksLikePeImage(PeFixture("probe32.exe")));
}

TEST(PeResources, MalformedNamesAreRefused) {
    std::vector<uint8_t> image = PeFixture("probe64.exe");
    // An ID is written as # and digits with a value up to 65535, so 65536 is the first one too
    // large. Leading zeros are accepted, as #007 below shows.
    for (const char* bad : {"", "#", "#65536", "#1x", "#-1", "#123456"}) {
        EXPECT_THROW(FindPeResource(image, bad, "DATA"), EPeFormatError) << bad;
    }
    EXPECT_EQ(pe::ResourceName::Parse("#65535").Id(), 65535);
    EXPECT_EQ(pe::ResourceName::Parse("#007").Id(), 7);
}

// Every prefix of an image either reads or raises EPeFormatError; the sanitizers see every access.
TEST(PeResources, TruncatedImagesNeverReadOutside) {
    std::vector<uint8_t> image = PeFixture("probe32.exe");
    // The step is odd, so the cuts fall at varying offsets within the 2, 4 and 8 byte fields and
    // not just on their boundaries.
    for (size_t length = 0; length < image.size(); length += 7) {
        std::vector<uint8_t> prefix(image.begin(), image.begin() + length);
        try {
            std::optional<std::vector<uint8_t>> found = FindPeResource(prefix, "TCOMPRESS", "DATA");
            // A prefix may still contain the whole resource. If the lookup succeeds, it must
            // return the complete data, never a shortened copy.
            if (found) {
                EXPECT_EQ(*found, test::ProbeData());
            }
            pe::ReadPeResources(prefix);
        } catch (const EPeFormatError&) {
        }
    }
}

struct Damage {
    const char* what;
    uint64_t offset;  // from the resource directory's root
    uint32_t value;
};

// The probe's root table lists TCOMPRESS, TEXT, #10; its first entry begins 16 bytes in.
TEST(PeResources, DamagedDirectoriesRaiseAFormatError) {
    const std::vector<uint8_t> pristine = PeFixture("probe64.exe");
    uint64_t root = test::ResourceRootOffset(pristine);
    // Offset 12 holds two 16-bit entry counts, so the first row asks for 65535 + 65535 entries of
    // 8 bytes each. Offsets 16 and 20 are the first entry's name and target. The top bit of a
    // target marks a subdirectory: 0x8FFFFFF0 is a table at 0x0FFFFFF0, and 0 turns the entry into
    // a data entry.
    const std::vector<Damage> damages = {
        {"entry count beyond the section", 12, 0xFFFFFFFF},
        {"type name string beyond the section", 16, 0xFFFFFFF0},
        {"type entry is a data entry", 20, 0x00000000},
        {"type directory beyond the section", 20, 0x8FFFFFF0},
    };
    for (const Damage& damage : damages) {
        std::vector<uint8_t> image = pristine;
        pe::PutU32(image, root + damage.offset, damage.value);
        EXPECT_THROW(FindPeResource(image, "TCOMPRESS", "DATA"), EPeFormatError) << damage.what;
        EXPECT_THROW(pe::ReadPeResources(image), EPeFormatError) << damage.what;
    }
}

TEST(PeResources, SharedOrLoopingTablesAreRefused) {
    std::vector<uint8_t> image = PeFixture("probe64.exe");
    uint64_t root = test::ResourceRootOffset(image);
    pe::PutU32(image, root + 20, 0x80000000);  // the first type's subdirectory is the root itself
    // Listing walks the whole tree and would meet the root a second time, so it has to notice a
    // repeated table.
    EXPECT_THROW(pe::ReadPeResources(image), EPeFormatError);
    // A lookup goes down a fixed number of levels, so a loop cannot trap it. Here TCOMPRESS leads
    // back to the root, which has no entry named DATA.
    EXPECT_NO_THROW(FindPeResource(image, "TCOMPRESS", "DATA"));
}

TEST(PeResources, DataOutsideTheImageIsRefused) {
    const std::vector<uint8_t> pristine = PeFixture("probe64.exe");
    // Follow the first entry of each level down to the data entry of TCOMPRESS/DATA.
    std::optional<pe::ResourceDirectoryReader> reader = pe::ResourceDirectoryReader::Open(pristine);
    ASSERT_TRUE(reader.has_value());
    // The tree has three levels: type, name and language. Targets are offsets from the resource
    // root, which is why the root's file offset is added to reach the data entry.
    uint32_t names = reader->ReadTable(0).at(0).target;
    uint32_t languages = reader->ReadTable(names).at(0).target;
    uint32_t entry = reader->ReadTable(languages).at(0).target;
    // Confirms that the walk ended at the 18-byte archive before its data entry is patched.
    ASSERT_EQ(reader->ReadDataEntry(entry).size, 18u);
    std::optional<uint64_t> dataEntry = test::ResourceRootOffset(pristine) + entry;
    // The first value sits near the top of the 32-bit range: 0xFFFFFFF0 + 18 is 0x100000002, which
    // would wrap to 2 in 32-bit arithmetic and look like a small, valid end. The second lies
    // inside the headers.
    for (uint32_t rva : {0xFFFFFFF0u, 0x00000010u, 0x00006000u}) {
        std::vector<uint8_t> image = pristine;
        pe::PutU32(image, *dataEntry, rva);
        EXPECT_THROW(FindPeResource(image, "TCOMPRESS", "DATA"), EPeFormatError) << rva;
    }
    std::vector<uint8_t> huge = pristine;
    // The size follows the 4-byte address in a data entry. The address stays valid here, so the
    // check has to cover the end of the range as well as its start.
    pe::PutU32(huge, *dataEntry + 4, 0x7FFFFFFF);
    EXPECT_THROW(FindPeResource(huge, "TCOMPRESS", "DATA"), EPeFormatError);
    EXPECT_THROW(pe::ReadPeResources(huge), EPeFormatError);
}

TEST(PeResources, DamagedHeadersRaiseAFormatError) {
    const std::vector<uint8_t> pristine = PeFixture("probe64.exe");
    pe::PeHeaders headers = pe::ParsePeHeaders(pristine);
    struct HeaderDamage {
        const char* what;
        uint64_t offset;
        uint32_t value;
        // Width of the field, 2 or 4. Writing 4 bytes over a 2-byte field would damage its
        // neighbour too, and the row would no longer test one fault.
        int bytes;
    };
    const std::vector<HeaderDamage> damages = {
        {"e_lfanew beyond the file", 0x3C, 0x7FFFFFF0, 4},
        {"optional header magic", headers.optionalOffset, 0x1234, 2},
        {"optional header too small", headers.fileHeaderOffset + 16, 0x10, 2},
        {"section count beyond the file", headers.NumberOfSectionsOffset(), 0xFFFF, 2},
        {"resource directory beyond every section", headers.DataDirectoryOffset(pe::kDirResource), 0x7FFF0000, 4},
        {"resource section raw data beyond the file", headers.SectionHeaderOffset(4) + 20, 0x7FFF0000, 4},
    };
    for (const HeaderDamage& damage : damages) {
        std::vector<uint8_t> image = pristine;
        if (damage.bytes == 2) {
            pe::PutU16(image, damage.offset, static_cast<uint16_t>(damage.value));
        } else {
            pe::PutU32(image, damage.offset, damage.value);
        }
        EXPECT_THROW(FindPeResource(image, "TCOMPRESS", "DATA"), EPeFormatError) << damage.what;
    }
}

}  // namespace
}  // namespace sp
