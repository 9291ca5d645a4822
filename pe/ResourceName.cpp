/*
 * Parses, compares and orders resource keys, each a numeric ID or a UTF-16 name. Matches and
 * Before both fold only the letters a to z, through RaiseAscii, so two keys match exactly when
 * neither sorts before the other; ordered maps keyed by ResourceName depend on this agreement.
 */
#include "pe/ResourceName.h"

#include <algorithm>

#include "pe/PeErrors.h"

namespace sp::pe {
namespace {

char16_t RaiseAscii(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - (u'a' - u'A') : unit; }

std::u16string Raised(const std::u16string& name) {
    std::u16string raised(name);
    std::transform(raised.begin(), raised.end(), raised.begin(), RaiseAscii);
    return raised;
}

uint16_t ParseId(const std::string& digits, const std::string& text) {
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) {
        throw EPeFormatError("Bad resource ID \"" + text + "\": expected #0 to #65535");
    }
    // At most five digits keep std::stoul far from overflow. "#99999" gets this far and fails the
    // range check, while "#00010" gives ID 10.
    unsigned long value = std::stoul(digits);
    if (value > 0xFFFF) throw EPeFormatError("Bad resource ID \"" + text + "\": expected #0 to #65535");
    return static_cast<uint16_t>(value);
}

}  // namespace

ResourceName ResourceName::Parse(const std::string& text) {
    if (text.empty()) throw EPeFormatError("Empty resource type or name");
    if (text[0] == '#') return ResourceName(ParseId(text.substr(1), text));
    std::u16string name;
    name.reserve(text.size());
    // Without the unsigned char step a byte such as 0xE9 would become 0xFFE9 where char is signed.
    for (char c : text) name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return ResourceName(std::move(name));
}

bool ResourceName::Matches(const ResourceName& other) const {
    // Settles every pair that holds an ID, since Name() would throw on one below; ID 10 and the
    // name "10" do not match.
    if (IsId() || other.IsId()) return IsId() == other.IsId() && (!IsId() || Id() == other.Id());
    const std::u16string& a = Name();
    const std::u16string& b = other.Name();
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return RaiseAscii(x) == RaiseAscii(y); });
}

ResourceName ResourceName::Upper() const { return IsId() ? *this : ResourceName(Raised(Name())); }

std::string ResourceName::ToString() const {
    if (IsId()) return "#" + std::to_string(Id());
    std::string text;
    for (char16_t unit : Name()) text.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
    return text;
}

bool ResourceName::Before(const ResourceName& a, const ResourceName& b) {
    if (a.IsId() != b.IsId()) return !a.IsId();
    if (a.IsId()) return a.Id() < b.Id();
    return Raised(a.Name()) < Raised(b.Name());
}

}  // namespace sp::pe
