// The Windows code pages that setup names and texts are converted to: pinned characters, every byte of
// every page back and forth, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/setuppack/CodePages.h"

namespace sp {
namespace {

// Checks CodePage as a converter between UTF-8 and one byte string per Windows page. Fixed byte
// values are tested beside the round trips, since a table that is wrong the same way in both
// directions would still round trip. The tests share nothing but this constant list and Refusal,
// which turns a failed FromUtf8 into text that can be compared, so they can run in any order.
const std::vector<int> kPages = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// Returns "" when the conversion succeeds, so a text that is wrongly accepted shows up as a
// mismatch with the expected message. The prefix lets one string comparison check the exception
// type as well as its text.
std::string Refusal(const CodePage& page, const std::string& utf8) {
    try {
        page.FromUtf8(utf8);
    } catch (const ENotUtf8& e) {
        return "ENotUtf8: " + e.Message();
    } catch (const ECodePageText& e) {
        return e.Message();
    }
    return "";
}

TEST(CodePages, PinnedCharactersHaveTheirWindowsBytes) {
    struct Case {
        int page;
        const char* utf8;
        unsigned char byte;
    };
    const Case cases[] = {
        {1252, "\u20AC", 0x80}, {1252, "\u0178", 0x9F}, {1252, "\u00DC", 0xDC}, {1252, "\u00FF", 0xFF},
        {1250, "\u0141", 0xA3}, {1250, "\u017E", 0x9E}, {1251, "\u0416", 0xC6}, {1251, "\u0451", 0xB8},
        {1253, "\u03A9", 0xD9}, {1254, "\u011F", 0xF0}, {1255, "\u05D0", 0xE0}, {1256, "\u0639", 0xDA},
        {1257, "\u0100", 0xC2}, {1258, "\u20AB", 0xFE}, {874, "\u0E01", 0xA1},
    };
    for (const auto& c : cases) {
        const CodePage page(c.page);
        EXPECT_EQ(page.FromUtf8(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.page << " " << c.utf8;
        EXPECT_EQ(page.ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << c.page;
    }
    // ASCII is the same in every page.
    for (int number : kPages) EXPECT_EQ(CodePage(number).FromUtf8("Setup\\a b.txt"), "Setup\\a b.txt");
}

TEST(CodePages, EveryAssignedByteOfEveryPageComesBackThroughUtf8) {
    for (int number : kPages) {
        const CodePage page(number);
        std::string all;
        int unassigned = 0;
        // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop
        // would never end.
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const std::string one(1, static_cast<char>(byte));
            try {
                const std::string utf8 = page.ToUtf8(one);
                EXPECT_EQ(page.FromUtf8(utf8), one) << number << " byte " << byte;
                // Gathers just the bytes that convert, as a single unassigned one would make the
                // whole-string ToUtf8 below throw.
                all += one;
            } catch (const ECodePageText&) {
                ++unassigned;
                EXPECT_EQ(page.ToUtf8Shown(one), "\uFFFD") << number << " byte " << byte;
            }
        }
        // The catch branch accepts a refused byte, so without this limit a page that refused all
        // 128 would pass.
        EXPECT_LT(unassigned, 32) << number;
        // All of them in a row (where a letter and a following mark may compose) as well.
        EXPECT_EQ(page.FromUtf8(page.ToUtf8(all)), all) << number;
    }
    // The five bytes that 1252 leaves out.
    const CodePage page(1252);
    for (const char* gap : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"})
        EXPECT_THROW(page.ToUtf8(gap), ECodePageText);
}

TEST(CodePages, VietnameseLettersArePrecomposedInUtf8AndLetterPlusMarkIn1258) {
    const CodePage page(1258);
    const std::string text = "Ti\u1EBFng Vi\u1EC7t";  // Tiếng Việt, as an editor writes it
    const std::string bytes = page.FromUtf8(text);
    // Each accented letter becomes two bytes: U+1EBF is EA (ê) then EC (acute), U+1EC7 is EA then
    // F2 (dot below). The 10 characters thus give 12 bytes.
    EXPECT_EQ(bytes, "Ti\xEA\xECng Vi\xEA\xF2t");
    // Decoding has to join each pair again: EA EC comes back as the one character U+1EBF.
    EXPECT_EQ(page.ToUtf8(bytes), text);
    // A letter followed by its mark, already apart, is the same bytes.
    EXPECT_EQ(page.FromUtf8("Ti\u00EA\u0301ng"), "Ti\xEA\xECng");
}

TEST(CodePages, TextOutsideThePageOrNotUtf8IsRefusedNamingTheCharacter) {
    struct Case {
        int page;
        std::string utf8;
        std::string message;
    };
    // A message names the first character that fails: in the second case U+017A is missing from
    // 1252 too, but U+0141 comes earlier. Offsets count bytes from 0 and point at the start of the
    // bad sequence, so "ab" before a cut-off C3 gives 2. The literal "\xDC" "ber.txt" is split
    // because b and e are hex digits and would be read into the escape.
    const std::vector<Case> cases = {
        {1252, "\u65E5\u672C.txt", "\"\u65E5\" (U+65E5) is not in code page 1252"},
        {1252, "\u0141\u00F3d\u017A", "\"\u0141\" (U+0141) is not in code page 1252"},
        {1251, "Caf\u00E9", "\"\u00E9\" (U+00E9) is not in code page 1251"},
        {1252, "\U0001F600", "\"\U0001F600\" (U+1F600) is not in code page 1252"},
        {1252, "\u0081", "\"\u0081\" (U+0081) is not in code page 1252"},
        {1252, "Quill\xFF.exe", "ENotUtf8: not UTF-8 (byte 0xFF at offset 5)"},
        {1252, "ab\xC3", "ENotUtf8: not UTF-8 (byte 0xC3 at offset 2)"},                 // cut short
        {1252, "\xC3(", "ENotUtf8: not UTF-8 (byte 0xC3 at offset 0)"},                  // no continuation
        {1252, "\xC0\xAF", "ENotUtf8: not UTF-8 (byte 0xC0 at offset 0)"},               // overlong "/"
        {1252, "\xE0\x80\xAF", "ENotUtf8: not UTF-8 (byte 0xE0 at offset 0)"},           // overlong "/"
        {1252, "\xED\xA0\x80", "ENotUtf8: not UTF-8 (byte 0xED at offset 0)"},           // a surrogate
        {1252, "\xF4\x90\x80\x80", "ENotUtf8: not UTF-8 (byte 0xF4 at offset 0)"},       // past U+10FFFF
        {1252, "\xDC" "ber.txt", "ENotUtf8: not UTF-8 (byte 0xDC at offset 0)"},         // 1252 bytes already
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(CodePage(c.page), c.utf8), c.message) << c.utf8;
}

TEST(CodePages, UpperCaseFoldsThePagesOwnLetters) {
    // Upper works on bytes of the page, not on UTF-8. The distance between cases varies: ü to Ü is
    // FC to DC, but ÿ to Ÿ is FF to 9F, so subtracting a fixed 0x20 would not do.
    EXPECT_EQ(CodePage(1252).Upper(CodePage(1252).FromUtf8("\u00FCber \u00FF.txt")),
              CodePage(1252).FromUtf8("\u00DCBER \u0178.TXT"));
    EXPECT_EQ(CodePage(1251).Upper(CodePage(1251).FromUtf8("\u0436\u0451")), CodePage(1251).FromUtf8("\u0416\u0401"));
    EXPECT_EQ(CodePage(1252).Upper("\xDF"), "\xDF");  // ß has no one-letter upper case
}

TEST(CodePages, OnlyTheSingleByteWindowsPagesAreSupported) {
    for (int number : kPages) EXPECT_EQ(CodePage(number).Number(), number);
    EXPECT_EQ(CodePage().Number(), 1252);
    // The braces matter: CodePage(number); as a statement would declare a default-constructed
    // variable called number, and nothing would throw. 1249 and 1259 lie just outside the
    // supported range.
    for (int number : {0, 437, 850, 932, 1200, 1249, 1259, 65001})
        EXPECT_THROW(CodePage{number}, EUnsupportedCodePage) << number;
    try {
        static_cast<void>(CodePage(932));
        // Reached when the constructor does not throw; without it the message check would be
        // skipped and the test would pass.
        FAIL();
    } catch (const EUnsupportedCodePage& e) {
        EXPECT_EQ(e.Message(),
                  "code page 932 is not supported (874 and 1250 to 1258, the single-byte Windows code pages)");
    }
}

}  // namespace
}  // namespace sp
