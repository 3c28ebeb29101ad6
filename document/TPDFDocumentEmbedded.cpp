/*
 * Reads and edits two name trees below the catalog's /Names dictionary, embedded files and named
 * destinations, and builds the file specifications and destination arrays stored in them. Read
 * paths look a tree up and accept that it is missing, while AttachFile and NewNamedDestination
 * make it first. An embedded file is addressed by its position counted from 1, which is turned
 * into a key, then a reference, then the file specification and at last its /EF stream. Making a
 * file specification or a destination does not enter it in a tree: that is a second call.
 * Positions follow the keys, so adding, removing or retitling an entry can shift the index of
 * others.
 */
#include "document/TPDFDocument.h"

#include <memory>
#include <set>

#include "platform/CodePage1252.h"
#include "platform/FileTimes.h"
#include "platform/TTrelliqWideFileStream.h"
#include "platform/WideFiles.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/ByteStringUtils.h"
#include "syntax/text/PDFDates.h"
#include "syntax/text/PDFTextStrings.h"
#include "syntax/trees/NameNumberTrees.h"
#include "syntax/trees/TPDFNameTree.h"

namespace {

constexpr uint16_t kReadDenyWrite = 0x20;

// Widens byte by byte. The cast to uint8_t matters where char is signed: byte 0xE9 would otherwise
// arrive as a negative number instead of 233.
std::u16string AnsiToWide(const std::string& Bytes) {
  std::u16string Result;
  Result.reserve(Bytes.size());
  for (const char C : Bytes) Result += CP1252ToWide(static_cast<uint8_t>(C));
  return Result;
}

// Follows one reference and passes a direct object through, because a name tree value may be
// either.
TPDFObject* Resolved(TPDFObject* Obj) {
  if (auto* Ref = As<TPDFIndRef>(Obj)) return Ref->Obj();
  return Obj;
}

// The name tree under the catalog's /Names entry Key, made empty when missing.
TPDFDictionary* EnsureNameTreeRoot(TPDFDictionary* Catalog, const std::string& Key) {
  // The empty /Names array goes in just when the root was made here. An existing root may keep its
  // entries under /Kids, so it is left as it is.
  bool Added = false;
  TPDFDictionary* Root = Catalog->EnsureDictFor("Names")->EnsureDictFor(Key, &Added);
  if (Added) Root->Add("Names", Root->Owner()->NewArray());
  return Root;
}

}  // namespace

// Answers nullptr when /Names or the entry below it is missing or is no dictionary. It does not
// make either of them; callers that need the tree to exist use EnsureNameTreeRoot.
TPDFDictionary* TPDFDocument::GetNamesEntry(const std::string& Key) {
  const auto* Names = As<TPDFDictionary>(GetRootDict()->FindValueByKeyName("Names", true));
  return Names != nullptr ? As<TPDFDictionary>(Names->FindValueByKeyName(Key, true)) : nullptr;
}

int32_t TPDFDocument::EmbeddedFileCount() {
  TPDFDictionary* Files = GetNamesEntry("EmbeddedFiles");
  if (Files == nullptr) return 0;
  return TPDFNameTree(FStructure.get(), Files).KeyCount();
}

// Goes from position to key and from key to value. The reference comes back as the tree holds it,
// not followed, and an index outside 1 to KeyCount gives nullptr.
TPDFIndRef* TPDFDocument::GetEmbeddedFile(int32_t Index) {
  TPDFDictionary* Files = GetNamesEntry("EmbeddedFiles");
  if (Files == nullptr) return nullptr;
  TPDFNameTree Tree(FStructure.get(), Files);
  if (Index < 1 || Index > Tree.KeyCount()) return nullptr;
  return Tree.FindKey(Tree.KeyName(Index));
}

// The shared way from an index to the file specification dictionary. Title may be nullptr;
// otherwise it receives the decoded key, even when the value behind that key then turns out to be
// no dictionary.
TPDFDictionary* TPDFDocument::EmbeddedFileSpec(int32_t Index, std::u16string* Title) {
  TPDFDictionary* Files = GetNamesEntry("EmbeddedFiles");
  if (Files == nullptr || Index < 1) return nullptr;
  TPDFNameTree Tree(FStructure.get(), Files);
  if (Index > Tree.KeyCount()) return nullptr;
  const std::string Key = Tree.KeyName(Index);
  if (Title != nullptr) *Title = PDFTextStringToWide(Key);
  TPDFIndRef* Value = Tree.FindKey(Key);
  return Value != nullptr ? As<TPDFDictionary>(Value->Obj()) : nullptr;
}

// Collects the texts and the stream in one pass. A nullptr result does not mean the texts are
// empty: a specification without a usable /EF stream still fills them. Title and Description are
// not cleared here, so a caller should pass empty strings to tell a missing value from an old one.
TPDFStream* TPDFDocument::GetEmbeddedFileStream(int32_t Index, std::u16string& FileName, std::u16string& Title,
                                                std::u16string& Description) {
  FileName.clear();
  const TPDFDictionary* Spec = EmbeddedFileSpec(Index, &Title);
  if (Spec == nullptr) return nullptr;
  if (const auto* Desc = As<TPDFString>(Spec->FindValueByKeyName("Desc", true))) Description = Desc->AsTextString();
  // The mere presence of /UF decides. If it is there but is no string, FileName stays empty and /F
  // is not consulted.
  if (Spec->FindValueByKeyName("UF", false) != nullptr) {
    if (const auto* UF = As<TPDFString>(Spec->FindValueByKeyName("UF", true))) FileName = UF->AsTextString();
  } else if (const auto* F = As<TPDFString>(Spec->FindValueByKeyName("F", true))) {
    FileName = AnsiToWide(F->AsString());
  }
  const auto* EF = As<TPDFDictionary>(Spec->FindValueByKeyName("EF", true));
  return EF != nullptr ? As<TPDFStream>(EF->FindValueByKeyName("F", true)) : nullptr;
}

// Tags 1, 5 and 7 come from the specification and its key, so they work without a stream; tags 2
// to 4 read the stream's dictionary and need one.
std::u16string TPDFDocument::GetEmbeddedFileStrProperty(int32_t Index, int32_t Tag) {
  std::u16string FileName, Title, Description;
  const TPDFStream* Stream = GetEmbeddedFileStream(Index, FileName, Title, Description);
  switch (Tag) {
    case 1:
      return FileName;
    case 5:
      return Title;
    case 7:
      return Description;
    case 2:
    case 3:
    case 4: {
      if (Stream == nullptr) return {};
      const TPDFDictionary* Dict = Stream->Dictionary();
      if (Tag == 2) {
        const auto* Subtype = As<TPDFName>(Dict->FindValueByKeyName("Subtype", true));
        return Subtype != nullptr ? PDFTextStringToWide(Subtype->Name()) : std::u16string();
      }
      const auto* Params = As<TPDFDictionary>(Dict->FindValueByKeyName("Params", true));
      const auto* Date =
          Params != nullptr ? As<TPDFString>(Params->FindValueByKeyName(Tag == 3 ? "CreationDate" : "ModDate", true))
                            : nullptr;
      // The date is returned as the text stored in the file, not parsed or reformatted.
      return Date != nullptr ? Date->AsTextString() : std::u16string();
    }
    default:
      return {};
  }
}

// Both accepted tags read the /Size recorded in /Params, not the length of the data. A result of 0
// can therefore mean an empty file, a missing entry or a bad index.
int32_t TPDFDocument::GetEmbeddedFileIntProperty(int32_t Index, int32_t Tag) {
  if (Tag != 5 && Tag != 6) return 0;
  std::u16string FileName, Title, Description;
  const TPDFStream* Stream = GetEmbeddedFileStream(Index, FileName, Title, Description);
  if (Stream == nullptr) return 0;
  const auto* Params = As<TPDFDictionary>(Stream->Dictionary()->FindValueByKeyName("Params", true));
  const auto* Size = Params != nullptr ? As<TPDFNumeric>(Params->FindValueByKeyName("Size", true)) : nullptr;
  return Size != nullptr ? Size->AsInteger() : 0;
}

std::string TPDFDocument::GetEmbeddedFileContentToString(int32_t Index) {
  std::u16string FileName, Title, Description;
  const TPDFStream* Stream = GetEmbeddedFileStream(Index, FileName, Title, Description);
  return Stream != nullptr ? Stream->GetDecodedStream() : std::string();
}

// The file is read completely before the first object is made, so a file that cannot be read
// leaves the document unchanged.
TPDFIndRef* TPDFDocument::MakeEmbeddedFileSpec(const std::u16string& FileName, const std::string& MIMEType) {
  std::string Data;
  TFileTimes Times;
  try {
    std::unique_ptr<TTrelliqWideFileStream> File = CreateWideFileStream(FileName, kReadDenyWrite);
    const int64_t Size = File->GetSize();
    // Guards the conversion to size_t and the resize below against a negative or unrepresentable
    // size.
    if (Size < 0 || static_cast<uint64_t>(Size) > Data.max_size()) return nullptr;
    Data.resize(static_cast<size_t>(Size));
    if (Size > 0) File->ReadBuffer(Data.data(), Size);
  } catch (const std::exception&) {
    return nullptr;
  }
  // Missing file times do not stop the embedding: both dates are then formatted from millisecond
  // 0.
  if (!ReadFileTimes(FileName, Times)) Times.CreationUTC = Times.LastWriteUTC = 0;
  TPDFStructure* S = FStructure.get();
  TPDFStream* Stream = S->NewStream(Data, true);
  TPDFDictionary* Params = S->NewDictionary();
  // Counts the file's own bytes, whatever length the stream's stored data has.
  Params->Add("Size", S->NewNumeric(static_cast<double>(Data.size())));
  Params->Add("CreationDate", S->NewString(FormatPDFDate(UnixMillisecondsToDateTime(Times.CreationUTC), true), smLiteral));
  Params->Add("ModDate", S->NewString(FormatPDFDate(UnixMillisecondsToDateTime(Times.LastWriteUTC), true), smLiteral));
  Stream->Dictionary()->Add("Params", Params);
  Stream->Dictionary()->Add("Subtype", S->NewName(MIMEType));
  // PDF streams must be indirect objects, so the stream is registered first and /EF holds its
  // reference.
  TPDFIndRef* StreamRef = NewObjRef(Stream);
  TPDFDictionary* Spec = S->NewDictionary();
  Spec->Add("Type", S->NewName("Filespec"));
  Spec->Add("UF", S->NewTextString(FileName));
  Spec->Add("F", S->NewString(WideToAnsi(FileName), smLiteral));
  TPDFDictionary* EF = S->NewDictionary();
  EF->Add("F", StreamRef);
  Spec->Add("EF", EF);
  // The specification is now an indirect object but not listed yet; AttachFile puts its reference
  // in the tree.
  return NewObjRef(Spec);
}

// Title becomes the key byte for byte, and EmbeddedFileSpec later decodes it as a PDF text string.
// A title already in use is refused and its entry stays as it was.
bool TPDFDocument::AttachFile(const std::string& Title, TPDFIndRef* EmbeddedFile) {
  if (EmbeddedFile == nullptr) return false;
  TPDFStructure* S = FStructure.get();
  TPDFDictionary* Files = EnsureNameTreeRoot(GetRootDict(), "EmbeddedFiles");
  TPDFNameTree Tree(S, Files);
  if (Tree.HasKey(Title)) return false;
  // The tree gets a reference object of its own, separate from the caller's, with the same
  // numbers.
  Tree.AddKey(Title, S->NewIndirectRef(EmbeddedFile->ObjNum, EmbeddedFile->GenNum));
  return true;
}

bool TPDFDocument::RemoveEmbeddedFile(int32_t Index) {
  TPDFDictionary* Files = GetNamesEntry("EmbeddedFiles");
  if (Files == nullptr || Index < 1) return false;
  TPDFNameTree Tree(FStructure.get(), Files);
  if (Index > Tree.KeyCount()) return false;
  const std::string Key = Tree.KeyName(Index);
  TPDFIndRef* Value = Tree.FindKey(Key);
  if (Value == nullptr) return false;
  // Deleting the key removes just the tree entry, so the stream's data is emptied as well. This
  // comes first because the way to the stream leads through the entry's value.
  if (const auto* Spec = As<TPDFDictionary>(Value->Obj()))
    if (const auto* EF = As<TPDFDictionary>(Spec->FindValueByKeyName("EF", true)))
      if (auto* Stream = As<TPDFStream>(EF->FindValueByKeyName("F", true))) Stream->SetTo("", false);
  Tree.DeleteKey(Key);
  return true;
}

// For tags 1, 5 and 7 the answer tells whether NewValue differs from the current text, which is
// why the current values are read first. Tags 2 to 4 replace an existing entry of the right type
// and do not add a missing one.
bool TPDFDocument::SetEmbeddedFileStrProperty(int32_t Index, int32_t Tag, const std::u16string& NewValue) {
  std::u16string FileName, Title, Description;
  TPDFStream* Stream = GetEmbeddedFileStream(Index, FileName, Title, Description);
  switch (Tag) {
    case 1:
      if (NewValue == FileName) return false;
      SetEmbeddedFileName(Index, NewValue);
      return true;
    case 5:
      if (NewValue == Title) return false;
      SetEmbeddedTitle(Index, NewValue);
      return true;
    case 7:
      if (NewValue == Description) return false;
      SetEmbeddedDescription(Index, NewValue);
      return true;
    default:
      break;
  }
  if (Stream == nullptr) return false;
  TPDFDictionary* Dict = Stream->Dictionary();
  if (Tag == 2) {
    if (As<TPDFName>(Dict->FindValueByKeyName("Subtype", true)) == nullptr) return false;
    // A new name: name objects may be shared.
    Dict->PurgeKey("Subtype");
    Dict->Add("Subtype", FStructure->NewName(WideToPDFTextString(NewValue)));
    return true;
  }
  if (Tag == 3 || Tag == 4) {
    const auto* Params = As<TPDFDictionary>(Dict->FindValueByKeyName("Params", true));
    auto* Date = Params != nullptr
                     ? As<TPDFString>(Params->FindValueByKeyName(Tag == 3 ? "CreationDate" : "ModDate", true))
                     : nullptr;
    if (Date == nullptr) return false;
    Date->SetToTextString(NewValue);
    return true;
  }
  return false;
}

// Updates whichever of /F and /UF exist as strings, so that readers of either see the same name; a
// missing one is not added. The strings are edited in place, hence the explicit change mark on the
// dictionary that holds them.
void TPDFDocument::SetEmbeddedFileName(int32_t Index, const std::u16string& NewFileName) {
  TPDFDictionary* Spec = EmbeddedFileSpec(Index, nullptr);
  if (Spec == nullptr) return;
  if (auto* F = As<TPDFString>(Spec->FindValueByKeyName("F", true))) F->SetTo(WideToLatin1Bytes(NewFileName));
  if (auto* UF = As<TPDFString>(Spec->FindValueByKeyName("UF", true))) UF->SetToTextString(NewFileName);
  Spec->SetChanged(true);
}

void TPDFDocument::SetEmbeddedDescription(int32_t Index, const std::u16string& NewDescription) {
  TPDFDictionary* Spec = EmbeddedFileSpec(Index, nullptr);
  if (Spec == nullptr) return;
  // Three cases: a missing /Desc is added, a string is edited in place, and a value of another
  // type is left alone.
  if (Spec->FindValueByKeyName("Desc", false) == nullptr) {
    Spec->Add("Desc", FStructure->NewTextString(NewDescription));
  } else if (auto* Desc = As<TPDFString>(Spec->FindValueByKeyName("Desc", true))) {
    Desc->SetToTextString(NewDescription);
    Spec->SetChanged(true);
  }
}

// The title is the tree key itself, so a new title means a new entry for the same object and the
// removal of the old one.
void TPDFDocument::SetEmbeddedTitle(int32_t Index, const std::u16string& NewTitle) {
  TPDFDictionary* Files = GetNamesEntry("EmbeddedFiles");
  if (Files == nullptr || Index < 1) return;
  TPDFNameTree Tree(FStructure.get(), Files);
  if (Index > Tree.KeyCount()) return;
  const std::string Key = Tree.KeyName(Index);
  const std::string NewKey = WideToPDFTextString(NewTitle);
  TPDFIndRef* Value = Tree.FindKey(Key);
  // The same title would be inserted and then deleted.
  if (Value == nullptr || NewKey == Key) return;
  Tree.AddKey(NewKey, FStructure->NewIndirectRef(Value->ObjNum, Value->GenNum));
  // A second tree object is built here, after the insertion, so the deletion does not rely on one
  // set up before the tree changed.
  TPDFNameTree(FStructure.get(), Files).DeleteKey(Key);
}

// The catalog's own /Dests dictionary is asked first and wins over the name tree when both know
// the name. The result may be an array or a dictionary with the array under /D; it is not
// unwrapped here.
TPDFObject* TPDFDocument::GetNamedDestination(const std::string& DestName) {
  if (const auto* Dests = As<TPDFDictionary>(GetRootDict()->FindValueByKeyName("Dests", true)))
    if (TPDFObject* Dest = Dests->FindValueByKeyName(DestName, true)) return Dest;
  TPDFDictionary* Tree = GetNamesEntry("Dests");
  return Tree != nullptr ? Resolved(NameTreeLookup(Tree, DestName)) : nullptr;
}

TPDFArray* TPDFDocument::GetAnnotDest(TPDFIndRef* AnnotRef) {
  const auto* Annot = AnnotRef != nullptr ? As<TPDFDictionary>(AnnotRef->Obj()) : nullptr;
  if (Annot == nullptr) return nullptr;
  // /Dest takes precedence: once it is present, /A is not looked at, even if /Dest leads to no
  // array.
  if (TPDFObject* Dest = Annot->FindValueByKeyName("Dest", true)) {
    if (const auto* Name = As<TPDFString>(Dest)) {
      TPDFDictionary* Tree = GetNamesEntry("Dests");
      if (Tree == nullptr) return nullptr;
      Dest = Resolved(NameTreeLookup(Tree, Name->AsString()));
      // A named destination may be wrapped in a dictionary that holds the array under /D.
      if (const auto* Wrapper = As<TPDFDictionary>(Dest)) Dest = Wrapper->FindValueByKeyName("D", true);
    }
    return As<TPDFArray>(Dest);
  }
  const auto* Action = As<TPDFDictionary>(Annot->FindValueByKeyName("A", true));
  if (Action == nullptr) return nullptr;
  const auto* S = As<TPDFName>(Action->FindValueByKeyName("S", true));
  // For GoToR the array describes a place in another file, so its first element is not a page of
  // this document.
  if (S == nullptr || (S->Name() != "GoTo" && S->Name() != "GoToR")) return nullptr;
  return As<TPDFArray>(Action->FindValueByKeyName("D", true));
}

// TargetPage becomes the first element as passed, so the caller decides whether it is a reference
// or a page number.
TPDFArray* TPDFDocument::CreateDestination(TPDFObject* TargetPage, int32_t Zoom, int32_t DestType, double Left,
                                           double Top, double Right, double Bottom, bool CreateReference) {
  TPDFStructure* S = FStructure.get();
  TPDFArray* Dest = S->NewArray();
  if (TargetPage != nullptr) Dest->Add(TargetPage);
  auto Name = [&](const char* N) { Dest->Add(S->NewName(N)); };
  auto Number = [&](double V) { Dest->Add(S->NewNumeric(V)); };
  switch (DestType) {
    case 1:
      Name("XYZ");
      Number(Left);
      Number(Top);
      // Zoom is a percentage and PDF wants a factor: 150 gives 1.5. Zoom 0 gives 0, which tells a
      // viewer to keep its current magnification.
      Number(Zoom / 100.0);
      break;
    case 2:
      Name("Fit");
      break;
    case 3:
      Name("FitH");
      Number(Top);
      break;
    case 4:
      Name("FitV");
      Number(Left);
      break;
    case 5:
      Name("FitR");
      // PDF's order is left, bottom, right, top, unlike the parameters. Left 10, Top 700, Right
      // 300 and Bottom 400 give 10 400 300 700.
      Number(Left);
      Number(Bottom);
      Number(Right);
      Number(Top);
      break;
    case 6:
      Name("FitB");
      break;
    case 7:
      Name("FitBH");
      Number(Top);
      break;
    case 8:
      Name("FitBV");
      Number(Left);
      break;
    default:
      break;
  }
  // Called for its effect of registering the array as an indirect object; the caller still gets
  // the array, not the reference.
  if (CreateReference) NewObjRef(Dest);
  return Dest;
}

// Obj must not be null. After the handler has registered a direct object, the numbers are read
// from the object itself, so both cases end in the same line.
TPDFIndRef* TPDFDocument::IndirectRefTo(TPDFObject* Obj) {
  if (!Obj->IsIndirect()) {
    int32_t ObjNum = 0, GenNum = 0;
    if (FStructure->OnNewIndObj) FStructure->OnNewIndObj(FStructure.get(), ObjNum, GenNum, Obj);
  }
  return FStructure->NewIndirectRef(Obj->IndObjNum(), Obj->IndGenNum());
}

bool TPDFDocument::NewNamedDestination(const std::string& Name, TPDFArray* Dest) {
  if (Dest == nullptr) return false;
  TPDFStructure* S = FStructure.get();
  TPDFDictionary* Dests = EnsureNameTreeRoot(GetRootDict(), "Dests");
  TPDFIndRef* Ref = IndirectRefTo(Dest);
  TPDFNameTree Tree(S, Dests);
  if (Tree.HasKey(Name)) {
    // An existing name is redirected by overwriting its reference in place. The answer is then
    // false, which here means that no new name was made, not that nothing changed.
    if (TPDFIndRef* Existing = Tree.FindKey(Name)) Existing->CopyRef(Ref);
    return false;
  }
  Tree.AddKey(Name, Ref);
  return true;
}

// Searches backwards from value to name by comparing object numbers, not contents: an equal array
// stored under another number does not match. A direct Dest is made indirect on the way, so this
// look-up can add an object to the document.
std::string TPDFDocument::GetDestName(TPDFArray* Dest) {
  TPDFDictionary* Dests = GetNamesEntry("Dests");
  if (Dests == nullptr || Dest == nullptr) return {};
  const TPDFIndRef* Ref = IndirectRefTo(Dest);
  TPDFNameTree Tree(FStructure.get(), Dests);
  const int32_t Count = Tree.KeyCount();
  std::set<std::string> Seen;
  for (int32_t I = 1; I <= Count; ++I) {
    const std::string Key = Tree.KeyName(I);
    // FindKey depends on the key alone, so looking up a repeated key again would bring nothing
    // new.
    if (Key.empty() || !Seen.insert(Key).second) continue;
    const TPDFIndRef* Value = Tree.FindKey(Key);
    // The first match by position wins. With "a" at object 12 and "b" and "c" both at object 15, a
    // Dest numbered 15 gives "b".
    if (Value != nullptr && Value->ObjNum == Ref->ObjNum && Value->GenNum == Ref->GenNum) return Key;
  }
  return {};
}
