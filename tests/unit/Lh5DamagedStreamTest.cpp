/*
 * Feeds damaged and truncated LH5 streams to the decoder and checks how it ends. DamagedCases
 * writes block headers bit by bit with BitSink, in the order the decoder reads them: block size,
 * code-length code, main code, position code. The parts before the damage are valid, so the
 * decoder gets as far as the table under test. Truncated streams may instead decode on to the
 * requested count.
 */
#include <gtest/gtest.h>

#include "archive/ArchiveErrors.h"
#include "archive/lh5/Lh5DecodeTable.h"
#include "unit/Lh5TestCodec.h"

namespace sp {
namespace {

using test::BitSink;
using test::Lh5Decode;

// Block headers up to the point where each goes wrong; all must raise ELZHBadDecodeTable.
BitSink Size() { return BitSink().Put(16, 1); }
// A count of 0 means a code of one symbol, whose number follows and which then costs no bits. This
// is the shortest way past a table that is not under test.
BitSink& OneLengthSymbol(BitSink& s, uint32_t symbol) { return s.Put(5, 0).Put(5, symbol); }
BitSink& OneChar(BitSink& s, uint32_t symbol) { return s.Put(9, 0).Put(9, symbol); }
// A length from 7 up is written as 111, then a 1 for each step above 7, and a closing 0.
std::string Ones(int n) { return std::string(static_cast<size_t>(n), '1'); }

struct DamagedCase {
    const char* name;
    std::vector<uint8_t> coded;
};

std::vector<DamagedCase> DamagedCases() {
    std::vector<DamagedCase> cases;
    // Put returns the sink itself, so the last bits can be added within the call.
    auto add = [&](const char* name, const BitSink& s) { cases.push_back({name, s.Bytes()}); };
    {
        BitSink s = Size();
        // Two lengths of 2 fill only 1/4 + 1/4 = half of the code space; a complete code fills
        // exactly all of it.
        add("code-length code incomplete", s.Put(5, 2).Put("010" "010"));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 0);
        OneChar(s, 'A');
        add("position code: two lengths of 2", s.Put(4, 2).Put("010" "010"));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 0);
        OneChar(s, 'A');
        // Four lengths of 1 claim 4 * 1/2 = 2, twice the space there is.
        add("position code over-full: four lengths of 1", s.Put(4, 4).Put("001" "001" "001" "001"));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 0);
        OneChar(s, 'A');
        add("position code: only zero lengths", s.Put(4, 3).Put("000" "000" "000"));
    }
    {
        BitSink s = Size();
        // After the third length comes a 2-bit count of further zero lengths: 3 + 1 makes the 4
        // announced.
        add("code-length code: only zero lengths", s.Put(5, 4).Put("000" "000" "000").Put(2, 1));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 0);  // every main-code length is 0
        add("main code: only zero lengths", s.Put(9, 5));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 3);
        // Nine bits can hold 511, but the main code has 510 symbols: 256 literals and the match
        // lengths 3 to 256.
        add("main code: length count above 510", s.Put(9, 511));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 2);  // every symbol is a run of 20 or more zeros
        // The run is 20 + 491 = 511 zeros, one more than the entries.
        add("main code: zero run past entry 509", s.Put(9, 510).Put(9, 491));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 2);
        // The first run, 420 zeros, fits; the second is 20 + 91 = 111 with only 90 entries left.
        add("main code: second zero run past entry 509", s.Put(9, 510).Put(9, 400).Put(9, 91));
    }
    {
        BitSink s = Size();
        add("code length 17", s.Put(5, 1).Put("111").Put(Ones(10)).Put("0"));
    }
    {
        BitSink s = Size();
        add("code length 20", s.Put(5, 1).Put("111").Put(Ones(13)));
    }
    {
        BitSink s = Size();
        // 19 is the first number past the symbols 0 to 18. The next two cases do the same for the
        // main code (0 to 509) and the position code (0 to 13).
        add("one-symbol code-length code outside the code", s.Put(5, 0).Put(5, 19));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 0);
        add("one-symbol main code outside the code", s.Put(9, 0).Put(9, 510));
    }
    {
        BitSink s = Size();
        OneLengthSymbol(s, 0);
        OneChar(s, 'A');
        add("one-symbol position code outside the code", s.Put(4, 0).Put(4, 14));
    }
    {
        // A valid first block of one literal, then a block whose code-length code is incomplete.
        BitSink s = Size();
        OneLengthSymbol(s, 0);
        OneChar(s, 'A');
        s.Put(4, 0).Put(4, 0);
        // The block's only literal takes no bits, so the second header follows at once.
        add("damage in the second block", s.Put(16, 1).Put(5, 1).Put("001"));
    }
    return cases;
}

TEST(Lh5DamagedStream, EveryTableThatIsNoCompletePrefixCodeIsRejected) {
    for (const auto& c : DamagedCases()) {
        try {
            // Ten bytes are more than the first block's single literal, which makes the decoder
            // read the second header too.
            Lh5Decode(c.coded, 10);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ELZHBadDecodeTable& e) {
            EXPECT_STREQ(e.what(), "Bad decode table in archive!") << c.name;
        }
    }
}

TEST(Lh5DamagedStream, TwoSymbolsOfLength2AndNothingElseAreNoCode) {
    Lh5TreeNodes nodes;
    uint16_t table[1 << Lh5CharTableBits];
    uint8_t lengths[Lh5CharCount] = {};
    lengths[0] = lengths[1] = 2;
    EXPECT_THROW(Lh5MakeTable(nodes, Lh5CharCount, lengths, Lh5CharTableBits, table), ELZHBadDecodeTable);
    // A length of 1 adds the missing half: 1/4 + 1/4 + 1/2 = 1. Shorter codes are assigned first,
    // so symbol 2 gets the 0 although its number is the highest.
    lengths[2] = 1;
    EXPECT_NO_THROW(Lh5MakeTable(nodes, Lh5CharCount, lengths, Lh5CharTableBits, table));
    EXPECT_EQ(table[0], 2);                            // 0...: symbol 2, one bit
    EXPECT_EQ(table[1 << (Lh5CharTableBits - 1)], 0);  // 10..: symbol 0
    EXPECT_EQ(table[(1 << Lh5CharTableBits) - 1], 1);  // 11..: symbol 1
}

TEST(Lh5DamagedStream, TruncatedStreamsExpandToTheCountOnZeroBits) {
    const auto plain = test::MixedData(40000, 9);
    const auto coded = test::Lh5Encode(plain);
    for (size_t keep : {size_t{0}, size_t{1}, size_t{2}, size_t{5}, coded.size() / 2, coded.size() - 1}) {
        const std::vector<uint8_t> head(coded.begin(), coded.begin() + static_cast<std::ptrdiff_t>(keep));
        try {
            const auto out = Lh5Decode(head, static_cast<int32_t>(plain.size()));
            // Only a lower bound holds, since a match that begins before the count is reached is
            // copied whole.
            EXPECT_GE(out.size(), plain.size()) << keep;
        } catch (const ELZHBadDecodeTable&) {
            // a header cut short may read as a damaged table
        }
    }
}

}  // namespace
}  // namespace sp
