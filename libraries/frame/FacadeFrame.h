#pragma once

#include "libraries/frame/TLibraryState.h"
#include "platform/FileAttributesInterface.h"

#include <cstdint>
#include <functional>
#include <string>

class TTrelliq;

// The frame of an export that asks the document facade: the path checks, the
// file's attributes saved and set to the archive attribute, a facade made and
// the file loaded without a password (9004 when it cannot be loaded, 9005 when
// a password is needed), the question asked, the facade freed and the
// attributes restored. Any failure answers 0 (the empty text).

using TFacadeIntegerQuestion = std::function<int32_t(TTrelliq& Facade)>;
using TFacadeTextQuestion = std::function<std::u16string(TTrelliq& Facade)>;

// A page number outside 1 to 99999 becomes 1.
int32_t ExportPageNumber(int32_t PageNumber);

int32_t RunFacadeIntegerExport(TLibraryState& State, TFileAttributesInterface& Attributes,
                               const char16_t* FileName, const TFacadeIntegerQuestion& Question);
const char16_t* RunFacadeTextExport(TLibraryState& State, TFileAttributesInterface& Attributes,
                                    const char16_t* FileName, const TFacadeTextQuestion& Question);
