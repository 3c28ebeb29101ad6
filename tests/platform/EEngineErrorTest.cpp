/*
 * Throws the engine's error and catches it as std::runtime_error, message intact.
 */
#include "platform/EEngineError.h"

#include <gtest/gtest.h>

TEST(EEngineError, CarriesItsMessageAndIsARuntimeError) {
  try {
    throw EEngineError("Error");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Error");
  }
}
