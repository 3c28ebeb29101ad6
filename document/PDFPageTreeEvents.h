#pragma once

#include <cstdint>
#include <functional>

#include "interactive/TFindPageEvent.h"

class TPDFDictionary;

// Events through which a page tree reaches its document; an unbound event is
// an empty function and is skipped.

// Raised at the end of every selection with the selected page (maybe nullptr).
using TPDFPageAccessEvent = std::function<void(TPDFDictionary* Page)>;
// Asks the owner to decrypt indirect object ObjNum and what it refers to.
using TPDFDecryptEvent = std::function<void(int32_t ObjNum, int32_t GenNum)>;
// Asks the owner to drop indirect object ObjNum.
using TPDFDeleteObjEvent = std::function<void(int32_t ObjNum, int32_t GenNum)>;
