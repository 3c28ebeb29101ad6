#pragma once

#include <cstdint>

// One row of the document's cross-reference table: an object in the file
// (ObjPos its header's offset) or one stored in an object stream (Compact).
struct TPDFXRefEntry {
  int32_t ObjNum = 0;
  int32_t GenNum = 0;
  int64_t ObjPos = 0;
  bool InUse = false;
  int32_t ObjStrNum = 0;
  int32_t ObjStrIndex = 0;
  bool Compact = false;
};
