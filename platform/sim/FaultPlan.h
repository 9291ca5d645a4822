#pragma once
// Fault injection for tests. The Faulty* decorators (FaultyFileSystem, FaultyRegistry, FaultyShellLinks,
// FaultyRemoval) pass every call on to the implementation they wrap; before doing so they ask the shared
// FaultPlan, which counts the call, records it in its trace and says whether the call must fail instead.
// A failed call never reaches the wrapped implementation and takes the form a real failure of that call
// has (an exception, a short write, false, no key that cannot be opened, a failure status).
//
// Typical uses:
//   plan.FailNth(kFaultWrite, 3);            // the third write from now falls short, later ones succeed
//   plan.FailNth(kFaultMove | kFaultDelete, 1, true);  // every move and delete from now on fails
//   plan.CrashAt(5);                         // the process "dies" at the fifth mutating call from now:
//                                            // it and every later one fail, reads still work
// Running an operation once with no fault and reading Calls(kFaultMutating) gives the number of crash
// points; running it again for each n with CrashAt(n) tries them all.
//
// Queries (attributes, directory listings, free space, reading a registry value, seeking) are neither
// counted nor traced and never fail. The plan must outlive every decorator and every stream or key they
// handed out.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sp::sim {

// The calls a plan counts, one bit each, so that a mask selects several.
enum FaultOp : uint32_t {
    kFaultOpenRead = 1u << 0,        // FileSystem::Open for reading
    kFaultCreate = 1u << 1,          // FileSystem::Open CreateExclusive or Append
    kFaultRead = 1u << 2,            // FileStream::Read
    kFaultWrite = 1u << 3,           // FileStream::Write
    kFaultFlush = 1u << 4,           // FileStream::Flush
    kFaultSetTime = 1u << 5,         // FileStream::SetDosDateTime
    kFaultSetAttributes = 1u << 6,   // FileSystem::SetAttributes
    kFaultMakeDirectory = 1u << 7,   // FileSystem::CreateDirectory
    kFaultDelete = 1u << 8,          // FileSystem::DeleteFile and Removal::RemoveFile
    kFaultMove = 1u << 9,            // FileSystem::MoveFile and MoveFileReplacing
    kFaultRegOpen = 1u << 10,        // Registry::OpenKey without create
    kFaultRegCreate = 1u << 11,      // Registry::OpenKey with create
    kFaultRegWrite = 1u << 12,       // RegistryKey::WriteString
    kFaultRegDelete = 1u << 13,      // Removal::DeleteRegistryKey
    kFaultLinkSave = 1u << 14,       // ShellLinks::WriteShellLink
    kFaultRemoveDirectory = 1u << 15,  // Removal::RemoveEmptyDirectory
};

// The calls that change what is on the disk or in the registry.
inline constexpr uint32_t kFaultMutating = kFaultCreate | kFaultWrite | kFaultFlush | kFaultSetTime |
                                           kFaultSetAttributes | kFaultMakeDirectory | kFaultDelete | kFaultMove |
                                           kFaultRegCreate | kFaultRegWrite | kFaultRegDelete | kFaultLinkSave |
                                           kFaultRemoveDirectory;
inline constexpr int kFaultOpCount = 16;

// The name a trace gives an op ("write", "move", "reg-create" ...); "" for a value that is not one op.
const char* FaultOpName(FaultOp op);

class FaultPlan {
public:
    // The nth call (1-based, counted from now) among the ops in mask fails; with persistent, every later
    // one of them too. Replaces an earlier FailNth; a CrashAt stays in force beside it. n < 1 plans nothing.
    void FailNth(uint32_t mask, int n, bool persistent = false);
    // From the nth mutating call (1-based, counted from now) on, every mutating call fails: a process
    // killed at that point, nothing after it reaches the disk or the registry. n < 1 plans nothing.
    void CrashAt(int n);
    // No fault from now on; counts, Fired and the trace stay.
    void Clear();

    // Called by the decorators before passing a call on: counts it, appends "op subject" to the trace
    // ("fail op subject" when it fails) and says whether it must fail.
    bool Fails(FaultOp op, const std::string& subject);

    // Calls counted so far (failed ones included) of the ops in mask.
    int Calls(uint32_t mask = 0xFFFFFFFFu) const;
    // How many calls were failed.
    int Fired() const;
    // Every counted call in order: "write C:\A\B.TXT", "fail move C:\X -> C:\Y". Read it once the calls
    // have stopped.
    const std::vector<std::string>& Trace() const;

private:
    mutable std::mutex mutex_;
    std::array<int, kFaultOpCount> calls_{};
    int fired_ = 0;
    std::vector<std::string> trace_;

    // FailNth: calls of mask seen since it was set, against n.
    uint32_t nthMask_ = 0;
    int nth_ = 0;
    bool nthPersistent_ = false;
    int nthSeen_ = 0;
    // CrashAt: mutating calls seen since it was set, against crashAt_ (0: no crash planned).
    int crashAt_ = 0;
    int crashSeen_ = 0;
};

}  // namespace sp::sim
