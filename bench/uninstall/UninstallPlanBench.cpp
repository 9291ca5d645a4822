// Reading and planning an install log of many lines (100,000 by default): files in nested folders of the
// installation, copies of the same paths in other case, lines outside the installation, application-path
// keys and shortcuts, against the simulated registry of a fresh Windows with the product's entries. The
// plan is made several times and the best time printed, on the wall clock and in processor time (the
// two differ on a busy machine), with the planned and refused counts so that a change in the outcome
// shows.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "uninstall/InstallLogReader.h"
#include "uninstall/UninstallPlan.h"

namespace {

constexpr const char* kDest = "C:\\Program Files\\Norvane\\";

std::string MakeLog(int lines) {
    std::string text = "*** Install started: 11/8/2000 10:13:48 AM\r\nAppName: Norvane\r\n";
    for (int i = 0; i < lines - 3; ++i) {
        const std::string name = std::to_string(i);
        switch (i % 10) {
            case 0: text += "CreateFile: C:\\WINDOWS\\system" + name + ".ini\r\n"; break;   // refused
            case 1: text += "Copy: " + std::string(kDest) + "BIN\\TOOL" + name + ".EXE\r\n"; break;
            case 2: text += "RegKey: Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\tool" + name + ".exe\r\n"; break;
            case 3: text += "Copy: " + std::string(kDest) + "bin\\tool" + std::to_string(i - 2) + ".exe\r\n"; break;  // again
            default:
                text += "Copy: " + std::string(kDest) + "data\\" + std::to_string(i % 97) + "\\" + std::to_string(i % 7) +
                        "\\f" + name + ".dat\r\n";
        }
    }
    text += "CreateFile: C:\\WINDOWS\\Desktop\\Norvane.lnk\r\n*** Install Completed: 11/8/2000 10:14:02 AM\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (lines < 10) {
        std::fprintf(stderr, "usage: bench_uninstall_plan [lines >= 10]\n");
        return 2;
    }
    const std::string log = MakeLog(lines);
    const std::string logPath = std::string(kDest) + "install.log";
    auto registry = sp::sim::MakeFreshWindowsRegistry();
    registry->SetString(sp::RegistryRoot::LocalMachine, std::string(sp::kUninstallKeyPrefix) + "Norvane",
                        "UninstallString", "\"C:\\WINDOWS\\unnorv.exe\" " + logPath);
    for (int i = 1; i < lines; i += 50)
        registry->SetString(sp::RegistryRoot::LocalMachine,
                            std::string(sp::kAppPathsKeyPrefix) + "TOOL" + std::to_string(i) + ".EXE", "",
                            std::string(kDest) + "BIN\\TOOL" + std::to_string(i) + ".EXE");

    double best = 1e9;
    double bestCpu = 1e9;
    sp::UninstallPlan plan;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        const sp::LoggedInstallation parsed = sp::ParseInstallLog(log);
        plan = sp::PlanUninstall(parsed, logPath, *registry);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        bestCpu = std::min(bestCpu, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    }
    std::printf("log of %d lines (%zu bytes): read and planned in %.3f s, %.3f s of processor time (best of 5)\n",
                lines, log.size(), best, bestCpu);
    std::printf("  %zu files, %zu folders, %zu refused, %zu application-path keys, uninstall entry %s\n",
                plan.files.size(), plan.folders.size(), plan.refused.size(), plan.appPathKeys.size(),
                plan.uninstallKey ? "ours" : "not ours");
    return 0;
}
