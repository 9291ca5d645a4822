#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "archive/ArchiveErrors.h"
#include "archive/ArchiveWriter.h"
#include "archive/Compress.h"
#include "base/StdioFileStream.h"
#include "unit/ArchiveTestBuilder.h"

namespace sp {
namespace {

struct Written {
    std::vector<uint8_t> archive;
    std::vector<EntryHeader> entries;
};

// Each source lives for one Add call, so the writer must be done with it when Add returns. Finish
// comes before the bytes are taken, since the total in the header at the front is known just after
// the last entry.
Written Write(const std::string& method, int32_t key, const std::vector<std::pair<std::string, std::string>>& files) {
    MemoryStream out;
    ArchiveWriter writer(out, method, key);
    Written result;
    for (const auto& [name, contents] : files) {
        MemoryStream source(std::vector<uint8_t>(contents.begin(), contents.end()));
        result.entries.push_back(writer.Add({name, &source, static_cast<int32_t>(contents.size()), 0x2B6E5C21, 0x21}));
    }
    writer.Finish();
    result.archive = out.Bytes();
    return result;
}

// The seed is fixed, so the same size gives the same bytes each time and a test can rebuild its
// input for comparison. Unsigned arithmetic wraps at 32 bits by definition. The top byte is used
// because the low bits of such a generator repeat after short periods.
std::string Noise(size_t size) {
    std::string text(size, '\0');
    uint32_t x = 12345;
    for (char& c : text) {
        x = x * 1103515245 + 12345;
        c = static_cast<char>(x >> 24);
    }
    return text;
}

TEST(ArchiveWriter, WritesTheHeaderTheEntriesAndTheTotalOfTheLayout) {
    const std::string text(3000, 'q');
    for (const char* method : {"NON", "RLE", "LZH", "LH5"}) {
        const Written w = Write(method, 0, {{"A.TXT", text}, {"Sub\\B.TXT", "b"}});
        uint8_t raw[kArchiveHeaderSize];
        std::copy_n(w.archive.begin(), kArchiveHeaderSize, raw);
        const ArchiveHeader header = ArchiveHeader::Decode(raw);
        EXPECT_TRUE(header.HasSignature());
        EXPECT_EQ(header.MethodId, method);
        EXPECT_EQ(header.TotalExpandedSize, 3001);
        EXPECT_EQ(header.ArchiveType, kArchiveTypeMulti);
        EXPECT_EQ(header.KeyFlag, 0);
        const EntryHeader& a = w.entries[0];
        EXPECT_EQ(a.NameLength, 5);
        EXPECT_EQ(a.DateTime, 0x2B6E5C21u);
        EXPECT_EQ(a.Attributes, 0x21);
        EXPECT_EQ(a.ExpandedSize, 3000);
        // The checksum is the plain sum of the file's bytes, here 3000 * 113 = 339000, whatever
        // method stored them.
        EXPECT_EQ(a.Checksum, test::ByteSum(text));
        EXPECT_EQ(a.Lock, 0);
        EXPECT_EQ(a.Method, *BuiltInMethod(method)) << method;
        // NON keeps the 3000 bytes as they are; the three compressing methods must bring them
        // below 100.
        if (std::string(method) != "NON") {
            EXPECT_LT(a.StoredSize, 100) << method;
        }
        // The LZ coders cannot fit a single byte into one: it is stored instead (run-length coding can).
        EXPECT_EQ(w.entries[1].Method, std::string(method) == "RLE" ? kMethodRle : kMethodNon) << method;
        EXPECT_EQ(w.entries[1].StoredSize, 1);
        // The entries account for every byte.
        EXPECT_EQ(w.archive.size(), static_cast<size_t>(kArchiveHeaderSize + 2 * kEntryHeaderSize + 5 + 9 + a.StoredSize + 1));
        // Index 2 is one past the last entry, so the walk gives the place of a third header. With
        // NON that is 21 + 25 + 5 + 3000 = 3051 after the first entry and 3051 + 25 + 9 + 1 = 3086
        // after the second.
        EXPECT_EQ(test::EntryOffset(w.archive, 2), w.archive.size());
    }
}

TEST(ArchiveWriter, DataThatDoesNotShrinkIsStoredWithTheStoredMethod) {
    const std::string noise = Noise(50000);
    for (const char* method : {"RLE", "LZH", "LH5"}) {
        // The second file shrinks well, which shows that the fallback is decided per entry and
        // does not stick to the writer.
        const Written w = Write(method, 0, {{"NOISE.BIN", noise}, {"AFTER.TXT", std::string(2000, 'z')}});
        EXPECT_EQ(w.entries[0].Method, kMethodNon) << method;
        EXPECT_EQ(w.entries[0].StoredSize, 50000);
        EXPECT_NE(w.entries[1].Method, kMethodNon) << method;
        // 21 + 25 + 9 bytes for the name NOISE.BIN put the data at 55.
        const size_t data = kArchiveHeaderSize + kEntryHeaderSize + 9;
        EXPECT_EQ(std::string(w.archive.begin() + data, w.archive.begin() + data + 50000), noise) << method;
    }
}

TEST(ArchiveWriter, AKeyLocksAndScramblesEveryEntry) {
    const Written w = Write("LZH", 0x01020304, {{"A.TXT", std::string(1000, 'a')}, {"B.BIN", Noise(100)}});
    EXPECT_EQ(w.archive[17], kKeyFlagKeyed);
    for (const auto& entry : w.entries) EXPECT_EQ(entry.Lock, 2);
    // The key is added to the byte sum: 97000 + 16909060 = 17006060. A reader has to take the key
    // into account when it compares the sums.
    EXPECT_EQ(w.entries[0].Checksum, test::ByteSum(std::string(1000, 'a')) + 0x01020304u);
    // The stored bytes of the stored entry are the file's bytes XORed with the key, low byte first.
    const size_t data = test::EntryOffset(w.archive, 1) + kEntryHeaderSize + 5;
    // Noise of 100 bytes does not shrink, so B.BIN is a stored entry and its bytes can be compared
    // one by one.
    const std::string noise = Noise(100);
    EXPECT_EQ(w.archive[data], static_cast<uint8_t>(noise[0] ^ 0x04));
    EXPECT_EQ(w.archive[data + 3], static_cast<uint8_t>(noise[3] ^ 0x01));
    EXPECT_EQ(Write("NON", -5, {}).archive[17], 0);
}

// A source that ends before its recorded size or goes on after it (a file that shrank or grew while it
// was read) fails the entry, with every method, whether the method's output is kept or the entry falls
// back to storing, and whether the entry is written at once or encoded apart.
TEST(ArchiveWriter, ASourceOfAnotherSizeThanRecordedFailsTheEntry) {
    struct Change {
        const char* what;
        // Negative means the source holds more than was recorded, positive that it holds less.
        int32_t recordedMinusActual;
    };
    const Change changes[] = {{"grew by one byte", -1}, {"grew from nothing", -3000}, {"shrank by one byte", 1},
                              {"shrank to nothing", 3000}};
    for (const char* method : {"NON", "RLE", "LZH", "LH5"}) {
        // The repeated letter shrinks, so a compressing method's output is kept; the noise sends
        // the same method to the fallback.
        for (const std::string& contents : {std::string(3000, 'q'), Noise(3000)}) {
            for (const Change& change : changes) {
                for (const bool apart : {false, true}) {
                    SCOPED_TRACE(std::string(method) + (contents[0] == 'q' ? " text " : " noise ") + change.what +
                                 (apart ? ", encoded apart" : ", added"));
                    // The larger of the two sizes is 3000: for -1 the source holds 3000 bytes and
                    // 2999 are recorded, for 1 it holds 2999 and 3000 are recorded, and for -3000
                    // the record says 0.
                    const int32_t actual = change.recordedMinusActual > 0 ? 3000 - change.recordedMinusActual : 3000;
                    const int32_t recorded = actual + change.recordedMinusActual;
                    MemoryStream source(std::vector<uint8_t>(contents.begin(), contents.begin() + actual));
                    const ArchiveEntrySource entry{"A.TXT", &source, recorded, 0x2B6E5C21, 0x20};
                    MemoryStream out;
                    ArchiveWriter writer(out, method);
                    try {
                        if (apart)
                            writer.MakeEncoder().Encode(entry);
                        else
                            writer.Add(entry);
                        ADD_FAILURE() << "no failure";
                    } catch (const ESourceSizeChanged& e) {
                        EXPECT_EQ(e.Grew(), change.recordedMinusActual < 0);
                        EXPECT_EQ(e.RecordedSize(), recorded);
                        EXPECT_NE(e.Message().find("\"A.TXT\""), std::string::npos) << e.Message();
                    }
                }
            }
        }
    }
}

TEST(ArchiveWriter, RefusesNamesTheReaderWouldRefuseOrMisplace) {
    // The names are empty, climbing, drive-qualified, rooted, and one with forward slashes that
    // climbs above its start after entering A. The source is empty and its size is right, so the
    // name alone is the reason for the refusal.
    for (const char* name : {"", "..\\X", "C:\\X", "\\X", "A/../../X"}) {
        MemoryStream out;
        ArchiveWriter writer(out, "NON");
        MemoryStream source;
        EXPECT_THROW(writer.Add({name, &source, 0, 0, 0x20}), Exception) << name;
    }
    MemoryStream out;
    // The id is checked in the constructor, before an entry can be added, and its case counts.
    EXPECT_THROW(ArchiveWriter(out, "CUS"), EUnrecognizedCompressionMethod);
    EXPECT_THROW(ArchiveWriter(out, "lzh"), EUnrecognizedCompressionMethod);
}

// A disk that takes no more bytes fails the archive with the file's name and the cause, whether the bytes
// are refused as they are written or only when the writer goes back to fill in a header (a small archive
// is still in the stream's buffer then).
TEST(ArchiveWriter, AnArchiveTheDiskCannotTakeFailsNamingItsFileAndTheCause) {
    for (const size_t size : {size_t{10}, size_t{200000}}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        std::FILE* full = std::fopen("/dev/full", "wb");
        ASSERT_NE(full, nullptr);
        StdioFileStream out = StdioFileStream::Borrow(full, "\"out.arc\"");
        try {
            const std::string contents = Noise(size);
            MemoryStream source(std::vector<uint8_t>(contents.begin(), contents.end()));
            ArchiveWriter writer(out, "NON");
            writer.Add({"A.TXT", &source, static_cast<int32_t>(size), 0x2B6E5C21, 0x20});
            writer.Finish();
            out.Close();
            ADD_FAILURE() << "written";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Cannot write \"out.arc\": No space left on device");
        }
        std::fclose(full);
    }
}

}  // namespace
}  // namespace sp
