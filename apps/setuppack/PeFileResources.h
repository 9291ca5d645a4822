#pragma once
// The resources of a Windows executable read as a file (never loaded or run): the "program's own module"
// is the image given at construction; a library is read from the named file in the same way.
#include <cstdint>
#include <vector>

#include "platform/ModuleResources.h"

namespace sp {

class PeFileResources : public ModuleResources {
public:
    explicit PeFileResources(std::vector<uint8_t> image) : image_(std::move(image)) {}

    // Raises Exception("Could not load NAME DLL") when the library file cannot be read, EResNotFound
    // when the resource is missing, and the PE reader's error for a damaged image.
    std::unique_ptr<Stream> Open(const std::string& type, const std::string& name,
                                 const std::string& libraryName) override;

private:
    std::vector<uint8_t> image_;
};

// The whole contents of a file; raises EInOutError when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

}  // namespace sp
