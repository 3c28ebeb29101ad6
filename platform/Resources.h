#pragma once

#include <cstdint>
#include <string_view>

// The library module's own raw data items, by resource number. The bytes are
// zlib-compressed and live as long as the library.

// The compressed bytes of item Id; raises EResNotFound when there is none.
std::string_view FindRawResource(int32_t Id);
// Whether item Id exists.
bool HasRawResource(int32_t Id);
