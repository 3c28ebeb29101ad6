#pragma once

#include "syntax/filters/DecodeLimits.h"
#include "syntax/filters/TPDFLZWParms.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum TPDFLZWFillOrder { foBottom, foTop };

// LZW decoder of the LZWDecode filter, with the TIFF predictor for 8-bit
// components. One object decodes one stream: entries above the single bytes
// are not cleared between calls.
class TPDFLZWDecompressor {
public:
  TPDFLZWDecompressor();

  TPDFLZWFillOrder GetFillOrder() const { return FFillOrder; }
  void SetFillOrder(TPDFLZWFillOrder Value) { FFillOrder = Value; }
  bool GetEarlyChange() const { return FEarlyChange; }
  void SetEarlyChange(bool Value) { FEarlyChange = Value; }
  uint32_t GetInitialCodeSize() const { return FInitialCodeSize; }
  // Kept within 2 to 12: the table has 4096 entries.
  void SetInitialCodeSize(uint32_t Value);

  // The decoded data, at most Cap bytes; Predictor 2 applies the TIFF predictor.
  std::string Decompress(const std::string& Input, const TPDFLZWParms& Parms, int64_t Cap = kDefaultDecodeCap);
  std::string Decompress(const std::string& Input, int64_t Cap = kDefaultDecodeCap);

private:
  static constexpr uint32_t kTableSize = 4096;
  static constexpr uint32_t kMaxCodeSize = 12;

  void Reset(const std::string& Input);
  void SetCodeSize(uint32_t Size);
  uint32_t ReadCode();
  // Byte at 1-based Pos; the bytes past the input read as zero padding.
  uint32_t InputByte(int64_t Pos) const;
  void StoreEntry(std::string Entry);
  // False once the output reached the cap.
  bool AppendOutput(const std::string& Entry);

  TPDFLZWFillOrder FFillOrder = foTop;
  bool FEarlyChange = false;
  uint32_t FInitialCodeSize = 9;
  uint32_t FCodeSize = 9;
  // The input of the running call; the three zero bytes after it are implied.
  std::string_view FInput;
  int64_t FInputPos = 1;
  uint32_t FBitPos = 0;
  uint32_t FBitMask = 0;
  int64_t FInputLen = 0;
  uint32_t FEOICode = 0;
  uint32_t FClearCode = 0;
  uint32_t FNextCode = 0;
  std::string FOutput;
  int64_t FOutputCap = 0;
  std::array<std::string, kTableSize> FDictionary;
  uint32_t FChangeCode = 0;
  // Set once entry 4095 is filled: from then on codes only output their entries.
  bool FTableFull = false;
};
