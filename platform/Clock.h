#pragma once

#include <cstdint>

// Current time and the local time zone. Moments are milliseconds since
// 1970-01-01 00:00 UT; "local" millisecond counts are wall-clock readings
// counted from the same date.

struct TClockReading {
  int64_t UTCMilliseconds;
  int32_t ZoneOffsetMinutes;  // minutes local time is ahead of UT at that moment
};

// One reading of the clock together with the offset in force at that moment.
TClockReading ReadClock();
int64_t ClockNowUTC();
// Minutes local time is ahead of UT at the given moment (daylight saving
// included); 0 when the platform cannot tell.
int32_t LocalZoneOffsetMinutes(int64_t UTCMilliseconds);
// A local wall-clock reading as a moment, by the zone rules in force then.
int64_t LocalToUTCMilliseconds(int64_t LocalMilliseconds);

// Test seam: while set, the clock stands at UTCMilliseconds and every moment
// has the given zone offset.
void SetFixedClock(int64_t UTCMilliseconds, int32_t ZoneOffsetMinutes);
void ClearFixedClock();
