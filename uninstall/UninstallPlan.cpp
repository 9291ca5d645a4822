#include "uninstall/UninstallPlan.h"

#include "base/Exception.h"
#include "platform/FileSystem.h"
#include "uninstall/PlainPath.h"

namespace sp {
namespace {

bool EndsWithText(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && SameTextAscii(text.substr(text.size() - tail.size()), tail);
}

bool StartsWithText(const std::string& text, const std::string& head) {
    return text.size() >= head.size() && SameTextAscii(text.substr(0, head.size()), head);
}

bool ContainsText(const std::vector<std::string>& list, const std::string& item) {
    for (const auto& entry : list)
        if (SameTextAscii(entry, item)) return true;
    return false;
}

// A name that stands for exactly one key below its parent.
bool IsSingleKeyName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

std::optional<std::string> DefaultValue(Registry& registry, RegistryRoot root, const std::string& path) {
    const auto key = registry.OpenKey(root, path, false);
    if (!key) return std::nullopt;
    try {
        return key->ReadString("");
    } catch (const Exception&) {
        return std::nullopt;  // not a string: not a value this installation wrote
    }
}

bool KeyExists(Registry& registry, RegistryRoot root, const std::string& path) {
    return registry.OpenKey(root, path, false) != nullptr;
}

void PlanFiles(const LoggedInstallation& log, UninstallPlan& plan) {
    std::vector<std::string> named = log.copied;
    named.insert(named.end(), log.createdFiles.begin(), log.createdFiles.end());
    for (const auto& path : named) {
        if (SameTextAscii(path, plan.logPath) || ContainsText(plan.files, path) || ContainsText(plan.refused, path))
            continue;
        (IsPlainFullPath(path) ? plan.files : plan.refused).push_back(path);
    }
}

std::vector<std::string> CopiedPrograms(const LoggedInstallation& log) {
    std::vector<std::string> programs;
    for (const auto& path : log.copied)
        if (EndsWithText(path, ".exe") && IsPlainFullPath(path)) programs.push_back(path);
    return programs;
}

void PlanAppPathKeys(const LoggedInstallation& log, Registry& registry, UninstallPlan& plan) {
    const auto programs = CopiedPrograms(log);
    // Candidates with the file their default value must name.
    std::vector<std::pair<std::string, std::vector<std::string>>> candidates;
    for (const auto& key : log.registryKeys) {
        if (!StartsWithText(key, kAppPathsKeyPrefix)) continue;
        const std::string name = key.substr(std::string(kAppPathsKeyPrefix).size());
        if (!IsSingleKeyName(name)) continue;
        std::vector<std::string> expected = programs;
        expected.push_back(plan.directory + "\\" + name);
        candidates.push_back({name, expected});
    }
    for (const auto& program : programs) candidates.push_back({ExtractFileName(program), {program}});

    for (const auto& [name, expected] : candidates) {
        const std::string path = kAppPathsKeyPrefix + name;
        bool known = false;
        for (const auto& key : plan.appPathKeys) known = known || SameTextAscii(key.path, path);
        if (known) continue;
        const auto value = DefaultValue(registry, RegistryRoot::LocalMachine, path);
        if (value && ContainsText(expected, *value)) plan.appPathKeys.push_back({RegistryRoot::LocalMachine, path});
    }
}

void PlanUninstallKey(const LoggedInstallation& log, Registry& registry, UninstallPlan& plan) {
    if (!IsSingleKeyName(log.appName)) return;
    const std::string path = kUninstallKeyPrefix + log.appName;
    if (KeyExists(registry, RegistryRoot::LocalMachine, path)) plan.uninstallKey = {RegistryRoot::LocalMachine, path};
}

bool FtpHandlerStartsProgram(const LoggedInstallation& log, Registry& registry) {
    if (!ContainsText(log.registryKeys, kFtpOpenCommandKey)) return false;
    const auto command = DefaultValue(registry, RegistryRoot::ClassesRoot, kFtpOpenCommandKey);
    if (!command) return false;
    const std::string upper = AsciiUpper(*command);
    for (const auto& program : CopiedPrograms(log))
        if (upper.find(AsciiUpper(program)) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string FullKeyName(const RegistryKeyName& key) { return std::string(RegistryRootName(key.root)) + "\\" + key.path; }

UninstallPlan PlanUninstall(const LoggedInstallation& log, const std::string& logPath, Registry& registry) {
    UninstallPlan plan;
    plan.appName = log.appName;
    plan.logPath = logPath;
    plan.directory = ExtractFilePath(logPath);
    if (!plan.directory.empty() && plan.directory.back() == '\\') plan.directory.pop_back();
    PlanFiles(log, plan);
    PlanAppPathKeys(log, registry, plan);
    PlanUninstallKey(log, registry, plan);
    plan.ftpHandlerLeft = FtpHandlerStartsProgram(log, registry);
    return plan;
}

}  // namespace sp
