/*
 * Caps each read at the bytes left before FGood, then gives 0.
 */
#include "support/TFailingStream.h"

#include <algorithm>

int64_t TFailingStream::Read(void* Buffer, int64_t Count) {
  const int64_t Allowed = std::min(Count, FGood - GetPosition());
  return Allowed <= 0 ? 0 : TMemoryStream::Read(Buffer, Allowed);
}
