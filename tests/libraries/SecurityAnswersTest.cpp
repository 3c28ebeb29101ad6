/*
 * Pins the tables that turn internal permission, password and encryption codes into the numbers
 * the exports answer. The functions are called directly, with no library loaded and no document
 * read.
 */
#include "libraries/varnhelm/SecurityAnswers.h"

#include <gtest/gtest.h>

TEST(SecurityAnswers, PermissionsAreRefusedOnlyByNotAllowed) {
  const struct {
    int32_t Code;
    int32_t Answer;
  } cases[] = {{4, 1}, {5, 0}, {6, 1}, {9, 1}, {10, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(PermissionAnswer(c.Code), c.Answer) << c.Code;
  }
}

// Of the export codes tried, 9005 alone becomes 1; the others come back unchanged.
TEST(SecurityAnswers, PasswordsAreSetOnlyByYesOrANeededPassword) {
  EXPECT_EQ(PasswordAnswer(3), 1);
  EXPECT_EQ(PasswordAnswer(2), 0);
  EXPECT_EQ(PasswordAnswer(9), 0);
  EXPECT_EQ(PasswordExportAnswer(9005), 1);
  EXPECT_EQ(PasswordExportAnswer(9004), 9004);
  EXPECT_EQ(PasswordExportAnswer(9001), 9001);
  EXPECT_EQ(PasswordExportAnswer(0), 0);
}

// The level depends on Item10 alone, the method on both: with Item10 at 11 the level is 1 in both
// rows, but Item0 of 0 gives method 1 and Item0 of 1 gives method 0.
TEST(SecurityAnswers, MethodAndLevelForEveryPairOfCodes) {
  const struct {
    const char* Document;
    int32_t Item0;
    int32_t Item10;
    int32_t Method;
    int32_t Level;
  } cases[] = {
      {"not encrypted", 0, 11, 1, 1},
      {"unsupported handler", 9, 9, 9, 9},
      {"RC4 40", 1, 7, 3, 2},
      {"RC4 128", 1, 8, 3, 3},
      {"AES 128", 1, 12, 2, 3},
      {"AES 256 R5", 1, 13, 2, 4},
      {"RC4 41 to 127", 1, 14, 2, 13},
      {"AES 256 R6", 1, 15, 2, 4},
      {"other key length", 1, 11, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecurityMethodAnswer(c.Item0, c.Item10), c.Method) << c.Document;
    EXPECT_EQ(EncryptionLevelAnswer(c.Item10), c.Level) << c.Document;
  }
}
