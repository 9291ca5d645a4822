#include "format/SetupSettingsIni.h"

#include <array>
#include <set>
#include <vector>

#include "base/PlatformErrors.h"
#include "base/TrimBlanks.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

struct StringKey {
    const char* name;
    std::string TSetupControl::*field;
};
struct BoolKey {
    const char* name;
    bool TSetupControl::*field;
};

const std::array<StringKey, 6> kStringKeys = {{
    {"ProgramName", &TSetupControl::ProgramName},
    {"CaptionName", &TSetupControl::CaptionName},
    {"TargetPath", &TSetupControl::TargetPath},
    {"ExeName", &TSetupControl::ExeName},
    {"HelpFile", &TSetupControl::HelpFile},
    {"Uninstaller", &TSetupControl::Uninstaller},
}};
const std::array<BoolKey, 5> kBoolKeys = {{
    {"Custom", &TSetupControl::Custom},
    {"ShortcutDesktop", &TSetupControl::ShortcutDesktop},
    {"ShortcutSendTo", &TSetupControl::ShortcutSendTo},
    {"ShortcutStartMenu", &TSetupControl::ShortcutStartMenu},
    {"RegisterExt", &TSetupControl::RegisterExt},
}};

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

void CheckWritable(const std::string& key, const std::string& value) {
    if (value.find_first_of("\r\n") != std::string::npos)
        throw ESetupSettings("Setup setting " + key + " holds a line break");
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())))
        throw ESetupSettings("Setup setting " + key + " begins or ends with a blank");
}

// Stores one key=value of [Setup]; false when the key is not a setting.
bool Assign(TSetupControl& settings, const std::string& key, const std::string& value, size_t lineNumber) {
    for (const auto& entry : kStringKeys)
        if (SameTextAscii(key, entry.name)) return settings.*entry.field = value, true;
    for (const auto& entry : kBoolKeys)
        if (SameTextAscii(key, entry.name)) return settings.*entry.field = ParseBool(value, lineNumber, entry.name), true;
    return false;
}

}  // namespace

std::string WriteSetupIni(const TSetupControl& settings) {
    std::string text = "[Setup]\r\n";
    for (const auto& entry : kStringKeys) {
        CheckWritable(entry.name, settings.*entry.field);
        text += std::string(entry.name) + "=" + settings.*entry.field + "\r\n";
    }
    for (const auto& entry : kBoolKeys) text += std::string(entry.name) + "=" + (settings.*entry.field ? "1" : "0") + "\r\n";
    return text;
}

TSetupControl ParseSetupIni(const std::string& text) {
    TSetupControl settings;
    bool inSetup = false, sawSetup = false;
    std::set<std::string> seen;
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
        const std::string key = TrimBlanks(line.substr(0, equals));
        if (!seen.insert(AsciiUpper(key)).second) Fail(lineNumber, "setting " + key + " given twice");
        if (!Assign(settings, key, TrimBlanks(line.substr(equals + 1)), lineNumber)) Fail(lineNumber, "unknown setting " + key);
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
