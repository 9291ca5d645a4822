#pragma once
// The single-byte Windows code pages (874, 1250 to 1258) that a setup's entry names and texts are
// written in. The setup reads them through the system's 8-bit ("A") functions, so a product built on a
// machine whose text is UTF-8 has its names and settings converted to the code page of the Windows
// systems it is made for; the archive does not say which one it was.
#include <string>

#include "apps/setuppack/CodePageTables.h"
#include "base/Exception.h"

namespace sp {

// A text that is not UTF-8, or that holds a character the code page has not; a byte of an archive's
// name that the code page assigns no character. The message names the character or the byte.
SP_MESSAGE_EXCEPTION(ECodePageText);
// Of those, a text that is not UTF-8.
class ENotUtf8 : public ECodePageText {
public:
    using ECodePageText::ECodePageText;
};
// A code page number this tool has no table for.
SP_MESSAGE_EXCEPTION(EUnsupportedCodePage);

inline constexpr int kDefaultCodePage = 1252;

class CodePage {
public:
    // Raises EUnsupportedCodePage for a number other than 874 and 1250 to 1258.
    explicit CodePage(int number = kDefaultCodePage);

    int Number() const { return table_->number; }

    // The bytes of utf8 in this code page. A precomposed letter that the page writes as a letter and a
    // combining mark (Vietnamese, 1258) becomes those two bytes. Raises ECodePageText.
    std::string FromUtf8(const std::string& utf8) const;
    // The bytes as UTF-8, a letter followed by a mark that compose into one character as that character.
    // Raises ECodePageText for a byte that the page assigns no character.
    std::string ToUtf8(const std::string& bytes) const;
    // The same for showing a name: a byte without a character becomes U+FFFD.
    std::string ToUtf8Shown(const std::string& bytes) const;
    // The bytes with every letter in upper case (a to z and the page's own letters), so that names that
    // Windows takes for one file compare equal.
    std::string Upper(const std::string& bytes) const;

private:
    std::string Decode(const std::string& bytes, bool strict) const;

    const CodePageTable* table_;
};

}  // namespace sp
