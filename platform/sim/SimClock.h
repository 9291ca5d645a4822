#pragma once
// A clock for tests: a fixed date and time (or a queue of them, one per reading) formatted under United
// States settings: short date M/d/yyyy, long time h:mm:ss followed by AM or PM.
#include <deque>

#include "platform/Clock.h"

namespace sp::sim {

class SimClock : public Clock {
public:
    SimClock() = default;
    explicit SimClock(const LocalDateTime& now) : now_(now) {}

    LocalDateTime Now() override;
    std::string ShortDate(const LocalDateTime& when) override;
    std::string LongTime(const LocalDateTime& when) override;

    void Set(const LocalDateTime& now) { now_ = now; }
    // The next readings, in order; once they are used up the clock stays at the last one.
    void Queue(const LocalDateTime& reading) { queue_.push_back(reading); }
    int Readings() const { return readings_; }

private:
    LocalDateTime now_{2000, 11, 8, 10, 13, 48, 0};
    std::deque<LocalDateTime> queue_;
    int readings_ = 0;
};

}  // namespace sp::sim
