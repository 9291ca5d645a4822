#include <gtest/gtest.h>

#include "pe/PeChecksum.h"
#include "pe/PeImage.h"
#include "unit/PeFixtures.h"

namespace sp {
namespace {

uint32_t StoredChecksum(const std::vector<uint8_t>& image) {
    return pe::ReadU32(image, pe::ParsePeHeaders(image).CheckSumOffset(), "test");
}

// The linker (GNU ld) wrote the probes' checksums: an independent computation of the same algorithm.
TEST(PeChecksum, MatchesTheLinkersChecksum) {
    for (const char* name : {"probe64.exe", "probe64-last.exe", "probe64-bare.exe", "probe32.exe"}) {
        std::vector<uint8_t> image = test::PeFixture(name);
        ASSERT_NE(StoredChecksum(image), 0u) << name;
        EXPECT_EQ(pe::ComputePeChecksum(image), StoredChecksum(image)) << name;
    }
}

struct ChecksumCase {
    std::vector<uint8_t> bytes;
    uint64_t fieldOffset;
    uint32_t expected;
};

TEST(PeChecksum, FoldsCarriesSkipsTheFieldAndAddsTheLength) {
    const std::vector<ChecksumCase> cases = {
        {{}, 100, 0},
        {{0x34, 0x12}, 100, 0x1234 + 2},
        {{0xFF, 0xFF, 0x01, 0x00}, 100, 0x0001 + 4},       // 0xFFFF + 1 folds to 1
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00}, 100, 0x0002 + 6},  // 0x1FFFE folds to 0xFFFF, + 2 to 2
        {{0x01, 0x02, 0x03}, 100, 0x0201 + 0x0003 + 3},    // an odd last byte counts as a low byte
        {{0x10, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0x20, 0x00}, 2, 0x30 + 8},  // the field counts as zero
    };
    for (const ChecksumCase& c : cases) EXPECT_EQ(pe::ComputePeChecksum(c.bytes, c.fieldOffset), c.expected);
}

}  // namespace
}  // namespace sp
