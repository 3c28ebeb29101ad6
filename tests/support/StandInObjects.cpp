#include "support/StandInObjects.h"

#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"

StandInObjects::StandInObjects(const std::map<int32_t, std::string>& Objects) {
  for (const auto& [Num, Text] : Objects) Doc.SetObjectText(Num, Text);
}

TPDFDictionary* StandInObjects::Dict(int32_t Num) { return As<TPDFDictionary>(Doc.Lookup(Num)); }

TPDFIndRef* StandInObjects::Ref(int32_t Num) { return Doc.Structure().NewIndirectRef(Num, 0); }

std::string StandInObjects::Entry(int32_t Num, const char* Key) {
  const TPDFObject* Value = Dict(Num)->FindValueByKeyName(Key, false);
  return Value != nullptr ? Value->Output() : "nil";
}
