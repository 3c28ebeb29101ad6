#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "support/StandInDocument.h"

class TPDFDictionary;
class TPDFIndRef;

// A stand-in document holding objects given as text by number, with the
// readers the tests check them by.
struct StandInObjects {
  explicit StandInObjects(const std::map<int32_t, std::string>& Objects);

  TPDFDictionary* Dict(int32_t Num);
  // A new reference to object Num.
  TPDFIndRef* Ref(int32_t Num);
  // The text of the value under Key of dictionary Num (no reference
  // followed), "nil" when there is none.
  std::string Entry(int32_t Num, const char* Key);

  StandInDocument Doc;
};
