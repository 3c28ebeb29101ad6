/*
 * Writes numbers and rectangles into annotation dictionaries, changing existing objects where
 * their kind fits and purging the key before adding a new object where it does not.
 */
#include "interactive/AnnotEntries.h"

#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStructure.h"

void SetNumberEntry(TPDFDictionary* Dict, const std::string& Key, double Value) {
  if (auto* Number = As<TPDFNumeric>(Dict->FindValueByKeyName(Key, true))) {
    Number->SetTo(Value);
    Dict->SetChanged(true);
    return;
  }
  Dict->PurgeKey(Key);
  Dict->Add(Key, Dict->Owner()->NewNumeric(Value));
}

void SetRectEntry(TPDFDictionary* Dict, double Left, double Top, double Width, double Height) {
  TPDFStructure* S = Dict->Owner();
  auto* Rect = As<TPDFArray>(Dict->FindValueByKeyName("Rect", true));
  if (Rect == nullptr || Rect->Count() != 4) {
    Dict->PurgeKey("Rect");
    Rect = S->NewDoubleArray({0.0, 0.0, 0.0, 0.0});
    Dict->Add("Rect", Rect);
  }
  // PDF's y axis points up, so the bottom is Top - Height: corner (100, 700) with size 200 by 50
  // gives 100, 650, 300, 700.
  const double Values[4] = {Left, Top - Height, Left + Width, Top};
  for (int32_t I = 0; I < 4; ++I) {
    // An item that is not a number is replaced alone; its neighbours keep their objects.
    if (auto* Number = As<TPDFNumeric>(Rect->GetItemFollowed(I)))
      Number->SetTo(Values[I]);
    else
      Rect->Replace(I, S->NewNumeric(Values[I]));
  }
  Rect->SetChanged(true);
}
