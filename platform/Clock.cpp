/*
 * Answers the time and the zone offset from the system, or from one process-wide fixed reading
 * that overrides both while it is active. ReadClock takes the moment once and asks for the offset
 * of that same moment, so the two agree even around a daylight-saving change. The fixed reading is
 * a plain global without a lock, so set and clear it while no other thread reads the clock.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace {

struct TFixedClock {
  bool Active = false;
  int64_t UTCMilliseconds = 0;
  int32_t ZoneOffsetMinutes = 0;
};

TFixedClock GFixedClock;

// Rounds down where C++ division rounds toward zero: -1 over 1000 gives -1, not 0, so moments
// before 1970 fall in the right second.
int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0); }

// time_t is 32 bits on some x86 builds; out-of-range moments have no zone answer.
bool ToTimeT(int64_t Seconds, time_t& Result) {
  Result = time_t(Seconds);
  return int64_t(Result) == Seconds;
}

}  // namespace

int64_t ClockNowUTC() {
  if (GFixedClock.Active) return GFixedClock.UTCMilliseconds;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t LocalZoneOffsetMinutes(int64_t UTCMilliseconds) {
  if (GFixedClock.Active) return GFixedClock.ZoneOffsetMinutes;
  time_t Moment;
  if (!ToTimeT(FloorDiv(UTCMilliseconds, 1000), Moment)) return 0;
  tm Local{};
  if (localtime_r(&Moment, &Local) == nullptr) return 0;
  return int32_t(Local.tm_gmtoff / 60);
}

TClockReading ReadClock() {
  const int64_t Now = ClockNowUTC();
  return TClockReading{Now, LocalZoneOffsetMinutes(Now)};
}

int64_t LocalToUTCMilliseconds(int64_t LocalMilliseconds) {
  if (GFixedClock.Active) return LocalMilliseconds - int64_t(GFixedClock.ZoneOffsetMinutes) * 60000;
  const int64_t Seconds = FloorDiv(LocalMilliseconds, 1000);
  // Stays within 0 to 999 even before 1970: -1 ms is second -1 plus 999.
  const int64_t Millis = LocalMilliseconds - Seconds * 1000;
  time_t Wall;
  tm Fields{};
  // gmtime_r only splits the wall-clock count into fields, applying no zone; mktime then reads
  // those fields as local time.
  if (ToTimeT(Seconds, Wall) && gmtime_r(&Wall, &Fields) != nullptr) {
    Fields.tm_isdst = -1;  // let the zone rules decide
    errno = 0;
    const time_t Moment = mktime(&Fields);
    // -1 is also a real moment, one second before 1970, so errno decides whether it means failure.
    if (Moment != time_t(-1) || errno == 0) return int64_t(Moment) * 1000 + Millis;
  }
  // Without an answer from the zone rules, the offset in force now serves.
  return LocalMilliseconds - int64_t(LocalZoneOffsetMinutes(ClockNowUTC())) * 60000;
}

void SetFixedClock(int64_t UTCMilliseconds, int32_t ZoneOffsetMinutes) {
  GFixedClock = TFixedClock{true, UTCMilliseconds, ZoneOffsetMinutes};
}

void ClearFixedClock() { GFixedClock = TFixedClock{}; }
