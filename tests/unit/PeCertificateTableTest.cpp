// The certificate table (Authenticode signature) of an image: found where a signing tool puts it, removed
// so that the image is again the one that was signed, and refused, with the image kept, wherever its
// directory points at anything else.
#include <gtest/gtest.h>

#include <functional>

#include "pe/CertificateTable.h"
#include "pe/PeChecksum.h"
#include "pe/PeErrors.h"
#include "pe/PeImage.h"
#include "pe/PeResourceEditor.h"
#include "pe/PeResources.h"
#include "unit/PeFixtures.h"

namespace sp {
namespace {

using test::PeFixture;
using test::WithCertificateTable;

pe::DataDirectory Security(const std::vector<uint8_t>& image) {
    return pe::ReadDataDirectory(image, pe::ParsePeHeaders(image), pe::kDirSecurity);
}

void SetSecurity(std::vector<uint8_t>& image, uint32_t offset, uint32_t size) {
    const pe::PeHeaders headers = pe::ParsePeHeaders(image);
    pe::PutU32(image, headers.DataDirectoryOffset(pe::kDirSecurity), offset);
    pe::PutU32(image, headers.DataDirectoryOffset(pe::kDirSecurity) + 4, size);
}

std::vector<std::string> ResourceNames(const std::vector<uint8_t>& image) {
    std::vector<std::string> names;
    for (const pe::PeResource& r : pe::ReadPeResources(image)) names.push_back(r.type.ToString() + "/" + r.name.ToString());
    return names;
}

// Every probe, its size a multiple of 8 or not (probe32.exe), with a certificate whose entry needs no
// padding and one that does. Removal leaves the original with the signing tool's zeros up to 8 bytes and
// a checksum that holds; where no zeros were added that is the original, byte for byte (its checksum was
// written by the linker).
TEST(PeCertificateTable, RemovalGivesBackTheImageThatWasSigned) {
    for (const char* fixture : {"probe64.exe", "probe64-last.exe", "probe64-bare.exe", "probe32.exe"}) {
        for (const uint32_t certificateBytes : {1472u, 1477u}) {
            SCOPED_TRACE(std::string(fixture) + ", certificate of " + std::to_string(certificateBytes) + " bytes");
            const std::vector<uint8_t> original = PeFixture(fixture);
            const std::vector<uint8_t> signedImage = WithCertificateTable(original, certificateBytes);
            const uint64_t padded = pe::AlignUp(original.size(), 8);

            const std::optional<pe::CertificateTable> table = pe::FindCertificateTable(signedImage);
            ASSERT_TRUE(table);
            EXPECT_EQ(table->offset, padded);
            EXPECT_EQ(table->offset + table->size, signedImage.size());
            // The resources are read through the sections; the table after them changes nothing.
            EXPECT_EQ(ResourceNames(signedImage), ResourceNames(original));

            std::vector<uint8_t> stripped = signedImage;
            ASSERT_TRUE(pe::RemoveCertificateTable(stripped));
            EXPECT_EQ(Security(stripped).rva, 0u);
            EXPECT_EQ(Security(stripped).size, 0u);
            std::vector<uint8_t> expected = original;
            expected.resize(padded, 0);
            pe::UpdatePeChecksum(expected);
            EXPECT_EQ(stripped, expected);
            if (padded == original.size()) {
                EXPECT_EQ(stripped, original);
            }
            EXPECT_EQ(pe::ReadU32(stripped, pe::ParsePeHeaders(stripped).CheckSumOffset(), "test"),
                      pe::ComputePeChecksum(stripped));

            // The resource writer refuses a signed image; with the table gone it rewrites it.
            EXPECT_THROW(pe::PeResourceEditor(signedImage).Write(), EPeUnsupportedImage);
            pe::PeResourceEditor editor(stripped);
            editor.Set("TCOMPRESS", "DATA", test::Bytes("new archive"));
            EXPECT_EQ(FindPeResource(editor.Write(), "TCOMPRESS", "DATA"), test::Bytes("new archive"));
        }
    }
}

TEST(PeCertificateTable, AnUnsignedImageIsLeftAlone) {
    std::vector<uint8_t> image = PeFixture("probe64.exe");
    EXPECT_FALSE(pe::FindCertificateTable(image));
    EXPECT_FALSE(pe::RemoveCertificateTable(image));
    EXPECT_EQ(image, PeFixture("probe64.exe"));
}

// A directory may leave out the zeros that pad the last entry to 8 bytes; they go with the table.
TEST(PeCertificateTable, TheLastEntrysPaddingMayLieOutsideTheDirectory) {
    const std::vector<uint8_t> properly = WithCertificateTable(PeFixture("probe64.exe"), 1477);
    std::vector<uint8_t> unpadded = properly;
    const pe::DataDirectory directory = Security(properly);
    SetSecurity(unpadded, directory.rva, 8 + 1477);
    ASSERT_TRUE(pe::RemoveCertificateTable(unpadded));
    std::vector<uint8_t> stripped = properly;
    ASSERT_TRUE(pe::RemoveCertificateTable(stripped));
    EXPECT_EQ(unpadded, stripped);
}

struct BadTable {
    const char* what;
    // Spoils a signed probe64.exe whose table lies at offset with size bytes.
    std::function<void(std::vector<uint8_t>&, uint32_t offset, uint32_t size)> spoil;
    bool unsupported;     // EPeUnsupportedImage rather than EPeFormatError
    const char* message;  // a part of the message
};

TEST(PeCertificateTable, DirectoriesThatNameNoTableAtTheEndAreRefusedWithTheImageKept) {
    const std::vector<BadTable> cases = {
        {"ends past the file", [](auto& image, uint32_t offset, uint32_t size) { SetSecurity(image, offset, size + 8); },
         false, "lies outside the file"},
        {"starts past the file",
         [](auto& image, uint32_t, uint32_t) { SetSecurity(image, static_cast<uint32_t>(image.size() + 64), 8); }, false,
         "lies outside the file"},
        {"wraps around 4 GB", [](auto& image, uint32_t, uint32_t) { SetSecurity(image, 0xFFFFFFF8u, 0x10); }, false,
         "lies outside the file"},
        {"over the headers",
         [](auto& image, uint32_t, uint32_t) { SetSecurity(image, 0, static_cast<uint32_t>(image.size())); }, false,
         "lies over its headers, sections or symbol table"},
        {"over the last section",
         [](auto& image, uint32_t, uint32_t) {
             const uint32_t start = pe::ParsePeHeaders(image).sections.back().pointerToRawData;
             SetSecurity(image, start, static_cast<uint32_t>(image.size() - start));
         },
         false, "lies over its headers, sections or symbol table"},
        {"at a symbol table",
         [](auto& image, uint32_t offset, uint32_t) {
             pe::PutU32(image, pe::ParsePeHeaders(image).PointerToSymbolTableOffset(), offset);
         },
         false, "lies over its headers, sections or symbol table"},
        {"empty", [](auto& image, uint32_t offset, uint32_t) { SetSecurity(image, offset, 0); }, false,
         "names an empty table"},
        {"other data after it",
         [](auto& image, uint32_t, uint32_t) { image.insert(image.end(), 16, uint8_t{0xAA}); }, true,
         "16 bytes after its certificate table"},
        {"eight zeros after it, more than padding",
         [](auto& image, uint32_t, uint32_t) { image.insert(image.end(), 8, uint8_t{0}); }, true,
         "8 bytes after its certificate table"},
        {"short of the end by bytes that are not zeros",
         [](auto& image, uint32_t offset, uint32_t size) {
             SetSecurity(image, offset, size - 3);
             image.back() = 1;
         },
         true, "3 bytes after its certificate table"},
        {"an entry shorter than its header",
         [](auto& image, uint32_t offset, uint32_t) { pe::PutU32(image, offset, 4); }, false, "points at no certificates"},
        {"an entry longer than the table",
         [](auto& image, uint32_t offset, uint32_t size) { pe::PutU32(image, offset, size + 8); }, false,
         "points at no certificates"},
        {"a second entry cut short",
         [](auto& image, uint32_t offset, uint32_t size) { pe::PutU32(image, offset, size - 8); }, false,
         "points at no certificates"},
    };
    const std::vector<uint8_t> signedImage = WithCertificateTable(PeFixture("probe64.exe"), 1472);
    const pe::DataDirectory directory = Security(signedImage);
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = signedImage;
        c.spoil(image, directory.rva, directory.size);
        const std::vector<uint8_t> spoiled = image;
        try {
            pe::RemoveCertificateTable(image);
            ADD_FAILURE() << "removed";
        } catch (const EPeUnsupportedImage& e) {
            EXPECT_TRUE(c.unsupported) << e.Message();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        } catch (const EPeFormatError& e) {
            EXPECT_FALSE(c.unsupported) << e.Message();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
        EXPECT_EQ(image, spoiled);
    }
}

}  // namespace
}  // namespace sp
