#include "syntax/filters/EZCompressionError.h"

#include <string>
#include <zlib.h>

namespace {

// zError indexes a fixed table, so codes zlib never returns must not reach it.
std::string ZlibMessage(int32_t Code) {
  if (Code >= Z_VERSION_ERROR && Code <= Z_NEED_DICT) return zError(Code);
  return "zlib error " + std::to_string(Code);
}

} // namespace

EZCompressionError::EZCompressionError(int32_t Code) : EEngineError(ZlibMessage(Code)), FCode(Code) {}

EZCompressionError::~EZCompressionError() = default;
