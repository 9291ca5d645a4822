#include "format/SetupSettingsIni.h"

#include <array>
#include <set>
#include <vector>

#include "base/PlatformErrors.h"
#include "base/TrimBlanks.h"
#include "format/SetupSettingsKeys.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

using namespace settings_keys;

constexpr const char* kNotInNames = "/:*?\"<>|";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

[[noreturn]] void Fail(size_t lineNumber, const std::string& what) {
    throw ESetupSettings("Setup settings, line " + std::to_string(lineNumber) + ": " + what);
}

bool ParseBool(const std::string& value, size_t lineNumber, const std::string& key) {
    const std::string upper = AsciiUpper(value);
    if (upper == "1" || upper == "TRUE") return true;
    if (upper == "0" || upper == "FALSE") return false;
    Fail(lineNumber, "\"" + value + "\" is not a Boolean value of " + key);
}

uint32_t ParseKilobytes(const std::string& value, size_t lineNumber) {
    uint64_t number = 0;
    for (char c : value) {
        if (c < '0' || c > '9' || (number = number * 10 + static_cast<uint64_t>(c - '0')) > UINT32_MAX)
            Fail(lineNumber, "\"" + value + "\" is not a size in KB (0 to 4294967295) of " + kEstimatedSizeKey);
    }
    if (value.empty()) Fail(lineNumber, std::string(kEstimatedSizeKey) + " is empty");
    return static_cast<uint32_t>(number);
}

// Reads one [Setup] section's keys into the settings, line by line.
class SetupSection {
public:
    explicit SetupSection(TSetupControl& settings) : settings_(settings) {}

    void Take(const std::string& key, const std::string& value, size_t lineNumber) {
        if (SameTextAscii(key, kCreatedFileKey)) {
            AddCreatedFile(value, lineNumber);
            return;
        }
        if (!seen_.insert(AsciiUpper(key)).second) Fail(lineNumber, "setting " + key + " given twice");
        if (!Assign(key, value, lineNumber)) Fail(lineNumber, "unknown setting " + key);
    }

private:
    // Stores a setting of a single value; false when the key is none.
    bool Assign(const std::string& key, const std::string& value, size_t lineNumber) {
        if (SameTextAscii(key, kEstimatedSizeKey)) {
            settings_.EstimatedSize = ParseKilobytes(value, lineNumber);
            return true;
        }
        for (const auto& entry : kStringKeys)
            if (SameTextAscii(key, entry.name)) return settings_.*entry.field = value, true;
        for (const auto& entry : kBoolKeys)
            if (SameTextAscii(key, entry.name)) return settings_.*entry.field = ParseBool(value, lineNumber, entry.name), true;
        return false;
    }

    void AddCreatedFile(const std::string& name, size_t lineNumber) {
        if (!sawCreatedFile_) settings_.CreatedFiles.clear();
        sawCreatedFile_ = true;
        if (name.empty()) return;
        if (const std::string fault = CreatedFileFault(name); !fault.empty())
            Fail(lineNumber, std::string(kCreatedFileKey) + " \"" + name + "\" " + fault);
        settings_.CreatedFiles.push_back(name);
    }

    TSetupControl& settings_;
    std::set<std::string> seen_;
    bool sawCreatedFile_ = false;
};

}  // namespace

std::string CreatedFileFault(const std::string& name) {
    if (name.empty()) return "names no file";
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string(kNotInNames).find(c) != std::string::npos)
            return "cannot hold any of " + std::string(kNotInNames) + " (folders are separated by \\)";
    size_t start = 0;
    while (true) {
        const size_t end = name.find('\\', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return "must name a file below the destination, folders separated by one \\";
        if (end == std::string::npos) return "";
        start = end + 1;
    }
}

TSetupControl ParseSetupIni(const std::string& text) {
    TSetupControl settings;
    SetupSection setup(settings);
    bool inSetup = false, sawSetup = false;
    const auto lines = Lines(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        const size_t lineNumber = index + 1;
        const std::string line = TrimBlanks(lines[index]);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') Fail(lineNumber, "a section name must end with ']'");
            inSetup = SameTextAscii(TrimBlanks(line.substr(1, line.size() - 2)), "Setup");
            sawSetup = sawSetup || inSetup;
            continue;
        }
        if (!inSetup) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) Fail(lineNumber, "expected key=value");
        setup.Take(TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1)), lineNumber);
    }
    if (!sawSetup) throw ESetupSettings("Setup settings: no [Setup] section");
    return settings;
}

TSetupControl LoadSetupSettings(ModuleResources& resources) {
    std::unique_ptr<Stream> stream;
    try {
        stream = resources.Open(kSetupSettingsResourceType, kSetupSettingsResourceName, "");
    } catch (const EResNotFound&) {
        return TSetupControl{};
    }
    std::string text(static_cast<size_t>(stream->Remaining()), '\0');
    if (!text.empty()) stream->ReadBuffer(text.data(), static_cast<int32_t>(text.size()));
    return ParseSetupIni(text);
}

}  // namespace sp
