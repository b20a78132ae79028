// The printer's clock: reading it, setting it from the computer, and the start-up
// rule that decides when the computer's clock is the better one.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "server/server.h"

namespace zorvane {

// The printer's clock as seconds since 1970 in local time; 0 when it cannot be read.
std::int64_t GetDateTime(Server& server);
// The printer takes the computer's clock.
int SetLocalDateTime(Server& server);

// A local time as seconds since 1970, counted the way the printer's clock is read.
std::int64_t LocalSeconds(const platform::LocalTime& time);
// A difference of more than two minutes and less than three hours is a clock to set;
// a bigger one is more likely a printer in another time zone or a broken clock.
bool DeviceClockNeedsSetting(std::int64_t deviceSeconds, std::int64_t computerSeconds);
// Start-up: before the first receipt of the day (receipt number 0) a printer clock that
// is off within those bounds is set from the computer.
void CheckDeviceClock(Server& server);

}  // namespace zorvane
