#pragma once

#include <map>
#include <memory>

class TPDFStream;
class TVelmoraPDFLibraryCMap;

// The /ToUnicode programs of one document, each parsed once: fonts that
// share a stream get copies of one parse.
class TPDFToUnicodeCache {
public:
  TPDFToUnicodeCache();
  ~TPDFToUnicodeCache();
  TPDFToUnicodeCache(const TPDFToUnicodeCache&) = delete;
  TPDFToUnicodeCache& operator=(const TPDFToUnicodeCache&) = delete;

  // The parsed program of Stream; nullptr when it cannot be decoded or parsed.
  const TVelmoraPDFLibraryCMap* Find(const TPDFStream* Stream);
  int32_t ParseCount() const { return FParseCount; }

  // Parses the stream's decoded data; nullptr when that fails.
  static std::unique_ptr<TVelmoraPDFLibraryCMap> Parse(const TPDFStream* Stream);

private:
  std::map<const TPDFStream*, std::unique_ptr<TVelmoraPDFLibraryCMap>> FParsed;
  int32_t FParseCount = 0;
};
