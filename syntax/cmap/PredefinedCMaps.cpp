/*
 * Turns a CMap name into its inflated program text, and a Windows code page into a table from CID
 * to Unicode. A caller looks up the name first, then passes the 1-based index on to get the
 * program, which is inflated afresh on each call. The code page tables take a separate path: they
 * are built from raw resources on first use and then shared by later calls.
 */
#include "syntax/cmap/PredefinedCMaps.h"

#include <algorithm>
#include <memory>

#include "platform/EResNotFound.h"
#include "platform/Resources.h"
#include "syntax/filters/Flate.h"
#include "syntax/lists/TYztWordPairList.h"

// clang-format off
const std::array<const char*, kPredefinedCMapCount> PredefinedCMapNames = {
    "78-EUC-H",
    "78-EUC-V",
    "78-H",
    "78-RKSJ-H",
    "78-RKSJ-V",
    "78-V",
    "78ms-RKSJ-H",
    "78ms-RKSJ-V",
    "83pv-RKSJ-H",
    "90ms-RKSJ-H",
    "90ms-RKSJ-V",
    "90msp-RKSJ-H",
    "90msp-RKSJ-V",
    "90pv-RKSJ-H",
    "90pv-RKSJ-V",
    "Add-H",
    "Add-RKSJ-H",
    "Add-RKSJ-V",
    "Add-V",
    "Adobe-CNS1-0",
    "Adobe-CNS1-1",
    "Adobe-CNS1-2",
    "Adobe-CNS1-3",
    "Adobe-CNS1-4",
    "Adobe-CNS1-5",
    "Adobe-CNS1-6",
    "Adobe-GB1-0",
    "Adobe-GB1-1",
    "Adobe-GB1-2",
    "Adobe-GB1-3",
    "Adobe-GB1-4",
    "Adobe-GB1-5",
    "Adobe-Japan1-0",
    "Adobe-Japan1-1",
    "Adobe-Japan1-2",
    "Adobe-Japan1-3",
    "Adobe-Japan1-4",
    "Adobe-Japan1-5",
    "Adobe-Japan1-6",
    "Adobe-Korea1-0",
    "Adobe-Korea1-1",
    "Adobe-Korea1-2",
    "B5-H",
    "B5-V",
    "B5pc-H",
    "B5pc-V",
    "CNS-EUC-H",
    "CNS-EUC-V",
    "CNS1-H",
    "CNS1-V",
    "CNS2-H",
    "CNS2-V",
    "ETen-B5-H",
    "ETen-B5-V",
    "ETenms-B5-H",
    "ETenms-B5-V",
    "ETHK-B5-H",
    "ETHK-B5-V",
    "EUC-H",
    "EUC-V",
    "Ext-H",
    "Ext-RKSJ-H",
    "Ext-RKSJ-V",
    "Ext-V",
    "GB-EUC-H",
    "GB-EUC-V",
    "GB-H",
    "GB-V",
    "GBK-EUC-H",
    "GBK-EUC-V",
    "GBK2K-H",
    "GBK2K-V",
    "GBKp-EUC-H",
    "GBKp-EUC-V",
    "GBpc-EUC-H",
    "GBpc-EUC-V",
    "GBT-EUC-H",
    "GBT-EUC-V",
    "GBT-H",
    "GBT-V",
    "GBTpc-EUC-H",
    "GBTpc-EUC-V",
    "H",
    "Hankaku",
    "Hiragana",
    "HKdla-B5-H",
    "HKdla-B5-V",
    "HKdlb-B5-H",
    "HKdlb-B5-V",
    "HKgccs-B5-H",
    "HKgccs-B5-V",
    "HKm314-B5-H",
    "HKm314-B5-V",
    "HKm471-B5-H",
    "HKm471-B5-V",
    "HKscs-B5-H",
    "HKscs-B5-V",
    "Identity-H",
    "Identity-V",
    "Katakana",
    "KSC-EUC-H",
    "KSC-EUC-V",
    "KSC-H",
    "KSC-Johab-H",
    "KSC-Johab-V",
    "KSC-V",
    "KSCms-UHC-H",
    "KSCms-UHC-HW-H",
    "KSCms-UHC-HW-V",
    "KSCms-UHC-V",
    "KSCpc-EUC-H",
    "KSCpc-EUC-V",
    "NWP-H",
    "NWP-V",
    "RKSJ-H",
    "RKSJ-V",
    "Roman",
    "UniCNS-UCS2-H",
    "UniCNS-UCS2-V",
    "UniCNS-UTF16-H",
    "UniCNS-UTF16-V",
    "UniCNS-UTF32-H",
    "UniCNS-UTF32-V",
    "UniCNS-UTF8-H",
    "UniCNS-UTF8-V",
    "UniGB-UCS2-H",
    "UniGB-UCS2-V",
    "UniGB-UTF16-H",
    "UniGB-UTF16-V",
    "UniGB-UTF32-H",
    "UniGB-UTF8-H",
    "UniGB-UTF8-V",
    "UniJIS-UCS2-H",
    "UniJIS-UCS2-HW-H",
    "UniJIS-UCS2-HW-V",
    "UniJIS-UCS2-V",
    "UniJIS-UTF16-H",
    "UniJIS-UTF16-V",
    "UniJIS-UTF32-H",
    "UniJIS-UTF32-V",
    "UniJIS-UTF8-H",
    "UniJIS-UTF8-V",
    "UniJIS2004-UTF16-H",
    "UniJIS2004-UTF16-V",
    "UniJIS2004-UTF32-H",
    "UniJIS2004-UTF32-V",
    "UniJIS2004-UTF8-H",
    "UniJIS2004-UTF8-V",
    "UniJISPro-UCS2-HW-V",
    "UniJISPro-UCS2-V",
    "UniJISPro-UTF8-V",
    "UniJISX0213-UTF32-H",
    "UniJISX0213-UTF32-V",
    "UniJISX02132004-UTF32-H",
    "UniJISX02132004-UTF32-V",
    "UniKS-UCS2-H",
    "UniKS-UCS2-V",
    "UniKS-UTF16-H",
    "UniKS-UTF16-V",
    "UniKS-UTF32-H",
    "UniKS-UTF32-V",
    "UniKS-UTF8-H",
    "UniKS-UTF8-V",
    "V",
    "WP-Symbol",
};
// clang-format on

namespace {

// Added to a 1-based index, so the resources run from 11001 for the first name to 11165 for the
// last.
constexpr int32_t kPredefinedCMapBase = 11000;

}  // namespace

// The comparison is exact and the scan linear. The table is ordered without regard to case, so a
// binary search with plain string comparison would miss names: "Hankaku" stands before
// "HKdla-B5-H", though 'a' sorts after 'K' by byte.
int32_t PredefinedCMapIndex(const std::string& Name) {
  const auto It = std::find_if(PredefinedCMapNames.begin(), PredefinedCMapNames.end(),
                               [&](const char* Entry) { return Name == Entry; });
  // The added 1 keeps 0 free for "not found": "78-EUC-H" at offset 0 gives 1.
  return It == PredefinedCMapNames.end() ? 0 : static_cast<int32_t>(It - PredefinedCMapNames.begin()) + 1;
}

std::string PredefinedCMapProgram(int32_t Index) {
  // This also rejects the 0 that PredefinedCMapIndex returns for an unknown name, so its result
  // can be passed in unchecked if the caller handles the exception.
  if (Index < 1 || Index > kPredefinedCMapCount)
    throw EResNotFound("Resource " + std::to_string(kPredefinedCMapBase + Index) + " not found");
  return FlateDecompress(std::string(FindRawResource(kPredefinedCMapBase + Index)));
}

// The returned list is the cached one itself, not a copy, so a change made through the reference
// is seen by later callers.
TYztWordPairList& GetCodePageCIDTable(int32_t CodePage) {
  static std::array<std::unique_ptr<TYztWordPairList>, 4> Slots;
  size_t Slot = 0;
  // Slot 0 serves every code page without a case below, so 932 and 1252 return the same list.
  int32_t Resource = 11932;
  switch (CodePage) {
    case 936: Slot = 1; Resource = 11936; break;
    case 949: Slot = 2; Resource = 11949; break;
    case 950: Slot = 3; Resource = 11950; break;
    default: break;
  }
  if (!Slots[Slot]) {
    const std::string Data = FlateDecompress(std::string(FindRawResource(Resource)));
    auto List = std::make_unique<TYztWordPairList>();
    // The position of a word is its CID and the little-endian word is the Unicode value: bytes 42
    // 30 at offset 4 give the pair (2, 0x3042). An odd last byte is ignored, and the limit on I /
    // 2 keeps the CID from wrapping at 16 bits.
    for (size_t I = 0; I + 1 < Data.size() && I / 2 <= 0xFFFF; I += 2)
      List->Add(static_cast<uint16_t>(I / 2),
                static_cast<uint16_t>(static_cast<uint8_t>(Data[I]) | static_cast<uint8_t>(Data[I + 1]) << 8));
    List->Sort();
    // Stored only once complete, so an exception while loading leaves the slot empty and the next
    // call tries again.
    Slots[Slot] = std::move(List);
  }
  return *Slots[Slot];
}
