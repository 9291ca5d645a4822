/*
 * Checks the LHA helpers against a known checksum and by reading back an archive they wrote.
 */
#include <gtest/gtest.h>

#include "support/LhaArchive.h"

namespace sp::test {
namespace {

TEST(LhaSupport, Crc16MatchesTheArcCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(LhaCrc16(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0xBB3D);
}

TEST(LhaSupport, ALevel0ArchiveReadsBack) {
    const std::vector<uint8_t> original = {'a', 'b', 'c'};
    const std::vector<uint8_t> coded = {1, 2};
    // The coded bytes need not be a valid -lh1- stream, since they are compared as stored and not
    // expanded.
    const auto archive = MakeLevel0Archive("-lh1-", "abc.txt", coded, original);
    const auto members = ReadLhaArchive(archive);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].method, "-lh1-");
    EXPECT_EQ(members[0].name, "abc.txt");
    EXPECT_EQ(members[0].originalSize, 3u);
    // Size and CRC describe the original bytes, not the coded ones.
    EXPECT_EQ(members[0].crc, LhaCrc16(original));
    EXPECT_EQ(members[0].coded, coded);
}

}  // namespace
}  // namespace sp::test
