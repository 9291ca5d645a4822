#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "archive/lzh/LzhModel.h"
#include "archive/lzh/LzhPositionCode.h"

namespace sp {
namespace {

// The sibling property, the links both ways, and the root as the sum of the leaves.
void ExpectConsistentTree(const LzhModel& m) {
    for (int n = 0; n + 1 < kLzhNodeCount; ++n) ASSERT_LE(m.freq[n], m.freq[n + 1]) << "node " << n;
    uint32_t leafSum = 0;
    for (int n = 0; n < kLzhNodeCount; ++n) {
        const int c = m.child[n];
        if (c >= kLzhNodeCount) {
            ASSERT_EQ(n, m.parent[c]) << "leaf of symbol " << c - kLzhNodeCount;
            leafSum += m.freq[n];
        } else {
            ASSERT_EQ(0, c % 2) << "first child of " << n << " at an odd index";
            ASSERT_LT(c + 1, n) << "children of " << n << " above it";
            ASSERT_EQ(n, m.parent[c]);
            ASSERT_EQ(n, m.parent[c + 1]);
            ASSERT_EQ(m.freq[n], m.freq[c] + m.freq[c + 1]) << "inner node " << n;
        }
    }
    for (int s = 0; s < kLzhSymbolCount; ++s)
        ASSERT_EQ(kLzhNodeCount + s, m.child[m.parent[kLzhNodeCount + s]]) << "symbol " << s;
    ASSERT_EQ(leafSum, m.freq[kLzhRoot]);
}

TEST(LzhModel, StartState) {
    LzhModel m{};
    LzhStartModel(m);
    EXPECT_EQ(314, m.freq[kLzhRoot]);
    EXPECT_EQ(0xFFFF, m.freq[kLzhNodeCount]);
    EXPECT_EQ(0, m.parent[kLzhRoot]);
    for (int s = 0; s < kLzhSymbolCount; ++s) {
        EXPECT_EQ(s, m.parent[kLzhNodeCount + s]);
        EXPECT_EQ(kLzhNodeCount + s, m.child[s]);
    }
    EXPECT_EQ(0, m.child[314]);  // the first inner node pairs leaves 0 and 1
    EXPECT_EQ(624, m.child[kLzhRoot]);
    ExpectConsistentTree(m);
}

// Skewed, uniform and bursty symbol streams, each long enough for several rescales: the tree stays a
// consistent Huffman tree after every update.
TEST(LzhModel, UpdatesAndRescalesKeepTheTreeConsistent) {
    std::mt19937 random(12345);
    std::geometric_distribution<int> skewed(0.05);
    std::uniform_int_distribution<int> uniform(0, kLzhSymbolCount - 1);
    for (int kind = 0; kind < 3; ++kind) {
        LzhModel m{};
        LzhStartModel(m);
        int rescales = 0;
        int burstSymbol = 0;
        for (int step = 1; step <= 120000; ++step) {
            int s = 0;
            if (kind == 0) s = std::min(skewed(random), kLzhSymbolCount - 1);
            if (kind == 1) s = uniform(random);
            if (kind == 2) {
                if (step % 500 == 0) burstSymbol = uniform(random);
                s = (step % 7 == 0) ? uniform(random) : burstSymbol;
            }
            const bool rescaling = m.freq[kLzhRoot] == kLzhMaxFreq;
            rescales += rescaling;
            LzhUpdateModel(m, s);
            if (step < 2000 || step % 997 == 0 || rescaling) {
                ExpectConsistentTree(m);
                if (HasFatalFailure()) return;
            }
        }
        EXPECT_GE(rescales, 5) << "kind " << kind;
    }
}

// The root starts at 314 and grows by one per update: it reaches 0x8000 after 32,454 updates, and the
// 32,455th rescales before it counts.
TEST(LzhModel, RescalesWhenTheRootReachesMaxFreq) {
    LzhModel m{};
    LzhStartModel(m);
    for (int i = 0; i < 32454; ++i) LzhUpdateModel(m, 'e');
    EXPECT_EQ(kLzhMaxFreq, m.freq[kLzhRoot]);
    const int leaf = m.parent[kLzhNodeCount + 'e'];
    EXPECT_EQ(32455, m.freq[leaf]);
    LzhUpdateModel(m, 'e');
    // 'e' halved with the odd count rounded up (16228) plus 313 leaves of 1, then counted once.
    EXPECT_EQ(16228 + 313 + 1, m.freq[kLzhRoot]);
    EXPECT_EQ(16229, m.freq[m.parent[kLzhNodeCount + 'e']]);
    ExpectConsistentTree(m);
}

TEST(LzhPositionCode, ForwardTableAtEveryLengthBoundary) {
    struct Case {
        int value, length, code;
    };
    const Case cases[] = {{0, 3, 0x00},  {1, 4, 0x20},  {3, 4, 0x40},  {4, 5, 0x50},  {5, 5, 0x58},
                          {11, 5, 0x88}, {12, 6, 0x90}, {13, 6, 0x94}, {23, 6, 0xBC}, {24, 7, 0xC0},
                          {25, 7, 0xC2}, {47, 7, 0xEE}, {48, 8, 0xF0}, {49, 8, 0xF1}, {63, 8, 0xFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.length, kLzhPositionTables.codeLength[c.value]) << c.value;
        EXPECT_EQ(c.code, kLzhPositionTables.code[c.value]) << c.value;
    }
}

TEST(LzhPositionCode, DecodeTablesInvertTheCode) {
    int covered = 0;
    for (int v = 0; v < 64; ++v) {
        const int length = kLzhPositionTables.codeLength[v];
        const int code = kLzhPositionTables.code[v];
        for (int tail = 0; tail < (1 << (8 - length)); ++tail) {
            EXPECT_EQ(v, kLzhPositionTables.upper[code | tail]);
            EXPECT_EQ(length, kLzhPositionTables.upperCodeLength[code | tail]);
            ++covered;
        }
    }
    EXPECT_EQ(256, covered);  // a complete prefix code: every byte decodes
}

}  // namespace
}  // namespace sp
