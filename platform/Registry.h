#pragma once
// The registry as the platform provides it: keys under a root, opened by path with or without creating
// them, string values and 32-bit numbers (REG_DWORD) read and written. TRegistry (platform/RegistryAccessor.h) is the accessor the
// setup and the link writer use on top of it.
//
// An open that gives no key leaves why with the registry object (LastOpenFailure): a key that is not there
// and one that is there but cannot be opened read differently to a caller that asks, while the setup,
// which never asks, carries no more than the instructions that set it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sp {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// The two views a 64-bit Windows gives of its registry: programs of each width find their own keys below
// HKLM\Software (a 32-bit program's are kept in Software\WOW6432Node). Own is the view of this program's
// width. A 32-bit Windows has one registry, which every view is.
enum class RegistryView { Own, Bits32, Bits64 };

// The usual name of a root ("HKEY_LOCAL_MACHINE").
const char* RegistryRootName(RegistryRoot root);

class RegistryKey {
public:
    virtual ~RegistryKey() = default;  // closes the key
    // The value's text; nothing when the value is missing. Raises ERegistryException when the value exists
    // but is not of a string type. An empty name is the key's default value.
    virtual std::optional<std::string> ReadString(const std::string& name) = 0;
    // The number of a 32-bit number value (REG_DWORD); nothing when the value is missing or of another type.
    virtual std::optional<uint32_t> ReadInteger(const std::string& name) = 0;
    // Writes a plain string value, replacing an existing one; false on failure.
    virtual bool WriteString(const std::string& name, const std::string& value) = 0;
    // Writes a 32-bit number (REG_DWORD), replacing an existing value of any type; false on failure.
    virtual bool WriteInteger(const std::string& name, uint32_t value) = 0;
    // True when the key holds no value and no subkey (false too when that cannot be told).
    virtual bool HoldsNothing() = 0;
};

// Why an open gave no key.
enum class KeyOpenFailure : uint8_t {
    Absent,      // the key is not there, or a key on the way to it is not
    Unopenable,  // it is there (or may be) but could not be opened: access denied, any other failure
};

class Registry {
public:
    virtual ~Registry() = default;
    // Opens the key at `path` (backslash-separated, no leading backslash) under `root` in this program's
    // own view; with `create`, missing keys on the way are created. Nothing when it cannot be opened or
    // created; LastOpenFailure then says why.
    std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, const std::string& path, bool create) {
        return OpenKeyInView(RegistryView::Own, root, path, create);
    }
    // The same in the given view.
    virtual std::unique_ptr<RegistryKey> OpenKeyInView(RegistryView view, RegistryRoot root, const std::string& path,
                                                       bool create) = 0;
    // Why the last OpenKey or OpenKeyInView gave nothing. Ask right after an open that gave nothing: after
    // one that gave a key the answer means nothing.
    KeyOpenFailure LastOpenFailure() const { return lastOpenFailure_; }

protected:
    // Every implementation calls it before OpenKeyInView gives nothing (it may on success too).
    void SetOpenFailure(KeyOpenFailure failure) { lastOpenFailure_ = failure; }

private:
    KeyOpenFailure lastOpenFailure_ = KeyOpenFailure::Absent;
};

}  // namespace sp
