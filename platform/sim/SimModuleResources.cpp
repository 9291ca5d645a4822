/*
 * Stores resource bytes under upper-cased (library, type, name) keys and hands out read-only
 * streams over them. Open checks the library before it looks for the key, so an unknown library
 * and a missing resource raise different exceptions. The map and the streams share ownership of
 * the bytes, so a stream stays readable after Add replaces its resource.
 */
#include "platform/sim/SimModuleResources.h"

#include "base/PlatformErrors.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

// A read-only stream that keeps the resource's bytes alive while it lives.
class SharedResourceStream : public ReadOnlyMemoryStream {
public:
    // The base is initialized before bytes_, so it takes its pointer while bytes still owns the
    // vector; moving the shared_ptr afterwards leaves the data where it is.
    explicit SharedResourceStream(std::shared_ptr<const std::vector<uint8_t>> bytes)
        : ReadOnlyMemoryStream(bytes->data(), static_cast<int64_t>(bytes->size())), bytes_(std::move(bytes)) {}

private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

}  // namespace

void SimModuleResources::Add(const std::string& type, const std::string& name, std::vector<uint8_t> bytes,
                             const std::string& libraryName) {
    AddLibrary(libraryName);
    resources_[{AsciiUpper(libraryName), AsciiUpper(type), AsciiUpper(name)}] =
        std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void SimModuleResources::AddLibrary(const std::string& libraryName) {
    if (!libraryName.empty()) libraries_.insert(AsciiUpper(libraryName));
}

std::unique_ptr<Stream> SimModuleResources::Open(const std::string& type, const std::string& name,
                                                 const std::string& libraryName) {
    ++opens_;
    const std::string library = AsciiUpper(libraryName);
    if (!library.empty() && libraries_.count(library) == 0) throw Exception("Could not load " + libraryName + " DLL");
    const auto found = resources_.find({library, AsciiUpper(type), AsciiUpper(name)});
    if (found == resources_.end()) throw EResNotFound("Resource " + name + " not found");
    return std::make_unique<SharedResourceStream>(found->second);
}

}  // namespace sp
