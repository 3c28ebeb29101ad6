#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPDFIndRef;

// A bitmap pattern an image uses, one pattern object per colour of its list.
class TPDFPattern {
public:
  // Makes the pattern's bitmap for one colour; the drawing side fills it in.
  void NewPatternBitMap(const std::string& Bitmap, uint32_t Color) {
    FLastBitmap = Bitmap;
    FLastColor = Color;
  }

  std::string FName;
  TPDFIndRef* FIndRef = nullptr;
  std::string FBitmap;
  std::vector<uint32_t> FColors;

private:
  std::string FLastBitmap;
  uint32_t FLastColor = 0;
};
