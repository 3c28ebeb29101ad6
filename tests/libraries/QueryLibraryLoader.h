#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Loads a query library by file name, as an outside program does, and calls
// its exports by name with the calling convention of the build.
#if defined(__i386__)
#define QUERY_CALL __attribute__((stdcall))
#else
#define QUERY_CALL
#endif

using TIntegerExport = int32_t(QUERY_CALL*)(const char16_t*);
using TTextExport = const char16_t*(QUERY_CALL*)(const char16_t*);
using TPageExport = int32_t(QUERY_CALL*)(const char16_t*, int32_t);

class TQueryLibrary {
public:
  explicit TQueryLibrary(const std::string& LibraryPath);
  ~TQueryLibrary();
  TQueryLibrary(const TQueryLibrary&) = delete;
  TQueryLibrary& operator=(const TQueryLibrary&) = delete;

  bool Loaded() const { return FHandle != nullptr; }
  // Null when the library has no export of that name.
  void* Symbol(const std::string& Name) const;

  // The export's answer for Path; a text answer is copied at once and turned
  // to UTF-8, an integer answer to its decimal digits.
  std::string Call(const std::string& Name, bool TextAnswer, const std::u16string& Path) const;
  // A page export's answer for Path and PageNumber, as decimal digits.
  std::string CallPage(const std::string& Name, const std::u16string& Path, int32_t PageNumber) const;

private:
  void* FHandle = nullptr;
};

struct TExportInfo {
  const char* Library;  // "Brisolt", "Quendle" or "Varnhelm"
  const char* Name;
  bool TextAnswer;
};

// Every export the libraries carry that reads the raw file text, in library order.
extern const TExportInfo AllExports[17];

struct TFacadeExportInfo {
  const char* Library;
  const char* Name;
  bool TextAnswer;
  bool PageArgument;  // a page number follows the path
};

// Every export that loads the document through the facade, in library order.
extern const std::vector<TFacadeExportInfo> FacadeExports;

// The answer of a facade export; page exports are asked for PageNumber.
std::string CallFacadeExport(const TQueryLibrary& Library, const TFacadeExportInfo& Export,
                             const std::u16string& Path, int32_t PageNumber = 1);

// The path of the built library file of that name.
std::string QueryLibraryPath(const std::string& Library);

std::u16string ToU16(const std::string& Utf8);
