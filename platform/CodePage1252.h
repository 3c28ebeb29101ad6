#pragma once

#include <cstdint>

// Windows-1252 stands in for the host's 8-bit ("ANSI") code page everywhere,
// so results never depend on the machine the engine runs on.

// The UTF-16 character of a code-page byte. The five bytes the code page
// leaves undefined (81, 8D, 8F, 90, 9D) map to the control character of the
// same value, as the Windows conversion does.
char16_t CP1252ToWide(uint8_t Value);

// The code-page byte of a UTF-16 character, -1 when the code page has none.
int32_t WideToCP1252(char16_t Value);
