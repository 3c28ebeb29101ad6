/*
 * Checks zone lookups and the fixed clock while switching the TZ variable of the whole process.
 * The fixture keeps the old TZ, UseZone swaps in a rule, and TearDown puts TZ back and clears the
 * fixed clock, since either would otherwise leak into later tests.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs the zone lookups under a POSIX TZ rule and restores the process zone.
class ClockZoneTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* Old = std::getenv("TZ");
    FHadTZ = Old != nullptr;
    // Copied, because a later setenv may invalidate the pointer getenv gave.
    if (FHadTZ) FOldTZ = Old;
  }
  void TearDown() override {
    if (FHadTZ)
      setenv("TZ", FOldTZ.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    ClearFixedClock();
  }
  static void UseZone(const char* Rule) {
    setenv("TZ", Rule, 1);
    tzset();
  }

  bool FHadTZ = false;
  std::string FOldTZ;
};

constexpr int64_t KJanuary = 1704110400000;  // 2024-01-01 12:00 UT
constexpr int64_t KJuly = 1720008000000;     // 2024-07-03 12:00 UT

TEST_F(ClockZoneTest, OffsetFollowsZoneRulesAndDaylightTime) {
  struct TCase {
    const char* Rule;
    int32_t Winter, Summer;
  };
  // POSIX rules count westward, so signs flip: "<+0530>-5:30" is 5 h 30 min east of UT, +330 here.
  const TCase Cases[] = {
      {"UTC0", 0, 0},
      {"<+0530>-5:30", 330, 330},
      {"<-0330>3:30", -210, -210},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 60, 120},
      {"EST5EDT,M3.2.0,M11.1.0", -300, -240},
  };
  for (const auto& Case : Cases) {
    UseZone(Case.Rule);
    EXPECT_EQ(LocalZoneOffsetMinutes(KJanuary), Case.Winter) << Case.Rule;
    EXPECT_EQ(LocalZoneOffsetMinutes(KJuly), Case.Summer) << Case.Rule;
    // A local reading maps back to the moment it was taken.
    EXPECT_EQ(LocalToUTCMilliseconds(KJuly + int64_t(Case.Summer) * 60000 + 7), KJuly + 7) << Case.Rule;
    EXPECT_EQ(LocalToUTCMilliseconds(KJanuary + int64_t(Case.Winter) * 60000), KJanuary) << Case.Rule;
  }
}

TEST_F(ClockZoneTest, FixedClockOverridesClockAndZone) {
  UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
  SetFixedClock(KJanuary, -90);
  const TClockReading Reading = ReadClock();
  EXPECT_EQ(Reading.UTCMilliseconds, KJanuary);
  EXPECT_EQ(Reading.ZoneOffsetMinutes, -90);
  EXPECT_EQ(LocalZoneOffsetMinutes(KJuly), -90);
  // At -90 minutes local time runs behind UT, so going back to UT adds 90 minutes.
  EXPECT_EQ(LocalToUTCMilliseconds(KJuly), KJuly + 90 * 60000);
  ClearFixedClock();
  const int64_t SystemNow = int64_t(std::time(nullptr)) * 1000;
  // std::time drops the fraction of a second and the two clocks are read one after the other,
  // hence the tolerance.
  EXPECT_LE(std::llabs(ClockNowUTC() - SystemNow), 5000);
  EXPECT_EQ(ReadClock().ZoneOffsetMinutes, LocalZoneOffsetMinutes(ClockNowUTC()));
}

}  // namespace
