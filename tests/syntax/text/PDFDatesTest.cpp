/*
 * Checks PDF date strings, document identifiers and elapsed milliseconds against a clock the tests
 * control. SetFixedClock takes UTC milliseconds since 1970 and a zone offset in minutes east, and
 * the functions under test read both from that process-wide setting, so it must be set before each
 * call. One test outside the fixture uses the real clock and can therefore check only the shape of
 * the result.
 */
#include "syntax/text/PDFDates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/Clock.h"
#include "platform/EConvertError.h"

namespace {

// 2024-03-05 13:04:09.250 UT.
constexpr int64_t KMoment = 1709643849250;

class PDFDatesTest : public ::testing::Test {
protected:
  // Runs even after a failed assertion, so the frozen clock cannot reach the live clock test.
  void TearDown() override { ClearFixedClock(); }
};

TEST_F(PDFDatesTest, CurrentDateInFixedZones) {
  // Hours and minutes of the zone come from the absolute offset: -210 is 3 hours 30, written
  // -03'30', where rounding the hours down would give -04.
  const std::pair<int32_t, const char*> Cases[] = {
      {0, "D:20240305130409Z"},
      {60, "D:20240305140409+01'00'"},
      {120, "D:20240305150409+02'00'"},  // a +01 zone in summer time
      {-300, "D:20240305080409-05'00'"},
      {330, "D:20240305183409+05'30'"},
      {-210, "D:20240305093409-03'30'"},
      {-720, "D:20240305010409-12'00'"},
      {840, "D:20240306030409+14'00'"},
  };
  for (const auto& [Offset, Expected] : Cases) {
    SetFixedClock(KMoment, Offset);
    EXPECT_EQ(CurrentPDFDate(), Expected) << Offset;
  }
}

TEST_F(PDFDatesTest, StampAcrossMidnightTakesOneReading) {
  // 23:59:59.999 local: date and time must come from the same instant.
  SetFixedClock(1735689599999 - 3600000, 60);  // 2024-12-31 23:59:59.999 at +01:00
  // Milliseconds are cut off, not rounded; rounding .999 up would already show the new year.
  EXPECT_EQ(CurrentPDFDate(), "D:20241231235959+01'00'");
  SetFixedClock(1735689600000 - 3600000, 60);
  EXPECT_EQ(CurrentPDFDate(), "D:20250101000000+01'00'");
}

TEST_F(PDFDatesTest, FormatGivenValue) {
  const double Noon = 45356.5;  // 2024-03-05 12:00
  SetFixedClock(KMoment, 60);
  // With true the value is UT and moves into the local zone; with false it is already local and
  // only gains the suffix.
  EXPECT_EQ(FormatPDFDate(Noon, true), "D:20240305130000+01'00'");
  EXPECT_EQ(FormatPDFDate(Noon, false), "D:20240305120000+01'00'");
  SetFixedClock(KMoment, -330);
  EXPECT_EQ(FormatPDFDate(Noon, true), "D:20240305063000-05'30'");
  SetFixedClock(KMoment, 0);
  EXPECT_EQ(FormatPDFDate(Noon, true), "D:20240305120000Z");
  EXPECT_EQ(FormatPDFDate(0.0, false), "D:18991230000000Z");
  EXPECT_THROW(FormatPDFDate(std::nan(""), false), EConvertError);
}

TEST_F(PDFDatesTest, DocumentIDsAreFreshHexEvenWithinOneMillisecond) {
  // The clock stands still for all 200 calls, so time alone cannot make the identifiers differ.
  SetFixedClock(KMoment, 0);
  std::set<std::string> Seen;
  for (int N = 0; N < 200; ++N) {
    const std::string ID = NewDocumentID();
    ASSERT_EQ(ID.size(), 8u);
    EXPECT_EQ(ID.find_first_not_of("0123456789abcdef"), std::string::npos) << ID;
    EXPECT_TRUE(Seen.insert(ID).second) << ID;
  }
}

TEST_F(PDFDatesTest, MillisecondsSinceGivenTime) {
  SetFixedClock(KMoment, 120);
  // The day of the month is the fourth value, after a zero.
  const TSystemTime UT{2024, 3, 0, 5, 13, 4, 8, 0};  // 1.25 s before the clock
  EXPECT_EQ(MillisecondsSince(UT, true), 1250);
  // The same wall-clock reading taken as local time (2 hours ahead) lies 2 hours earlier.
  EXPECT_EQ(MillisecondsSince(UT, false), 1250 + 7200000);
  const TSystemTime Future{2024, 3, 0, 6, 13, 4, 9, 250};
  // A moment exactly one day ahead gives a negative count, not zero.
  EXPECT_EQ(MillisecondsSince(Future, true), -86400000);
  const TSystemTime NewYear{2000, 1, 0, 1, 0, 0, 0, 0};
  SetFixedClock(946684800000 + 1, 0);
  EXPECT_EQ(MillisecondsSince(NewYear, true), 1);
}

TEST(PDFDatesLiveClockTest, CurrentDateHasTheFixedShape) {
  const std::string Date = CurrentPDFDate();
  // The prefix and 14 digits fill 16 characters and the zone needs at least one more; stopping
  // here also keeps the later substr within range.
  ASSERT_GE(Date.size(), 17u);
  EXPECT_EQ(Date.substr(0, 2), "D:");
  EXPECT_EQ(Date.find_first_not_of("0123456789", 2), 16u);
  const std::string Zone = Date.substr(16);
  EXPECT_TRUE(Zone == "Z" || (Zone.size() == 7 && (Zone[0] == '+' || Zone[0] == '-') && Zone[3] == '\'' &&
                              Zone[6] == '\''))
      << Date;
}

}  // namespace
