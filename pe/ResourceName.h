#pragma once
// The key of a resource directory level: a numeric ID or a UTF-16 name.
#include <cstdint>
#include <string>
#include <variant>

namespace sp::pe {

class ResourceName {
public:
    ResourceName() = default;
    explicit ResourceName(uint16_t id) : value_(id) {}
    explicit ResourceName(std::u16string name) : value_(std::move(name)) {}

    // "#n" (n decimal, 0 to 65535) is the numeric ID n; any other text is a name, each byte taken as the
    // code unit of the same value. Raises EPeFormatError for an empty text or a malformed "#n".
    static ResourceName Parse(const std::string& text);

    bool IsId() const { return std::holds_alternative<uint16_t>(value_); }
    uint16_t Id() const { return std::get<uint16_t>(value_); }
    const std::u16string& Name() const { return std::get<std::u16string>(value_); }

    // The same ID, or names equal when the ASCII letters' case is ignored.
    bool Matches(const ResourceName& other) const;
    // The name with its ASCII letters raised, as resource compilers store names.
    ResourceName Upper() const;
    // Readable form: "#n" or the name (code units above 0xFF shown as '?').
    std::string ToString() const;

    // Directory order: names before IDs; names by their raised code units, IDs ascending.
    static bool Before(const ResourceName& a, const ResourceName& b);

private:
    std::variant<uint16_t, std::u16string> value_{uint16_t{0}};
};

}  // namespace sp::pe
