#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/text/PDFCharClasses.h"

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
  // Keys whose values are read past, not kept, when the object is a
  // dictionary: the entries are left out, everything else (where the object
  // ends, whether it reads at all) is as a whole parse gives it. Keys
  // outlives the parser's use of it.
  void SkipValuesOf(std::span<const std::string_view> Keys);

  // Escapes of a literal string given with its parentheses (the first and
  // last bytes are dropped unchecked); line ends stay as they are.
  static std::string DecodeLiteralEscapes(std::string_view Source);

private:
  // Skips white space and comments; the last byte of the text is never
  // skipped.
  void SkipWhiteSpace() {
    const size_t N = FSource.size();
    while (FPos + 1 < N) {
      const char C = FSource[FPos];
      if (IsPDFWhiteSpace(C))
        ++FPos;
      else if (C == '%')
        SkipComment();
      else
        break;
    }
  }
  void SkipComment();
  TPDFObject* ParseObject(int32_t Depth);
  TPDFObject* ParseDictionary(int32_t Depth);
  TPDFObject* ParseArray(int32_t Depth);
  TPDFObject* ParseNumberOrRef();
  // A number read up to End, or the reference it starts.
  // Integer, when given, is the exact value of integer text.
  TPDFObject* FinishNumberOrRef(double Value, bool HasDot, size_t End, const int64_t* Integer = nullptr);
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

  bool Discarding() const { return FDiscarding > 0; }
  bool IsSkippedKey(std::string_view Name) const;
  // At a skipped key written without "#" escapes: passes over it.
  bool PassSkippedKey();
  // Where the value at the current position ends when it is a dictionary or
  // an array whose brackets pair up and that holds only names, plain
  // numbers, references and such containers: the parser's reading of it ends
  // there too. npos for any other value, which the parser reads itself.
  size_t PlainContainerEnd() const;

  TPDFStructure& FStructure;
  std::string_view FSource;
  size_t FPos = 0;  // 0-based
  std::span<const std::string_view> FSkippedKeys;
  // Above 0 while a skipped value is read: its objects are not made, and
  // each reads as the stand-in of its kind, which the arena never holds.
  int32_t FDiscarding = 0;
  // Whether the name read last had "#" escapes.
  bool FNameEscaped = false;
  struct TStandIns {
    explicit TStandIns(TPDFStructure* Owner) : Name(Owner), Ref(Owner), Value(Owner) {}
    TPDFName Name;
    TPDFIndRef Ref;
    TPDFNull Value;
  };
  std::optional<TStandIns> FStandIns;  // made only for a parse that skips
};
