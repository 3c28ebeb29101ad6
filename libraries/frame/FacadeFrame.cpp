/*
 * Loads a document and puts one question to it, turning the outcome into a number or a text. Both
 * public functions go through RunFacade and differ in how FromCode presents an error code. They
 * catch exceptions outside it, so the facade and the attributes guard are already destroyed when
 * the fallback answer is made.
 */
#include "libraries/frame/FacadeFrame.h"

#include "facade/TVelmoraPDFLibrary1115.h"
#include "libraries/frame/ExportFrame.h"
#include "libraries/frame/TAttributesGuard.h"
#include "libraries/frame/TQueryErrorCode.h"

#include <memory>

int32_t ExportPageNumber(int32_t PageNumber) {
  // 99999 is kept, while 0 and 100000 both become 1.
  return PageNumber < 1 || PageNumber > 99999 ? 1 : PageNumber;
}

template <typename TAnswer, typename TQuestion, typename TFromCode>
static TAnswer RunFacade(TLibraryState& State, TFileAttributesInterface& Attributes,
                         const char16_t* FileName, const TQuestion& Question, TFromCode FromCode) {
  const std::u16string name = ExportPath(FileName);
  // A path that fails the check returns before the guard exists, so the file's attributes are not
  // touched.
  const int32_t code = CheckExportPath(name);
  if (code != 0) {
    return FromCode(code);
  }
  TAttributesGuard attributes(Attributes, TrimExportPath(name), State.SavedAttributes);
  // Freed before the attributes are restored, on every path.
  const auto facade = std::make_unique<TVelmoraPDFLibrary1115>();
  if (facade->LoadFromFile(name, std::u16string()) < 1) {
    // The error code is read while the facade still exists, and it separates a needed password
    // from other load failures.
    const int32_t error = facade->LastErrorCode();
    return FromCode(error == TTrelliq::ecWrongPassword ? qePasswordNeeded : qeLoadFailed);
  }
  return Question(*facade);
}

int32_t RunFacadeIntegerExport(TLibraryState& State, TFileAttributesInterface& Attributes,
                               const char16_t* FileName, const TFacadeIntegerQuestion& Question) {
  try {
    return RunFacade<int32_t>(State, Attributes, FileName, Question, [](int32_t Code) { return Code; });
  } catch (...) {
    return 0;
  }
}

const char16_t* RunFacadeTextExport(TLibraryState& State, TFileAttributesInterface& Attributes,
                                    const char16_t* FileName, const TFacadeTextQuestion& Question) {
  try {
    // Codes are answered as text here: a path without ".PDF" gives "9002".
    State.ResultText = RunFacade<std::u16string>(State, Attributes, FileName, Question, [](int32_t Code) {
      const std::string digits = std::to_string(Code);
      return std::u16string(digits.begin(), digits.end());
    });
  } catch (...) {
    State.ResultText.clear();
  }
  // The pointer refers to State.ResultText, so it holds only until that string is next changed.
  return State.ResultText.c_str();
}
