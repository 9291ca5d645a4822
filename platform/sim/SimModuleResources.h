#pragma once
// Module resources for tests: a map of (library, type, name) to bytes. The program's own module is the
// library "". A library must be added before its resources are found; any other library fails to load.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ModuleResources.h"

namespace sp {

class SimModuleResources : public ModuleResources {
public:
    // Adds a resource; type and name compare without regard to the case of a to z.
    void Add(const std::string& type, const std::string& name, std::vector<uint8_t> bytes,
             const std::string& libraryName = "");
    // Makes a library loadable (adding a resource to it does so as well).
    void AddLibrary(const std::string& libraryName);

    std::unique_ptr<Stream> Open(const std::string& type, const std::string& name,
                                 const std::string& libraryName) override;

    // How many times Open was called.
    int Opens() const { return opens_; }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, std::shared_ptr<const std::vector<uint8_t>>> resources_;
    std::set<std::string> libraries_;
    int opens_ = 0;
};

}  // namespace sp
