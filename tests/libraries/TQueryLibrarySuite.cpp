/*
 * Fills a static map before a suite's first test and empties it after the last, closing the
 * handles; Library() throws for unknown names.
 */
#include "libraries/TQueryLibrarySuite.h"

std::map<std::string, std::unique_ptr<TQueryLibrary>> TQueryLibrarySuite::FLibraries;

void TQueryLibrarySuite::SetUpTestSuite() {
  for (const char* Name : {"Brisolt", "Quendle", "Varnhelm"})
    FLibraries[Name] = std::make_unique<TQueryLibrary>(QueryLibraryPath(Name));
}

void TQueryLibrarySuite::TearDownTestSuite() { FLibraries.clear(); }

const TQueryLibrary& TQueryLibrarySuite::Library(const std::string& Name) { return *FLibraries.at(Name); }
