#pragma once
// Resources of the program's own module or of a library, as read-only streams.
#include <memory>
#include <string>

#include "base/Stream.h"

namespace sp {

class ModuleResources {
public:
    virtual ~ModuleResources() = default;
    // A stream over the resource `name` (compared without regard to case) of type `type` in the program's
    // own module (libraryName empty) or in the named library, which is loaded as data only: no code of it
    // runs. Raises Exception("Could not load " + libraryName + " DLL") when the library cannot be loaded
    // and EResNotFound when the resource is missing. The stream stays readable while it lives.
    virtual std::unique_ptr<Stream> Open(const std::string& type, const std::string& name,
                                         const std::string& libraryName) = 0;
};

}  // namespace sp
