/*
 * Keeps a fixed table of temporary file paths that a signal handler deletes before the process
 * ends. RegisterTemporaryFile claims and fills a slot, ForgetTemporaryFile gives it back, and
 * InstallTemporaryFileCleanup sets the handler. Atomic slot states let the handler read the table
 * without locks. Outside Windows, HeldSignals blocks the same signals in the calling thread while
 * it lives.
 */
#include "platform/TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/Exception.h"

#ifdef _WIN32
#include <csignal>
#else
#include <pthread.h>
#include <unistd.h>
#endif

namespace sp {
namespace {

// A slot is free, being filled or emptied by the program, or live (its path is a file to remove).
enum SlotState : int { kFree, kBusy, kLive };

constexpr int kSlots = 32;
constexpr size_t kPathBytes = 4096;

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots without locks");

Slot slots[kSlots];

// Skips kBusy slots, since their path may be half written.
void RemoveLiveFiles() {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != kLive) continue;
#ifdef _WIN32
        std::remove(slot.path);
#else
        ::unlink(slot.path);
#endif
    }
}

#ifdef _WIN32
constexpr int kHandledSignals[] = {SIGINT, SIGTERM};

extern "C" void EndWithCleanup(int signal) {
    RemoveLiveFiles();
    // The default action comes back first, so that the raise ends the process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#else
constexpr int kHandledSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGXFSZ};

// Runs with the signal blocked: the raise below stays pending until the handler returns and is then
// taken with the default action, which ends the process.
extern "C" void EndWithCleanup(int signal) {
    const int savedErrno = errno;
    RemoveLiveFiles();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

sigset_t HandledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kHandledSignals) sigaddset(&set, signal);
    return set;
}
#endif

}  // namespace

void InstallTemporaryFileCleanup() {
    for (const int signal : kHandledSignals) {
#ifdef _WIN32
        // The previous handler is known only after the swap, so an ignored signal is then set back
        // to ignored.
        if (std::signal(signal, EndWithCleanup) == SIG_IGN) std::signal(signal, SIG_IGN);
#else
        struct sigaction current {};
        // A signal already ignored, as SIGHUP is under nohup, stays ignored.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = EndWithCleanup;
        handler.sa_mask = HandledSet();  // one cleanup at a time
        ::sigaction(signal, &handler, nullptr);
#endif
    }
}

void RegisterTemporaryFile(const std::string& path) {
    // The terminator needs one byte, so 4095 bytes is the longest path.
    if (path.size() >= kPathBytes) throw Exception("the path \"" + path + "\" is too long for a temporary file");
    for (Slot& slot : slots) {
        // Set anew each round, because a failed exchange overwrites it with the state found.
        int free = kFree;
        if (!slot.state.compare_exchange_strong(free, kBusy, std::memory_order_acquire)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        // The release store publishes the path: whoever loads kLive with acquire sees the whole
        // text.
        slot.state.store(kLive, std::memory_order_release);
        return;
    }
    throw Exception("too many temporary files at once (writing \"" + path + "\")");
}

void ForgetTemporaryFile(const std::string& path) {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != kLive || path != slot.path) continue;
        int live = kLive;
        // Claims the slot before its path changes; if another thread took it first, the search
        // goes on.
        if (!slot.state.compare_exchange_strong(live, kBusy, std::memory_order_acquire)) continue;
        slot.path[0] = '\0';
        slot.state.store(kFree, std::memory_order_release);
        return;
    }
}

#ifdef _WIN32
HeldSignals::HeldSignals() = default;
HeldSignals::~HeldSignals() = default;
#else
HeldSignals::HeldSignals() {
    const sigset_t set = HandledSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

// Restores the saved mask instead of unblocking, so an inner hold leaves an outer one in force.
HeldSignals::~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
#endif

}  // namespace sp
