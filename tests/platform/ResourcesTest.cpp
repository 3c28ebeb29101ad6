/*
 * Checks that the built-in resources are present, inflate to something, and hold the expected
 * content under sampled numbers.
 */
#include <gtest/gtest.h>

#include "platform/EResNotFound.h"
#include "platform/Resources.h"
#include "syntax/filters/Flate.h"

namespace {

std::string Inflated(int32_t Id) { return FlateDecompress(std::string(FindRawResource(Id))); }

TEST(Resources, EveryItemTheLibraryNamesIsThereAndInflates) {
  std::vector<int32_t> Ids = {15902, 11932, 11936, 11949, 11950};
  // Covers 11001 to 11165; the next loop covers 15911 to 15924.
  for (int32_t I = 1; I <= 165; ++I) Ids.push_back(11000 + I);
  for (int32_t I = 1; I <= 14; ++I) Ids.push_back(15910 + I);
  for (int32_t Id : Ids) {
    // Stops here on a missing number, because looking it up would throw and hide which one it was.
    ASSERT_TRUE(HasRawResource(Id)) << Id;
    EXPECT_FALSE(Inflated(Id).empty()) << Id;
  }
}

TEST(Resources, UnknownNumberRaisesTheResourceError) {
  EXPECT_FALSE(HasRawResource(15903 + 1000));
  EXPECT_THROW(FindRawResource(42), EResNotFound);
}

TEST(Resources, PredefinedCMapsAreTheProgramsOfTheirNames) {
  // First, Identity-H in the middle and the last of the table.
  EXPECT_NE(Inflated(11001).find("/CMapName /78-EUC-H def"), std::string::npos);
  EXPECT_NE(Inflated(11098).find("/CMapName /Identity-H def"), std::string::npos);
  EXPECT_NE(Inflated(11165).find("/CMapName /WP-Symbol def"), std::string::npos);
}

TEST(Resources, CIDTablesHoldReplacementForCIDZeroAndUnicodeByCID) {
  std::string Japan = Inflated(11932);
  auto At = [&](size_t Cid) {
    // Entries are two bytes, low byte first: At(1) joins bytes 2 and 3, 0x20 and 0x00, into
    // 0x0020. The uint8_t casts stop a byte above 0x7F from being sign-extended into the other
    // half.
    return static_cast<uint16_t>(static_cast<uint8_t>(Japan[2 * Cid]) | static_cast<uint8_t>(Japan[2 * Cid + 1]) << 8);
  };
  EXPECT_EQ(At(0), 0xFFFD);
  EXPECT_EQ(At(1), 0x0020);
  EXPECT_EQ(At(61), 0x00A5);
}

}  // namespace
