#include "device/device_clock.h"

#include <cstdlib>

#include "device/connection.h"
#include "device/receipt_operations.h"

namespace zorvane {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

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
  return DaysFromCivil(time.year, static_cast<unsigned>(time.month), static_cast<unsigned>(time.day)) * 86400 +
         time.hour * 3600 + time.minute * 60 + time.second;
}

bool DeviceClockNeedsSetting(std::int64_t deviceSeconds, std::int64_t computerSeconds) {
  const std::int64_t difference = std::llabs(deviceSeconds - computerSeconds);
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
