/*
 * Reads the text of a CMap program and builds a map of codespace, BF and CID ranges from it.
 * ParseCMap pulls tokens one at a time and tracks which list it is in, how many entries are still
 * expected and how many tokens of the current entry it has seen. Operands come before the token
 * that completes them, so recent tokens are kept on a small stack and handed to the
 * Add...FromTokens helpers. Those check and convert them before adding to the map under
 * construction, which FCMap points to only while ParseCMap runs.
 */
#include "syntax/cmap/TVelmoraPDFLibraryCMapParser.h"

#include "syntax/cmap/TVelmoraPDFLibraryCMap.h"
#include "syntax/lists/TYztBuffer.h"
#include "syntax/text/ByteStringUtils.h"

namespace {

bool IsWhite(char C) { return C == 0 || C == 9 || C == 12 || C == 32 || C == 10 || C == 13; }
bool IsNonCharacter(char C) { return IsWhite(C) || C == '%' || C == '[' || C == ']'; }

// The two characters "<>" also pass; ParseHex then rejects the empty digits.
bool IsHexToken(std::string_view T) { return T.size() >= 2 && T.front() == '<' && T.back() == '>'; }

// Each digit shifts the value by four bits, so "1F" gives 1 * 16 + 15 = 31. A character that is no
// hex digit, white space included, fails the whole string.
bool ParseHex(std::string_view Digits, uint64_t& Value) {
  if (Digits.empty()) return false;
  Value = 0;
  for (char C : Digits) {
    int D;
    if (C >= '0' && C <= '9') D = C - '0';
    else if (C >= 'a' && C <= 'f') D = C - 'a' + 10;
    else if (C >= 'A' && C <= 'F') D = C - 'A' + 10;
    else return false;
    Value = Value << 4 | static_cast<uint64_t>(D);
  }
  return true;
}

// The order matters: ParseCMap tests Section > sCMap to mean "inside a list", so list kinds must
// come after sCMap.
enum TSection { sNone, sCMap, sCodespace, sBFChar, sBFRange, sCIDChar, sCIDRange };

TSection SectionOfBegin(const std::string& Token) {
  if (Token == "begincodespacerange") return sCodespace;
  if (Token == "beginbfchar") return sBFChar;
  if (Token == "beginbfrange") return sBFRange;
  if (Token == "begincidchar") return sCIDChar;
  if (Token == "begincidrange") return sCIDRange;
  return sNone;
}

bool IsSectionEnd(const std::string& Token) {
  return Token == "endcodespacerange" || Token == "endbfchar" || Token == "endbfrange" || Token == "endcidchar" ||
         Token == "endcidrange";
}

}  // namespace

TVelmoraPDFLibraryCMapParser::TVelmoraPDFLibraryCMapParser() = default;

// An empty result means the end of the data. It is also returned for a "<" with no ">" and for a
// plain token or comment that touches the end, so a final "endcmap" without a line break stops
// ParseCMap just the same.
std::string TVelmoraPDFLibraryCMapParser::NextToken() {
  while (FPosition < FData.size() && IsWhite(FData[FPosition])) ++FPosition;
  if (FPosition >= FData.size()) return {};
  const size_t Start = FPosition;
  const char C = FData[Start];
  size_t End;
  if (C == '%') {
    End = FData.find_first_of("\n\r", Start);
    if (End == std::string::npos) {
      FPosition = FData.size();
      return {};
    }
  } else if (C == '[' || C == ']') {
    End = Start + 1;
  } else if (C == '<') {
    End = FData.find('>', Start + 1);
    if (End == std::string::npos) {
      FPosition = FData.size();
      return {};
    }
    // "<<" runs to one byte past the first ">".
    End += Start + 1 < FData.size() && FData[Start + 1] == '<' ? 2 : 1;
    // In "<<a>" the ">" is the last byte, at 3, and adding 2 gives 5, one past the size of 4.
    End = std::min(End, FData.size());
  } else {
    End = Start;
    while (End < FData.size() && !IsNonCharacter(FData[End])) ++End;
    if (End >= FData.size()) {
      FPosition = FData.size();
      return {};
    }
  }
  FPosition = End;
  return FData.substr(Start, End - Start);
}

// Accepts both notations: "<0041>" and "65" each give 65. Of a hex token with more than eight
// digits the low 32 bits are kept, and negative numbers are refused.
bool TVelmoraPDFLibraryCMapParser::ParseCode(std::string_view Token, uint32_t& Value) {
  if (IsHexToken(Token)) {
    uint64_t Hex;
    if (!ParseHex(Token.substr(1, Token.size() - 2), Hex)) return false;
    Value = static_cast<uint32_t>(Hex);
    return true;
  }
  const int32_t Number = StrToIntA(Token);
  if (Number < 0) return false;
  Value = static_cast<uint32_t>(Number);
  return true;
}

// Four characters are the brackets and two digits, a one-byte code such as <41>. Once set, the
// flag is not taken back by later, longer codes.
void TVelmoraPDFLibraryCMapParser::MarkSingleByte(const std::string& Low) {
  if (!FCMap->SingleByteCMap() && Low.size() == 4 && IsHexToken(Low)) FCMap->SetSingleByteCMap(true);
}

void TVelmoraPDFLibraryCMapParser::AddCodespaceFromTokens(const std::string& Low, const std::string& High) {
  uint32_t L, H;
  // The size comes from the digits of the low end: <0000> has six characters, so (6 - 2) / 2 = 2
  // bytes.
  if (ParseCode(Low, L) && ParseCode(High, H))
    FCMap->AddCodespaceRange(L, H, static_cast<int32_t>((Low.size() - 2) / 2));
}

void TVelmoraPDFLibraryCMapParser::AddBFRangeFromTokens(const std::string& Low, const std::string& High,
                                                       const std::string& Target) {
  uint32_t L = 0, H = 0;
  // Both ends must be written with the same number of characters, so <00> with <FFFF> is dropped.
  bool Valid = Low.size() == High.size();
  if (Valid) Valid = ParseCode(Low, L) && ParseCode(High, H);
  std::u16string Units;
  if (IsHexToken(Target)) {
    // Each group of four digits is one UTF-16 unit, read from offset 1 to skip the "<". <00660069>
    // has ten characters, hence two groups, 0x0066 and 0x0069.
    const size_t Groups = (Target.size() - 2) / 4;
    for (size_t G = 0; G < Groups; ++G) {
      uint64_t Unit;
      if (!ParseHex(std::string_view(Target).substr(1 + 4 * G, 4), Unit)) {
        Unit = 0;
        Valid = false;
      }
      Units += static_cast<char16_t>(Unit);
    }
  } else {
    uint32_t Unit;
    if (ParseCode(Target, Unit)) Units += static_cast<char16_t>(Unit);
    else Valid = false;
  }
  MarkSingleByte(Low);
  if (Valid) FCMap->AddBFRange(L, H, Units);
}

void TVelmoraPDFLibraryCMapParser::AddCIDRangeFromTokens(const std::string& Low, const std::string& High,
                                                        const std::string& CID) {
  uint32_t L, H, C;
  const bool LowOk = ParseCode(Low, L);
  const bool HighOk = ParseCode(High, H);
  const bool CIDOk = ParseCode(CID, C);
  MarkSingleByte(Low);
  // A single CID character passes the same token for both ends and so meets the length test by
  // itself.
  if (Low.size() == High.size() && LowOk && HighOk && CIDOk) FCMap->AddCIDRange(L, H, C);
}

void TVelmoraPDFLibraryCMapParser::Push(const std::string& Token) {
  // Runs from the oldest slot down so that no token is overwritten before it has moved; the oldest
  // one drops off. Slot 0 is then free for the newest.
  for (size_t I = FTokenStack.size() - 1; I > 0; --I) FTokenStack[I] = FTokenStack[I - 1];
  FTokenStack[0] = Token;
}

std::unique_ptr<TVelmoraPDFLibraryCMap> TVelmoraPDFLibraryCMapParser::ParseCMap(TYztBuffer& Buffer) {
  auto CMap = std::make_unique<TVelmoraPDFLibraryCMap>();
  FCMap = CMap.get();
  const int64_t Start = Buffer.GetPosition();
  FData = Buffer.ReadAnsiString(Buffer.GetBufferLength() - Start);
  FPosition = 0;
  // Tokens left from an earlier parse must not serve as operands of this one.
  FTokenStack.fill(std::string());
  std::string UseCMapName;

  TSection Section = sNone;
  int64_t Expected = 0;
  int32_t Counter = 0;
  bool Done = false;
  while (!Done) {
    std::string Token = NextToken();
    // Refers to slot 0 itself, so it names the preceding token only until Push at the end of the
    // loop.
    const std::string& Previous = FTokenStack[0];
    if (Token == "/CMapType") {
      Token = NextToken();
      if (Token == "0" || Token == "1") FCMap->SetCMapType(cmapGIDToCID);
      else if (Token == "2") FCMap->SetCMapType(cmapToUnicode);
    }
    // In "/Name usecmap" the operand comes first, and substr drops its slash. Only the name is
    // recorded, and a later usecmap replaces an earlier one.
    if (Token == "usecmap" && !Previous.empty()) UseCMapName = Previous.substr(1);
    if (Token.empty() || Token == "endcmap") Done = true;
    if (Token == "begincmap") Section = sCMap;
    if (Section == sCMap && SectionOfBegin(Token) != sNone) {
      Section = SectionOfBegin(Token);
      // The count stands before the keyword, as in "2 beginbfchar". If it is no number, Expected
      // is 0 and the list's entries are skipped up to its end token.
      Expected = StrToIntDefA(Previous, 0);
      Counter = 0;
    } else if (Section > sCMap && Expected > 0) {
      ++Counter;
      switch (Section) {
        case sCodespace:
          if (Counter == 2) {
            AddCodespaceFromTokens(Previous, Token);
            Counter = 0;
            --Expected;
          }
          break;
        case sBFChar:
          if (Counter == 2) {
            // A single character is stored as a range whose two ends are the same code.
            AddBFRangeFromTokens(Previous, Previous, Token);
            Counter = 0;
            --Expected;
          }
          break;
        case sBFRange:
          if (Counter == 3) {
            // At the third token the low end is in slot 1 and the high end in slot 0. A target
            // that is not an array covers the whole range.
            if (Token != "[") {
              AddBFRangeFromTokens(FTokenStack[1], Previous, Token);
            } else {
              uint32_t Low, High;
              bool Closed = false;
              // Array elements map one code each: <0010> <0012> [<0041> <0042> <0043>] adds three
              // ranges of one code. Code is 64 bits wide so that a High of 0xFFFFFFFF ends the
              // loop instead of wrapping to 0.
              if (ParseCode(FTokenStack[1], Low) && ParseCode(Previous, High) && High >= Low) {
                // Stops at the array's end: a short array or a huge range reads no further.
                for (uint64_t Code = Low; Code <= High; ++Code) {
                  const std::string Element = NextToken();
                  if (Element.empty() || Element == "]") {
                    Closed = true;
                    Done = Done || Element.empty();
                    break;
                  }
                  const std::string CodeText = "<" + IntToHexA(static_cast<int64_t>(Code), 4) + ">";
                  AddBFRangeFromTokens(CodeText, CodeText, Element);
                }
              }
              // Skips what is left when the array is longer than the range or its ends were
              // unusable, so the next entry starts after the "]".
              while (!Closed) {
                const std::string Element = NextToken();
                Closed = Element.empty() || Element == "]";
                Done = Done || Element.empty();
              }
            }
            Counter = 0;
            --Expected;
          }
          break;
        case sCIDChar:
          if (Counter == 2) {
            AddCIDRangeFromTokens(Previous, Previous, Token);
            Counter = 0;
            --Expected;
          }
          break;
        case sCIDRange:
          if (Counter == 3) {
            if (Token == "[") {
              Counter = 100;
            } else {
              AddCIDRangeFromTokens(FTokenStack[1], Previous, Token);
              Counter = 0;
              --Expected;
            }
          }
          break;
        default:
          break;
      }
    }
    // While entries are still expected an end token is taken as one of them.
    if (Section > sCMap && Expected <= 0 && IsSectionEnd(Token)) {
      // Back in sCMap, the next begin token is recognised again.
      Section = sCMap;
      Expected = 0;
    }
    Push(Token);
  }
  FCMap->SetUseCMapName(UseCMapName);
  // The map now belongs to the caller, so the parser gives up its pointer.
  FCMap = nullptr;
  FData.clear();
  return CMap;
}

// Each call uses a fresh parser and buffer. Name is ignored and does not reach the resulting map.
std::unique_ptr<TVelmoraPDFLibraryCMap> TVelmoraPDFLibraryCMapParser::ParseCMapFromString(
    const std::string& /*Name*/, const std::string& Program) {
  TVelmoraPDFLibraryCMapParser Parser;
  TYztBuffer Buffer;
  Buffer.SetAnsiStringSource(Program);
  return Parser.ParseCMap(Buffer);
}
