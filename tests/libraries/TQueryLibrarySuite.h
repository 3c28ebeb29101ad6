#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "libraries/QueryLibraryLoader.h"

// A test suite with the three query libraries loaded once, by their file
// names, for all of its tests.
class TQueryLibrarySuite : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // Name: "Brisolt", "Quendle" or "Varnhelm".
  static const TQueryLibrary& Library(const std::string& Name);

private:
  static std::map<std::string, std::unique_ptr<TQueryLibrary>> FLibraries;
};
