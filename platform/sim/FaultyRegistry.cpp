/*
 * Puts a FaultPlan in front of a registry and the keys it opens. Opens and value writes ask the
 * plan first and reach the wrapped object only if it lets them pass; reads go straight through. An
 * opened key carries the plan and its full name along, so its writes join the same count and
 * trace.
 */
#include "platform/sim/FaultyRegistry.h"

#include <utility>

namespace sp::sim {

std::string FaultKeyName(RegistryRoot root, const std::string& path) {
    return std::string(RegistryRootName(root)) + "\\" + path;
}

FaultyRegistryKey::FaultyRegistryKey(std::unique_ptr<RegistryKey> inner, FaultPlan& plan, std::string keyName)
    : inner_(std::move(inner)), plan_(plan), keyName_(std::move(keyName)) {}

std::optional<std::string> FaultyRegistryKey::ReadString(const std::string& name) { return inner_->ReadString(name); }

std::optional<uint32_t> FaultyRegistryKey::ReadInteger(const std::string& name) { return inner_->ReadInteger(name); }

bool FaultyRegistryKey::WriteString(const std::string& name, const std::string& value) {
    return !plan_.Fails(kFaultRegWrite, keyName_ + " [" + name + "]") && inner_->WriteString(name, value);
}

bool FaultyRegistryKey::WriteInteger(const std::string& name, uint32_t value) {
    // Same op as WriteString: after one string write, FailNth(kFaultRegWrite, 1) can hit an
    // integer write.
    return !plan_.Fails(kFaultRegWrite, keyName_ + " [" + name + "]") && inner_->WriteInteger(name, value);
}

std::unique_ptr<RegistryKey> FaultyRegistry::OpenKeyInView(RegistryView view, RegistryRoot root, const std::string& path,
                                                           bool create) {
    // The view is not part of the name, so one path opened in two views looks alike in the trace.
    auto keyName = FaultKeyName(root, path);
    if (plan_.Fails(create ? kFaultRegCreate : kFaultRegOpen, keyName)) {
        SetOpenFailure(KeyOpenFailure::Unopenable);
        return nullptr;
    }
    auto key = inner_.OpenKeyInView(view, root, path, create);
    if (!key) {
        // Callers ask this object for the reason, so the inner registry's has to be copied over.
        SetOpenFailure(inner_.LastOpenFailure());
        return nullptr;
    }
    return std::make_unique<FaultyRegistryKey>(std::move(key), plan_, std::move(keyName));
}

}  // namespace sp::sim
