/*
 * Reads and sets the printer's clock and decides at start-up whether to set it. CheckDeviceClock
 * acts only while GetBonNumber is 0; it compares the printer's seconds with the computer's local
 * seconds and logs any setting it makes.
 */
#include "device/device_clock.h"

#include <cstdlib>

#include "device/connection.h"
#include "device/receipt_operations.h"
#include "platform/civil_date.h"

namespace zorvane {

std::int64_t GetDateTime(Server& server) {
  if (!server.device.object) return 0;
  SetupDevice(server, 3, 1000);
  return ReadDate(server.device.object, "GetDateTime");
}

int SetLocalDateTime(Server& server) {
  if (server.device.object) CallMethod(server.device.object, "SetLocalDateTime");
  return 0;
}

std::int64_t LocalSeconds(const platform::LocalTime& time) {
  // Days since 1970 times 86400 plus the time of day, with no time-zone offset; 1970-01-02
  // 00:01:00 gives 86460.
  return platform::DaysFromCivil(time.year, static_cast<unsigned>(time.month), static_cast<unsigned>(time.day)) *
             86400 +
         time.hour * 3600 + time.minute * 60 + time.second;
}

bool DeviceClockNeedsSetting(std::int64_t deviceSeconds, std::int64_t computerSeconds) {
  const std::int64_t difference = std::llabs(deviceSeconds - computerSeconds);
  // Both bounds are exclusive: a difference of 120 or 10800 seconds is left alone, and 121 is set.
  return difference > 120 && difference < 10800;
}

void CheckDeviceClock(Server& server) {
  if (!server.device.object || GetBonNumber(server) != 0) return;
  const std::int64_t device = GetDateTime(server);
  const std::int64_t computer = LocalSeconds(server.clock.Now());
  if (!DeviceClockNeedsSetting(device, computer)) return;
  SetLocalDateTime(server);
  server.log.WriteLog("Ceasul aparatului fiscal a fost potrivit dupa calculator (diferenta " +
                      std::to_string(std::llabs(device - computer)) + " s)");
}

}  // namespace zorvane
