#pragma once
// Resources of the program's own module, or of a library loaded as data only: the library is mapped
// with LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE, so none of its code runs (no DllMain,
// no imports resolved).
#include "platform/ModuleResources.h"

namespace sp {

class Win32ModuleResources : public ModuleResources {
public:
    std::unique_ptr<Stream> Open(const std::string& type, const std::string& name,
                                 const std::string& libraryName) override;
};

}  // namespace sp
