/*
 * Turns symbol counts into Huffman codes with Lh5MakeTree and checks them from two sides. MakeCode
 * gathers the root, lengths and codes of one run, and KraftSum tells whether the lengths fill the
 * code space exactly. For the larger alphabets the lengths also go to Lh5MakeTable, and
 * DecodeWithTable must lead each code back to its symbol. The nodes filled by Lh5MakeTable have to
 * be the ones passed to DecodeWithTable, because codes longer than the table index continue in
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/lh5/Lh5DecodeTable.h"
#include "archive/lh5/Lh5HuffmanTree.h"

namespace sp {
namespace {

struct Code {
    int root = 0;
    std::vector<uint8_t> len;
    std::vector<uint16_t> code;
};

Code MakeCode(std::vector<uint16_t> freq) {
    const int n = static_cast<int>(freq.size());
    // A tree over n leaves has at most n - 1 inner nodes, so doubling the array leaves room for
    // entries numbered from n up.
    freq.resize(2 * n);
    Code c;
    // The filler differs from zero, so a symbol without a code passes a zero check only if the
    // builder wrote its length.
    c.len.assign(n, 0xEE);
    c.code.assign(n, 0xEEEE);
    Lh5TreeNodes nodes;
    c.root = Lh5MakeTree(nodes, n, freq.data(), c.len.data(), c.code.data());
    return c;
}

uint64_t KraftSum(const std::vector<uint8_t>& len) {
    uint64_t sum = 0;
    for (uint8_t l : len) {
        // A code of l bits covers 2^(16 - l) of the 2^16 possible bit patterns. Four codes of 2
        // bits give 4 * 16384 = 65536, a complete code; length 0 means no code and adds nothing.
        if (l != 0) sum += uint64_t{1} << (Lh5MaxCodeLength - l);
    }
    return sum;
}

// Decodes a left-aligned code with the decoder's table for the same lengths.
int DecodeWithTable(const Lh5TreeNodes& nodes, const uint16_t* table, int n, int tableBits, uint16_t code) {
    uint32_t j = table[code >> (16 - tableBits)];
    // Entries of n or more are inner nodes. The walk goes on with the first bit after the index:
    // for a 12-bit table the mask starts at 0x0008.
    for (uint32_t mask = 1u << (15 - tableBits); j >= static_cast<uint32_t>(n); mask >>= 1)
        j = (code & mask) ? nodes.Lh5Right[j] : nodes.Lh5Left[j];
    return static_cast<int>(j);
}

TEST(Lh5MakeTree, EqualCountsGiveEqualLengthsAndCanonicalCodes) {
    std::vector<uint16_t> freq(Lh5CharCount, 0);
    freq[97] = freq[98] = freq[99] = freq[259] = 1;
    const Code c = MakeCode(freq);
    EXPECT_GE(c.root, Lh5CharCount);
    // Four equal counts make a balanced tree two levels deep. The codes 00, 01, 10 and 11 go out
    // in symbol order from the top bit, so 01 is stored as 0x4000.
    for (int s : {97, 98, 99, 259}) EXPECT_EQ(c.len[s], 2) << s;
    EXPECT_EQ(c.code[97], 0x0000);
    EXPECT_EQ(c.code[98], 0x4000);
    EXPECT_EQ(c.code[99], 0x8000);
    EXPECT_EQ(c.code[259], 0xC000);
    EXPECT_EQ(c.len[0], 0);
}

TEST(Lh5MakeTree, OneOrNoSymbolGivesARootThatSpendsNoBits) {
    std::vector<uint16_t> freq(Lh5PosCount, 0);
    EXPECT_EQ(MakeCode(freq).root, 0);
    freq[5] = 9;
    const Code c = MakeCode(freq);
    // A root below the alphabet size is the symbol itself, so there is no branch to spend a bit
    // on.
    EXPECT_EQ(c.root, 5);
    EXPECT_EQ(c.len[5], 0);
    EXPECT_EQ(c.code[5], 0);
}

// Fibonacci counts make the deepest tree for a total: 20 symbols would need codes of 19 bits.
TEST(Lh5MakeTree, DeepTreesAreLimitedTo16BitsAndStayComplete) {
    std::vector<uint16_t> freq(Lh5CharCount, 0);
    uint16_t a = 1, b = 1;
    const int symbols[] = {3, 300, 17, 509, 0, 255, 256, 40, 41, 42, 100, 101, 200, 201, 400, 401, 7, 8, 9, 10};
    for (int s : symbols) {
        freq[s] = a;
        // The 20 counts run from 1 to 6765 and sum to 17710, so neither they nor the two values
        // computed beyond them overflow 16 bits.
        const uint16_t next = static_cast<uint16_t>(a + b);
        a = b;
        b = next;
    }
    const Code c = MakeCode(freq);
    EXPECT_EQ(*std::max_element(c.len.begin(), c.len.end()), Lh5MaxCodeLength);
    EXPECT_EQ(KraftSum(c.len), uint64_t{1} << Lh5MaxCodeLength);
    for (int s = 0; s < Lh5CharCount; ++s) EXPECT_EQ(c.len[s] != 0, freq[s] != 0) << s;
    // More frequent symbols never get longer codes.
    for (int x : symbols) {
        for (int y : symbols) {
            // Only strictly different counts are compared; the two symbols with count 1 may have
            // different lengths.
            if (freq[x] < freq[y]) {
                EXPECT_GE(c.len[x], c.len[y]) << x << " " << y;
            }
        }
    }

    // The decoder's table reads every code back as its symbol, through the trees for codes over 12 bits.
    Lh5TreeNodes nodes;
    uint16_t table[1 << Lh5CharTableBits];
    Lh5MakeTable(nodes, Lh5CharCount, c.len.data(), Lh5CharTableBits, table);
    for (int s : symbols) EXPECT_EQ(DecodeWithTable(nodes, table, Lh5CharCount, Lh5CharTableBits, c.code[s]), s);
}

TEST(Lh5MakeTree, ManySymbolsWithSkewedCountsFormACompleteCode) {
    std::vector<uint16_t> freq(Lh5CharCount, 0);
    // Each count is at least 1, so every symbol gets a code and the loop below can decode all of
    // them. Multiples of 13 stand far above the rest: s = 13 gives 1 + 19 + 2000 = 2020, s = 1
    // gives 8.
    for (int s = 0; s < Lh5CharCount; ++s) freq[s] = static_cast<uint16_t>(1 + (s * s * 7) % 97 + (s % 13 == 0 ? 2000 : 0));
    const Code c = MakeCode(freq);
    EXPECT_EQ(KraftSum(c.len), uint64_t{1} << Lh5MaxCodeLength);
    Lh5TreeNodes nodes;
    uint16_t table[1 << Lh5CharTableBits];
    Lh5MakeTable(nodes, Lh5CharCount, c.len.data(), Lh5CharTableBits, table);
    for (int s = 0; s < Lh5CharCount; ++s)
        ASSERT_EQ(DecodeWithTable(nodes, table, Lh5CharCount, Lh5CharTableBits, c.code[s]), s);
}

}  // namespace
}  // namespace sp
