#include <gtest/gtest.h>

#include "pe/PeErrors.h"
#include "pe/VersionInfo.h"
#include "unit/PeFixtures.h"

namespace sp {
namespace {

using pe::ReadVersionInfo;
using pe::VersionInfo;
using pe::VersionNumber;
using pe::WriteVersionInfo;

// What tests/fixtures/pe/version.rc says; version-info.bin is the resource compiler's block of it.
VersionInfo FixtureInfo() {
    VersionInfo info;
    info.fixed.fileVersion = {1, 2, 3, 4};
    info.fixed.productVersion = {3, 1, 0, 65535};
    info.language = 0x0409;
    info.codePage = 1252;
    info.strings = {{u"CompanyName", u"Kelmar Software"},
                    {u"FileDescription", u"Quillmate Setup"},
                    {u"ProductName", u"Quillmate"},
                    {u"ProductVersion", u"3.1"},
                    {u"Comments", u""}};
    return info;
}

TEST(VersionInfo, ReadsTheResourceCompilersBlock) {
    EXPECT_EQ(ReadVersionInfo(test::PeFixture("version-info.bin")), FixtureInfo());
}

TEST(VersionInfo, WritesTheResourceCompilersBytes) {
    EXPECT_EQ(WriteVersionInfo(FixtureInfo()), test::PeFixture("version-info.bin"));
}

TEST(VersionInfo, RoundTripsStringsOfEveryLengthAndNonAsciiText) {
    // Keys and values of odd and even lengths put every child at each alignment; the last string decides
    // where the table ends.
    VersionInfo info;
    info.fixed.fileVersion = {65535, 0, 7, 1};
    info.fixed.fileFlags = 0x2;
    info.language = 0x0407;
    info.codePage = 1200;
    info.strings = {{u"A", u"B"}, {u"ProductName", u"Quillm\u00e4te \u20ac"}, {u"Odd", u"xyz"}, {u"Empty", u""}};
    for (size_t extra = 0; extra < 4; ++extra) {
        info.strings.push_back({u"Key" + std::u16string(extra, u'k'), std::u16string(extra * 3, u'v')});
        const auto bytes = WriteVersionInfo(info);
        EXPECT_EQ(bytes.size(), size_t{bytes[0]} | size_t{bytes[1]} << 8);
        EXPECT_EQ(ReadVersionInfo(bytes), info) << extra;
    }
}

TEST(VersionInfo, EditsStringsInPlace) {
    VersionInfo info = FixtureInfo();
    info.Set(u"ProductName", u"Norvane");
    info.Set(u"LegalCopyright", u"(c)");
    info.Remove(u"Comments");
    ASSERT_NE(info.Find(u"ProductName"), nullptr);
    EXPECT_EQ(*info.Find(u"ProductName"), u"Norvane");
    EXPECT_EQ(info.Find(u"Comments"), nullptr);
    EXPECT_EQ(info.strings[2].name, u"ProductName");  // kept its place
    EXPECT_EQ(info.strings.back().name, u"LegalCopyright");
}

TEST(VersionInfo, EveryCutOrDamagedBlockIsRefusedOrReadWithinItsBytes) {
    const auto good = test::PeFixture("version-info.bin");
    for (size_t size = 0; size < good.size(); ++size) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(ReadVersionInfo(cut), EPeFormatError) << size;  // the root's length leaves the bytes
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> damaged = good;
        damaged[at] ^= 0xFF;
        try {
            ReadVersionInfo(damaged);
        } catch (const EPeFormatError&) {
        }
    }
    std::vector<uint8_t> badSignature = good;
    badSignature[0x28] = 0;
    EXPECT_THROW(ReadVersionInfo(badSignature), EPeFormatError);
}

TEST(VersionInfo, ParsesVersionNumbersOfOneToFourParts) {
    const struct {
        const char* text;
        std::optional<VersionNumber> number;
    } cases[] = {
        {"3.1", VersionNumber{3, 1, 0, 0}},
        {"2.70", VersionNumber{2, 70, 0, 0}},
        {"7", VersionNumber{7, 0, 0, 0}},
        {"1.2.3.65535", VersionNumber{1, 2, 3, 65535}},
        {"01.002", VersionNumber{1, 2, 0, 0}},
        {"1.2.3.4.5", std::nullopt},
        {"65536", std::nullopt},
        {"100000", std::nullopt},
        {"3.1 beta", std::nullopt},
        {"3.", std::nullopt},
        {".3", std::nullopt},
        {"3..1", std::nullopt},
        {"", std::nullopt},
        {"v3", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pe::ParseVersionNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace sp
