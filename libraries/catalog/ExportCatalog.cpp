/*
 * Makes exports with different signatures callable in one way: file name in, UTF-16 string out.
 * The macros turn an export into a table entry whose lambda calls it and passes the answer through
 * Digits or Copy. ExportCatalog owns the table, and FindExport searches it by name.
 */
#include "libraries/catalog/ExportCatalog.h"

#include "libraries/brisolt/Brisolt.h"
#include "libraries/quendle/Quendle.h"
#include "libraries/varnhelm/Varnhelm.h"

#include <cstdint>

namespace {

// Decimal digits and the minus sign are ASCII, so widening them one by one gives correct UTF-16.
std::u16string Digits(int32_t Answer) {
  const std::string digits = std::to_string(Answer);
  return std::u16string(digits.begin(), digits.end());
}

// The copy keeps its value when a later call overwrites the library's text buffer. A null answer
// becomes the empty string.
std::u16string Copy(const char16_t* Answer) { return Answer ? std::u16string(Answer) : std::u16string(); }

} // namespace

// #NAME makes the listed name from the identifier that is called, so the two cannot differ. The
// lambda must stay without captures to convert to the plain function pointer in TExportEntry.
#define NUMBER(LIB, NAME) {LIB, #NAME, false, [](const char16_t* F) { return Digits(NAME(F)); }}
// For exports that also take a page number, fixed here at 1 so that the file name remains the sole
// argument.
#define PAGE(LIB, NAME) {LIB, #NAME, false, [](const char16_t* F) { return Digits(NAME(F, 1)); }}
// The true sets AnswersText, which is how users of the catalog can tell text answers from numbers.
#define TEXT(LIB, NAME) {LIB, #NAME, true, [](const char16_t* F) { return Copy(NAME(F)); }}

const std::vector<TExportEntry>& ExportCatalog() {
  // Built on the first call and kept until the program ends, so pointers returned by FindExport
  // stay valid. The macro chosen must match the export's parameters and result type.
  static const std::vector<TExportEntry> catalog = {
      PAGE("Brisolt", GetPDFPageWidth),
      PAGE("Brisolt", GetPDFPageHeight),
      PAGE("Brisolt", GetPDFFormat),
      NUMBER("Brisolt", GetPDFColourStyle),
      NUMBER("Brisolt", GetPDFLayerCount),
      NUMBER("Brisolt", GetPDFPageLayout),
      NUMBER("Brisolt", GetPDFPageMode),
      TEXT("Brisolt", GetPDFeFonts),
      TEXT("Brisolt", GetPDFA),
      TEXT("Brisolt", GetPDFE),
      TEXT("Brisolt", GetPDFX),
      TEXT("Brisolt", GetPDFUA),
      TEXT("Brisolt", GetPDFVT),
      TEXT("Brisolt", GetFERD),
      NUMBER("Quendle", GetAttCount),
      NUMBER("Quendle", GetPDFPageCount),
      NUMBER("Quendle", GetPDFImageCount),
      NUMBER("Quendle", GetPDFbmCount),
      NUMBER("Quendle", GetPDFffCount),
      NUMBER("Quendle", GetPDFfwView),
      NUMBER("Quendle", GetPDFImages),
      TEXT("Quendle", GetPDFDocid),
      TEXT("Quendle", GetPDFwwwlinks),
      TEXT("Quendle", GetPDFCompression),
      NUMBER("Quendle", GetPDFjs),
      NUMBER("Quendle", GetPDFrdf),
      NUMBER("Varnhelm", GetPDFPrintA),
      NUMBER("Varnhelm", GetPDFCopyA),
      NUMBER("Varnhelm", GetPDFChangeA),
      NUMBER("Varnhelm", GetPDFCommentA),
      NUMBER("Varnhelm", GetPDFFFieldA),
      NUMBER("Varnhelm", GetPDFContentA),
      NUMBER("Varnhelm", GetPDFDocAssemblyA),
      NUMBER("Varnhelm", GetPDFUPassw),
      NUMBER("Varnhelm", GetPDFMPassw),
      NUMBER("Varnhelm", GetPDFSecMethod),
      NUMBER("Varnhelm", GetPDFEncLevel),
      NUMBER("Varnhelm", PDFSignature),
  };
  return catalog;
}

const TExportEntry* FindExport(const std::string& Name) {
  for (const auto& entry : ExportCatalog())
    if (Name == entry.Name)
      return &entry;
  return nullptr;
}
