#include "platform/SecureRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(SecureRandomTest, FreshBytesOfTheAskedLength) {
  EXPECT_EQ(SecureRandomString(0), "");
  const std::string A = SecureRandomString(32), B = SecureRandomString(32);
  EXPECT_EQ(A.size(), 32u);
  EXPECT_NE(A, B);
}

TEST(SecureRandomTest, FillsRequestsLargerThanOneSystemCall) {
  // The kernel hands out at most 32 MiB - 1 per call; the tail must be filled too.
  const size_t Size = (size_t(32) << 20) + 64;
  std::string Bytes(Size, '\0');
  SecureRandomBytes(Bytes.data(), Size);
  EXPECT_NE(Bytes.substr(Size - 64), std::string(64, '\0'));
}

}  // namespace
