#pragma once
// The resources that make a stub a product's setup program: the archive of its files and its settings.
// `setuppack build` writes both, the setup reads both from its own module, and `setuppack list`, `test`
// and `extract` find the archive in a built setup program by the same names.

namespace sp {

inline constexpr const char* kArchiveResourceType = "TCOMPRESS";
inline constexpr const char* kArchiveResourceName = "DATA";

inline constexpr const char* kSetupSettingsResourceType = "SETUPINI";
inline constexpr const char* kSetupSettingsResourceName = "SETTINGS";

}  // namespace sp
