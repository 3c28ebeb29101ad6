#pragma once

#include "platform/FileAttributesInterface.h"

#include <cstdint>
#include <string>

// Saves a file's attributes, sets them to the archive attribute alone and
// sets them back when it goes out of scope, on every path. Failures to read
// or set attributes are ignored: the question is still answered.
class TAttributesGuard {
public:
  TAttributesGuard(TFileAttributesInterface& Attributes, const std::u16string& FileName,
                   int32_t& SavedAttributes);
  ~TAttributesGuard();

  TAttributesGuard(const TAttributesGuard&) = delete;
  TAttributesGuard& operator=(const TAttributesGuard&) = delete;

private:
  TFileAttributesInterface& FAttributes;
  std::u16string FFileName;
  int32_t& FSavedAttributes;
};
