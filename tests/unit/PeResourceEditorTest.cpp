/*
 * Rewrites the resources of small PE executables in memory and checks the result by reading it
 * back. A test loads a fixture image, hands it to an editor, sets or removes resources, and calls
 * Write, which returns a new image and leaves the input vector as it was. The result goes through
 * the resource reader, is flattened to text lines for comparison, and has its headers checked. A
 * parameterized suite runs the same two tests over four fixtures that differ in where the resource
 * section sits. The remaining tests cover naming and language rules, removal, trailing data and
 * images that must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pe/PeChecksum.h"
#include "pe/PeErrors.h"
#include "pe/PeImage.h"
#include "pe/PeResourceEditor.h"
#include "pe/PeResources.h"
#include "unit/PeFixtures.h"

namespace sp {
namespace {

using pe::LanguageChoice;
using pe::PeResource;
using pe::PeResourceEditor;
using test::Bytes;
using test::PeFixture;

// The C++ standard fixes the output of mt19937 for a given seed, so equal size and seed give equal
// bytes on each call. Tests rely on this when they call Payload again instead of keeping the first
// vector.
std::vector<uint8_t> Payload(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Builds a new editor for each call, so feeding one result into the next call also makes the
// editor parse its own output. No language is passed, which leaves the choice to Set's default.
std::vector<uint8_t> WithData(const std::vector<uint8_t>& image, const std::vector<uint8_t>& data) {
    PeResourceEditor editor(image);
    editor.Set("TCOMPRESS", "DATA", data);
    return editor.Write();
}

// Flattens each resource to type/name/language/data. Comparing two listings is sensitive to order,
// so it also checks the order of the directory. PeResource fields outside these four are not
// compared.
std::vector<std::string> Listing(const std::vector<PeResource>& resources) {
    std::vector<std::string> listed;
    for (const PeResource& r : resources) {
        // The data is copied by range, so zero bytes and bytes above 0x7F stay in the line. An
        // expected string that contains a zero byte therefore needs an explicit length.
        listed.push_back(r.type.ToString() + "/" + r.name.ToString() + "/" + std::to_string(r.language) + "/" +
                         std::string(r.data.begin(), r.data.end()));
    }
    return listed;
}

// The section header must come from the same image, and its raw range must lie inside it: the
// iterators are moved without a bounds check.
std::vector<uint8_t> RawBytes(const std::vector<uint8_t>& image, const pe::SectionHeader& section) {
    auto begin = image.begin() + section.pointerToRawData;
    return std::vector<uint8_t>(begin, begin + section.sizeOfRawData);
}

// The structure every rewritten image must have: sorted sections with the resource section last and
// named by the data directory, SizeOfImage at its aligned end, a valid checksum.
void ExpectSoundLayout(const std::vector<uint8_t>& image) {
    pe::PeHeaders headers = pe::ParsePeHeaders(image);
    const pe::SectionHeader& last = headers.sections.back();
    EXPECT_EQ(last.Name(), ".rsrc");
    pe::DataDirectory directory = pe::ReadDataDirectory(image, headers, pe::kDirResource);
    EXPECT_EQ(directory.rva, last.virtualAddress);
    // The directory covers exactly the section's virtual size, so the section holds the resource
    // tree and nothing after it.
    EXPECT_EQ(directory.size, last.virtualSize);
    EXPECT_EQ(last.sizeOfRawData % headers.fileAlignment, 0u);
    EXPECT_EQ(last.pointerToRawData % headers.fileAlignment, 0u);
    // Starts at 1 because each section is compared with the one before it. Virtual addresses must
    // follow without a gap: with an alignment of 0x1000, a section at 0x3000 of virtual size
    // 0x1234 ends at 0x4234, so the next must begin at 0x5000.
    for (size_t i = 1; i < headers.sections.size(); ++i) {
        const pe::SectionHeader& before = headers.sections[i - 1];
        EXPECT_EQ(headers.sections[i].virtualAddress,
                  pe::AlignUp(before.virtualAddress + before.virtualSize, headers.sectionAlignment));
        // Raw data is held to a weaker rule than the addresses: it must be in order and not
        // overlap, but gaps in the file are allowed.
        EXPECT_GE(headers.sections[i].pointerToRawData, before.pointerToRawData + before.sizeOfRawData);
    }
    EXPECT_EQ(pe::ReadU32(image, headers.SizeOfImageOffset(), "test"),
              pe::AlignUp(last.virtualAddress + last.virtualSize, headers.sectionAlignment));
    // The stored value can be compared with a fresh computation because the checksum algorithm
    // counts its own field as zero.
    EXPECT_EQ(pe::ReadU32(image, headers.CheckSumOffset(), "test"), pe::ComputePeChecksum(image));
}

// Tells the shared tests what to expect from one fixture. An empty retired name means that no old
// resource section stays behind, either because it is replaced in place or because the image has
// none.
struct WriterCase {
    const char* fixture;
    int addedSections;     // 1 when the resource section cannot stay where it is
    const char* retired;   // the old resource section's new name, if it stays behind
};

class ResourceWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(ResourceWriter, ReplacesTheArchiveAndKeepsEverythingElse) {
    const std::vector<uint8_t> original = PeFixture(GetParam().fixture);
    const std::vector<uint8_t> payload = Payload(100000, 1);
    const std::vector<uint8_t> written = WithData(original, payload);

    EXPECT_EQ(FindPeResource(written, "TCOMPRESS", "DATA"), payload);
    // The expected listing is the original's own listing with just the archive's data exchanged,
    // so a lost, reordered or altered neighbour shows up as a difference.
    std::vector<PeResource> expected = pe::ReadPeResources(original);
    auto data = std::find_if(expected.begin(), expected.end(), [](const PeResource& r) { return r.type.ToString() == "TCOMPRESS"; });
    // Taken for the fixture without resources: its listing is empty, and the new entry is expected
    // with the neutral language 0.
    if (data == expected.end()) {
        expected.insert(expected.begin(), {pe::ResourceName::Parse("TCOMPRESS"), pe::ResourceName::Parse("DATA"), 0, 0, payload});
    } else {
        data->data = payload;
    }
    EXPECT_EQ(Listing(pe::ReadPeResources(written)), Listing(expected));
    ExpectSoundLayout(written);

    pe::PeHeaders before = pe::ParsePeHeaders(original);
    pe::PeHeaders after = pe::ParsePeHeaders(written);
    // Must be an ASSERT: the loop below indexes the new section list with the old one's indices.
    ASSERT_EQ(after.sections.size(), before.sections.size() + GetParam().addedSections);
    for (size_t i = 0; i < before.sections.size(); ++i) {
        const pe::SectionHeader& old = before.sections[i];
        const pe::SectionHeader& now = after.sections[i];
        EXPECT_EQ(now.virtualAddress, old.virtualAddress);
        // A resource section replaced in place has new contents, so its raw bytes cannot match.
        // Its address has been compared already, just above.
        if (old.Name() == ".rsrc" && GetParam().addedSections == 0) continue;
        EXPECT_EQ(now.Name(), old.Name() == ".rsrc" ? GetParam().retired : old.Name());
        // Each side uses its own header's file pointer, so a section may move within the file as
        // long as its bytes and raw size stay the same.
        EXPECT_EQ(RawBytes(written, now), RawBytes(original, old)) << old.Name();
    }
    uint32_t initialized = pe::ReadU32(original, before.SizeOfInitializedDataOffset(), "test");
    // The old raw size is taken out of the total just when the section is replaced. If it went
    // from 0x400 to 0x18800 bytes, the field would grow by 0x18400; for an added section it grows
    // by the full 0x18800, since the retired section still counts.
    uint32_t oldResourceRaw = GetParam().addedSections == 0 ? before.sections.back().sizeOfRawData : 0;
    EXPECT_EQ(pe::ReadU32(written, after.SizeOfInitializedDataOffset(), "test"),
              initialized - oldResourceRaw + after.sections.back().sizeOfRawData);
}

// Writing again replaces the resource section in place: the same payload gives the same bytes, and a
// smaller one a smaller file, never a second copy.
TEST_P(ResourceWriter, RewritingItsOwnOutputReplacesInsteadOfStacking) {
    const std::vector<uint8_t> original = PeFixture(GetParam().fixture);
    const std::vector<uint8_t> large = WithData(original, Payload(50000, 2));
    // Byte equality demands a deterministic writer: anything that varies from run to run in the
    // output, such as the current time, would break it.
    EXPECT_EQ(WithData(large, Payload(50000, 2)), large);

    const std::vector<uint8_t> small = WithData(large, Payload(1000, 3));
    EXPECT_EQ(pe::ParsePeHeaders(small).sections.size(), pe::ParsePeHeaders(large).sections.size());
    // The payload shrinks by 49,000 bytes. Asking for 45,000 leaves 4,000 bytes of slack for
    // alignment, while a leftover copy of the old payload would fail.
    EXPECT_LT(small.size(), large.size() - 45000);
    EXPECT_EQ(FindPeResource(small, "TCOMPRESS", "DATA"), Payload(1000, 3));
    ExpectSoundLayout(small);
    // Growing back gives the first large image again, so the sizes written in between leave no
    // trace.
    EXPECT_EQ(WithData(small, Payload(50000, 2)), large);
}

// In probe64.exe and probe32.exe the old section is renamed and a new one is added,
// probe64-last.exe has its resource section replaced, and probe64-bare.exe gains one with nothing
// to rename.
INSTANTIATE_TEST_SUITE_P(Pe, ResourceWriter,
                         testing::Values(WriterCase{"probe64.exe", 1, ".oldrsrc"}, WriterCase{"probe64-last.exe", 0, ""},
                                         WriterCase{"probe64-bare.exe", 1, ""}, WriterCase{"probe32.exe", 1, ".oldrsrc"}));

// The fixture holds GREETING in languages 1031 and 1033. Setting it leaves one entry in place of
// both, with the first entry's language 1031 or with 0, depending on the choice.
TEST(PeResourceEditor, LanguageIsKeptOrMadeNeutral) {
    const std::vector<uint8_t> original = PeFixture("probe64.exe");
    for (LanguageChoice choice : {LanguageChoice::kKeepExisting, LanguageChoice::kNeutral}) {
        PeResourceEditor editor(original);
        editor.Set("#10", "greeting", Bytes("hallo"), choice);
        std::vector<uint8_t> written = editor.Write();
        uint16_t language = choice == LanguageChoice::kKeepExisting ? 1031 : 0;
        EXPECT_EQ(Listing(pe::ReadPeResources(written)),
                  (std::vector<std::string>{"TCOMPRESS/DATA/0/archive bytes \x01\x02\x03\xff", "TEXT/README/0/hello, resources",
                                            "#10/GREETING/" + std::to_string(language) + "/hallo",
                                            std::string("#10/#7/0/seven\0", 15)}));
    }
}

// Resources are set out of order to show that Write sorts them: string names come before numeric
// IDs at both the type and the name level, so ZETA precedes #10 and GREETING precedes #1. Both
// GREETING languages survive because no call names that resource.
TEST(PeResourceEditor, NewResourcesAreSortedWithRaisedNames) {
    PeResourceEditor editor(PeFixture("probe64-last.exe"));
    editor.Set("zeta", "thing", Bytes("z"));
    editor.Set("#300", "#2", Bytes("id"));
    editor.Set("#10", "alpha", Bytes("a"));
    editor.Set("#10", "#1", Bytes("one"));
    std::vector<uint8_t> written = editor.Write();
    EXPECT_EQ(Listing(pe::ReadPeResources(written)),
              (std::vector<std::string>{"TCOMPRESS/DATA/0/archive bytes \x01\x02\x03\xff", "TEXT/README/0/hello, resources",
                                        "ZETA/THING/0/z", "#10/ALPHA/0/a", "#10/GREETING/1031/deutsch",
                                        "#10/GREETING/1033/english", "#10/#1/0/one", std::string("#10/#7/0/seven\0", 15),
                                        "#300/#2/0/id"}));
    EXPECT_EQ(FindPeResource(written, "Zeta", "Thing"), Bytes("z"));
}

// Remove takes out a resource in all its languages and returns whether it found one, hence the
// false on the repeat. Of the five listed resources, README and the two GREETING entries go, which
// leaves two.
TEST(PeResourceEditor, RemovesResources) {
    PeResourceEditor editor(PeFixture("probe32.exe"));
    EXPECT_TRUE(editor.Remove(pe::ResourceName::Parse("text"), pe::ResourceName::Parse("readme")));
    EXPECT_TRUE(editor.Remove(pe::ResourceName::Parse("#10"), pe::ResourceName::Parse("GREETING")));
    EXPECT_FALSE(editor.Remove(pe::ResourceName::Parse("#10"), pe::ResourceName::Parse("GREETING")));
    std::vector<uint8_t> written = editor.Write();
    EXPECT_EQ(pe::ReadPeResources(written).size(), 2u);
    EXPECT_EQ(FindPeResource(written, "TEXT", "README"), std::nullopt);

    PeResourceEditor empty(written);
    empty.Remove(pe::ResourceName::Parse("#10"), pe::ResourceName::Parse("#7"));
    empty.Remove(pe::ResourceName::Parse("TCOMPRESS"), pe::ResourceName::Parse("DATA"));
    std::vector<uint8_t> none = empty.Write();
    EXPECT_TRUE(pe::ReadPeResources(none).empty());
    // Even with no resources left, the image keeps a resource section at its end that the data
    // directory names.
    ExpectSoundLayout(none);
}

// probe32.exe keeps its COFF symbol table after the sections; it moves behind the new section intact.
TEST(PeResourceEditor, TrailingSymbolTableMovesWithItsPointer) {
    const std::vector<uint8_t> original = PeFixture("probe32.exe");
    pe::PeHeaders headers = pe::ParsePeHeaders(original);
    uint32_t symbols = pe::ReadU32(original, headers.PointerToSymbolTableOffset(), "test");
    ASSERT_NE(symbols, 0u);
    const std::vector<uint8_t> written = WithData(original, Payload(30000, 4));
    // The original's headers also give the right offset in the new image, because the file header
    // has not moved.
    uint32_t moved = pe::ReadU32(written, headers.PointerToSymbolTableOffset(), "test");
    // Equal distance to the end of the file means equal length of the trailing data. The ASSERT
    // also guards the comparison below, which is given no end for its second range.
    ASSERT_EQ(written.size() - moved, original.size() - symbols);
    EXPECT_TRUE(std::equal(original.begin() + symbols, original.end(), written.begin() + moved));
}

TEST(PeResourceEditor, RefusesImagesItCannotRewriteSafely) {
    const std::vector<uint8_t> pristine = PeFixture("probe64.exe");
    pe::PeHeaders headers = pe::ParsePeHeaders(pristine);

    // Each case damages its own copy of the good image, so a refusal has one cause. A nonempty
    // security directory marks a signed image, and rewriting would invalidate the signature.
    std::vector<uint8_t> signedImage = pristine;
    pe::PutU32(signedImage, headers.DataDirectoryOffset(pe::kDirSecurity), 0x1000);
    pe::PutU32(signedImage, headers.DataDirectoryOffset(pe::kDirSecurity) + 4, 0x10);
    EXPECT_THROW(WithData(signedImage, Bytes("x")), EPeUnsupportedImage);

    // Bytes right after the section table: a new section header would overwrite them.
    std::vector<uint8_t> crowded = pristine;
    // The index equals the section count, so this is the slot just after the last header. A
    // section header has 40 bytes and offset 39 is its last, so the editor has to look at the
    // whole slot.
    crowded[headers.SectionHeaderOffset(static_cast<uint32_t>(headers.sections.size())) + 39] = 1;
    EXPECT_THROW(WithData(crowded, Bytes("x")), EPeUnsupportedImage);

    std::vector<uint8_t> badAlignment = pristine;
    // Offset 36 in the optional header is the file alignment, and 0x300 is not a power of two.
    pe::PutU32(badAlignment, headers.optionalOffset + 36, 0x300);
    EXPECT_THROW(WithData(badAlignment, Bytes("x")), EPeUnsupportedImage);

    std::vector<uint8_t> truncated(pristine.begin(), pristine.end() - 0x100);
    EXPECT_THROW(WithData(truncated, Bytes("x")), EPeFormatError);
    // The constructor itself parses the headers, so bytes that are no image fail before Set or
    // Write can be called.
    EXPECT_THROW(PeResourceEditor(Bytes("MZ not really")), EPeFormatError);
}

// A damaged image (found by fuzzing) whose resource section is last but has its raw data start inside the
// headers, over its own section table: rewriting it in place would put the section headers past the end
// of the new image. It is refused as unsupported, with nothing written.
TEST(PeResourceEditor, RefusesAnImageWithoutRoomForItsSectionHeaders) {
    const std::vector<uint8_t> image = PeFixture("pe-no-room-for-section.bin");
    // The image can still be read, so the refusal below comes from the rewrite and not from
    // parsing the resources.
    ASSERT_NO_THROW(pe::ReadPeResources(image));
    // Written as a try block instead of EXPECT_THROW because the message matters: it tells this
    // refusal from others of the same type. An exception of another type escapes and fails the
    // test.
    try {
        WithData(image, Bytes("x"));
        ADD_FAILURE() << "rewritten";
    } catch (const EPeUnsupportedImage& e) {
        EXPECT_NE(e.Message().find("no room for its section headers"), std::string::npos) << e.Message();
    }
}

}  // namespace
}  // namespace sp
