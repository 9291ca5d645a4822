#include "apps/setuppack/PeFileResources.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/PlatformErrors.h"
#include "pe/PeResources.h"

namespace sp {

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) throw EInOutError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // A directory opens on some systems, and its first read fails with the reason.
    if (std::ferror(file.get()) != 0) throw EInOutError("Cannot read file \"" + path + "\". " + std::strerror(errno));
    return bytes;
}

std::unique_ptr<Stream> PeFileResources::Open(const std::string& type, const std::string& name,
                                              const std::string& libraryName) {
    std::vector<uint8_t> library;
    if (!libraryName.empty()) {
        try {
            library = ReadWholeFile(libraryName);
        } catch (const EInOutError&) {
            throw Exception("Could not load " + libraryName + " DLL");
        }
    }
    auto found = FindPeResource(libraryName.empty() ? image_ : library, type, name);
    if (!found) throw EResNotFound("Resource " + name + " not found");
    return std::make_unique<MemoryStream>(std::move(*found));
}

}  // namespace sp
