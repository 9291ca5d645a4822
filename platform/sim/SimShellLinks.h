#pragma once
// Shell links on the simulated platform: every link written is recorded with its data, and a small text
// file describing it is put at the link path in the simulated file system, so that tests see the file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/ShellLinks.h"

namespace sp::sim {

inline constexpr int32_t kStatusPathNotFound = static_cast<int32_t>(0x80070003);  // no such directory
inline constexpr int32_t kStatusAccessDenied = static_cast<int32_t>(0x80070005);  // file cannot be replaced
inline constexpr int32_t kStatusInvalidArg = static_cast<int32_t>(0x80070057);    // empty save name
inline constexpr int32_t kStatusFail = static_cast<int32_t>(0x80004005);

struct RecordedLink {
    std::string linkPath;   // as the caller gave it
    std::string savedPath;  // the name the save got: empty when the path did not fit its buffer
    TLinkData data;
    int32_t status = kStatusOk;  // what WriteShellLink returned
};

class SimShellLinks : public ShellLinks {
public:
    explicit SimShellLinks(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    int32_t WriteShellLink(const std::string& linkPath, const TLinkData& data) override;

    // From now on every write fails with `status` before anything is written (the link object cannot
    // be created); the call is still recorded.
    void FailWith(int32_t status) { failure_ = status; }
    void Succeed() { failure_.reset(); }

    const std::vector<RecordedLink>& Links() const { return links_; }

    // The text of the file written for a link: the target and the attributes its options select.
    static std::string FileText(const TLinkData& data);

private:
    int32_t Save(const std::string& savedPath, const TLinkData& data);

    FileSystem& fileSystem_;
    std::optional<int32_t> failure_;
    std::vector<RecordedLink> links_;
};

}  // namespace sp::sim
