#pragma once

#include <cstdint>

// Bit n of TPDFPermissions is enumerator n.
enum TPDFPermission : uint8_t { ppCanPrint = 0, ppCanCopy = 1, ppCanChange = 2, ppCanAddNotes = 3 };
