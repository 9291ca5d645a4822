/*
 * Keeps each registry root as a tree of nodes that are found by upper-cased name and remember the
 * spelling they were created with. Programs go through OpenKeyInView, which maps the path for the
 * 32-bit or 64-bit view, finds or creates the node and wraps it in a SimRegistryKey; tests reach
 * the same nodes directly through Find and FindOrCreate. Open keys share ownership of their node,
 * so deleting a key marks its nodes as deleted instead of leaving open keys dangling. The
 * read-only switch is one flag shared by a whole root, and it is tested on the program's route
 * only.
 */
#include "platform/sim/SimRegistry.h"

#include <utility>

#include "platform/FileSystem.h"
#include "platform/RegistryAccessor.h"

namespace sp::sim {

namespace {

// Splits "A\B\C" into its key names. A single trailing backslash is allowed; any other empty name makes
// the path invalid. The empty path names the root itself.
std::optional<std::vector<std::string>> SplitKeyPath(const std::string& path) {
    std::vector<std::string> names;
    // An empty list means the root itself, whereas nullopt means a malformed path; callers must
    // keep the two apart.
    if (path.empty()) return names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = path.find('\\', start);
        const auto name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            if (!name.empty()) names.push_back(name);
            else if (names.empty()) return std::nullopt;
            break;
        }
        // A backslash came right after another or at the very start, so "\A" and "A\\B" are
        // refused. "A\" gets past this test, because its empty last name is met in the branch
        // above.
        if (name.empty()) return std::nullopt;
        names.push_back(name);
        start = end + 1;
    }
    return names;
}

bool IsStringType(SimValueType type) { return type == SimValueType::String || type == SimValueType::ExpandString; }

}  // namespace

std::string DWordData(uint32_t value) {
    std::string data;
    // Goes from the lowest byte up: 0x01020304 becomes the bytes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<char>((value >> shift) & 0xFF));
    return data;
}

std::optional<uint32_t> DWordValue(const SimRegistryValue& value) {
    if (value.type != SimValueType::DWord || value.data.size() != 4) return std::nullopt;
    uint32_t number = 0;
    // Starts with the last, most significant byte. The cast to uint8_t keeps a byte of 0x80 or
    // more from being sign-extended where char is signed, which would set all the higher bits of
    // the number.
    for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<uint8_t>(value.data[static_cast<size_t>(i)]);
    return number;
}

// One registry key. The parent's map and any open SimRegistryKey own it together, so it can
// outlive its place in the tree.
struct SimRegistry::Node {
    struct NamedValue {
        std::string name;
        SimRegistryValue value;
    };
    std::string name;
    std::shared_ptr<bool> readOnly;  // shared by every key of one root
    // Set when the key leaves the tree and not cleared again; a key created later at the same path
    // is a new node, so old open keys stay dead.
    bool deleted = false;
    // Concerns this key alone and is tested only when a program opens it. Find walks through such
    // a key, so the keys below it still open.
    bool unopenable = false;
    std::map<std::string, NamedValue> values;             // by upper-cased name
    std::map<std::string, std::shared_ptr<Node>> children;  // by upper-cased name

    // Marks the whole subtree, since a program may hold an open key at any depth below the one
    // being deleted.
    void MarkDeleted() {
        deleted = true;
        for (auto& [upper, child] : children) child->MarkDeleted();
    }
};

namespace {

// An open key as the program sees it. Each operation looks at the deleted flag first, and writes
// also look at the root's read-only flag at that moment, so a change made after opening counts at
// once.
class SimRegistryKey : public RegistryKey {
public:
    explicit SimRegistryKey(std::shared_ptr<SimRegistry::Node> node) : node_(std::move(node)) {}

    std::optional<std::string> ReadString(const std::string& name) override {
        if (node_->deleted) return std::nullopt;
        const auto it = node_->values.find(AsciiUpper(name));
        if (it == node_->values.end()) return std::nullopt;
        const auto& value = it->second.value;
        // Comes before the type check, so even a DWord or Binary value without data reads as an
        // empty string. With data, those types throw, while ReadInteger answers a wrong type with
        // nothing.
        if (value.data.empty()) return std::string();  // no data to check the type of
        if (!IsStringType(value.type)) throw InvalidRegistryDataType(name);
        return value.data;
    }

    std::optional<uint32_t> ReadInteger(const std::string& name) override {
        if (node_->deleted) return std::nullopt;
        const auto it = node_->values.find(AsciiUpper(name));
        if (it == node_->values.end() || it->second.value.type != SimValueType::DWord) return std::nullopt;
        return DWordValue(it->second.value);
    }

    bool WriteString(const std::string& name, const std::string& value) override {
        if (node_->deleted || *node_->readOnly) return false;
        // Replaces name, type and data together: an ExpandString value turns into a plain String,
        // and the name takes the spelling of this write.
        node_->values[AsciiUpper(name)] = {name, {SimValueType::String, value}};
        return true;
    }

    bool WriteInteger(const std::string& name, uint32_t value) override {
        if (node_->deleted || *node_->readOnly) return false;
        node_->values[AsciiUpper(name)] = {name, {SimValueType::DWord, DWordData(value)}};
        return true;
    }

    bool HoldsNothing() override {
        // A deleted key answers false, so a caller cannot take it for an existing key that is
        // merely empty.
        if (node_->deleted) return false;
        for (const auto& [name, child] : node_->children)
            if (!child->deleted) return false;
        return node_->values.empty();
    }

private:
    std::shared_ptr<SimRegistry::Node> node_;
};

}  // namespace

SimRegistry::SimRegistry() {
    for (auto root : {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser, RegistryRoot::LocalMachine,
                      RegistryRoot::Users}) {
        auto node = std::make_shared<Node>();
        node->name = RegistryRootName(root);
        // Each root gets a flag of its own, and FindOrCreate hands the pointer down to every key
        // it makes below. A key with a separate flag would not follow SetReadOnly.
        node->readOnly = std::make_shared<bool>(false);
        roots_[root] = std::move(node);
    }
}

SimRegistry::~SimRegistry() = default;

// Gives null both for a malformed path and for a missing key; the empty path gives the root.
// Neither the read-only flag nor unopenable matters here, so callers that care must test them.
std::shared_ptr<SimRegistry::Node> SimRegistry::Find(RegistryRoot root, const std::string& path) const {
    const auto names = SplitKeyPath(path);
    if (!names) return nullptr;
    auto node = roots_.at(root);
    for (const auto& name : *names) {
        const auto it = node->children.find(AsciiUpper(name));
        if (it == node->children.end()) return nullptr;
        node = it->second;
    }
    return node;
}

// Makes every missing key on the way, not just the last. A malformed path is refused before
// anything is made. It ignores the read-only flag, which OpenKeyInView therefore tests before
// calling.
std::shared_ptr<SimRegistry::Node> SimRegistry::FindOrCreate(RegistryRoot root, const std::string& path,
                                                             bool* created) {
    *created = false;
    const auto names = SplitKeyPath(path);
    if (!names) return nullptr;
    auto node = roots_.at(root);
    for (const auto& name : *names) {
        // The reference points into the map, so filling it below puts the new key in the tree. A
        // key that is already there keeps its first spelling.
        auto& child = node->children[AsciiUpper(name)];
        if (!child) {
            child = std::make_shared<Node>();
            child->name = name;
            child->readOnly = node->readOnly;
            *created = true;
        }
        node = child;
    }
    return node;
}

void SimRegistry::SetWindows64(RegistryView programWidth) { windows64Program_ = programWidth; }

// Changes a path only for the 32-bit view of LocalMachine on a 64-bit Windows: "Software\Acme"
// becomes "Software\WOW6432Node\Acme", while "System\Acme" stays. Own stands for the width of the
// program itself. A malformed path comes back unchanged and is left for Find to refuse.
std::string SimRegistry::KeyPathInView(RegistryView view, RegistryRoot root, const std::string& path) const {
    if (!windows64Program_ || root != RegistryRoot::LocalMachine) return path;
    if ((view == RegistryView::Own ? *windows64Program_ : view) != RegistryView::Bits32) return path;
    const auto names = SplitKeyPath(path);
    if (!names || names->empty() || !SameTextAscii((*names)[0], "Software")) return path;
    // Classes is shared by both views. A path that already names WOW6432Node must stay too, or the
    // name would be inserted twice.
    if (names->size() > 1 && (SameTextAscii((*names)[1], "Classes") || SameTextAscii((*names)[1], "WOW6432Node")))
        return path;
    // Cuts by length, which works for any case of the first name: "SOFTWARE\Acme" keeps "\Acme"
    // and gets the prefix as spelled here.
    return "Software\\WOW6432Node" + path.substr(std::string("Software").size());
}

std::unique_ptr<RegistryKey> SimRegistry::OpenKeyInView(RegistryView view, RegistryRoot root, const std::string& path,
                                                        bool create) {
    const std::string key = KeyPathInView(view, root, path);
    auto node = Find(root, key);
    // Comes before the create branch, so asking to create does not get around an unopenable key.
    if (node && node->unopenable) {
        SetOpenFailure(KeyOpenFailure::Unopenable);
        return nullptr;
    }
    if (!node && create) {
        bool created = false;
        // On a read-only root the node stays null and the open fails as Unopenable. A key that
        // exists skips this branch and opens, and only its writes are refused later.
        if (!*roots_.at(root)->readOnly) node = FindOrCreate(root, key, &created);
        if (!node) {
            SetOpenFailure(KeyOpenFailure::Unopenable);  // as the system's access denied
            return nullptr;
        }
    }
    if (!node) {
        SetOpenFailure(KeyOpenFailure::Absent);
        return nullptr;
    }
    return std::make_unique<SimRegistryKey>(std::move(node));
}

void SimRegistry::CreateKey(RegistryRoot root, const std::string& path) {
    bool created = false;
    FindOrCreate(root, path, &created);
}

void SimRegistry::SetString(RegistryRoot root, const std::string& path, const std::string& name,
                            const std::string& value) {
    SetValue(root, path, name, {SimValueType::String, value});
}

void SimRegistry::SetValue(RegistryRoot root, const std::string& path, const std::string& name,
                           SimRegistryValue value) {
    bool created = false;
    // With a malformed path there is no node, and the value is silently not stored.
    if (auto node = FindOrCreate(root, path, &created)) node->values[AsciiUpper(name)] = {name, std::move(value)};
}

bool SimRegistry::DeleteValue(RegistryRoot root, const std::string& path, const std::string& name) {
    const auto node = Find(root, path);
    return node && node->values.erase(AsciiUpper(name)) > 0;
}

bool SimRegistry::DeleteKey(RegistryRoot root, const std::string& path) {
    const auto names = SplitKeyPath(path);
    // An empty list is the root, which cannot be deleted.
    if (!names || names->empty()) return false;
    // Finds the backslash before the last name, starting the search ahead of a trailing one: "A\B"
    // and "A\B\" both give the parent "A". With a single name there is none, and the parent is the
    // root.
    const auto lastSlash = path.find_last_of('\\', path.size() - (path.back() == '\\' ? 2 : 1));
    const auto parent = Find(root, lastSlash == std::string::npos ? std::string() : path.substr(0, lastSlash));
    if (!parent) return false;
    const auto it = parent->children.find(AsciiUpper(names->back()));
    if (it == parent->children.end()) return false;
    // Must come before the erase, which drops the tree's hold on the node and makes the iterator
    // invalid.
    it->second->MarkDeleted();
    parent->children.erase(it);
    return true;
}

bool SimRegistry::KeyExists(RegistryRoot root, const std::string& path) const { return Find(root, path) != nullptr; }

bool SimRegistry::HasSubkeys(RegistryRoot root, const std::string& path) const {
    const auto node = Find(root, path);
    return node && !node->children.empty();
}

// The order is that of the upper-cased names. A missing key gives an empty list, just as one
// without subkeys does; KeyExists tells them apart.
std::vector<std::string> SimRegistry::SubkeyNames(RegistryRoot root, const std::string& path) const {
    std::vector<std::string> names;
    if (const auto node = Find(root, path))
        for (const auto& [upper, child] : node->children) names.push_back(child->name);
    return names;
}

std::optional<SimRegistryValue> SimRegistry::GetValue(RegistryRoot root, const std::string& path,
                                                      const std::string& name) const {
    const auto node = Find(root, path);
    if (!node) return std::nullopt;
    const auto it = node->values.find(AsciiUpper(name));
    if (it == node->values.end()) return std::nullopt;
    return it->second.value;
}

std::optional<std::string> SimRegistry::GetString(RegistryRoot root, const std::string& path,
                                                  const std::string& name) const {
    const auto value = GetValue(root, path, name);
    // Goes by the type alone and does not throw, so a DWord value without data gives nothing here,
    // although ReadString would give an empty string.
    if (!value || !IsStringType(value->type)) return std::nullopt;
    return value->data;
}

std::vector<SimRegistryEntry> SimRegistry::ReadBack() const {
    std::vector<SimRegistryEntry> entries;
    for (const auto& [root, rootNode] : roots_) {
        struct Walker {
            RegistryRoot root;
            std::vector<SimRegistryEntry>& out;
            // Lists a key's own values before going down into its subkeys. Keys without values
            // leave no entry, so they have to be checked with KeyExists.
            void Walk(const Node& node, const std::string& path) {
                for (const auto& [upper, named] : node.values) out.push_back({root, path, named.name, named.value});
                for (const auto& [upper, child] : node.children)
                    Walk(*child, path.empty() ? child->name : path + "\\" + child->name);
            }
        };
        Walker{root, entries}.Walk(*rootNode, std::string());
    }
    return entries;
}

// Writes through the shared flag, so the change reaches all keys of the root, those already open
// included.
void SimRegistry::SetReadOnly(RegistryRoot root, bool readOnly) { *roots_.at(root)->readOnly = readOnly; }

bool SimRegistry::SetUnopenable(RegistryRoot root, const std::string& path, bool unopenable) {
    const auto node = Find(root, path);
    // Affects later opens only; a key opened before goes on reading and writing.
    if (node) node->unopenable = unopenable;
    return node != nullptr;
}

bool SimRegistry::IsUnopenable(RegistryRoot root, const std::string& path) const {
    const auto node = Find(root, path);
    return node && node->unopenable;
}

const std::vector<std::pair<std::string, std::string>>& FreshShellFolders() {
    static const std::vector<std::pair<std::string, std::string>> folders = {
        {"AppData", "C:\\WINDOWS\\Application Data"},
        {"Cookies", "C:\\WINDOWS\\Cookies"},
        {"Desktop", "C:\\WINDOWS\\Desktop"},
        {"Favorites", "C:\\WINDOWS\\Favorites"},
        {"Fonts", "C:\\WINDOWS\\Fonts"},
        {"History", "C:\\WINDOWS\\History"},
        {"NetHood", "C:\\WINDOWS\\NetHood"},
        {"Personal", "C:\\WINDOWS\\Personal"},
        {"PrintHood", "C:\\WINDOWS\\PrintHood"},
        {"Programs", "C:\\WINDOWS\\Start Menu\\Programs"},
        {"Recent", "C:\\WINDOWS\\Recent"},
        {"SendTo", "C:\\WINDOWS\\SendTo"},
        {"Start Menu", "C:\\WINDOWS\\Start Menu"},
        {"Startup", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp"},
        {"Templates", "C:\\WINDOWS\\ShellNew"},
    };
    return folders;
}

std::unique_ptr<SimRegistry> MakeFreshWindowsRegistry(const FreshWindowsOptions& options) {
    auto registry = std::make_unique<SimRegistry>();
    constexpr auto HKLM = RegistryRoot::LocalMachine;
    const std::string currentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";
    registry->SetString(HKLM, currentVersion, "ProgramFilesDir", "C:\\Program Files");
    registry->SetString(HKLM, currentVersion, "CommonFilesDir", "C:\\Program Files\\Common Files");
    registry->SetString(HKLM, currentVersion, "SystemRoot", "C:\\WINDOWS");
    // These two keys hold no values: KeyExists finds them, but ReadBack does not show them.
    registry->CreateKey(HKLM, currentVersion + "\\Uninstall");
    registry->CreateKey(HKLM, currentVersion + "\\App Paths");
    for (const auto& [name, path] : FreshShellFolders())
        registry->SetString(RegistryRoot::CurrentUser, kShellFoldersKey, name, path);
    registry->CreateKey(RegistryRoot::ClassesRoot, ".txt");
    if (options.ftpProtocol) {
        constexpr auto HKCR = RegistryRoot::ClassesRoot;
        // The empty value name stands for the key's default value.
        registry->SetString(HKCR, "ftp", "", "URL:File Transfer Protocol");
        // An empty string is still a value: it exists and reads as "", unlike a missing one.
        registry->SetString(HKCR, "ftp", "URL Protocol", "");
        registry->SetString(HKCR, "ftp\\DefaultIcon", "", kPreviousFtpIcon);
        registry->SetString(HKCR, "ftp\\shell\\open\\command", "", kPreviousFtpCommand);
    }
    return registry;
}

}  // namespace sp::sim
