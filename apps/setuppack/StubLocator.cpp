/*
 * Builds an ordered list of paths for an architecture's stub and returns the first that is a
 * regular file. The one-argument FindStub fills in the running executable's folder and the source
 * directory compiled in. Either may be empty, which drops its candidates, and with both empty the
 * search fails at once.
 */
#include "apps/setuppack/StubLocator.h"

#include <filesystem>
#include <system_error>

#include "base/Exception.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace sp {
namespace {

namespace fs = std::filesystem;

#ifdef SP_SOURCE_DIR
constexpr const char* kSourceDirectory = SP_SOURCE_DIR;
#else
constexpr const char* kSourceDirectory = "";
#endif

}  // namespace

void CheckStubArch(const std::string& arch) {
    if (arch != "win32" && arch != "win64") throw Exception("unknown architecture \"" + arch + "\" (win32 or win64)");
}

std::vector<std::string> StubCandidates(const std::string& arch, const std::string& toolDirectory,
                                        const std::string& sourceDirectory) {
    CheckStubArch(arch);
    const std::string stubName = "setup-" + arch + ".exe";
    std::vector<std::string> candidates;
    if (!toolDirectory.empty()) {
        const fs::path tool(toolDirectory);
        candidates.push_back((tool / "stubs" / stubName).lexically_normal().string());
        candidates.push_back((tool / ".." / "share" / "setuppack" / "stubs" / stubName).lexically_normal().string());
    }
    if (!sourceDirectory.empty())
        candidates.push_back((fs::path(sourceDirectory) / "build" / arch / "bin" / "setup.exe").lexically_normal().string());
    return candidates;
}

std::string FindStub(const std::string& arch, const std::string& toolDirectory, const std::string& sourceDirectory) {
    const auto candidates = StubCandidates(arch, toolDirectory, sourceDirectory);
    std::string searched;
    for (const auto& candidate : candidates) {
        // With an error_code, a path that cannot be examined counts as not found and the search
        // goes on instead of throwing.
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
        searched += "\n  " + candidate;
    }
    throw Exception("no " + arch + " setup stub found; build the " + arch + " preset (cmake --preset " + arch +
                    " && cmake --build --preset " + arch + ") or name a stub with --stub. Searched:" + searched);
}

std::string FindStub(const std::string& arch) { return FindStub(arch, RunningToolDirectory(), kSourceDirectory); }

std::string RunningToolDirectory() {
#ifdef _WIN32
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path too long for the buffer is cut and the buffer size returned, so such a length is
    // treated like the failure value 0.
    if (length == 0 || length >= sizeof path) return {};
    return fs::path(std::string(path, length)).parent_path().string();
#else
    std::error_code error;
    // On Linux this link leads to the running executable; where it cannot be read, error is set
    // and the folder stays unknown.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
#endif
}

}  // namespace sp
