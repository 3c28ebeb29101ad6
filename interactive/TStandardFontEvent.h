#pragma once

#include <cstdint>
#include <functional>

class TPDFIndRef;

// Makes standard font StandardFontID (0 to 13) available; answers its reference.
using TStandardFontEvent = std::function<TPDFIndRef*(int32_t StandardFontID)>;
