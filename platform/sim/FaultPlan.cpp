/*
 * Decides for each call reported to Fails whether it must fail, from two independent plans: one
 * for the nth call of chosen kinds and one for a crash. Each plan has its own counter, which
 * restarts when the plan is set, while the totals per kind, the fired count and the trace run on
 * for the life of the object. One mutex guards this state, so decorators on several threads can
 * share a plan.
 */
#include "platform/sim/FaultPlan.h"

#include <bit>

namespace sp::sim {

const char* FaultOpName(FaultOp op) {
    switch (op) {
        case kFaultOpenRead: return "open-read";
        case kFaultCreate: return "create";
        case kFaultRead: return "read";
        case kFaultWrite: return "write";
        case kFaultFlush: return "flush";
        case kFaultSetTime: return "set-time";
        case kFaultSetAttributes: return "set-attributes";
        case kFaultMakeDirectory: return "mkdir";
        case kFaultDelete: return "delete";
        case kFaultMove: return "move";
        case kFaultRegOpen: return "reg-open";
        case kFaultRegCreate: return "reg-create";
        case kFaultRegWrite: return "reg-write";
        case kFaultRegDelete: return "reg-delete";
        case kFaultLinkSave: return "link-save";
        case kFaultRemoveDirectory: return "rmdir";
    }
    return "";
}

void FaultPlan::FailNth(uint32_t mask, int n, bool persistent) {
    std::lock_guard lock(mutex_);
    nthMask_ = mask;
    nth_ = n;
    nthPersistent_ = persistent;
    nthSeen_ = 0;
}

void FaultPlan::CrashAt(int n) {
    std::lock_guard lock(mutex_);
    crashAt_ = n;
    crashSeen_ = 0;
}

void FaultPlan::Clear() {
    std::lock_guard lock(mutex_);
    nthMask_ = 0;
    nth_ = 0;
    nthPersistent_ = false;
    nthSeen_ = 0;
    crashAt_ = 0;
    crashSeen_ = 0;
}

bool FaultPlan::Fails(FaultOp op, const std::string& subject) {
    std::lock_guard lock(mutex_);
    // The bit's position is the slot: kFaultWrite, 1u << 3, counts in calls_[3].
    if (std::has_single_bit(static_cast<uint32_t>(op))) ++calls_[std::countr_zero(static_cast<uint32_t>(op))];

    bool fails = false;
    if (nth_ > 0 && (op & nthMask_) != 0) {
        ++nthSeen_;
        // With n = 3, calls 1 and 2 pass and call 3 fails; call 4 fails only when the plan is
        // persistent.
        fails = nthSeen_ == nth_ || (nthPersistent_ && nthSeen_ > nth_);
    }
    if (crashAt_ > 0 && (op & kFaultMutating) != 0) {
        // Counted even when the FailNth plan has already failed this call, so neither plan shifts
        // the other's numbering.
        ++crashSeen_;
        fails = fails || crashSeen_ >= crashAt_;
    }
    if (fails) ++fired_;
    trace_.push_back((fails ? "fail " : "") + std::string(FaultOpName(op)) + " " + subject);
    return fails;
}

int FaultPlan::Calls(uint32_t mask) const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (int bit = 0; bit < kFaultOpCount; ++bit)
        if ((mask >> bit) & 1u) total += calls_[bit];
    return total;
}

int FaultPlan::Fired() const {
    std::lock_guard lock(mutex_);
    return fired_;
}

// Takes no lock, since one would end on return while the caller still holds the reference.
const std::vector<std::string>& FaultPlan::Trace() const { return trace_; }

}  // namespace sp::sim
