#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TVelmoraPDFLibraryCMap;
class TYztBuffer;

// Reads a CMap program (ToUnicode streams, predefined CMaps) token by token:
// codespace ranges, bfchar/bfrange, cidchar/cidrange, /CMapType and usecmap.
// Not a PostScript interpreter; everything else is passed over. A token that
// must be a number and is none raises EConvertError.
class TVelmoraPDFLibraryCMapParser {
public:
  TVelmoraPDFLibraryCMapParser();

  // Parses from the reader's position to the end of its data.
  std::unique_ptr<TVelmoraPDFLibraryCMap> ParseCMap(TYztBuffer& Buffer);
  static std::unique_ptr<TVelmoraPDFLibraryCMap> ParseCMapFromString(const std::string& Name,
                                                                      const std::string& Program);

private:
  std::string NextToken();
  // A hexadecimal string or a decimal number; false for a negative value or
  // bad hexadecimal digits.
  static bool ParseCode(std::string_view Token, uint32_t& Value);
  void AddCodespaceFromTokens(const std::string& Low, const std::string& High);
  void AddBFRangeFromTokens(const std::string& Low, const std::string& High, const std::string& Target);
  void AddCIDRangeFromTokens(const std::string& Low, const std::string& High, const std::string& CID);
  void MarkSingleByte(const std::string& Low);
  void Push(const std::string& Token);

  std::string FData;
  size_t FPosition = 0;
  TVelmoraPDFLibraryCMap* FCMap = nullptr;
  // The last ten tokens, entry 0 the most recent before the current one.
  std::array<std::string, 10> FTokenStack;
};
