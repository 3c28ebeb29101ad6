/*
 * Keeps a stream's encoded data and its dictionary in step. The setters store the data, write its
 * size to /Length and drop or replace the filter keys, so that the dictionary describes what is
 * stored. Decoding works on a copy and leaves the stored data encoded. The walks visit the
 * dictionary as a part of the stream.
 */
#include "syntax/objects/TPDFStream.h"

#include "platform/TStream.h"
#include "syntax/filters/Flate.h"
#include "syntax/filters/PDFFilterDispatch.h"
#include "syntax/text/PDFTextStrings.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/objects/TPDFTextBudget.h"

// The dictionary enters the registry before the stream does, because the arena adds the stream
// only after this constructor returns.
TPDFStream::TPDFStream(TPDFStructure* AOwner)
    : TPDFObject(AOwner), FDictionary(AOwner != nullptr ? AOwner->NewDictionary() : nullptr) {
  FSpyType = KindLetter;
}

TPDFStream::TPDFStream(TPDFStructure* AOwner, const std::string& Content, TPDFDictionary* StreamDict)
    : TPDFObject(AOwner), FDictionary(StreamDict), FStream(Content) {
  FSpyType = KindLetter;
}

void TPDFStream::SetDict(TPDFDictionary* NewDictionary) {
  // Setting the same dictionary again must not remove it. A stream takes no holder count on its
  // dictionary, so the old one can leave the registry unless some container holds it.
  if (FOwner != nullptr && FDictionary != nullptr && FDictionary != NewDictionary) FOwner->RemoveObject(FDictionary);
  FDictionary = NewDictionary;
  if (FOwner != nullptr && NewDictionary != nullptr) FOwner->NoteHold(this, NewDictionary);
  FChanged = true;
}

void TPDFStream::UpdateLength() {
  if (FDictionary == nullptr || FOwner == nullptr) return;
  const auto Size = static_cast<double>(FStream.size());
  // A reference is not followed, so a length number kept in another object is never changed from
  // here.
  if (TPDFNumeric* Length = As<TPDFNumeric>(FDictionary->FindValueByKeyName("Length", false))) {
    Length->SetTo(Size);
  } else {
    FDictionary->Add("Length", FOwner->NewNumeric(Size));
  }
}

void TPDFStream::DropFilter() {
  if (FDictionary == nullptr) return;
  FDictionary->PurgeKey("Filter");
  // Parameters of the old filters would otherwise apply to the new data.
  FDictionary->PurgeKey("DecodeParms");
  FDictionary->PurgeKey("DP");
}

void TPDFStream::SetStream(const std::string& Value) {
  FStream = Value;
  UpdateLength();
  FChanged = true;
}

void TPDFStream::SetTo(const std::string& NewStream, bool Compress) {
  if (Compress) {
    SetStream(FlateCompress(NewStream));
    // The old filter keys go before the new /Filter is added; in the other order the new one would
    // be purged as well.
    DropFilter();
    if (FDictionary != nullptr && FOwner != nullptr) FDictionary->Add("Filter", FOwner->NewName("FlateDecode"));
  } else {
    SetStream(NewStream);
    DropFilter();
  }
  FChanged = true;
}

void TPDFStream::SetToTextString(const std::u16string& NewStream, bool Compress) {
  SetTo(WideToPDFTextString(NewStream, false), Compress);
}

void TPDFStream::ReadFromStream(TStream& Stream, bool Deflate) {
  std::string Data;
  if (Stream.Seek(0, soBeginning) == 0) {
    char Buffer[65536];
    for (;;) {
      const int64_t Got = Stream.Read(Buffer, sizeof(Buffer));
      if (Got <= 0) break;
      Data.append(Buffer, static_cast<size_t>(Got));
    }
  }
  // If the seek fails or nothing is read, the stored data becomes empty and /Length 0, while the
  // filter keys stay as they were.
  FStream = Data;
  if (!Data.empty()) {
    if (Deflate) {
      FStream = FlateCompress(Data);
      DropFilter();
      if (FDictionary != nullptr && FOwner != nullptr) FDictionary->Add("Filter", FOwner->NewName("FlateDecode"));
    } else {
      DropFilter();
    }
  }
  UpdateLength();
  FChanged = true;
}

std::string TPDFStream::GetDecodedStreamWithLookup(const TPDFFindObjectEvent& Lookup, int64_t Cap) const {
  return DecodeStreamData(FStream, FDictionary, Lookup, Cap);
}

std::string TPDFStream::GetDecodedStream(int64_t Cap) const { return GetDecodedStreamWithLookup(nullptr, Cap); }

std::u16string TPDFStream::GetDecodedTextStream(int64_t Cap) const {
  return PDFTextStringToWide(GetDecodedStream(Cap));
}

void TPDFStream::PurgeWalk(TPDFVisited& Visited) {
  // Marked before going down, so that a cycle back to this stream ends here.
  if (!Visited.insert(this).second) return;
  PurgeStep(FDictionary, Visited);
  TPDFObject::PurgeWalk(Visited);
}

bool TPDFStream::HasChild(const TPDFObject* AObject) const {
  // The question is passed on to the dictionary, whose children count as the stream's.
  return FDictionary != nullptr && FDictionary->HasChild(AObject);
}

void TPDFStream::ShiftWalk(int32_t Offset, TPDFVisited& Visited) {
  if (!Visited.insert(this).second) return;
  ShiftStep(FDictionary, Offset, Visited);
  // The stream is marked as changed even when its dictionary holds no reference.
  FChanged = true;
}

std::string TPDFStream::Output() const {
  TPDFTextBudget Budget(FOwner != nullptr ? FOwner->TextBound : kDefaultDecodeCap);
  std::string Result = FDictionary != nullptr ? FDictionary->Output() : std::string("<<\n>>\n");
  Budget.Spend(Result.size() + FStream.size());
  // The two keywords with their line ends take 7 + 10 = 17 bytes, so the text is built in one
  // allocation.
  Result.reserve(Result.size() + FStream.size() + 18);
  Result += "stream\n";
  Result += FStream;
  Result += "\nendstream";
  return Result;
}
