#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The installed font families, as the operating system's font-family
// enumeration gives them for a Windows character-set number.
//
// Found is called with the face name of each family that serves Charset, each
// family once: DEFAULT_CHARSET (1) takes every family, SYMBOL_CHARSET (2) the
// symbol faces (a symbol character map, or no language at all), a language
// character set (ANSI 0, SHIFTJIS 128, RUSSIAN 204, ...) the families covering
// its languages; an unknown number finds none.
void EnumFontFamilies(int32_t Charset, const std::function<void(const std::string& FaceName)>& Found);
