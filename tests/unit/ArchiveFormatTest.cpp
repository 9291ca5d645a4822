/*
 * Pins down the archive's binary layout, the mapping from method IDs to method numbers, and the
 * texts of the archive errors. The header tests compare Encode with literal bytes and then decode
 * encoded or hand-made bytes, so a mistake made alike in both directions still shows up. The
 * method tests cover the built-in table first and then the handler that may accept foreign IDs.
 */
#include <gtest/gtest.h>

#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormat.h"
#include "archive/Compress.h"
#include "support/TestStreams.h"

namespace sp {
namespace {

using test::Bytes;

TEST(ArchiveHeader, EncodesEveryFieldLittleEndianAtItsOffset) {
    ArchiveHeader header = ArchiveHeader::ForNewArchive("LZH", 7);
    header.TotalExpandedSize = 0x01020304;
    const auto bytes = header.Encode();
    // Five signature bytes come first, then the three letters of the method ID at offset 5. The
    // size 0x01020304 follows at offset 8 as 04 03 02 01, and the 2 at offset 17 is the key flag
    // that key 7 gives.
    const auto expected = Bytes({0x53, 0x50, 0x49, 0x53, 0x1A, 'L', 'Z', 'H', 0x04, 0x03, 0x02, 0x01, 0x01,
                                 0, 0, 0, 0, 0x02, 0, 0, 0});
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
}

TEST(ArchiveHeader, KeyFlagIsTwoOnlyForAPositiveKey) {
    EXPECT_EQ(ArchiveHeader::ForNewArchive("NON", 1).KeyFlag, 2);
    EXPECT_EQ(ArchiveHeader::ForNewArchive("NON", 0).KeyFlag, 0);
    // A negative key counts as no key, just like zero.
    EXPECT_EQ(ArchiveHeader::ForNewArchive("NON", -5).KeyFlag, 0);
}

TEST(ArchiveHeader, DecodeReadsBackWhatEncodeWrote) {
    ArchiveHeader header = ArchiveHeader::ForNewArchive("LH5", 0);
    // A negative size and a Reserved value with its top byte in use show that all four bytes of
    // each field survive the round trip.
    header.TotalExpandedSize = -2;
    header.ArchiveType = 3;
    header.Reserved = 0x7F000001;
    const auto encoded = header.Encode();
    uint8_t raw[kArchiveHeaderSize];
    std::copy(encoded.begin(), encoded.end(), raw);
    const ArchiveHeader back = ArchiveHeader::Decode(raw);
    EXPECT_TRUE(back.HasSignature());
    EXPECT_EQ(back.MethodId, "LH5");
    EXPECT_EQ(back.TotalExpandedSize, -2);
    EXPECT_EQ(back.ArchiveType, 3);
    EXPECT_EQ(back.Reserved, 0x7F000001);
    // Offset 4 holds the signature's last byte, 0x1A. Decode accepts the altered header without
    // raising, so a caller has to ask HasSignature.
    raw[4] = 0x1B;
    EXPECT_FALSE(ArchiveHeader::Decode(raw).HasSignature());
}

TEST(EntryHeader, EncodesTheTwentyFiveBytesOfTheLayout) {
    EntryHeader entry;
    entry.NameLength = 10;
    entry.DateTime = 0x2B6E5C21;  // 2001-11-14 11:33:02
    entry.Attributes = 0x21;
    entry.ExpandedSize = 300000;
    entry.StoredSize = 123456;
    entry.Method = kMethodLzh;
    entry.Checksum = 0xDEADBEEF;
    entry.Lock = 2;
    const auto bytes = entry.Encode();
    // Field widths are 2, 4, 2, 4, 4, 1, 4 and 4 bytes, 25 in all, without padding. For example,
    // 300000 is 0x000493E0 and stands at offset 8 as E0 93 04 00, and the one-byte method at
    // offset 16 puts the checksum at the odd offset 17.
    const auto expected = Bytes({0x0A, 0x00, 0x21, 0x5C, 0x6E, 0x2B, 0x21, 0x00, 0xE0, 0x93, 0x04, 0x00, 0x40,
                                 0xE2, 0x01, 0x00, 0x02, 0xEF, 0xBE, 0xAD, 0xDE, 0x02, 0x00, 0x00, 0x00});
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);

    uint8_t raw[kEntryHeaderSize];
    std::copy(bytes.begin(), bytes.end(), raw);
    const EntryHeader back = EntryHeader::Decode(raw);
    EXPECT_EQ(back.NameLength, 10);
    EXPECT_EQ(back.DateTime, 0x2B6E5C21u);
    EXPECT_EQ(back.Attributes, 0x21);
    EXPECT_EQ(back.ExpandedSize, 300000);
    EXPECT_EQ(back.StoredSize, 123456);
    EXPECT_EQ(back.Method, kMethodLzh);
    EXPECT_EQ(back.Checksum, 0xDEADBEEFu);
    EXPECT_EQ(back.Lock, 2);
}

TEST(EntryHeader, SignedFieldsKeepTheirSign) {
    uint8_t raw[kEntryHeaderSize] = {};
    raw[0] = 0xFF;
    raw[1] = 0xFF;  // NameLength -1
    // Both fields must be read as signed: taken as unsigned, the two bytes of NameLength would
    // give 65535 instead of -1.
    for (int i = 12; i < 16; ++i) raw[i] = 0xFF;  // StoredSize -1
    const EntryHeader entry = EntryHeader::Decode(raw);
    EXPECT_EQ(entry.NameLength, -1);
    EXPECT_EQ(entry.StoredSize, -1);
}

TEST(RecognizeMethod, BuiltInIdsAreTheirTableIndexComparedWithCase) {
    TCompress compress;
    // The numbers are what an entry header stores in its method byte (LZH is the 2 in the layout
    // test above), so reordering the table would change how existing archives are read.
    const std::pair<const char*, int> cases[] = {{"NON", 0}, {"RLE", 1}, {"LZH", 2}, {"CUS", 3}, {"LH5", 4}};
    for (const auto& [id, method] : cases) EXPECT_EQ(compress.RecognizeMethod(id), method) << id;
    EXPECT_THROW(compress.RecognizeMethod("lzh"), EUnrecognizedCompressionMethod);
    EXPECT_THROW(compress.RecognizeMethod("XYZ"), EUnrecognizedCompressionMethod);
}

TEST(RecognizeMethod, AskedHandlerMakesAForeignIdCustom) {
    TCompress compress;
    std::vector<std::string> asked;
    compress.OnRecognize = [&](const std::string& id, bool& recognized) {
        asked.push_back(id);
        // The flag arrives as false, so a handler that leaves it alone rejects the ID. ARJ shows
        // this: it is asked about and still raises.
        EXPECT_FALSE(recognized);
        recognized = id == "ZIP";
    };
    EXPECT_EQ(compress.RecognizeMethod("ZIP"), kMethodCus);
    EXPECT_EQ(compress.RecognizeMethod("LZH"), kMethodLzh);  // built-in IDs never reach the handler
    EXPECT_THROW(compress.RecognizeMethod("ARJ"), EUnrecognizedCompressionMethod);
    // LZH is absent from the list, and the IDs appear in the order they were looked up.
    EXPECT_EQ(asked, (std::vector<std::string>{"ZIP", "ARJ"}));
}

TEST(ArchiveErrors, EveryClassCarriesItsFixedMessage) {
    EXPECT_STREQ(EInvalidHeader().what(), "Can't recognize compressed file header");
    EXPECT_STREQ(EInvalidHeaderArchiveType().what(), "Archive type must be caMulti");
    EXPECT_STREQ(EUnrecognizedCompressionMethod("abc").what(), "Unrecognized compression method: \"abc\" in header");
    EXPECT_STREQ(EInsufficientDiskSpace("C:\\X\\A.EXE").what(), "Not enough disk space to expand C:\\X\\A.EXE");
    EXPECT_STREQ(EBadChecksum().what(), "Bad checksum during expansion -- data may be invalid");
    EXPECT_STREQ(EInvalidKey().what(), "File locked -- valid key required");
    EXPECT_STREQ(EUnableToCompress().what(), "Could not compress data, will store instead");
    EXPECT_STREQ(ELZHBadDecodeTable().what(), "Bad decode table in archive!");
    // The reference keeps the temporary alive to the end of the test. Message has to give the same
    // text through the base class, which is how general handlers see these errors.
    const Exception& base = EBadChecksum();
    EXPECT_EQ(base.Message(), "Bad checksum during expansion -- data may be invalid");
}

}  // namespace
}  // namespace sp
