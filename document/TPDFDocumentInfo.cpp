// The blank document, the information dictionary, free catalog entries, the
// XMP metadata and its mirror of the information entries, the tagged-PDF mark
// and the PDF/A mode with its output intent.
#include "document/TPDFDocument.h"

#include "crypto/MD5.h"
#include "document/TPDFPageTree.h"
#include "document/TVelmoraPDFLibraryXMP.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "syntax/filters/Flate.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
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

namespace {

// Number of the resource that AddOutputIntent unpacks with Flate and embeds as the output profile.
constexpr int32_t kSRGBProfileResource = 12101;

// Keys of the information dictionary that are not listed as custom keys.
constexpr std::string_view kStandardInfoKeys = "/Author/Title/Subject/Keywords/Creator/Producer/CreationDate/ModDate";
// Keys of the catalog that are not listed as custom keys. "OuputIntents" is
// spelt so on purpose: a catalog's /OutputIntents counts as a custom key.
constexpr std::string_view kStandardCatalogKeys =
    "/Type/Version/Pages/PageLabels/Names/Dests/ViewerPreferences/PageLayout/PageMode/Outlines/Threads/"
    "OpenAction/AA/URI/AcroForm/Metadata/StructTreeRoot/MarkInfo/Lang/SpiderInfo/OuputIntents/PieceInfo/"
    "OCProperties/Perms/Legal";

// A string's raw bytes, a stream's decoded data, else empty.
std::string RawValue(TPDFObject* Value) {
  if (const TPDFString* text = As<TPDFString>(Value)) {
    return text->AsString();
  }
  if (const TPDFStream* stream = As<TPDFStream>(Value)) {
    return stream->GetDecodedStream();
  }
  return std::string();
}

// Stores Value under Key as a literal string: a stream there is emptied and
// replaced, a string there changes in place.
void StoreString(TPDFDictionary* Dict, const std::string& Key, const std::string& Value) {
  // The lookup follows references, so a string held as an object of its own is changed where it is
  // stored and keeps its object number. Anything else that refers to that object sees the new
  // value too.
  TPDFObject* current = Dict->FindValueByKeyName(Key, true);
  if (TPDFString* text = As<TPDFString>(current)) {
    text->SetTo(Value);
    return;
  }
  // Deleting the entry below only drops the dictionary's link to the stream. Emptying the stream
  // first keeps the old text from living on in the detached object.
  if (TPDFStream* stream = As<TPDFStream>(current)) {
    stream->SetTo(std::string(), false);
  }
  Dict->DeleteEntryByKeyName(Key);
  Dict->Add(Key, Dict->Owner()->NewString(Value, smLiteral));
}

// The keys of Dict whose "/" + key does not occur in Standard, each in double
// quotes and followed by ",".
std::string CustomKeys(const TPDFDictionary* Dict, std::string_view Standard) {
  std::string result;
  for (const TPDFEntry& entry : Dict->Entries()) {
    const std::string key = entry.Key != nullptr ? entry.Key->Name() : std::string();
    // The slash in front ties the match to the start of a listed name: a key "Date" is custom
    // although "CreationDate" ends in it, because "/Date" is not in the list.
    if (Standard.find("/" + key) == std::string_view::npos) {
      result += "\"" + key + "\",";
    }
  }
  return result;
}

}  // namespace

// Tests for the entry itself without following a reference. RemoveInfo, SetRawCatalogInfo and
// SetMetadata use this as their guard and leave the stored objects alone when it is true. A
// missing trailer counts as not encrypted.
bool TPDFDocument::HasEncryptEntry() const {
  return FTrailer != nullptr && FTrailer->FindValueByKeyName("Encrypt", false) != nullptr;
}

// Replaces whatever was loaded with a new document of one empty page. The XMP object is dropped
// along with the old content, so that the next EnsureXMP starts from the new catalog and not from
// the previous document's metadata.
bool TPDFDocument::CreateBlank() {
  ClearDocument();
  FXMP.reset();
  FVersion = "1.4";
  TPDFStructure& arena = *FStructure;
  TPDFDictionary* info = arena.NewDictionary();
  TPDFDictionary* catalog = arena.NewDictionary();
  TPDFDictionary* pages = arena.NewDictionary();
  TPDFDictionary* page = arena.NewDictionary();
  TPDFDictionary* resources = arena.NewDictionary();

  // The reference to the page node is made before the node has any entries, because the page needs
  // it as /Parent while the node in turn needs the page in /Kids. The catalog uses the same
  // reference.
  TPDFIndRef* pagesRef = NewObjRef(pages);
  page->Add("Type", arena.NewCommonName("Page"));
  page->Add("Parent", pagesRef);
  // 612 by 792 points is US Letter: 8.5 and 11 inches at 72 points to the inch.
  page->Add("MediaBox", arena.NewIntArray({0, 0, 612, 792}));
  page->Add("CropBox", arena.NewIntArray({0, 0, 612, 792}));
  page->Add("Resources", resources);
  TPDFArray* procSet = arena.NewArray();
  for (const char* name : {"PDF", "Text", "ImageB", "ImageC", "ImageI"}) {
    procSet->Add(arena.NewName(name));
  }
  resources->Add("ProcSet", procSet);

  pages->Add("Type", arena.NewCommonName("Pages"));
  // Has to agree with the single kid added below.
  pages->Add("Count", arena.NewNumeric(1));
  TPDFArray* kids = arena.NewArray();
  kids->Add(NewObjRef(page));
  pages->Add("Kids", kids);

  catalog->Add("Type", arena.NewCommonName("Catalog"));
  catalog->Add("Pages", pagesRef);

  // The /ID: the MD5 digest of the local date and time as a number.
  const TClockReading now = ReadClock();
  // The zone offset is in minutes and the clock in milliseconds, so an offset of 120 adds
  // 7,200,000. The product is formed in 64 bits.
  const double localDate = UnixMillisecondsToDateTime(now.UTCMilliseconds +
                                                      int64_t{now.ZoneOffsetMinutes} * 60000);
  TPDFString* id = arena.NewString(MD5ToRawString(MD5OfString(FloatToStrA(localDate))), smHex);
  TPDFArray* ids = arena.NewArray();
  // A new file has no earlier revision, so both halves of the identifier are the same.
  ids->Add(id);
  ids->Add(id);

  FTrailer->DeleteEntryByKeyName("Root");
  FTrailer->Add("Root", NewObjRef(catalog));
  FTrailer->DeleteEntryByKeyName("Info");
  FTrailer->Add("Info", NewObjRef(info));
  FTrailer->DeleteEntryByKeyName("ID");
  FTrailer->Add("ID", ids);

  // The tree is bound only now that the trailer leads to the new catalog. Page 1 then becomes the
  // selected page, which methods such as RotatePage work on.
  BindPageTree(GetPagesDict());
  if (FPageTree != nullptr) {
    FPageTree->SetPage(1);
  }
  // Leaves the PDF/A mode that SetPDFAMode may have set for the previous document.
  FPDFAMode = 0;
  return true;
}

// Does not return null: if /Info is missing or is not a dictionary, an empty one is registered and
// put in the trailer. Plain reads such as GetRawInfo and GetInfoKeys come through here as well, so
// they can add an /Info entry to the document.
TPDFDictionary* TPDFDocument::GetInfoDict() {
  if (TPDFDictionary* info = As<TPDFDictionary>(FTrailer->FindValueByKeyName("Info", true))) {
    return info;
  }
  TPDFDictionary* info = FStructure->NewDictionary();
  TPDFIndRef* ref = NewObjRef(info);
  FTrailer->DeleteEntryByKeyName("Info");
  FTrailer->Add("Info", ref);
  return info;
}

// A missing key and a value that is neither string nor stream both read as an empty string, so the
// result does not tell whether the key exists.
std::string TPDFDocument::GetRawInfo(const std::string& Key) {
  return RawValue(GetInfoDict()->FindValueByKeyName(Key, true));
}

std::u16string TPDFDocument::GetInfo(const std::string& Key) { return PDFTextStringToWide(GetRawInfo(Key)); }

// Writes the value twice: into the information dictionary, and into the XMP object when the key is
// one that XMP mirrors. Other keys reach the dictionary alone. The XMP change stays in FXMP, where
// GetMetadata finds it; the catalog's /Metadata stream is not rewritten here.
void TPDFDocument::SetInfo(const std::string& Key, const std::u16string& Value, TPDFStorageMode Mode) {
  EnsureXMP();
  // "dc:subject" is an XMP property without a counterpart among the information entries, so it
  // must not become a key of the dictionary.
  if (Key != "dc:subject") {
    SetRawInfo(Key, WideToPDFTextString(Value), Mode);
  }
  TVelmoraPDFLibraryXMP& xmp = *FXMP;
  if (Key == "Title") {
    xmp.SetTitle(Value);
  } else if (Key == "Author") {
    xmp.SetAuthor(Value);
  } else if (Key == "Subject") {
    xmp.SetSubject(Value);
  } else if (Key == "Keywords") {
    xmp.SetKeywords(Value);
  } else if (Key == "Creator") {
    xmp.SetCreator(Value);
  } else if (Key == "Producer") {
    xmp.SetProducer(Value);
  } else if (Key == "CreationDate") {
    xmp.SetCreationDate(Value);
  } else if (Key == "ModDate") {
    xmp.SetModDate(Value);
  } else if (Key == "dc:subject") {
    xmp.SetDCSubject(Value);
  }
}

// The storage mode has no effect here: a value that is not yet a string is stored as a literal one
// whatever the caller asks for.
void TPDFDocument::SetRawInfo(const std::string& Key, const std::string& Value, TPDFStorageMode) {
  StoreString(GetInfoDict(), Key, Value);
}

// Returns without a sign to the caller when the document has an /Encrypt entry. A stream value is
// emptied before its entry goes, for the same reason as in StoreString.
void TPDFDocument::RemoveInfo(const std::string& Key) {
  if (HasEncryptEntry()) {
    return;
  }
  TPDFDictionary* info = GetInfoDict();
  if (TPDFStream* stream = As<TPDFStream>(info->FindValueByKeyName(Key, true))) {
    stream->SetTo(std::string(), false);
  }
  info->DeleteEntryByKeyName(Key);
}

std::string TPDFDocument::GetInfoKeys() {
  std::string keys = CustomKeys(GetInfoDict(), kStandardInfoKeys);
  // Drops the comma after the last key, so that keys A and B give "A","B". The test is needed
  // because pop_back on an empty string is undefined.
  if (!keys.empty()) {
    keys.pop_back();
  }
  return keys;
}

std::string TPDFDocument::GetRawCatalogInfo(const std::string& Key) {
  return RawValue(GetRootDict()->FindValueByKeyName(Key, true));
}

std::u16string TPDFDocument::GetCatalogInfo(const std::string& Key) {
  return PDFTextStringToWide(GetRawCatalogInfo(Key));
}

void TPDFDocument::SetCatalogInfo(const std::string& Key, const std::u16string& ValueW, TPDFStorageMode Mode) {
  SetRawCatalogInfo(Key, WideToPDFTextString(ValueW), Mode);
}

// The storage mode matters here, unlike in SetRawInfo: smString stores a literal string, the other
// modes a stream. Nothing is written when the document has an /Encrypt entry.
void TPDFDocument::SetRawCatalogInfo(const std::string& Key, const std::string& Value, TPDFStorageMode Mode) {
  if (HasEncryptEntry()) {
    return;
  }
  TPDFDictionary* catalog = GetRootDict();
  // An empty value means removal in every mode, so an empty string cannot be stored through this
  // method.
  if (Value.empty()) {
    catalog->DeleteEntryByKeyName(Key);
    return;
  }
  if (Mode == smString) {
    StoreString(catalog, Key, Value);
    return;
  }
  const bool compress = Mode == smCompressedStream;
  // An existing stream is refilled in place, which keeps its object number and any other
  // references to it valid.
  if (TPDFStream* stream = As<TPDFStream>(catalog->FindValueByKeyName(Key, true))) {
    stream->SetTo(Value, compress);
    return;
  }
  TPDFStream* stream = FStructure->NewStream(std::string(), false);
  stream->SetTo(Value, compress);
  // PDF allows streams only as indirect objects, so the catalog gets a reference and not the
  // stream itself.
  TPDFIndRef* ref = NewObjRef(stream);
  catalog->DeleteEntryByKeyName(Key);
  catalog->Add(Key, ref);
}

// Unlike GetInfoKeys, this keeps the comma after the last key.
std::string TPDFDocument::GetCatalogKeys() { return CustomKeys(GetRootDict(), kStandardCatalogKeys); }

// Once FXMP exists it is the answer, and the catalog's stream is no longer consulted. Before that,
// the stream counts only if it is labelled /Type /Metadata and /Subtype /XML; otherwise the result
// is empty.
std::string TPDFDocument::GetMetadata() {
  if (FXMP != nullptr) {
    return FXMP->SaveToString();
  }
  const TPDFStream* stream = As<TPDFStream>(GetRootDict()->FindValueByKeyName("Metadata", true));
  if (stream == nullptr) {
    return std::string();
  }
  const TPDFDictionary* dict = stream->Dictionary();
  const TPDFName* type = As<TPDFName>(dict->FindValueByKeyName("Type", false));
  const TPDFName* subtype = As<TPDFName>(dict->FindValueByKeyName("Subtype", false));
  // The spelling "SubType" is accepted as a fallback when reading. SetMetadata writes "Subtype".
  if (subtype == nullptr) {
    subtype = As<TPDFName>(dict->FindValueByKeyName("SubType", false));
  }
  if (type == nullptr || type->Name() != "Metadata" || subtype == nullptr || subtype->Name() != "XML") {
    return std::string();
  }
  return stream->GetDecodedStream();
}

// With an /Encrypt entry the catalog stays as it is, but FXMP is replaced all the same, so
// GetMetadata returns the new packet in both cases.
void TPDFDocument::SetMetadata(const std::string& NewXMP) {
  if (!HasEncryptEntry()) {
    TPDFDictionary* catalog = GetRootDict();
    TPDFStream* stream = As<TPDFStream>(catalog->FindValueByKeyName("Metadata", true));
    if (stream == nullptr) {
      stream = FStructure->NewStream(std::string(), false);
      TPDFIndRef* ref = NewObjRef(stream);
      catalog->DeleteEntryByKeyName("Metadata");
      catalog->Add("Metadata", ref);
    }
    // Both labels are written afresh even on an existing stream, since GetMetadata rejects a
    // stream without them.
    TPDFDictionary* dict = stream->Dictionary();
    dict->DeleteEntryByKeyName("Type");
    dict->Add("Type", FStructure->NewName("Metadata"));
    dict->DeleteEntryByKeyName("Subtype");
    dict->Add("Subtype", FStructure->NewName("XML"));
    // Stored uncompressed, so that programs which scan a file for its XMP packet can read it
    // without decoding streams.
    stream->SetTo(NewXMP, false);
  }
  FXMP = std::make_unique<TVelmoraPDFLibraryXMP>();
  FXMP->LoadFromString(NewXMP);
}

// Answers for "dc:subject" alone; any other key gives an empty string. The last argument is
// ignored, as it is in SetXMPInformation.
std::u16string TPDFDocument::GetXMPInformation(const std::u16string& Key, const std::u16string&) {
  EnsureXMP();
  return Key == u"dc:subject" ? FXMP->DCSubject() : std::u16string();
}

bool TPDFDocument::SetXMPInformation(const std::u16string& Key, const std::u16string& Value,
                                     const std::u16string&) {
  EnsureXMP();
  if (Key != u"dc:subject") {
    return false;
  }
  FXMP->SetDCSubject(Value);
  return true;
}

// Needs a /MarkInfo dictionary whose /Marked is a direct boolean. If either is missing or of
// another kind, the document counts as untagged.
bool TPDFDocument::IsTaggedPDF() {
  const TPDFDictionary* mark = As<TPDFDictionary>(GetRootDict()->FindValueByKeyName("MarkInfo", true));
  if (mark == nullptr) {
    return false;
  }
  const TPDFBoolean* marked = As<TPDFBoolean>(mark->FindValueByKeyName("Marked", false));
  return marked != nullptr && marked->AsBoolean();
}

void TPDFDocument::SetMarkInfo(bool NewMarkInfo) {
  TPDFDictionary* mark = GetRootDict()->EnsureDictFor("MarkInfo");
  mark->DeleteEntryByKeyName("Marked");
  mark->Add("Marked", FStructure->NewBoolean(NewMarkInfo));
}

// Accepts mode 2 alone, and only while FPDFAModePossible is set; a refused call changes nothing.
// Success also writes the PDF/A identification into the XMP object.
bool TPDFDocument::SetPDFAMode(int32_t NewMode) {
  if (!FPDFAModePossible || NewMode != 2) {
    return false;
  }
  FPDFAMode = 2;
  EnsureXMP();
  FXMP->SetPDFAID(u"1B");
  return true;
}

// The argument is ignored: the intent is built from the embedded sRGB profile in each case.
void TPDFDocument::AddOutputIntent(const std::string&) {
  TPDFDictionary* catalog = GetRootDict();
  TPDFArray* intents = As<TPDFArray>(catalog->FindValueByKeyName("OutputIntents", true));
  if (intents == nullptr) {
    intents = FStructure->NewArray();
    catalog->DeleteEntryByKeyName("OutputIntents");
    catalog->Add("OutputIntents", intents);
  }
  // Clearing first means that repeated calls leave one intent, not a growing list. An existing
  // array is reused and loses the intents it had.
  intents->Clear();
  TPDFStream* profile = FStructure->NewStream(FlateDecompress(std::string(FindRawResource(kSRGBProfileResource))),
                                              false);
  // An ICC profile stream must state its number of colour components, which is 3 for RGB.
  profile->Dictionary()->Add("N", FStructure->NewNumeric(3));
  TPDFDictionary* intent = FStructure->NewDictionary();
  intent->Add("Type", FStructure->NewName("OutputIntent"));
  intent->Add("S", FStructure->NewName("GTS_PDFA1"));
  intent->Add("OutputConditionIdentifier", FStructure->NewString("sRGB", smLiteral));
  intent->Add("DestOutputProfile", NewObjRef(profile));
  intents->Add(intent);
}

// Loads at most once. A later change to the catalog's stream by another route, such as
// SetRawCatalogInfo, is not picked up while FXMP exists; SetMetadata replaces the object and
// CreateBlank drops it.
void TPDFDocument::EnsureXMP() {
  if (FXMP == nullptr) {
    // Read before the object exists: then the catalog's stream answers.
    const std::string metadata = GetMetadata();
    FXMP = std::make_unique<TVelmoraPDFLibraryXMP>();
    FXMP->LoadFromString(metadata);
  }
}
