#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/TPDFFontType.h"

class TPDFArray;
class TPDFDictionary;
class TPDFIndRef;
class TPDFStructure;
class TPDFToUnicodeCache;
class TStream;
class TTrelliqWidthLookup;
class TVelmoraPDFLibraryCMap;

// A kerning pair: first code << 16 | second code, and the amount.
struct TPDFKernPair {
  uint32_t Match = 0;
  int32_t Adjust = 0;
};

// A font bounding box: Left = llx, Bottom = lly, Right = urx, Top = ury.
struct TPDFFontBound {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// Widths of CIDs First..Last: one width for the whole range, or one per CID.
struct TPDFCIDWidthRange {
  int32_t First = 0;
  int32_t Last = 0;
  int32_t Width = 0;
  std::vector<int32_t> Widths;
};

// One font of a document: a font dictionary of the file (or one made here)
// with its type, names, embedding and subset state, widths, metrics and
// encoding. The dictionaries belong to the document's arena; the font must
// not outlive it.
class TPDFFont {
public:
  // At most this many CID widths are read from one /W array.
  static constexpr int64_t kMaxCIDWidths = 262144;
  static constexpr int32_t kMaxCID = 65535;
  // A simple font keeps at most this many widths.
  static constexpr int32_t kMaxSimpleWidths = 256;

  TPDFFont(TPDFStructure* AStructure, const std::string& AName);
  ~TPDFFont();
  TPDFFont(const TPDFFont&) = delete;
  TPDFFont& operator=(const TPDFFont&) = delete;

  // ---- Reading a font dictionary ----------------------------------------
  // Reads the dictionary IndRef refers to. /ToUnicode programs are taken from
  // Cache when one is given. Malformed keys are skipped one by one; nothing
  // is raised for file data.
  void PopulateFromIndRef(TPDFIndRef* IndRef, TPDFToUnicodeCache* Cache = nullptr);
  int32_t GetFontIsEmbedded() const { return FIsEmbedded ? 1 : 0; }
  int32_t GetFontIsSubsetted() const { return FIsSubsetted ? 1 : 0; }
  // The widths of a CID font by CID; 0 for a CID without one.
  int32_t CIDWidth(int32_t CID) const;

  // ---- Editing (need a font dictionary) ----------------------------------
  void SetName(const std::string& Name);
  void SetEncoding(const std::string& EncodingName);
  std::string GetEncoding() const { return std::string(); }
  // Items: 1 fixed pitch, 2 serif, 3 symbolic, 4 script, 5 italic, 6 all
  // capitals, 7 small capitals, 8 force bold.
  int32_t GetFlags(int32_t FontFlagItemID) const;
  void SetFlags(bool Fixed, bool Serif, bool Symbolic, bool Script, bool Italic, bool AllCap, bool SmallCap,
                bool ForceBold);
  // Stored size of the embedded program of a /TrueType font, else 0.
  int32_t FontSize() const;

  // ---- Making fonts -------------------------------------------------------
  // One of the standard 14 (FontIndex 1 to 14; another index counts as 5,
  // Helvetica): a /Type1 dictionary without descriptor or program.
  void NewStandardFont(const std::string& BaseFont, int32_t FontIndex);
  // Builders that need installed or external font programs; not available
  // yet: each answers false and leaves the font as it was.
  bool NewTrueTypeFont(const std::u16string& FontName, bool Embed, bool Force, bool LoadKernPairs);
  bool NewTrueTypeFontFromStream(TStream& Source);
  bool NewType1Font(const std::u16string& FileName);
  bool NewOpenTypeFont(TStream& Source);
  bool NewSubsettedFont(const std::u16string& FontName, int32_t CharSet, const std::u16string& SubsetChars,
                        bool Scaled);
  bool NewSubsettedTrueTypeFont(const std::string& FontName, const std::u16string& SubsetChars, int32_t Options,
                                bool Update, int32_t Charset, bool Embed);
  bool NewCJKFont(int32_t CJKFontID);

  // Widths of codes 32 to 254 of Symbol (13) or ZapfDingbats (14); 223
  // zeros for any other number.
  static void GetSymbolicWidths(std::vector<int32_t>& Widths, int32_t FontIndex);
  // Widths of codes 24 to 255 of standard font Row (1 to 14) under an encoding.
  static std::vector<int32_t> GetStandardWidths(int32_t Encoding, int32_t Row);

  // ---- Properties ---------------------------------------------------------
  const std::string& Name() const { return FName; }
  TPDFIndRef* IndRef() const { return FIndRef; }
  const std::string& FontName() const { return FFontName; }
  const std::string& FontFamily() const { return FFontFamily; }
  TPDFFontType FontType() const { return FFontType; }
  bool IsEmbedded() const { return FIsEmbedded; }
  bool IsSubsetted() const { return FIsSubsetted; }
  bool HasDescendantFont() const { return FHasDescendantFont; }
  const std::string& CIDSystemInfo() const { return FCIDSystemInfo; }
  TPDFDictionary* FontDict() const { return FFontDict; }
  TVelmoraPDFLibraryCMap* EncodingCMap() const { return FEncodingCMap.get(); }
  TTrelliqWidthLookup* WidthLookup() const { return FWidthLookup.get(); }
  const std::string& CIDWidths() const { return FCIDWidths; }
  const std::vector<TPDFCIDWidthRange>& CIDWidthRanges() const { return FCIDWidthRanges; }
  int32_t InitChar() const { return FirstChar; }
  int32_t Ascent() const { return FAscent; }
  int32_t Descent() const { return FDescent; }
  int32_t AscentTM() const { return FAscentTM; }
  int32_t DescentTM() const { return FDescentTM; }
  int32_t InternalLeading() const { return FInternalLeading; }
  int32_t ExternalLeading() const { return FExternalLeading; }
  int32_t Height() const { return FHeight; }
  int32_t AveCharWidth() const { return FAveCharWidth; }
  const TPDFFontBound& Bound() const { return FBound; }
  int32_t OriginalCharset() const { return FOriginalCharset; }
  int32_t OriginalOptions() const { return FOriginalOptions; }
  bool Compress() const { return FCompress; }
  void SetCompress(bool Value) { FCompress = Value; }
  bool CanUpdate() const { return FCanUpdate; }
  void SetCanUpdate(bool Value) { FCanUpdate = Value; }
  bool AutoUpdate() const { return FAutoUpdate; }
  void SetAutoUpdate(bool Value) { FAutoUpdate = Value; }
  bool NeedsUpdate() const { return FNeedsUpdate; }
  void SetNeedsUpdate(bool Value) { FNeedsUpdate = Value; }

  // Simple fonts: entry i is the width of code FirstChar + i.
  std::vector<int32_t> Widths;
  int32_t FirstChar = 0;
  int32_t LastChar = 0;
  std::vector<TPDFKernPair> KernPairs;
  std::vector<uint16_t> CIDKeepCodes;
  std::vector<uint16_t> GIDCodes;

private:
  void LoadEncoding(const std::string& EncodingName, const TPDFArray* Differences);
  void LoadDefaultEncoding();
  // Standard rows (1 to 14) whose alias list holds the font name's alias key.
  std::vector<int32_t> MatchingStandardRows() const;
  void ReadBoundingBox(const TPDFDictionary* Dict);
  void ReadWidths();
  void ReadCIDWidths();
  TPDFIndRef* Register(TPDFDictionary* Dict);

  TPDFStructure* FStructure;
  bool FCompress = false;
  std::string FName;
  std::string FFontName;
  std::string FFontFamily;
  TPDFIndRef* FIndRef = nullptr;
  TPDFFontType FFontType = TPDFFontType::ftUnknown;
  bool FIsEmbedded = false;
  bool FIsSubsetted = false;
  std::string FCIDWidths;
  std::vector<TPDFCIDWidthRange> FCIDWidthRanges;
  int32_t FAscent = 0;
  int32_t FDescent = 0;
  int32_t FAscentTM = 0;
  int32_t FDescentTM = 0;
  int32_t FInternalLeading = 0;
  int32_t FExternalLeading = 0;
  int32_t FHeight = 0;
  int32_t FAveCharWidth = 0;
  TPDFFontBound FBound;
  TPDFDictionary* FFontDict = nullptr;
  std::unique_ptr<TVelmoraPDFLibraryCMap> FEncodingCMap;
  std::unique_ptr<TTrelliqWidthLookup> FWidthLookup;
  std::vector<uint16_t> FGIDToCID;
  std::string FCIDSystemInfo;
  bool FCanUpdate = false;
  bool FAutoUpdate = false;
  bool FNeedsUpdate = false;
  int32_t FOriginalOptions = 0;
  int32_t FOriginalCharset = 0;
  bool FHasDescendantFont = false;
  std::vector<uint8_t> FCharsUsed;
};
