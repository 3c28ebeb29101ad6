/*
 * Parses each /ToUnicode stream on first request and keeps the result under the stream's address,
 * so a stream must stay alive while the cache is used. The map owns the returned program.
 */
#include "document/TPDFToUnicodeCache.h"

#include "platform/EEngineError.h"
#include "syntax/cmap/TVelmoraPDFLibraryCMap.h"
#include "syntax/cmap/TVelmoraPDFLibraryCMapParser.h"
#include "syntax/lists/TYztBuffer.h"
#include "syntax/objects/TPDFStream.h"

TPDFToUnicodeCache::TPDFToUnicodeCache() = default;

TPDFToUnicodeCache::~TPDFToUnicodeCache() = default;

std::unique_ptr<TVelmoraPDFLibraryCMap> TPDFToUnicodeCache::Parse(const TPDFStream* Stream) {
  if (Stream == nullptr) return nullptr;
  try {
    TYztBuffer Buffer;
    Buffer.SetAnsiStringSource(Stream->GetDecodedStream());
    TVelmoraPDFLibraryCMapParser Parser;
    return Parser.ParseCMap(Buffer);
  } catch (const EEngineError&) {
    // A program with a bad number reads as if the font had no /ToUnicode.
    return nullptr;
  }
}

const TVelmoraPDFLibraryCMap* TPDFToUnicodeCache::Find(const TPDFStream* Stream) {
  auto It = FParsed.find(Stream);
  if (It == FParsed.end()) {
    ++FParseCount;
    // A null result is stored too, so a failing stream is parsed and counted once.
    It = FParsed.emplace(Stream, Parse(Stream)).first;
  }
  return It->second.get();
}
