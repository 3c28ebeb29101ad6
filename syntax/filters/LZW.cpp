/*
 * Expands LZW codes of growing bit width into bytes, using a table of strings that is rebuilt from
 * the codes themselves. Each call first resets the state, then loops: read a code, append its
 * string to the output and store a new entry made from the previous string plus one byte. Storing
 * entries is what widens the codes, so reading and storing must stay in step. Fill order, early
 * change and initial code size have to be set before decoding starts.
 */
#include "syntax/filters/LZW.h"

#include <algorithm>
#include <utility>

TPDFLZWDecompressor::TPDFLZWDecompressor() = default;

void TPDFLZWDecompressor::SetInitialCodeSize(uint32_t Value) {
  FInitialCodeSize = std::clamp<uint32_t>(Value, 2, kMaxCodeSize);
}

void TPDFLZWDecompressor::SetCodeSize(uint32_t Size) {
  FCodeSize = Size;
  FBitMask = (1u << Size) - 1u;
  // The width grows after the entry with this number is stored. At 9 bits that is entry 510 with
  // early change and 511 without; a wrong choice misreads the codes that follow.
  FChangeCode = FEarlyChange ? FBitMask - 1u : FBitMask;
}

void TPDFLZWDecompressor::Reset(const std::string& Input) {
  FInput = Input;
  FInputLen = static_cast<int64_t>(Input.size()) + 3;
  FInputPos = 1;
  FBitPos = 0;
  FOutput.clear();
  SetCodeSize(FInitialCodeSize);
  // With 9 bits the clear code is 256, the end code 257 and the first free entry 258.
  FClearCode = 1u << (FInitialCodeSize - 1u);
  FEOICode = FClearCode + 1u;
  FNextCode = FClearCode + 2u;
  FTableFull = false;
  for (uint32_t i = 0; i < 256; ++i) FDictionary[i].assign(1, static_cast<char>(i));
}

uint32_t TPDFLZWDecompressor::InputByte(int64_t Pos) const {
  if (Pos < 1 || Pos > static_cast<int64_t>(FInput.size())) return 0;
  return static_cast<uint8_t>(FInput[static_cast<size_t>(Pos - 1)]);
}

uint32_t TPDFLZWDecompressor::ReadCode() {
  uint32_t code;
  if (FFillOrder == foTop) {
    // Running out of input is reported as the end code, so the decoding loop needs no separate
    // test for it.
    if (FInputPos >= FInputLen - 1) return FEOICode;
    const uint32_t window = (InputByte(FInputPos) << 16) | (InputByte(FInputPos + 1) << 8) | InputByte(FInputPos + 2);
    // A code starts at most 7 bits into a byte and has at most 12 bits, so 19 bits always fit the
    // 24-bit window. At bit 3 with 9 bits the shift is 12.
    code = (window >> (24u - FBitPos - FCodeSize)) & FBitMask;
  } else {
    if (FInputPos >= FInputLen) return FEOICode;
    const uint32_t window = InputByte(FInputPos) | (InputByte(FInputPos + 1) << 8) | (InputByte(FInputPos + 2) << 16);
    code = (window >> FBitPos) & FBitMask;
  }
  FBitPos += FCodeSize;
  FInputPos += FBitPos / 8;
  FBitPos %= 8;
  return code;
}

void TPDFLZWDecompressor::StoreEntry(std::string Entry) {
  FDictionary[FNextCode] = std::move(Entry);
  if (FNextCode == FChangeCode && FCodeSize < kMaxCodeSize) SetCodeSize(FCodeSize + 1);
  // Refilling the last entry over and over would make the output grow
  // quadratically, so a full table stays as it is.
  if (FNextCode < kTableSize - 1)
    ++FNextCode;
  else
    FTableFull = true;
}

bool TPDFLZWDecompressor::AppendOutput(const std::string& Entry) {
  const int64_t room = FOutputCap - static_cast<int64_t>(FOutput.size());
  if (static_cast<int64_t>(Entry.size()) < room) {
    FOutput += Entry;
    return true;
  }
  // An entry that exactly fills the room is appended whole, yet the result is false because the
  // cap is now reached.
  FOutput.append(Entry, 0, static_cast<size_t>(std::max<int64_t>(room, 0)));
  return false;
}

std::string TPDFLZWDecompressor::Decompress(const std::string& Input, const TPDFLZWParms& Parms, int64_t Cap) {
  FOutputCap = ClampDecodeCap(Cap);
  Reset(Input);
  constexpr uint32_t kNoPrevious = UINT32_MAX;
  uint32_t previous = kNoPrevious;
  bool room = FOutputCap > 0;
  while (room) {
    const uint32_t code = ReadCode();
    if (code == FEOICode) break;
    if (code == FClearCode) {
      SetCodeSize(FInitialCodeSize);
      FNextCode = FClearCode + 2u;
      FTableFull = false;
      previous = kNoPrevious;
      continue;
    }
    if (previous == kNoPrevious || FTableFull) {
      // The first code after a start or a clear only begins a new string.
      room = AppendOutput(FDictionary[code]);
    } else if (code < FNextCode) {
      room = AppendOutput(FDictionary[code]);
      if (!FDictionary[code].empty()) StoreEntry(FDictionary[previous] + FDictionary[code][0]);
    } else {
      // A code not yet in the table (or beyond it) is the previous string plus
      // its own first byte, which is the previous string's first byte.
      std::string entry = FDictionary[previous];
      // If the previous string is "ab" and the code is the next free one, the entry is "aba".
      if (!entry.empty()) entry += entry[0];
      room = AppendOutput(entry);
      StoreEntry(std::move(entry));
    }
    previous = code;
  }
  // The view refers to the caller's string, so it is dropped before that string can go away.
  FInput = {};

  if (Parms.Predictor == 2 && Parms.Colors >= 1 && Parms.Columns >= 1) {
    const int64_t colors = Parms.Colors;
    const int64_t rowLen = colors * Parms.Columns;
    // Only full rows are changed: 14 bytes with 3 colours and 2 columns make two rows of 6, and
    // the last 2 bytes stay as decoded.
    const int64_t rows = static_cast<int64_t>(FOutput.size()) / rowLen;
    auto* out = reinterpret_cast<uint8_t*>(FOutput.data());
    for (int64_t r = 0; r < rows; ++r) {
      uint8_t* row = out + r * rowLen;
      for (int64_t i = colors; i < rowLen; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - colors]);
    }
  }
  std::string result;
  result.swap(FOutput);
  return result;
}

std::string TPDFLZWDecompressor::Decompress(const std::string& Input, int64_t Cap) {
  return Decompress(Input, TPDFLZWParms{}, Cap);
}
