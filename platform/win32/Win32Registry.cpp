#include "platform/win32/Win32Registry.h"

#include <vector>

#include "platform/RegistryAccessor.h"
#include "platform/win32/Win32RegistryRoot.h"

namespace sp {

namespace {

// An open registry key, closed when the object goes.
class UniqueHkey {
public:
    explicit UniqueHkey(HKEY key) : key_(key) {}
    ~UniqueHkey() {
        if (key_) RegCloseKey(key_);
    }
    // The source gives up its handle, so that the key is closed once.
    UniqueHkey(UniqueHkey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
    UniqueHkey(const UniqueHkey&) = delete;
    UniqueHkey& operator=(const UniqueHkey&) = delete;
    UniqueHkey& operator=(UniqueHkey&&) = delete;
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

class Win32RegistryKey : public RegistryKey {
public:
    explicit Win32RegistryKey(UniqueHkey&& key) : key_(std::move(key)) {}

    std::optional<std::string> ReadString(const std::string& name) override {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        // Tested before the type, so an empty value of any type reads as "".
        if (size == 0) return std::string();
        if (!IsStringType(type)) throw InvalidRegistryDataType(name);
        std::vector<char> data;
        LONG status = ERROR_MORE_DATA;
        while (status == ERROR_MORE_DATA) {  // the value may grow between the two queries
            // When the value has grown, the failed query has put the new length in size, and the
            // next pass allocates for that. The extra byte is not offered to the query.
            data.assign(size + 1, '\0');
            status = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &size);
        }
        if (status != ERROR_SUCCESS) return std::nullopt;
        if (!IsStringType(type)) throw InvalidRegistryDataType(name);
        data.resize(size);
        // Stored strings need not end with a terminator, so one is added before the text is read
        // as a C string.
        data.push_back('\0');
        return std::string(data.data());  // up to the first terminator
    }

    std::optional<uint32_t> ReadInteger(const std::string& name) override {
        DWORD type = 0;
        DWORD data = 0;
        DWORD size = sizeof data;
        if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof data)
            return std::nullopt;
        return data;
    }

    bool WriteString(const std::string& name, const std::string& value) override {
        // The length counts the terminator: "abc" is stored as 4 bytes.
        return RegSetValueExA(key_.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    }

    bool WriteInteger(const std::string& name, uint32_t value) override {
        const DWORD data = value;
        return RegSetValueExA(key_.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                              sizeof data) == ERROR_SUCCESS;
    }

    bool HoldsNothing() override {
        DWORD subKeys = 0;
        DWORD values = 0;
        return RegQueryInfoKeyA(key_.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                                nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
               subKeys == 0 && values == 0;
    }

private:
    UniqueHkey key_;
};

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::OpenKeyInView(RegistryView view, RegistryRoot root, const std::string& path,
                                                          bool create) {
    const HKEY base = Win32RootKey(root);
    const REGSAM inView = Win32ViewAccess(view);
    HKEY handle = nullptr;
    LONG status = ERROR_FILE_NOT_FOUND;
    if (create && !path.empty()) {
        DWORD disposition = 0;
        status = RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE | inView, nullptr, &handle, &disposition);
    } else {
        status = RegOpenKeyExA(base, path.c_str(), 0, KEY_READ | KEY_WRITE | inView, &handle);
    }
    if (status == ERROR_ACCESS_DENIED) status = RegOpenKeyExA(base, path.c_str(), 0, KEY_READ | inView, &handle);
    // Only a key that is not there is absent; access denied, or any other failure, leaves it unknown.
    // Set on success too: the setup, which never asks, pays no branch for it.
    const bool absent = status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
    SetOpenFailure(absent ? KeyOpenFailure::Absent : KeyOpenFailure::Unopenable);
    if (status != ERROR_SUCCESS) return nullptr;
    UniqueHkey key(handle);
    return std::make_unique<Win32RegistryKey>(std::move(key));
}

HKEY Win32RootKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
        case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users: return HKEY_USERS;
    }
    return HKEY_CURRENT_USER;
}

// The system ignores both flags on a 32-bit Windows.
REGSAM Win32ViewAccess(RegistryView view) {
    switch (view) {
        case RegistryView::Own: return 0;
        case RegistryView::Bits32: return KEY_WOW64_32KEY;
        case RegistryView::Bits64: return KEY_WOW64_64KEY;
    }
    return 0;
}

}  // namespace sp
