#pragma once

#include <cstdint>

// Bit n of TPDFExtraPermissions is enumerator n.
enum TPDFExtraPermission : uint8_t { ppCanFillFields = 0, ppCanCopyAccess = 1, ppCanAssemble = 2, ppCanPrintFull = 3 };
