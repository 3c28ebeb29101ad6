/*
 * Decodes the raw bytes of a stream by running the filters its dictionary names, in their listed
 * order, each on the output of the one before. Names and parameters are collected first, with
 * indirect references followed, and are then paired by index. All filters draw on one byte budget,
 * so a long chain cannot produce the full cap at every stage. Filters without a decoder here are
 * skipped and leave the data unchanged.
 */
#include "syntax/filters/PDFFilterDispatch.h"

#include <vector>

#include "syntax/filters/ASCII85.h"
#include "syntax/filters/ASCIIHex.h"
#include "syntax/filters/Flate.h"
#include "syntax/filters/LZW.h"
#include "syntax/filters/RunLength.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"

namespace {

TPDFObject* Resolve(TPDFObject* Obj, const TPDFFindObjectEvent& Lookup) {
  TPDFIndRef* Ref = As<TPDFIndRef>(Obj);
  if (Ref == nullptr) return Obj;
  // A given Lookup replaces the reference's own Obj() entirely; there is no second try if it finds
  // nothing.
  return Lookup ? Lookup(Ref) : Ref->Obj();
}

std::vector<std::string> FilterNames(const TPDFDictionary& Dict, const TPDFFindObjectEvent& Lookup) {
  std::vector<std::string> Names;
  TPDFObject* Filter = Resolve(Dict.FindValueByKeyName("Filter", false), Lookup);
  if (const TPDFName* Name = As<TPDFName>(Filter)) {
    Names.push_back(Name->Name());
  } else if (const TPDFArray* List = As<TPDFArray>(Filter)) {
    for (TPDFObject* Item : List->Items()) {
      if (const TPDFName* ItemName = As<TPDFName>(Resolve(Item, Lookup))) Names.push_back(ItemName->Name());
    }
  }
  return Names;
}

// References are resolved as those of /Filter are, at both levels.
std::vector<const TPDFDictionary*> FilterParms(const TPDFDictionary& Dict, size_t FilterCount,
                                               const TPDFFindObjectEvent& Lookup) {
  // The list has exactly one slot per filter, null where no parameters apply, so the decoding loop
  // can index it without a bounds check.
  std::vector<const TPDFDictionary*> Parms(FilterCount, nullptr);
  // The presence of the key decides, not its value: "DP" is read only when "DecodeParms" is
  // absent.
  TPDFObject* Value = Resolve(Dict.FindValueByKeyName(Dict.FindIndexByKeyName("DecodeParms") >= 0 ? "DecodeParms" : "DP", false),
                              Lookup);
  if (const TPDFDictionary* Single = As<TPDFDictionary>(Value)) {
    if (FilterCount > 0) Parms[0] = Single;
  } else if (const TPDFArray* List = As<TPDFArray>(Value)) {
    for (size_t I = 0; I < FilterCount && I < List->Items().size(); ++I)
      Parms[I] = As<TPDFDictionary>(Resolve(List->Items()[I], Lookup));
  }
  return Parms;
}

template <class TParms>
TParms ReadPredictorParms(const TPDFDictionary* Parms) {
  // Without a dictionary the defaults of TParms itself apply.
  TParms Result;
  if (Parms != nullptr) {
    Result.Predictor = Parms->GetIntegerFor("Predictor", 1);
    Result.Colors = Parms->GetIntegerFor("Colors", 1);
    Result.BitsPerComponent = Parms->GetIntegerFor("BitsPerComponent", 8);
    Result.Columns = Parms->GetIntegerFor("Columns", 1);
  }
  return Result;
}

std::string ApplyFilter(const std::string& Name, const std::string& Data, const TPDFDictionary* Parms, int64_t Cap) {
  if (Name == "FlateDecode" || Name == "Fl") {
    const auto FlateParms = ReadPredictorParms<TPDFFlateParms>(Parms);
    // Predictor values below 2 mean no prediction, so the row settings are ignored and the data is
    // only inflated.
    if (Parms == nullptr || FlateParms.Predictor < 2) return FlateDecompress(Data, Cap);
    return FlateDecompressPredicted(Data, FlateParms, Cap);
  }
  if (Name == "RunLengthDecode" || Name == "RL") return RunLengthDecodeString(Data, Cap);
  if (Name == "ASCII85Decode" || Name == "A85") return ASCII85DecodeString(Data, Cap);
  // HexDecodeString insists on both brackets, so they are added here. Data that brings its own end
  // mark, such as "4865>", becomes "<4865>>" and stops at the first ">".
  if (Name == "ASCIIHexDecode") return HexDecodeString("<" + Data + ">", Cap);
  if (Name == "LZWDecode") {
    TPDFLZWDecompressor Decompressor;
    Decompressor.SetFillOrder(foTop);
    Decompressor.SetInitialCodeSize(9);
    bool EarlyChange = true;
    if (Parms != nullptr) {
      // Early change stays on when the entry is absent or not numeric; a number other than 1 turns
      // it off.
      if (const TPDFNumeric* Value = As<TPDFNumeric>(Parms->FindValueByKeyName("EarlyChange", true)))
        EarlyChange = Value->AsInteger() == 1;
    }
    Decompressor.SetEarlyChange(EarlyChange);
    return Decompressor.Decompress(Data, ReadPredictorParms<TPDFLZWParms>(Parms), Cap);
  }
  return Data;
}

// Must list the same names as ApplyFilter: a name added only there would never reach its decoder,
// because the loop in DecodeStreamData skips it.
bool IsKnownFilter(const std::string& Name) {
  return Name == "FlateDecode" || Name == "Fl" || Name == "RunLengthDecode" || Name == "RL" ||
         Name == "ASCII85Decode" || Name == "A85" || Name == "ASCIIHexDecode" || Name == "LZWDecode";
}

}  // namespace

std::string DecodeStreamData(const std::string& Raw, const TPDFDictionary* Dict, const TPDFFindObjectEvent& Lookup,
                             int64_t Cap) {
  // Without a dictionary or filter names the raw data is returned whole; Cap limits only what
  // filters produce.
  if (Dict == nullptr) return Raw;
  const std::vector<std::string> Names = FilterNames(*Dict, Lookup);
  if (Names.empty()) return Raw;
  const std::vector<const TPDFDictionary*> Parms = FilterParms(*Dict, Names.size(), Lookup);
  std::string Data = Raw;
  int64_t Budget = ClampDecodeCap(Cap);
  for (size_t I = 0; I < Names.size(); ++I) {
    if (!IsKnownFilter(Names[I])) continue;  // image and crypt filters pass the data on
    Data = ApplyFilter(Names[I], Data, Parms[I], Budget);
    // Intermediate results count too: with a cap of 100, a first filter that gives 60 bytes leaves
    // 40 for the second.
    Budget -= static_cast<int64_t>(Data.size());
    if (Budget < 0) Budget = 0;
  }
  return Data;
}
