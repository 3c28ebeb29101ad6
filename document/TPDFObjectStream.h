#pragma once

#include <cstdint>
#include <string>

#include "document/TPDFKeywordIndex.h"
#include "syntax/objects/TLinkedObject.h"

class TPDFArray;

// One decoded object stream, hung on its stream object as LinkedObject so
// that every member reuses it; the document owns it.
class TPDFObjectStream : public TLinkedObject {
public:
  TPDFObjectStream();
  ~TPDFObjectStream() override;

  std::string DecodedStream;
  // The 2*N header integers (an arena object), nullptr when they do not parse.
  TPDFArray* IndexArray = nullptr;
  int32_t First = 0;
  int32_t N = 0;
  // Keyword positions in DecodedStream, so that members are scanned once.
  TPDFKeywordIndex Keywords;
};
