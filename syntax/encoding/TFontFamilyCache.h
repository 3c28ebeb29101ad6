#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "syntax/lists/TTrelliqStringList.h"

// The installed font families per character-set number: each list is filled
// from the font-family enumeration on first request, sorted, then kept
// unchanged for the life of the cache.
class TFontFamilyCache {
public:
  // Calls its second argument with each family face name of a character set.
  using TEnumerator = std::function<void(int32_t, const std::function<void(const std::string&)>&)>;

  // The platform's font-family enumeration.
  TFontFamilyCache();
  explicit TFontFamilyCache(TEnumerator Enumerate);

  // The sorted list of the character set; it belongs to the cache.
  const TTrelliqStringList& GetFontFamilies(int32_t Charset);

private:
  TEnumerator FEnumerate;
  std::vector<std::pair<int32_t, std::unique_ptr<TTrelliqStringList>>> FLists;
};
