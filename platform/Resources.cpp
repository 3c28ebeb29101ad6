/*
 * Finds compiled-in data items by number with a binary search, which needs the table sorted by Id.
 * The views handed out point into that table, without a copy.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <string>

#include "platform/EResNotFound.h"
#include "platform/RawResources.h"

namespace {

const TRawResource* Find(int32_t Id) {
  const TRawResource* End = kRawResources + kRawResourceCount;
  const TRawResource* It =
      std::lower_bound(kRawResources, End, Id, [](const TRawResource& R, int32_t Key) { return R.Id < Key; });
  // With items 3 and 7, a search for 5 stops at 7, so the Id must still be compared.
  return It != End && It->Id == Id ? It : nullptr;
}

}  // namespace

std::string_view FindRawResource(int32_t Id) {
  const TRawResource* R = Find(Id);
  if (R == nullptr) throw EResNotFound("Resource " + std::to_string(Id) + " not found");
  return std::string_view(reinterpret_cast<const char*>(R->Data), R->Size);
}

bool HasRawResource(int32_t Id) { return Find(Id) != nullptr; }
