#pragma once
// The current local date and time, and their text in the user's regional formats.
#include <string>

namespace sp {

struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() = 0;
    // The date in the user's short date format ("11/8/2000" under United States settings).
    virtual std::string ShortDate(const LocalDateTime& when) = 0;
    // The time in the user's long time format ("10:13:48 AM" under United States settings).
    virtual std::string LongTime(const LocalDateTime& when) = 0;
};

// The short date, then, unless hours, minutes and seconds are all 0, a blank and the long time.
std::string DateTimeToStr(Clock& clock, const LocalDateTime& when);

}  // namespace sp
