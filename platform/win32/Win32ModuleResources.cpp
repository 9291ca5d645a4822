/*
 * Finds a resource in the program's own module or in a named library and hands it out as a
 * read-only stream. The bytes belong to the module's mapping, so the stream takes ownership of a
 * loaded library and frees it when it is destroyed. A library that cannot be loaded and a resource
 * that cannot be found raise different exceptions.
 */
#include "platform/win32/Win32ModuleResources.h"

#include "base/PlatformErrors.h"
#include "platform/win32/Win32Api.h"

namespace sp {
namespace {

// A library loaded as data for as long as a stream over one of its resources lives.
class LoadedLibrary {
public:
    explicit LoadedLibrary(HMODULE module) : module_(module) {}
    ~LoadedLibrary() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    HMODULE Get() const { return module_; }

private:
    HMODULE module_;
};

class ResourceStream : public ReadOnlyMemoryStream {
public:
    ResourceStream(const uint8_t* data, int64_t size, std::unique_ptr<LoadedLibrary> library)
        : ReadOnlyMemoryStream(data, size), library_(std::move(library)) {}

private:
    // Destroyed before the base class, so the base destructor must not touch the bytes.
    std::unique_ptr<LoadedLibrary> library_;  // null for the program's own module
};

}  // namespace

std::unique_ptr<Stream> Win32ModuleResources::Open(const std::string& type, const std::string& name,
                                                   const std::string& libraryName) {
    std::unique_ptr<LoadedLibrary> library;
    // This handle adds no reference to the module, so it is never wrapped in a LoadedLibrary or
    // freed.
    HMODULE module = GetModuleHandleA(nullptr);
    if (!libraryName.empty()) {
        const HMODULE loaded = LoadLibraryExA(libraryName.c_str(), nullptr,
                                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (loaded == nullptr) throw Exception("Could not load " + libraryName + " DLL");
        // Owned from here on, so the throws below also unload the library.
        library = std::make_unique<LoadedLibrary>(loaded);
        module = loaded;
    }
    const HRSRC resource = FindResourceA(module, name.c_str(), type.c_str());
    if (resource == nullptr) throw EResNotFound("Resource " + name + " not found");
    const HGLOBAL handle = LoadResource(module, resource);
    const void* data = handle != nullptr ? LockResource(handle) : nullptr;
    if (data == nullptr) throw EResNotFound("Resource " + name + " not found");
    const DWORD size = SizeofResource(module, resource);
    return std::make_unique<ResourceStream>(static_cast<const uint8_t*>(data), static_cast<int64_t>(size),
                                            std::move(library));
}

}  // namespace sp
