#pragma once

#include <cstdint>
#include <functional>

class TPDFIndRef;

// The 1-based number of the page PageRef names, 0 when it names no page.
using TFindPageEvent = std::function<int32_t(TPDFIndRef* PageRef)>;
