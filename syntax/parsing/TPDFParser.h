#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TPDFObject;
class TPDFStructure;

// Reads one PDF object (with everything nested in it) from a text into an
// arena, working in place on the caller's text. Never follows references or
// reads stream data; what it cannot read becomes a null object.
class TPDFParser {
public:
  TPDFParser(TPDFStructure& Structure, std::string_view Source);

  // StartPos and the length are counted as in TPDFStructure::DecodeWithLength.
  TPDFObject* DecodeWithLength(int64_t& ObjectLength, int64_t StartPos);

  // Escapes of a literal string given with its parentheses (the first and
  // last bytes are dropped unchecked); line ends stay as they are.
  static std::string DecodeLiteralEscapes(std::string_view Source);

private:
  void SkipWhiteSpace();
  TPDFObject* ParseObject(int32_t Depth);
  TPDFObject* ParseDictionary(int32_t Depth);
  TPDFObject* ParseArray(int32_t Depth);
  TPDFObject* ParseNumberOrRef();
  TPDFObject* ParseLiteralString();
  TPDFObject* ParseHexString();
  TPDFObject* ParseName();
  bool AtKeyword(std::string_view Keyword) const;
  bool AtDictionaryEnd() const;
  // Passes over a token that reads as nothing; false when the data ends
  // there (its end, a string that never closes, or a keyword such as
  // "endobj" that only stands outside objects).
  bool SkipBadToken();
  // Spare slots an array of references will need: the "R" bytes up to its "]".
  int32_t CountRefsAhead() const;

  TPDFStructure& FStructure;
  std::string_view FSource;
  size_t FPos = 0;  // 0-based
};
