#pragma once
// The local date and time, formatted in the user's short date and long time formats
// (GetDateFormatA and GetTimeFormatA under the user's default locale).
#include "platform/Clock.h"

namespace sp {

class Win32Clock : public Clock {
public:
    LocalDateTime Now() override;
    std::string ShortDate(const LocalDateTime& when) override;
    std::string LongTime(const LocalDateTime& when) override;
};

}  // namespace sp
