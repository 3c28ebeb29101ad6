#pragma once

#include <cstdint>
#include <string>

// PDF dates ("D:yyyymmddhhmmss" and the zone: "Z", or +hh'mm' / -hh'mm') and
// short random identifiers. Date values count days from 1899-12-30, the
// fraction being the time of day.

// A broken-down time: year, month (1-12), day of week (unused), day, hour,
// minute, second, millisecond.
struct TSystemTime {
  uint16_t Year = 0;
  uint16_t Month = 0;
  uint16_t DayOfWeek = 0;
  uint16_t Day = 0;
  uint16_t Hour = 0;
  uint16_t Minute = 0;
  uint16_t Second = 0;
  uint16_t Millisecond = 0;
};

// The date value of a moment counted in milliseconds from 1970-01-01.
double UnixMillisecondsToDateTime(int64_t Milliseconds);

// The zone part of a PDF date for an offset in minutes ahead of UT.
std::string PDFZoneText(int32_t OffsetMinutes);
// The current local time as a PDF date; the clock is read once.
std::string CurrentPDFDate();
// Value as a PDF date with the zone in force now. With FromUTC, Value is UT and
// is first shifted into local time. Raises EConvertError for a value outside
// the years 1 to 9999.
std::string FormatPDFDate(double Value, bool FromUTC);
// Eight lower-case hexadecimal characters, fresh on every call.
std::string NewDocumentID();
// Whole milliseconds from Time (local unless IsUTC) to now; negative for the future.
int64_t MillisecondsSince(const TSystemTime& Time, bool IsUTC);
