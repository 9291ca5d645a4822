#pragma once
// Shell links (shortcut files, ".lnk"): the record that describes one link and the platform's writer.
// On Windows the writer is the shell's link object; the simulated platform records what it is given.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace sp {

// Which optional attributes are written into a link; the ordinal is the bit number.
enum TLinkDataOption : uint8_t {
    ldoUseDesc = 0,     // description
    ldoUseArgs = 1,     // arguments
    ldoUseIcon = 2,     // icon location (file and index)
    ldoUseWorkDir = 3,  // working directory
    ldoUseHotKey = 4,   // hot key
    ldoUseShowCmd = 5,  // show command
};

// A set of TLinkDataOption held in one byte: bit n stands for the member of ordinal n.
class TLinkDataOptions {
public:
    constexpr TLinkDataOptions() = default;
    constexpr TLinkDataOptions(std::initializer_list<TLinkDataOption> options) {
        for (auto option : options) Include(option);
    }
    static constexpr TLinkDataOptions FromByte(uint8_t bits) {
        TLinkDataOptions set;
        set.bits_ = bits;
        return set;
    }

    constexpr bool Contains(TLinkDataOption option) const { return (bits_ >> option) & 1u; }
    constexpr void Include(TLinkDataOption option) { bits_ = static_cast<uint8_t>(bits_ | (1u << option)); }
    constexpr void Exclude(TLinkDataOption option) { bits_ = static_cast<uint8_t>(bits_ & ~(1u << option)); }
    constexpr uint8_t Bits() const { return bits_; }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(TLinkDataOptions, TLinkDataOptions) = default;

private:
    uint8_t bits_ = 0;
};

// What one link holds. A fresh record has every string empty and every number 0.
struct TLinkData {
    std::string FileName;      // the target program; written in every case
    TLinkDataOptions Options;  // which of the attributes below are written
    std::string Description;
    std::string Arguments;
    std::string IconPath;      // the file that holds the icon
    int32_t IconIndex = 0;     // index of the icon within IconPath
    std::string WorkDir;       // working directory
    int32_t ShowCmd = 0;       // the platform's show-window command
    uint16_t HotKey = 0;       // the platform's hot-key word
};

// Platform statuses are HRESULT values: negative (top bit set) means failure.
inline constexpr bool StatusFailed(int32_t status) { return status < 0; }
inline constexpr int32_t kStatusOk = 0;

// A link path reaches the save as UTF-16 in a buffer of this many units (including the terminator);
// a longer path is saved as the empty name, and the save fails.
inline constexpr std::size_t kMaxLinkPathUnits = 260;

class ShellLinks {
public:
    virtual ~ShellLinks() = default;
    // Writes the link file at linkPath (ANSI text) from data; returns the status of the last step
    // attempted (0 for success). Never raises.
    virtual int32_t WriteShellLink(const std::string& linkPath, const TLinkData& data) = 0;
};

}  // namespace sp
