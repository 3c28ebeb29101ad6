/*
 * Lists font family names by character set, running the enumeration only when a set is first asked
 * for. Names are cut to face-name length and filtered as they arrive, then the finished list is
 * sorted.
 */
#include "syntax/encoding/TFontFamilyCache.h"

#include "platform/FontFamilies.h"

namespace {

constexpr size_t kFaceNameBytes = 32;

// Folds ASCII letters only; other bytes must match exactly.
bool SameIgnoringCase(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    char X = A[I], Y = B[I];
    if (X >= 'A' && X <= 'Z') X = static_cast<char>(X + ('a' - 'A'));
    if (Y >= 'A' && Y <= 'Z') Y = static_cast<char>(Y + ('a' - 'A'));
    if (X != Y) return false;
  }
  return true;
}

// A face name holds at most 32 bytes, up to its first zero; a cut never
// splits a UTF-8 sequence.
std::string FaceName(const std::string& Name) {
  std::string Out = Name.substr(0, Name.find('\0'));
  if (Out.size() <= kFaceNameBytes) return Out;
  // If a three-byte character fills bytes 31 to 33, Cut steps back from 32 to 31 and drops it
  // whole.
  size_t Cut = kFaceNameBytes;
  while (Cut > 0 && (static_cast<unsigned char>(Out[Cut]) & 0xC0) == 0x80) --Cut;
  return Out.substr(0, Cut);
}

}  // namespace

TFontFamilyCache::TFontFamilyCache() : TFontFamilyCache(&EnumFontFamilies) {}

TFontFamilyCache::TFontFamilyCache(TEnumerator Enumerate) : FEnumerate(std::move(Enumerate)) {}

const TTrelliqStringList& TFontFamilyCache::GetFontFamilies(int32_t Charset) {
  for (const auto& [Known, List] : FLists)
    if (Known == Charset) return *List;
  // The list sits behind a pointer, so references handed out earlier stay valid when FLists grows.
  FLists.emplace_back(Charset, std::make_unique<TTrelliqStringList>());
  TTrelliqStringList& List = *FLists.back().second;
  std::string Last;
  bool Any = false;
  FEnumerate(Charset, [&](const std::string& Found) {
    const std::string Name = FaceName(Found);
    // Only a repeat of the last name kept is dropped, so equal names must arrive together.
    if ((Any && SameIgnoringCase(Name, Last)) || (!Name.empty() && Name[0] == '@')) return;
    List.Add(Name);
    Last = Name;
    Any = true;
  });
  List.SetSorted(true);
  return List;
}
