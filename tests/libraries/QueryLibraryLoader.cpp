/*
 * Opens a shared library at run time, looks its exports up by name and returns their answers as
 * strings. CallFacadeExport picks CallPage or Call from a table row, and both get the address from
 * Symbol before casting it to a function type. The cast is unchecked, so the flags in the two
 * tables must agree with the exports' real signatures. A failed load throws nothing here; it shows
 * in Loaded() or as a "no export" error from a call.
 */
#include "libraries/QueryLibraryLoader.h"

#include <dlfcn.h>

#include <stdexcept>

// The header repeats the size 17: an extra row here does not compile, while a missing one leaves a
// last entry with null names.
const TExportInfo AllExports[17] = {
    {"Brisolt", "GetPDFColourStyle", false}, {"Brisolt", "GetPDFPageLayout", false},
    {"Brisolt", "GetPDFPageMode", false},    {"Brisolt", "GetPDFA", true},
    {"Brisolt", "GetPDFE", true},            {"Brisolt", "GetPDFX", true},
    {"Brisolt", "GetPDFUA", true},           {"Brisolt", "GetPDFVT", true},
    {"Brisolt", "GetFERD", true},            {"Quendle", "GetPDFImageCount", false},
    {"Quendle", "GetPDFfwView", false},      {"Quendle", "GetPDFImages", false},
    {"Quendle", "GetPDFjs", false},          {"Quendle", "GetPDFrdf", false},
    {"Quendle", "GetPDFDocid", true},        {"Quendle", "GetPDFCompression", true},
    {"Varnhelm", "PDFSignature", false},
};

// Rows with PageArgument set keep TextAnswer false, because CallFacadeExport sends them to
// CallPage, which takes the answer as an integer.
const std::vector<TFacadeExportInfo> FacadeExports = {
    {"Brisolt", "GetPDFPageWidth", false, true},   {"Brisolt", "GetPDFPageHeight", false, true},
    {"Brisolt", "GetPDFFormat", false, true},      {"Brisolt", "GetPDFLayerCount", false, false},
    {"Brisolt", "GetPDFeFonts", true, false},      {"Quendle", "GetPDFPageCount", false, false},
    {"Quendle", "GetAttCount", false, false},      {"Quendle", "GetPDFbmCount", false, false},
    {"Quendle", "GetPDFffCount", false, false},    {"Quendle", "GetPDFwwwlinks", true, false},
    {"Varnhelm", "GetPDFPrintA", false, false},
    {"Varnhelm", "GetPDFChangeA", false, false},   {"Varnhelm", "GetPDFCopyA", false, false},
    {"Varnhelm", "GetPDFCommentA", false, false},  {"Varnhelm", "GetPDFFFieldA", false, false},
    {"Varnhelm", "GetPDFContentA", false, false},  {"Varnhelm", "GetPDFDocAssemblyA", false, false},
    {"Varnhelm", "GetPDFUPassw", false, false},    {"Varnhelm", "GetPDFMPassw", false, false},
    {"Varnhelm", "GetPDFSecMethod", false, false}, {"Varnhelm", "GetPDFEncLevel", false, false},
};

std::string CallFacadeExport(const TQueryLibrary& Library, const TFacadeExportInfo& Export,
                             const std::u16string& Path, int32_t PageNumber) {
  return Export.PageArgument ? Library.CallPage(Export.Name, Path, PageNumber)
                             : Library.Call(Export.Name, Export.TextAnswer, Path);
}

std::string QueryLibraryPath(const std::string& Library) {
  if (Library == "Brisolt") {
    return BRISOLT_LIBRARY;
  }
  if (Library == "Quendle") {
    return QUENDLE_LIBRARY;
  }
  if (Library == "Varnhelm") {
    return VARNHELM_LIBRARY;
  }
  throw std::invalid_argument("unknown library " + Library);
}

// RTLD_NOW resolves all undefined symbols at load, so a missing one fails here and not in the
// middle of a call. RTLD_LOCAL keeps this library's symbols from satisfying references in
// libraries loaded later.
TQueryLibrary::TQueryLibrary(const std::string& LibraryPath)
    : FHandle(dlopen(LibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

TQueryLibrary::~TQueryLibrary() {
  if (FHandle != nullptr) {
    dlclose(FHandle);
  }
}

void* TQueryLibrary::Symbol(const std::string& Name) const {
  // The null check matters: glibc takes a null handle as RTLD_DEFAULT and would search the whole
  // process for the name.
  return FHandle == nullptr ? nullptr : dlsym(FHandle, Name.c_str());
}

std::string TQueryLibrary::Call(const std::string& Name, bool TextAnswer,
                                const std::u16string& Path) const {
  void* symbol = Symbol(Name);
  if (symbol == nullptr) {
    throw std::runtime_error("no export " + Name);
  }
  if (!TextAnswer) {
    return std::to_string(reinterpret_cast<TIntegerExport>(symbol)(Path.c_str()));
  }
  const char16_t* answer = reinterpret_cast<TTextExport>(symbol)(Path.c_str());
  // Throwing keeps a null answer apart from an empty text, which returns "".
  if (answer == nullptr) {
    throw std::runtime_error(Name + " answered a null pointer");
  }
  std::string utf8;
  for (; *answer != 0; ++answer) {
    // Below 0x80 one UTF-16 unit is one UTF-8 byte, so the cast loses nothing; a unit such as 0xE9
    // would need two bytes and throws.
    if (*answer >= 0x80) {
      throw std::runtime_error(Name + " answered a character outside US-ASCII");
    }
    utf8 += static_cast<char>(*answer);
  }
  return utf8;
}

std::string TQueryLibrary::CallPage(const std::string& Name, const std::u16string& Path, int32_t PageNumber) const {
  void* symbol = Symbol(Name);
  if (symbol == nullptr) {
    throw std::runtime_error("no export " + Name);
  }
  return std::to_string(reinterpret_cast<TPageExport>(symbol)(Path.c_str(), PageNumber));
}

std::u16string ToU16(const std::string& Utf8) {
  // Test paths and texts are ASCII apart from the cases that build their own.
  return std::u16string(Utf8.begin(), Utf8.end());
}
