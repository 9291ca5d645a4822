// Writing the settings as INI text (setuppack build); the setup only reads them.
#include "base/TrimBlanks.h"
#include "format/SetupSettingsIni.h"
#include "format/SetupSettingsKeys.h"

namespace sp {
namespace {

using namespace settings_keys;

void CheckWritable(const std::string& key, const std::string& value) {
    if (value.find_first_of("\r\n") != std::string::npos)
        throw ESetupSettings("Setup setting " + key + " holds a line break");
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())))
        throw ESetupSettings("Setup setting " + key + " begins or ends with a blank");
}

}  // namespace

std::string WriteSetupIni(const TSetupControl& settings) {
    std::string text = "[Setup]\r\n";
    for (const auto& entry : kStringKeys) {
        CheckWritable(entry.name, settings.*entry.field);
        text += std::string(entry.name) + "=" + settings.*entry.field + "\r\n";
    }
    for (const auto& entry : kBoolKeys) text += std::string(entry.name) + "=" + (settings.*entry.field ? "1" : "0") + "\r\n";
    text += std::string(kEstimatedSizeKey) + "=" + std::to_string(settings.EstimatedSize) + "\r\n";
    for (const auto& name : settings.CreatedFiles) {
        CheckWritable(kCreatedFileKey, name);
        if (const std::string fault = CreatedFileFault(name); !fault.empty())
            throw ESetupSettings("Setup setting " + std::string(kCreatedFileKey) + " \"" + name + "\" " + fault);
        text += std::string(kCreatedFileKey) + "=" + name + "\r\n";
    }
    if (settings.CreatedFiles.empty()) text += std::string(kCreatedFileKey) + "=\r\n";
    return text;
}

}  // namespace sp
