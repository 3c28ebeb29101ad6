#include "syntax/text/PDFDates.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "crypto/MD5.h"
#include "platform/Clock.h"
#include "platform/SecureRandom.h"
#include "syntax/text/ByteStringUtils.h"

namespace {

constexpr double KUnixEpochDateTime = 25569.0;  // 1970-01-01 as a date value
constexpr double KMillisecondsPerDay = 86400000.0;

// Days from 1970-01-01 of a proleptic Gregorian date; months outside 1-12 roll into the year.
int64_t DaysFromCivil(int64_t Year, int64_t Month, int64_t Day) {
  Year += (Month - 1 >= 0 ? (Month - 1) / 12 : (Month - 12) / 12);
  Month = ((Month - 1) % 12 + 12) % 12 + 1;
  Year -= Month <= 2 ? 1 : 0;
  const int64_t Era = (Year >= 0 ? Year : Year - 399) / 400;
  const int64_t YearOfEra = Year - Era * 400;
  const int64_t DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
  const int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  return Era * 146097 + DayOfEra - 719468;
}

std::string DateText(double LocalValue, int32_t OffsetMinutes) {
  return "D:" + FormatDateTimeA("yyyymmdd", LocalValue) + FormatDateTimeA("hhmmss", LocalValue) +
         PDFZoneText(OffsetMinutes);
}

}  // namespace

double UnixMillisecondsToDateTime(int64_t Milliseconds) {
  return KUnixEpochDateTime + double(Milliseconds) / KMillisecondsPerDay;
}

std::string PDFZoneText(int32_t OffsetMinutes) {
  if (OffsetMinutes == 0) return "Z";
  const int64_t Absolute = std::llabs(int64_t(OffsetMinutes));
  return std::string(OffsetMinutes < 0 ? "-" : "+") + IntToZeroPaddedStr(Absolute / 60, 2) + "'" +
         IntToZeroPaddedStr(Absolute % 60, 2) + "'";
}

std::string CurrentPDFDate() {
  // Date and time digits come from one reading, so a stamp taken across
  // midnight cannot pair one day's date with the next day's time.
  const TClockReading Now = ReadClock();
  const int64_t Local = Now.UTCMilliseconds + int64_t(Now.ZoneOffsetMinutes) * 60000;
  return DateText(UnixMillisecondsToDateTime(Local), Now.ZoneOffsetMinutes);
}

std::string FormatPDFDate(double Value, bool FromUTC) {
  const int32_t Offset = ReadClock().ZoneOffsetMinutes;
  if (FromUTC && Offset != 0) Value += double(Offset) / 1440.0;
  return DateText(Value, Offset);
}

std::string NewDocumentID() {
  const TClockReading Now = ReadClock();
  const int64_t Local = Now.UTCMilliseconds + int64_t(Now.ZoneOffsetMinutes) * 60000;
  // One secret seed per process and a counter: a kernel call per name costs
  // more than reading the font that gets it, and the counter keeps names apart.
  static const std::string ProcessSeed = SecureRandomString(16);
  static std::atomic<uint64_t> Issued{0};
  const std::string Seed = ProcessSeed + std::to_string(Issued++) + ":" +
                           FloatToStrA(UnixMillisecondsToDateTime(Local));
  return MD5ToHex(MD5OfString(Seed)).substr(0, 8);
}

int64_t MillisecondsSince(const TSystemTime& Time, bool IsUTC) {
  int64_t Moment = DaysFromCivil(Time.Year, Time.Month, Time.Day) * 86400000 +
                   int64_t(Time.Hour) * 3600000 + int64_t(Time.Minute) * 60000 + int64_t(Time.Second) * 1000 +
                   Time.Millisecond;
  if (!IsUTC) Moment = LocalToUTCMilliseconds(Moment);
  return ClockNowUTC() - Moment;
}
