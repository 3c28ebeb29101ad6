/*
 * Keeps a set of open documents and answers calls about the selected one. The constructor adds a
 * blank document and selects it; each successful load adds another and selects that. Documents and
 * fonts leave as handles, an index into FIntCasts plus a fixed mark, and a handle that comes back
 * is looked up there, then checked against the held documents or the selected document's fonts
 * before it is selected. Selecting a document also resets the selected image and font, while page
 * and text calls go on to the page tree and its painter. A failed load leaves a code that
 * LastErrorCode reads and clears.
 */
#include "facade/TTrelliq.h"

#include "document/TPDFDocument.h"
#include "document/TPDFFont.h"
#include "document/TPDFPageTree.h"
#include "document/TPDFPainter.h"
#include "document/TPDFStdFont.h"
#include "document/TPDFStorageMode.h"
#include "facade/SecurityInfoCodes.h"
#include "platform/CodePage1252.h"
#include "platform/ComApartment.h"
#include "platform/TTrelliqWideFileStream.h"
#include "platform/WideFiles.h"
#include "syntax/text/PDFDates.h"
#include "syntax/text/UTFConverters.h"

#include <algorithm>
#include <bit>

namespace {

// Written as the producer and creator of the blank document.
constexpr const char16_t* kLibraryBanner = u"Velmora Trelliq Library 11.15 (https://trelliq.example.org)";

// Millimetres and inches per point, as the exact doubles the design fixes
// (the first is one unit in the last place above 25.4 / 72).
const double kMillimetresPerPoint = std::bit_cast<double>(uint64_t{0x3FD693E93E93E93F});
// Multiplying by this turns points into inches: a 612-point width gives 8.5.
const double kInchesPerPoint = std::bit_cast<double>(uint64_t{0x3F8C71C71C71C71C});

// Index and the facade's handle bits.
constexpr int32_t kHandleMark = TTrelliq::HandleBase;
// The low 27 bits, which the mark leaves clear, so 0x58000003 splits into the mark and index 3.
constexpr int32_t kHandleIndexMask = 0x07FFFFFF;

// The facts the security codes are decided from.
TSecurityFacts SecurityFactsOf(TPDFDocument& Document) {
  TSecurityFacts facts;
  facts.Encrypted = static_cast<int32_t>(Document.GetEncrypted());
  // The remaining facts are read only for the standard handler; otherwise their defaults stand.
  if (facts.Encrypted != peEncrypted) {
    return facts;
  }
  const TPDFEncryption& record = Document.Security().Encryption();
  facts.KeyLength = Document.EncryptionStrength();
  facts.Algorithm = Document.EncryptionAlgorithm();
  facts.Revision = record.R;
  facts.Permissions = Document.PermissionsKey();
  facts.HasUserPassword = Document.HasUserPassword();
  facts.HasOwnerPassword = Document.HasOwnerPassword();
  facts.IsUserPassword = Document.IsUserPassword();
  facts.IsOwnerPassword = Document.IsOwnerPassword();
  return facts;
}

// Both pointer kinds become one untyped address, so a single map can key documents and fonts.
const void* Identity(const std::variant<TPDFDocument*, TPDFFont*>& Object) {
  return std::visit([](auto* Pointer) { return static_cast<const void*>(Pointer); }, Object);
}

}  // namespace

TTrelliq::TTrelliq() {
  FLastErrorCode = ecNone;
  FDefaultDecodeMode = 2;
  FTempPath = GetTempDirectory();
  const int32_t started = CoInitializeThread();
  // 0 and 1 are COM's two success results, and both need a matching uninitialise call.
  FNeedCoUninit = started == 0 || started == 1;

  auto blank = std::make_unique<TPDFDocument>();
  blank->SetDecodeMode(FDefaultDecodeMode);
  blank->CreateBlank();
  blank->SetInfo("Producer", kLibraryBanner, smString);
  blank->SetInfo("Creator", kLibraryBanner, smString);
  blank->SetInfo("CreationDate", UTF8ToWide(CurrentPDFDate()), smString);
  blank->SetInfo("ModDate", UTF8ToWide(CurrentPDFDate()), smString);
  TPDFDocument* document = blank.get();
  FDocs.push_back(std::move(blank));
  // The order matters: SelectDocument accepts only a document already in FDocs, and SelectPage
  // dereferences FSelDoc, which is null until then.
  SelectDocument(CastToID(document));
  SelectPage(1);
}

TTrelliq::~TTrelliq() {
  // Freeing one document must not keep the others alive.
  for (auto& document : FDocs) {
    try {
      document.reset();
    } catch (...) {
    }
  }
  // The documents are freed by now, before COM is closed for the thread.
  if (FNeedCoUninit) {
    CoUninitializeThread();
  }
}

int32_t TTrelliq::LoadFromFile(const std::u16string& FileName, const std::u16string& Password) {
  FLastErrorCode = ecNone;
  int32_t result = 0;
  if (WideFileExists(FileName)) {
    try {
      // Read access; other processes may read but not write while it is open.
      const auto stream = CreateWideFileStream(FileName, 0x20);
      result = LoadFromStream(*stream, Password);
    } catch (...) {
      FLastErrorCode = ecLoadFailed;
      result = 0;
    }
  }
  if (result == 1) {
    // LoadFromStream has just made the new document the selected one, so the name lands there.
    FSelDoc->SetSourceFileName(FileName);
  } else if (FLastErrorCode == ecNone) {
    // Only a blank code is filled in: a missing file ends as 401, while the 404 of a wrong
    // password is kept.
    FLastErrorCode = ecLoadFailed;
  }
  return result;
}

int32_t TTrelliq::LoadFromStream(TStream& InStream, const std::u16string& Password) {
  FLastErrorCode = ecNone;
  auto document = std::make_unique<TPDFDocument>();
  document->SetDecodeMode(FDefaultDecodeMode);
  const TYztLoadResult loaded = document->LoadFromStream(InStream, Password);
  // The document joins FDocs only once loaded; on failure it is destroyed on return and the
  // earlier selection stays.
  if (loaded == lrOkay) {
    // Taken before the move, which leaves the unique_ptr empty.
    TPDFDocument* added = document.get();
    FDocs.push_back(std::move(document));
    SelectDocument(CastToID(added));
    return 1;
  }
  FLastErrorCode = loaded == lrWrongPassword ? ecWrongPassword : ecLoadFailed;
  return 0;
}

int32_t TTrelliq::LastErrorCode() {
  const int32_t code = FLastErrorCode;
  FLastErrorCode = ecNone;
  return code;
}

// Entries are appended and not removed, so an object keeps its index and asking again gives the
// same handle. The blank document is registered first and gets index 0, handle 0x58000000.
int32_t TTrelliq::CastToID(THandleTarget Object) {
  const void* identity = Identity(Object);
  if (identity == nullptr) {
    return 0;
  }
  const auto found = FHandleIndex.find(identity);
  if (found != FHandleIndex.end()) {
    return kHandleMark + found->second;
  }
  // The index part of a handle has 27 bits; beyond them nothing more is named.
  if (FIntCasts.size() > static_cast<std::size_t>(kHandleIndexMask)) {
    return 0;
  }
  const auto index = static_cast<int32_t>(FIntCasts.size());
  FIntCasts.push_back(Object);
  FHandleIndex.emplace(identity, index);
  return kHandleMark + index;
}

const TTrelliq::THandleTarget* TTrelliq::CastFromID(int32_t ID) const {
  // Zero, the handle for nothing, fails here, as does any number lacking a mark bit; 0x58000002
  // passes and gives index 2.
  if ((ID & kHandleMark) != kHandleMark) {
    return nullptr;
  }
  const auto index = static_cast<std::size_t>(ID & kHandleIndexMask);
  return index < FIntCasts.size() ? &FIntCasts[index] : nullptr;
}

TPDFDocument* TTrelliq::DocumentFromID(int32_t ID) const {
  const THandleTarget* target = CastFromID(ID);
  if (target == nullptr) {
    return nullptr;
  }
  // A font's handle holds the other alternative, so it yields null rather than a wrongly typed
  // pointer.
  TPDFDocument* const* document = std::get_if<TPDFDocument*>(target);
  return document != nullptr ? *document : nullptr;
}

TPDFFont* TTrelliq::FontFromID(int32_t ID) const {
  const THandleTarget* target = CastFromID(ID);
  if (target == nullptr) {
    return nullptr;
  }
  TPDFFont* const* font = std::get_if<TPDFFont*>(target);
  return font != nullptr ? *font : nullptr;
}

int32_t TTrelliq::SelectDocument(int32_t DocumentID) {
  TPDFDocument* document = DocumentFromID(DocumentID);
  // The handle table does not own its objects, so the pointer is compared with the held documents
  // before it is used.
  if (document == nullptr ||
      std::none_of(FDocs.begin(), FDocs.end(), [document](const auto& held) { return held.get() == document; })) {
    return 0;
  }
  FSelDoc = document;
  // Image and font are both replaced, with null if there is none, so neither keeps pointing into
  // the document selected before.
  FSelImage = document->ImageCount() > 0 ? document->Image(0) : nullptr;
  FSelFont = document->GetFontCount() > 0 ? document->GetFont(0) : nullptr;
  return 1;
}

int32_t TTrelliq::SelectPage(int32_t PageNumber) {
  TPDFPageTree* tree = FSelDoc->PageTree();
  if (tree == nullptr) {
    return 0;
  }
  tree->SetPage(PageNumber);
  // The tree's page is read back, so a number it did not take gives 0.
  const int32_t result = tree->Page() == PageNumber ? 1 : 0;
  // Read first because SelectFont puts the painter at size 12; a size of 9 is put back afterwards.
  // If no font is selected, SetTextSize brings in Helvetica.
  const double size = GetTextSize();
  SelectFont(SelectedFont());
  if (size > 0) {
    SetTextSize(size);
  }
  return result;
}

int32_t TTrelliq::SetMeasurementUnits(int32_t MeasurementUnits) {
  switch (MeasurementUnits) {
    case 1:
      FSelDoc->SetScale(kMillimetresPerPoint);
      break;
    case 2:
      FSelDoc->SetScale(kInchesPerPoint);
      break;
    default:
      FSelDoc->SetScale(1.0);
      break;
  }
  return 1;
}

// The width is scaled on each call, so a change of unit shows at once: 595 points in millimetres
// give about 209.9.
double TTrelliq::PageWidth() {
  TPDFPageTree* tree = FSelDoc->PageTree();
  return tree == nullptr ? 0.0 : tree->GetPageWidth() * FSelDoc->Scale();
}

double TTrelliq::PageHeight() {
  TPDFPageTree* tree = FSelDoc->PageTree();
  return tree == nullptr ? 0.0 : tree->GetPageHeight() * FSelDoc->Scale();
}

int32_t TTrelliq::PageCount() {
  TPDFPageTree* tree = FSelDoc->PageTree();
  return tree == nullptr ? 0 : tree->GetPageCount();
}

int32_t TTrelliq::ContentStreamCount() {
  TPDFPageTree* tree = FSelDoc->PageTree();
  return tree == nullptr ? 0 : tree->GetLayerCount();
}

int32_t TTrelliq::FindFonts() { return FSelDoc->FindFonts(); }

int32_t TTrelliq::GetFontID(int32_t Index) {
  // Callers count from 1 and the document from 0, so index 1 asks for font 0.
  if (Index < 1 || Index > FSelDoc->GetFontCount()) {
    return 0;
  }
  return CastToID(FSelDoc->GetFont(Index - 1));
}

int32_t TTrelliq::SelectFont(int32_t FontID) {
  TPDFFont* font = FontFromID(FontID);
  // A valid handle is not enough: the selected document must also recognise the font.
  if (font == nullptr || !FSelDoc->IsFont(font)) {
    return 0;
  }
  FSelFont = font;
  if (TPDFPageTree* tree = FSelDoc->PageTree()) {
    // The painter starts the font at size 12, so a caller wanting another size must set it after
    // selecting.
    tree->UseFont(font);
    tree->Painter()->SelectFont(font, 12);
  }
  return 1;
}

int32_t TTrelliq::SelectedFont() { return FSelFont == nullptr ? 0 : CastToID(FSelFont); }

std::u16string TTrelliq::FontName() {
  if (FSelFont == nullptr) {
    return std::u16string();
  }
  // The name's bytes are read in the 8-bit code page.
  std::u16string name;
  // The cast to uint8_t matters because char may be signed: byte 0xE4 must go in as 228, not -28.
  for (char c : FSelFont->FontName()) {
    name += CP1252ToWide(static_cast<uint8_t>(c));
  }
  return name;
}

int32_t TTrelliq::GetFontIsEmbedded() {
  return FSelFont != nullptr && FSelFont->GetFontIsEmbedded() == 1 ? 1 : 0;
}

int32_t TTrelliq::HasFontResources() { return FSelDoc->HasFontResources(0) ? 1 : 0; }

int32_t TTrelliq::AddStandardFont(int32_t StandardFontID) {
  // Values outside the standard fonts make no font.
  if (StandardFontID < sfCourier || StandardFontID > sfZapfDingbats) {
    return 0;
  }
  TPDFFont* font = FSelDoc->NewStdFont(static_cast<TPDFStdFont>(StandardFontID));
  if (font == nullptr) {
    return 0;
  }
  const int32_t handle = CastToID(font);
  // Adding also selects, so the new font becomes current at size 12.
  SelectFont(handle);
  return handle;
}

void TTrelliq::EnsureTextFont() {
  // A selected font counts only while the document has fonts; otherwise Helvetica is added and
  // selected.
  if (FSelFont == nullptr || FSelDoc->GetFontCount() == 0) {
    AddStandardFont(sfHelvetica);
  }
}

double TTrelliq::GetTextSize() {
  TPDFPageTree* tree = FSelDoc->PageTree();
  return tree == nullptr ? 0.0 : tree->Painter()->FTextSize;
}

int32_t TTrelliq::SetTextSize(double TextSize) {
  EnsureTextFont();
  TPDFPageTree* tree = FSelDoc->PageTree();
  // Tested after EnsureTextFont, which can fail to make a font and leave none selected.
  if (FSelFont == nullptr || tree == nullptr) {
    return 0;
  }
  tree->Painter()->SelectFont(FSelFont, TextSize);
  return 1;
}

int32_t TTrelliq::SecurityInfo(int32_t SecurityItem) {
  FLastErrorCode = ecNone;
  // The facts are gathered afresh on each call, so the answer follows the document's current
  // state.
  return SecurityInfoCode(SecurityFactsOf(*FSelDoc), SecurityItem);
}
