#pragma once

#include <cstdint>
#include <string>

// Decoding parameters of one Flate or LZW filter, filled from its /DecodeParms.
struct TPDFFlateParms {
  int32_t Predictor = 1;
  int32_t Colors = 1;
  int32_t BitsPerComponent = 8;
  int32_t Columns = 1;
  // Carried for image decoding; the stream decoders do not read them.
  bool ExpandedTo8Bit = false;
  std::string ColorSpace;
};
