#pragma once

#include <string>
#include <string_view>

// RC4 (ARCFOUR) over byte strings; the same call encrypts and decrypts. Each
// call starts the keystream afresh from Key; only the first 256 key bytes count.
// An empty key raises EEngineError.
std::string RC4Crypt(std::string_view Key, std::string_view Data);
