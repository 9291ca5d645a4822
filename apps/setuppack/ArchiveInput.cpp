/*
 * Reads the whole file into memory and serves the archive from it, either as the file's own bytes
 * or as a resource inside an executable, depending on the first two bytes.
 */
#include "apps/setuppack/ArchiveInput.h"

#include "apps/setuppack/PeFileResources.h"
#include "base/PlatformErrors.h"
#include "format/ResourceNames.h"

namespace sp {
namespace {

// Resources of a plain archive file: there are none.
class NoResources : public ModuleResources {
public:
    std::unique_ptr<Stream> Open(const std::string&, const std::string& name, const std::string&) override {
        throw EResNotFound("Resource " + name + " not found");
    }
};

bool IsExecutable(const std::vector<uint8_t>& bytes) { return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z'; }

}  // namespace

ArchiveInput::ArchiveInput(const std::string& path) : path_(path) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    // Decided before the bytes are moved away below; for an executable they go to the resource
    // reader and bytes_ stays empty.
    fromSetupProgram_ = IsExecutable(bytes);
    if (fromSetupProgram_) {
        resources_ = std::make_unique<PeFileResources>(std::move(bytes));
    } else {
        resources_ = std::make_unique<NoResources>();
        bytes_ = std::move(bytes);
    }
}

// Each call gives a new stream; extract relies on this, opening once to check the entries and
// again to expand them.
std::unique_ptr<Stream> ArchiveInput::Open() {
    if (!fromSetupProgram_) return std::make_unique<ReadOnlyMemoryStream>(bytes_.data(), static_cast<int64_t>(bytes_.size()));
    // What TCompress::OpenArchiveResource asks of the program's own module.
    try {
        return resources_->Open(kArchiveResourceType, kArchiveResourceName, "");
    } catch (const EResNotFound&) {
        // Raised anew under the same type so that the message names the file.
        throw EResNotFound("\"" + path_ + "\" holds no archive (no " + kArchiveResourceType + " resource named " +
                           kArchiveResourceName + ")");
    }
}

}  // namespace sp
