/*
 * Takes a snapshot of the document's list sizes, owned pointers and trailer, and can later cut the
 * record list back to it. ScratchBegun comes first, CanReleaseScratch tells whether nothing but
 * appended records has changed, ReleasingScratch undoes those, and ScratchEnded closes the span.
 * The page tree is taken through the same four steps.
 */
#include <algorithm>

#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "document/TPDFPageTree.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStructure.h"

void TPDFDocument::ScratchBegun() {
  FScratch.Open = true;
  FScratch.Decoded.clear();
  FScratch.RecordsEdited = false;
  FScratch.Records = FIndObjList.size();
  FScratch.Added = 0;
  FScratch.MaxObjNum = FMaxObjNum;
  FScratch.Size = FTrailer != nullptr ? As<TPDFNumeric>(FTrailer->FindValueByKeyName("Size", false)) : nullptr;
  // The value is kept beside the pointer because ReleasingScratch writes it back into the same
  // numeric object.
  FScratch.SizeValue = FScratch.Size != nullptr ? FScratch.Size->AsDouble() : 0.0;
  FScratch.Fonts = FFonts.size();
  FScratch.Images = FImages.size();
  FScratch.ObjectStreams = FObjectStreams.size();
  FScratch.Form = FAcroForm.get();
  FScratch.XMP = FXMP.get();
  FScratch.Trailer = FTrailer;
  FScratch.PageTree = FPageTree.get();
  if (FPageTree != nullptr) FPageTree->ScratchBegun();
}

bool TPDFDocument::CanReleaseScratch() {
  // Lists and caches that keep pointers into the arena must be as they were;
  // the records may only have grown by AddIndObj.
  return FScratch.Open && !FScratch.RecordsEdited && FIndObjList.size() == FScratch.Records + FScratch.Added &&
         FFonts.size() == FScratch.Fonts && FImages.size() == FScratch.Images &&
         FObjectStreams.size() == FScratch.ObjectStreams && FAcroForm.get() == FScratch.Form &&
         FXMP.get() == FScratch.XMP && FTrailer == FScratch.Trailer && FPageTree.get() == FScratch.PageTree &&
         (FPageTree == nullptr || FPageTree->CanReleaseScratch());
}

void TPDFDocument::ReleasingScratch() {
  // A record parsed again later gives the same object anew.
  for (TPDFIndObj* Rec : FScratch.Decoded) Rec->Forget();
  // Added records sit at the end, so they are dropped from there. With 10 records at the start and
  // 3 added, positions 12, 11 and 10 go.
  if (FScratch.Added > 0) {
    while (FIndObjList.size() > FScratch.Records) DropLastRecord();
    FMaxObjNum = FScratch.MaxObjNum;
    if (FScratch.Size != nullptr) FScratch.Size->SetTo(FScratch.SizeValue);
  }
  if (FPageTree != nullptr) FPageTree->ReleasingScratch();
}

void TPDFDocument::ScratchEnded() {
  FScratch.Open = false;
  FScratch.Decoded.clear();
  FScratch.Added = 0;
  if (FPageTree != nullptr) FPageTree->ScratchEnded();
}

void TPDFDocument::DropLastRecord() {
  // FIndObjKey holds positions in FIndObjList and runs parallel to FIndObjIndex, which is sorted
  // by object number.
  const int32_t Key = static_cast<int32_t>(FIndObjList.size() - 1);
  const int32_t ObjNum = FIndObjList.back()->FObjNum;
  // A new record mostly took the highest number: it is the index's last,
  // found without a search.
  auto It = !FIndObjKey.empty() && FIndObjKey.back() == Key
                ? FIndObjIndex.end() - 1
                : std::lower_bound(FIndObjIndex.begin(), FIndObjIndex.end(), ObjNum);
  // Several records may share an object number, so the key decides which entry goes. Both arrays
  // lose the same place, which keeps them parallel.
  for (; It != FIndObjIndex.end() && *It == ObjNum; ++It) {
    const auto At = It - FIndObjIndex.begin();
    if (FIndObjKey[static_cast<size_t>(At)] != Key) continue;
    FIndObjIndex.erase(It);
    FIndObjKey.erase(FIndObjKey.begin() + At);
    break;
  }
  FIndObjList.pop_back();
}
