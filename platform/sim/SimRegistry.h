#pragma once
// An in-memory registry for tests: keys and value names compared without regard to case, roots that can
// be made read-only (as for a user without administrator rights), keys that cannot be opened at all (as
// one whose permissions deny this user), values of string and other types; the
// registry of a 32-bit Windows, or that of a 64-bit one with its two views.
// MakeFreshWindowsRegistry fills one the way a fresh Windows installation leaves it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace sp::sim {

enum class SimValueType { String, ExpandString, DWord, Binary };

struct SimRegistryValue {
    SimValueType type = SimValueType::String;
    std::string data;
};

// One value as ReadBack lists it: the key path as it was first created, the value name as last written.
struct SimRegistryEntry {
    RegistryRoot root;
    std::string keyPath;
    std::string name;
    SimRegistryValue value;
};

class SimRegistry : public Registry {
public:
    SimRegistry();
    ~SimRegistry() override;

    std::unique_ptr<RegistryKey> OpenKeyInView(RegistryView view, RegistryRoot root, const std::string& path,
                                               bool create) override;

    // Test set-up and inspection. They ignore read-only roots. Paths have no leading backslash.
    void CreateKey(RegistryRoot root, const std::string& path);
    void SetString(RegistryRoot root, const std::string& path, const std::string& name, const std::string& value);
    void SetValue(RegistryRoot root, const std::string& path, const std::string& name, SimRegistryValue value);
    bool DeleteValue(RegistryRoot root, const std::string& path, const std::string& name);
    // Removes a key with everything below it; keys already open on it fail from then on.
    bool DeleteKey(RegistryRoot root, const std::string& path);
    bool KeyExists(RegistryRoot root, const std::string& path) const;
    bool HasSubkeys(RegistryRoot root, const std::string& path) const;
    // The names of the keys directly below, as they were first created.
    std::vector<std::string> SubkeyNames(RegistryRoot root, const std::string& path) const;
    std::optional<SimRegistryValue> GetValue(RegistryRoot root, const std::string& path,
                                             const std::string& name) const;
    // The text of a string value; nothing when missing or not a string.
    std::optional<std::string> GetString(RegistryRoot root, const std::string& path, const std::string& name) const;
    // Every value of the registry, roots and keys in a stable (case-insensitive name) order.
    std::vector<SimRegistryEntry> ReadBack() const;
    // A read-only root still opens existing keys, but creating a key and writing a value fail.
    void SetReadOnly(RegistryRoot root, bool readOnly);
    // An existing key that opens no more, with or without create (LastOpenFailure: Unopenable), cannot be
    // deleted and lists no subkeys, as one whose permissions deny the program; the keys below it open as
    // they did. Set-up and inspection still reach it. False when there is no such key.
    bool SetUnopenable(RegistryRoot root, const std::string& path, bool unopenable);
    bool IsUnopenable(RegistryRoot root, const std::string& path) const;
    // Makes this the registry of a 64-bit Windows as a program of the given width (Bits32 or Bits64) sees
    // it. The 32-bit view's keys below HKLM\Software are then those below HKLM\Software\WOW6432Node, but
    // for Software\Classes, which both views share. Set-up and inspection name keys as the 64-bit view does.
    void SetWindows64(RegistryView programWidth);
    // The key that `path` in `view` stands for, as set-up and inspection name it.
    std::string KeyPathInView(RegistryView view, RegistryRoot root, const std::string& path) const;

    struct Node;

private:
    std::shared_ptr<Node> Find(RegistryRoot root, const std::string& path) const;
    std::shared_ptr<Node> FindOrCreate(RegistryRoot root, const std::string& path, bool* created);

    std::map<RegistryRoot, std::shared_ptr<Node>> roots_;
    std::map<RegistryRoot, bool> readOnly_;
    std::optional<RegistryView> windows64Program_;  // the program's width on a 64-bit Windows
};

struct FreshWindowsOptions {
    bool ftpProtocol = true;  // HKCR\ftp with a previous handler's icon and open command
};

// The registry of a fresh Windows: HKLM\Software\Microsoft\Windows\CurrentVersion with ProgramFilesDir
// "C:\Program Files", the current user's Shell Folders under C:\WINDOWS, and (optionally) the ftp protocol.
std::unique_ptr<SimRegistry> MakeFreshWindowsRegistry(const FreshWindowsOptions& options = {});

// The data of a DWord value: the number's four bytes, least significant first, as the registry holds it;
// and back (nothing when the data is not four bytes long).
std::string DWordData(uint32_t value);
std::optional<uint32_t> DWordValue(const SimRegistryValue& value);

// The shell folder values MakeFreshWindowsRegistry writes, as (value name, path).
const std::vector<std::pair<std::string, std::string>>& FreshShellFolders();

inline constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr const char* kPreviousFtpIcon = "C:\\WINDOWS\\SYSTEM\\url.dll,0";
inline constexpr const char* kPreviousFtpCommand = "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" -nohome";

}  // namespace sp::sim
