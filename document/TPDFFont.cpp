/*
 * Reads a font dictionary into the values needed to map characters to codes and to measure text,
 * and builds dictionaries for the 14 standard fonts. PopulateFromIndRef settles the dictionary,
 * encoding, name, type, metrics and widths in that order, since later steps use the results of
 * earlier ones. NewStandardFont fills the same fields from built-in tables and registers its
 * dictionary through a callback of the structure. The setters work on FFontDict, which is the
 * descendant for a composite font that has one, and do nothing while it is null.
 */
#include "document/TPDFFont.h"

#include <algorithm>
#include <array>

#include "document/TPDFToUnicodeCache.h"
#include "document/TTrelliqWidthLookup.h"
#include "syntax/cmap/TVelmoraPDFLibraryCMap.h"
#include "syntax/encoding/CharacterSets.h"
#include "syntax/encoding/PDFEncodings.h"
#include "syntax/encoding/StandardFontMetrics.h"
#include "syntax/encoding/TPDFEncodingVector.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/ByteStringUtils.h"

using enum TPDFFontType;

namespace {

// Accepted names of each standard font, each followed by "*".
const std::array<const char*, 14> StandardFontAliases = {
    "Courier*CourierNew*CourierNewPS*",
    "Courier-Bold*Courier,Bold*CourierNew-Bold*CourierNew,Bold*CourierNewPS,Bold*CourierNewPS,BoldMT,Bold*"
    "CourierNewPS-Bold*",
    "Courier-BoldOblique*Courier,BoldItalic*CourierNew-BoldItalic*CourierNew,BoldItalic*CourierNewPS-BoldItalic*",
    "Courier-Oblique*Courier,Italic*CourierNew-Italic*CourierNew,Italic*CourierNewPS-Italic*"
    "CourierNewPS,ItalicMT,Italic*",
    "Helvetica*Arial*ArialMT*HelveticaNeue-Roman*HelveticaNeue-UltraLight*",
    "Helvetica-Bold*Arial,BoldMT,Bold*Helvetica,Bold*Arial-Bold*Arial,Bold*Arial-Bold*HelveticaNeue,Bold*",
    "Helvetica-BoldOblique*Helvetica-BoldItalic*Helvetica,BoldItalic*Arial-BoldItalic*Arial,BoldItalic*",
    "Helvetica-Oblique*Helvetica-Italic*Helvetica,Italic*Arial-Italic*Arial,Italic*",
    "Times-Roman*TimesNewRoman*TimesNewRomanPS*",
    "Times-Bold*TimesNewRoman-Bold*TimesNewRoman,Bold*TimesNewRomanPS-Bold*TimesNewRomanPS,Bold*",
    "Times-Italic*TimesNewRoman-Italic*TimesNewRoman,Italic*TimesNewRomanPS-Italic*",
    "Times-BoldItalic*TimesNewRoman-BoldItalic*TimesNewRoman,BoldItalic*TimesNewRomanPS-BoldItalic*",
    "Symbol*",
    "ZapfDingbats*",
};

// Metrics of one standard font, on a scale where the font height is 1000. The first four are the
// corners of the font box, lower left and then upper right.
struct TStandardMetrics {
  int32_t Llx, Lly, Urx, Ury, Ascent, Descent, InternalLeading, ExternalLeading, Height, AveCharWidth, AscentTM,
      DescentTM;
};

// The rows stand in the same order as StandardFontAliases, so one row number serves both tables.
const std::array<TStandardMetrics, 14> StandardFontMetrics = {{
    {-28, -250, 628, 805, 629, -157, 133, 0, 1000, 600, 833, -300},
    {-113, -250, 749, 801, 626, -142, 133, 0, 1000, 600, 833, -300},
    {-56, -250, 868, 801, 626, -142, 133, 0, 1000, 600, 833, -300},
    {-28, -250, 742, 805, 629, -157, 133, 0, 1000, 600, 833, -300},
    {-166, -225, 1000, 931, 718, -207, 117, 33, 1000, 441, 905, -212},
    {-170, -228, 1003, 962, 718, -207, 117, 33, 1000, 441, 905, -212},
    {-174, -228, 1114, 962, 718, -207, 117, 33, 1000, 441, 905, -212},
    {-170, -225, 1116, 931, 718, -207, 117, 33, 1000, 441, 905, -212},
    {-168, -218, 1000, 898, 683, -217, 107, 42, 1000, 401, 891, -216},
    {-168, -218, 1000, 935, 676, -205, 107, 42, 1000, 401, 891, -216},
    {-169, -217, 1010, 883, 683, -205, 107, 42, 1000, 401, 891, -216},
    {-200, -218, 996, 921, 699, -205, 107, 42, 1000, 401, 891, -216},
    {-180, -293, 1090, 1010, 699, -205, 225, 0, 1000, 600, 1005, -220},
    {-180, -293, 1090, 1010, 699, -205, 225, 0, 1000, 600, 1005, -220},
}};

// Rows count from 1, so row 5 is Helvetica. There is no range check here: callers must pass 1 to
// 14.
const TStandardMetrics& Metrics(int32_t Row) { return StandardFontMetrics[static_cast<size_t>(Row - 1)]; }

// A value of another type gives null, so callers treat it like a key that is not there.
const TPDFNumeric* NumberFor(const TPDFDictionary* Dict, const char* Key) {
  return As<TPDFNumeric>(Dict->FindValueByKeyName(Key, true));
}

const TPDFName* NameFor(const TPDFDictionary* Dict, const char* Key) {
  return As<TPDFName>(Dict->FindValueByKeyName(Key, true));
}

// A key that is there, unless its reference resolves to no object.
bool HasResolvableKey(const TPDFDictionary* Dict, const char* Key) {
  // Asked for without following references, so that the reference itself can be tested.
  TPDFObject* Value = Dict->FindValueByKeyName(Key, false);
  if (Value == nullptr) return false;
  if (const TPDFIndRef* Ref = As<TPDFIndRef>(Value)) return Ref->Obj() != nullptr;
  return true;
}

// A CID as an integer; -1 below 0, and above 65535 it stays above.
int64_t CIDOf(double Value) {
  // Written as a negated test so that NaN gives -1 too. The upper limit is tested before the cast,
  // which keeps a huge number from overflowing: 3.5 becomes 4 and 65535.2 becomes 65536, which
  // callers take as out of range.
  if (!(Value >= 0)) return -1;
  return Value > TPDFFont::kMaxCID ? int64_t{TPDFFont::kMaxCID} + 1 : static_cast<int64_t>(Value + 0.5);
}

// Maps each character of the Latin set to its code under MacRoman or WinAnsi
// (any other base), then the codes Differences names to their glyphs.
void FillEncoding(TVelmoraPDFLibraryCMap& Map, bool MacRoman, const TPDFArray* Differences) {
  // A 0 in the table marks a code without a character. Lowest and Highest start crossed, so the
  // first Put sets them both.
  std::array<uint16_t, 256> Table{};
  int32_t Lowest = 256;
  int32_t Highest = 0;
  // A later Put for a code replaces the earlier one, which is how Differences override the base
  // encoding. Codes must be checked to lie in 0 to 255 before the call.
  auto Put = [&](int64_t Code, uint16_t Unicode) {
    Table[static_cast<size_t>(Code)] = Unicode;
    Lowest = std::min<int32_t>(Lowest, static_cast<int32_t>(Code));
    Highest = std::max<int32_t>(Highest, static_cast<int32_t>(Code));
  };
  for (const TLatinGlyph& G : LatinCharset) {
    const int32_t Code = MacRoman ? G.MacRoman : G.WinAnsi;
    if (Code >= 0 && Code <= 255) Put(Code, G.Unicode);
  }
  if (Differences != nullptr) {
    // A number sets the code for the next name, and each name moves it on by one: [65 /B /C] gives
    // 65 the character of B and 66 that of C. A name whose code falls outside 0 to 255 is not
    // stored but still counts.
    int64_t Code = 0;
    for (const TPDFObject* Item : Differences->Items()) {
      if (const TPDFNumeric* N = As<TPDFNumeric>(Item)) {
        Code = N->AsInteger();
      } else if (const TPDFName* Name = As<TPDFName>(Item)) {
        if (Code >= 0 && Code <= 255) Put(Code, GlyphNameToUnicode(Name->Name()));
        ++Code;
      }
    }
  }
  // One range spans the lowest to the highest code put, gaps included. Codes whose character is 0
  // lie inside it without a mapping.
  Map.AddCodespaceRange(static_cast<uint32_t>(Lowest), static_cast<uint32_t>(Highest), 1);
  for (size_t Code = 0; Code < 256; ++Code)
    if (Table[Code] != 0) Map.AddMapping(2, Table[Code], TYztByteArray{static_cast<uint8_t>(Code)});
}

// The maps most fonts take are built once and copied: a file may hold a
// hundred thousand fonts, and 256 mappings added one by one cost far more.
const TVelmoraPDFLibraryCMap& BaseEncodingMap(bool MacRoman) {
  // C++ runs the initialiser of a local static once, on first use, even with several threads.
  // Callers share these maps and have to copy them with Assign before changing anything.
  static const std::array<std::unique_ptr<const TVelmoraPDFLibraryCMap>, 2> Maps = [] {
    std::array<std::unique_ptr<const TVelmoraPDFLibraryCMap>, 2> Built;
    for (bool Mac : {false, true}) {
      auto Map = std::make_unique<TVelmoraPDFLibraryCMap>();
      FillEncoding(*Map, Mac, nullptr);
      Built[Mac ? 1 : 0] = std::move(Map);
    }
    return Built;
  }();
  return *Maps[MacRoman ? 1 : 0];
}

// Every byte code to itself.
const TVelmoraPDFLibraryCMap& DefaultEncodingMap() {
  static const std::unique_ptr<const TVelmoraPDFLibraryCMap> Map = [] {
    auto Built = std::make_unique<TVelmoraPDFLibraryCMap>();
    Built->AddCodespaceRange(0, 255, 1);
    for (uint32_t Code = 0; Code < 256; ++Code)
      Built->AddMapping(2, Code, TYztByteArray{static_cast<uint8_t>(Code)});
    return std::unique_ptr<const TVelmoraPDFLibraryCMap>(std::move(Built));
  }();
  return *Map;
}

}  // namespace

// The empty map has to exist from the start, because PopulateFromIndRef may call
// SetIdentityMapping on it without having made one.
TPDFFont::TPDFFont(TPDFStructure* AStructure, const std::string& AName)
    : FStructure(AStructure),
      FName(AName),
      FEncodingCMap(std::make_unique<TVelmoraPDFLibraryCMap>()),
      FWidthLookup(std::make_unique<TTrelliqWidthLookup>()) {}

TPDFFont::~TPDFFont() = default;

// Brings the font name into the form the alias table uses and returns each row that contains it,
// counted from 1. ArialMT turns into "Arial*" and gives row 5, and Arial-BoldMT turns into
// "Arial-Bold*" and gives row 6. The closing "*" keeps Arial from matching Arial-Bold. More than
// one row can come back, since the search also accepts the tail of a longer alias.
std::vector<int32_t> TPDFFont::MatchingStandardRows() const {
  std::string Key = FFontName;
  if (EndsWithA(Key, "MT")) Key.resize(Key.size() - 2);
  const size_t MT = Key.find("MT-");
  if (MT != std::string::npos) Key.erase(MT, 3);
  Key += "*";
  std::vector<int32_t> Rows;
  for (size_t Row = 0; Row < StandardFontAliases.size(); ++Row)
    if (std::string_view(StandardFontAliases[Row]).find(Key) != std::string_view::npos)
      Rows.push_back(static_cast<int32_t>(Row) + 1);
  return Rows;
}

// Takes the box only when it has four items, and an item that is not a number leaves its field as
// it was. A PDF rectangle runs left, bottom, right, top, whereas the initialiser lists for FBound
// in this file put the top second.
void TPDFFont::ReadBoundingBox(const TPDFDictionary* Dict) {
  const TPDFArray* Box = Dict->GetArrayFor("FontBBox");
  if (Box == nullptr || Box->Count() != 4) return;
  int32_t* Fields[4] = {&FBound.Left, &FBound.Bottom, &FBound.Right, &FBound.Top};
  for (int32_t I = 0; I < 4; ++I)
    if (const TPDFNumeric* N = As<TPDFNumeric>(Box->GetItemFollowed(I))) *Fields[I] = N->AsInteger();
}

// Reads the font behind IndRef. If the reference leads to no dictionary, the type stays ftUnknown
// and nothing more is read. BaseFont must be read before the standard rows are matched, and the
// type and character range must be settled before the widths.
void TPDFFont::PopulateFromIndRef(TPDFIndRef* IndRef, TPDFToUnicodeCache* Cache) {
  FFontType = ftUnknown;
  FIsEmbedded = false;
  FIsSubsetted = false;
  FIndRef = IndRef;
  FCIDSystemInfo.clear();
  FHasDescendantFont = false;

  TPDFDictionary* Dict = IndRef != nullptr ? As<TPDFDictionary>(IndRef->Obj()) : nullptr;
  if (Dict == nullptr) return;
  FFontDict = Dict;
  TPDFDictionary* Outer = nullptr;
  std::string Subtype = Dict->GetNameFor("Subtype", "");
  // Decided before Subtype is replaced by that of the descendant, so it still tells what the outer
  // dictionary was.
  const bool Composite = Subtype == "Type0" || Subtype == "CIDFontType0" || Subtype == "CIDFontType2";

  if (Composite) {
    if (const TPDFDictionary* Info = Dict->GetDictFor("CIDSystemInfo")) {
      const TPDFNumeric* Supplement = NumberFor(Info, "Supplement");
      // Joined as registry, ordering and supplement, for example Adobe-Japan1-2.
      FCIDSystemInfo = Info->GetStringFor("Registry", "") + "-" + Info->GetStringFor("Ordering", "") + "-" +
                       (Supplement != nullptr ? IntToStrA(Supplement->AsInteger()) : std::string());
    }
    if (const TPDFStream* ToUnicode = Dict->GetStreamFor("ToUnicode")) {
      std::unique_ptr<TVelmoraPDFLibraryCMap> Parsed;
      if (Cache != nullptr) {
        // The cached map is copied, so that changes to this font's map do not reach other fonts. A
        // stream the cache does not hold is not parsed here, and the map stays as it was.
        if (const TVelmoraPDFLibraryCMap* Shared = Cache->Find(ToUnicode)) {
          Parsed = std::make_unique<TVelmoraPDFLibraryCMap>();
          Parsed->Assign(*Shared);
        }
      } else {
        Parsed = TPDFToUnicodeCache::Parse(ToUnicode);
      }
      if (Parsed) FEncodingCMap = std::move(Parsed);
    }
    if (const TPDFArray* Descendants = Dict->GetArrayFor("DescendantFonts")) {
      if (TPDFDictionary* Descendant = Descendants->GetDictAt(0)) {
        // From here on FFontDict is the descendant, while Outer keeps the composite font's own
        // dictionary for the /Encoding that stands there. Only the first descendant is looked at.
        Outer = Dict;
        FFontDict = Descendant;
        FHasDescendantFont = true;
        if (const TPDFName* Sub = NameFor(Descendant, "Subtype")) Subtype = Sub->Name();
      }
    }
  }

  // Encoding.
  TPDFObject* Encoding = FFontDict->FindValueByKeyName("Encoding", true);
  // The test is for the key and not for its value: an /Encoding in the descendant that resolves to
  // nothing still keeps the outer one from being used.
  if (FFontDict->FindIndexByKeyName("Encoding") < 0 && Outer != nullptr)
    Encoding = Outer->FindValueByKeyName("Encoding", true);
  // A name not handled here, such as Identity-H, leaves the map as it stands, which keeps what
  // ToUnicode supplied. LoadEncoding replaces that map.
  if (const TPDFName* EncodingName = As<TPDFName>(Encoding)) {
    if (EncodingName->Name() == "WinAnsiEncoding") LoadEncoding("WinAnsiEncoding", nullptr);
    else if (EncodingName->Name() == "UniJIS-UCS2-H") FEncodingCMap->SetIdentityMapping();
  } else if (const TPDFDictionary* EncodingDict = As<TPDFDictionary>(Encoding)) {
    if (const TPDFArray* Differences = EncodingDict->GetArrayFor("Differences"))
      LoadEncoding(EncodingDict->GetNameFor("BaseEncoding", ""), Differences);
  } else {
    // Taken when the encoding is missing or of another type. It replaces the current map as well.
    LoadDefaultEncoding();
  }

  if (const TPDFName* BaseFont = NameFor(FFontDict, "BaseFont")) {
    FFontName = BaseFont->Name();
    // A subset tag is six letters and a plus, as in ABCDEF+Arial, so the plus has index 6. The tag
    // stays part of FFontName, which keeps such a font from matching a standard row.
    FIsSubsetted = FFontName.size() > 7 && FFontName[6] == '+';
  }
  ReadBoundingBox(FFontDict);
  // This font takes built-in widths. Being ftCJK, it is passed over by the choice of type below
  // and by ReadCIDWidths, so its /W is not read.
  if (FFontName == "HeiseiKakuGo-W5") {
    FFontType = ftCJK;
    FCIDWidths = HeiseiKakuGoW5Widths();
  }
  if (const TPDFNumeric* First = NumberFor(FFontDict, "FirstChar")) FirstChar = First->AsInteger();
  if (const TPDFNumeric* Last = NumberFor(FFontDict, "LastChar")) LastChar = Last->AsInteger();

  const std::vector<int32_t> Rows = MatchingStandardRows();
  // A Type1 font without a usable descriptor counts as a standard font if its name matches. The
  // table then replaces the character range read above, and with several matching rows the last
  // one wins.
  if (!HasResolvableKey(FFontDict, "FontDescriptor") && Subtype == "Type1") {
    for (int32_t Row : Rows) {
      FirstChar = 24;
      LastChar = 255;
      Widths = GetStandardWidths(peWinAnsi, Row);
      FAscent = Metrics(Row).Ascent;
      FDescent = Metrics(Row).Descent;
      FBound = {Metrics(Row).Llx, Metrics(Row).Ury, Metrics(Row).Urx, Metrics(Row).Lly};
      FFontType = ftStandard;
    }
  }
  if (FFontType == ftUnknown) {
    if (Subtype == "Type1") FFontType = ftType1;
    else if (Subtype == "TrueType") FFontType = ftTrueTypeRef;
    else if (Subtype == "Type3") FFontType = ftType3;
    else if (Composite && Subtype == "CIDFontType0") FFontType = ftType1CID;
    else if (Composite && Subtype == "CIDFontType2") FFontType = ftTrueTypeCID;
  }

  if (const TPDFDictionary* Descriptor = FFontDict->GetDictFor("FontDescriptor")) {
    if (const TPDFNumeric* Ascent = NumberFor(Descriptor, "Ascent")) FAscent = Ascent->AsInteger();
    if (const TPDFNumeric* Descent = NumberFor(Descriptor, "Descent")) FDescent = Descent->AsInteger();
    // An ascent or descent of 0 counts as not given and is filled from the first matching row that
    // has another value. The leading and average width further down come from the last matching
    // row.
    for (int32_t Row : Rows) {
      if (FAscent == 0) FAscent = Metrics(Row).Ascent;
    }
    for (int32_t Row : Rows) {
      if (FDescent == 0) FDescent = Metrics(Row).Descent;
    }
    for (int32_t Row : Rows) {
      FInternalLeading = Metrics(Row).InternalLeading;
      FExternalLeading = Metrics(Row).ExternalLeading;
      FAveCharWidth = Metrics(Row).AveCharWidth;
    }
    if (const TPDFString* Family = As<TPDFString>(Descriptor->FindValueByKeyName("FontFamily", true)))
      FFontFamily = Family->AsString();
    // Read after the box of the font dictionary, so the numbers of the descriptor win.
    ReadBoundingBox(Descriptor);
    // A reference that leads to no object does not count as an embedded font program.
    FIsEmbedded = HasResolvableKey(Descriptor, "FontFile") || HasResolvableKey(Descriptor, "FontFile2") ||
                  HasResolvableKey(Descriptor, "FontFile3");
  }

  // ReadWidths needs the final FirstChar and LastChar. For a CID font, ReadCIDWidths may then
  // replace that range with the one its /W covers.
  ReadWidths();
  if (FFontType == ftType1CID || FFontType == ftTrueTypeCID) ReadCIDWidths();
}

void TPDFFont::ReadWidths() {
  const TPDFArray* Array = FFontDict->GetArrayFor("Widths");
  if (Array == nullptr) return;
  // Worked out in 64 bits, because both ends may come from the file and their difference may not
  // fit in 32. The range 32 to 126 asks for 95 widths.
  int64_t Size = static_cast<int64_t>(LastChar) - FirstChar + 1;
  // A range asking a negative size reads as a font without /Widths.
  if (Size < 0) return;
  // Limits the memory a file can ask for. LastChar moves along with the size, so the range still
  // describes Widths, and the sum cannot overflow because it stays below the old LastChar.
  if (Size > kMaxSimpleWidths) {
    LastChar = FirstChar + kMaxSimpleWidths - 1;
    Size = kMaxSimpleWidths;
  }
  // Places for which the array has no number keep what Widths held before, or 0 if they are new.
  // Items beyond the range are ignored.
  Widths.resize(static_cast<size_t>(Size), 0);
  const int64_t Count = std::min<int64_t>(Array->Count(), Size);
  for (int32_t I = 0; I < Count; ++I)
    if (const TPDFNumeric* N = As<TPDFNumeric>(Array->GetItemFollowed(I)))
      Widths[static_cast<size_t>(I)] = N->AsInteger();
}

// Reads /W, which mixes two forms: first, last and one width for a run of CIDs, or first and an
// array with a width for each CID. Each usable entry becomes one range, kept in file order because
// CIDWidth lets later ones win. A malformed entry ends the reading, and the ranges found before it
// stay.
void TPDFFont::ReadCIDWidths() {
  const TPDFArray* W = FFontDict->GetArrayFor("W");
  if (W == nullptr || W->Count() <= 1) return;
  // The value -1 stands for no CID yet, and Widen relies on it to accept the start of the first
  // range.
  FirstChar = -1;
  LastChar = -1;
  FCIDWidthRanges.clear();
  int64_t Written = 0;
  auto Widen = [this](int32_t First, int32_t Last) {
    if (FirstChar < 0 || First < FirstChar) FirstChar = First;
    if (Last > LastChar) LastChar = Last;
  };
  const int32_t Length = W->Count();
  int32_t P = 0;
  // The shortest entry has two items, so reading stops when only one is left. Written counts the
  // CIDs of each range, so those covered twice count twice.
  while (P < Length - 1 && Written < kMaxCIDWidths) {
    const TPDFNumeric* Start = As<TPDFNumeric>(W->GetItemFollowed(P));
    if (Start == nullptr) break;
    const TPDFObject* Next = W->GetItemFollowed(P + 1);
    if (const TPDFNumeric* End = As<TPDFNumeric>(Next)) {
      const TPDFNumeric* Width = P < Length - 2 ? As<TPDFNumeric>(W->GetItemFollowed(P + 2)) : nullptr;
      if (Width == nullptr) break;
      // Entries below CID 0 are skipped; CIDs stop at 65535 and the widths
      // written at kMaxCIDWidths.
      const int64_t First = CIDOf(Start->AsDouble());
      const int64_t Last = CIDOf(std::min<double>(End->AsDouble(), kMaxCID));
      if (First >= 0 && First <= kMaxCID && Last >= First) {
        // Keeps Written within its limit: with 10 widths left, a run from 5 to 100 is cut at 5 +
        // 10 - 1 = 14.
        const int64_t Cut = std::min(Last, First + (kMaxCIDWidths - Written) - 1);
        Widen(static_cast<int32_t>(First), static_cast<int32_t>(Cut));
        TPDFCIDWidthRange Range;
        Range.First = static_cast<int32_t>(First);
        Range.Last = static_cast<int32_t>(Cut);
        // Widths stays empty for a run, which is how CIDWidth tells the two forms apart.
        Range.Width = Width->AsInteger();
        FCIDWidthRanges.push_back(std::move(Range));
        Written += Cut - First + 1;
      }
      P += 3;
    } else if (const TPDFArray* List = As<TPDFArray>(Next)) {
      // In this form 120 [500 600] gives CID 120 the width 500 and CID 121 the width 600.
      const int64_t First = CIDOf(Start->AsDouble());
      if (First >= 0 && First <= kMaxCID && List->Count() > 0) {
        // Cuts the list at the last CID: starting from 65530, at most 6 items are taken.
        int64_t Count = std::min<int64_t>(List->Count(), kMaxCID - First + 1);
        Count = std::min(Count, kMaxCIDWidths - Written);
        TPDFCIDWidthRange Range;
        Range.First = static_cast<int32_t>(First);
        Range.Last = static_cast<int32_t>(First + Count - 1);
        // Count is at least 1 here, since the list has items and the loop runs only while Written
        // is below its limit. An empty Widths would make CIDWidth read the range as a run. Items
        // that are not numbers keep the 0.
        Range.Widths.resize(static_cast<size_t>(Count), 0);
        for (int32_t K = 0; K < Count; ++K)
          if (const TPDFNumeric* N = As<TPDFNumeric>(List->GetItemFollowed(K)))
            Range.Widths[static_cast<size_t>(K)] = N->AsInteger();
        Widen(Range.First, Range.Last);
        FCIDWidthRanges.push_back(std::move(Range));
        Written += Count;
      }
      P += 2;
    } else {
      break;
    }
  }
}

// Returns 0 when no range covers the CID, which a caller cannot tell from a stored width of 0.
int32_t TPDFFont::CIDWidth(int32_t CID) const {
  // A later entry overwrites an earlier one.
  for (auto It = FCIDWidthRanges.rbegin(); It != FCIDWidthRanges.rend(); ++It) {
    if (CID < It->First || CID > It->Last) continue;
    return It->Widths.empty() ? It->Width : It->Widths[static_cast<size_t>(CID - It->First)];
  }
  return 0;
}

// Gives the widths for codes 24 to 255, so code C stands at index C - 24 and the size is 232. A
// row outside 1 to 14 gives zeros.
std::vector<int32_t> TPDFFont::GetStandardWidths(int32_t Encoding, int32_t Row) {
  std::vector<int32_t> Result(232, 0);
  if (Row < 1 || Row > 14) return Result;
  for (int32_t Code = 24; Code <= 255; ++Code) {
    int32_t Looked = Code;
    // The non-breaking space, 160 in WinAnsi and 202 in MacRoman, takes the width of the ordinary
    // space.
    if ((Code == 160 && Encoding == peWinAnsi) || (Code == 202 && Encoding == peMacRoman)) Looked = 32;
    int32_t& Entry = Result[static_cast<size_t>(Code - 24)];
    // Rows 1 to 12 are the text fonts, whose widths are found by glyph name through the chosen
    // encoding. Rows 13 and 14, Symbol and ZapfDingbats, are looked up by code, so Encoding plays
    // no part.
    if (Row <= 12) {
      for (const TLatinGlyph& G : LatinCharset) {
        const int32_t GlyphCode = Encoding == peMacRoman ? G.MacRoman
                                  : Encoding == peWinAnsi ? G.WinAnsi
                                  : Encoding == pePDFDoc  ? G.PDFDoc
                                                          : G.Standard;
        // A negative answer is stored as 0. The search goes on after a match, so the last glyph
        // with this code sets the width.
        if (GlyphCode == Looked) Entry = std::max(StandardGlyphWidth(Row, G.Name), 0);
      }
    } else if (Code >= 32 && Code <= 254) {
      Entry = StandardCodeWidth(Row, Code);
    }
  }
  return Result;
}

// Covers codes 32 to 254, so index 0 is code 32 and index 222 is code 254. This fits the FirstChar
// and LastChar that NewStandardFont sets beside it.
void TPDFFont::GetSymbolicWidths(std::vector<int32_t>& Result, int32_t FontIndex) {
  Result.assign(223, 0);
  if (FontIndex != 13 && FontIndex != 14) return;
  for (int32_t I = 0; I < 223; ++I) Result[static_cast<size_t>(I)] = StandardCodeWidth(FontIndex, I + 32);
}

// Starts from a new map so that no mapping of the old one remains. Without Differences a shared
// map is copied, while with them the map has to be built for this font alone.
void TPDFFont::LoadEncoding(const std::string& EncodingName, const TPDFArray* Differences) {
  FEncodingCMap = std::make_unique<TVelmoraPDFLibraryCMap>();
  if (Differences == nullptr) {
    FEncodingCMap->Assign(BaseEncodingMap(EncodingName == "MacRomanEncoding"));
    return;
  }
  FillEncoding(*FEncodingCMap, EncodingName == "MacRomanEncoding", Differences);
}

void TPDFFont::LoadDefaultEncoding() {
  FEncodingCMap = std::make_unique<TVelmoraPDFLibraryCMap>();
  FEncodingCMap->Assign(DefaultEncodingMap());
}

void TPDFFont::SetName(const std::string& Name) {
  if (FFontDict == nullptr) return;
  // The old entry goes first, so that the dictionary does not end up with two /Name keys.
  FFontDict->PurgeKey("Name");
  FFontDict->Add("Name", FStructure->NewName(Name));
}

void TPDFFont::SetEncoding(const std::string& EncodingName) {
  if (FFontDict == nullptr) return;
  FFontDict->PurgeKey("Encoding");
  // An empty name only removes the entry and leaves the map in use unchanged. Otherwise the map is
  // loaded again to match the new entry.
  if (EncodingName.empty()) return;
  FFontDict->Add("Encoding", FStructure->NewName(EncodingName));
  LoadEncoding(EncodingName, nullptr);
}

// FontFlagItemID counts from 1 to 8 in the order of the parameters of SetFlags, so 5 tests the
// value 64 for italic. The result is 0 as well when the descriptor or its /Flags is missing.
int32_t TPDFFont::GetFlags(int32_t FontFlagItemID) const {
  static const int32_t Bits[] = {1, 2, 4, 8, 64, 65536, 131072, 262144};
  if (FFontDict == nullptr || FontFlagItemID < 1 || FontFlagItemID > 8) return 0;
  const TPDFDictionary* Descriptor = FFontDict->GetDictFor("FontDescriptor");
  if (Descriptor == nullptr) return 0;
  const TPDFNumeric* Flags = NumberFor(Descriptor, "Flags");
  if (Flags == nullptr) return 0;
  return (Flags->AsInteger() & Bits[FontFlagItemID - 1]) != 0 ? 1 : 0;
}

void TPDFFont::SetFlags(bool Fixed, bool Serif, bool Symbolic, bool Script, bool Italic, bool AllCap, bool SmallCap,
                        bool ForceBold) {
  if (FFontDict == nullptr) return;
  TPDFDictionary* Descriptor = FFontDict->GetDictFor("FontDescriptor");
  if (Descriptor == nullptr) return;
  // The whole value is built anew, so bits set earlier do not survive. Symbolic and nonsymbolic
  // exclude each other, hence 32 whenever 4 is not set: Fixed and Italic alone give 1 + 32 + 64 =
  // 97.
  const int32_t Value = (Fixed ? 1 : 0) + (Serif ? 2 : 0) + (Symbolic ? 4 : 32) + (Script ? 8 : 0) +
                        (Italic ? 64 : 0) + (AllCap ? 65536 : 0) + (SmallCap ? 131072 : 0) +
                        (ForceBold ? 262144 : 0);
  // An existing number is changed in place, even when it is reached through a reference.
  if (TPDFNumeric* Flags = As<TPDFNumeric>(Descriptor->FindValueByKeyName("Flags", true))) Flags->SetTo(Value);
  else Descriptor->Add("Flags", FStructure->NewNumeric(Value));
}

// Gives the byte count of the embedded font program's stream, not a point size. FontFile3 is tried
// before FontFile2, and a font other than TrueType gives 0.
int32_t TPDFFont::FontSize() const {
  if (FFontDict == nullptr || FFontDict->GetNameFor("Subtype", "") != "TrueType") return 0;
  const TPDFDictionary* Descriptor = FFontDict->GetDictFor("FontDescriptor");
  if (Descriptor == nullptr) return 0;
  const TPDFStream* Program = Descriptor->GetStreamFor("FontFile3");
  if (Program == nullptr) Program = Descriptor->GetStreamFor("FontFile2");
  return Program != nullptr ? static_cast<int32_t>(Program->Stream().size()) : 0;
}

// The callback enters the dictionary as a new object and fills in both numbers. Without a callback
// the reference carries object number 0.
TPDFIndRef* TPDFFont::Register(TPDFDictionary* Dict) {
  int32_t ObjNum = 0;
  int32_t GenNum = 0;
  if (FStructure->OnNewIndObj) FStructure->OnNewIndObj(this, ObjNum, GenNum, Dict);
  return FStructure->NewIndirectRef(ObjNum, GenNum);
}

void TPDFFont::NewStandardFont(const std::string& BaseFont, int32_t FontIndex) {
  // Must come before the index is used, because Metrics does not check its range. The fallback row
  // 5 is Helvetica, while BaseFont stays as given.
  if (FontIndex < 1 || FontIndex > 14) FontIndex = 5;
  FFontName = BaseFont;
  // Neither /Widths nor a FontDescriptor is written. The missing descriptor is also what lets
  // PopulateFromIndRef take such a Type1 font as a standard one.
  FFontDict = FStructure->NewDictionary();
  FFontDict->Add("Type", FStructure->NewCommonName("Font"));
  FFontDict->Add("Subtype", FStructure->NewCommonName("Type1"));
  FFontDict->Add("BaseFont", FStructure->NewCommonName(BaseFont));
  // These two fonts bring their own encoding, so no /Encoding is written. The choice goes by name
  // but the widths go by FontIndex, so callers must pass 13 with Symbol and 14 with ZapfDingbats.
  if (BaseFont == "Symbol" || BaseFont == "ZapfDingbats") {
    FirstChar = 32;
    LastChar = 254;
    GetSymbolicWidths(Widths, FontIndex);
    FEncodingCMap = std::make_unique<TVelmoraPDFLibraryCMap>();
    FEncodingCMap->AddCodespaceRange(32, 254, 1);
    if (BaseFont == "Symbol") {
      for (const TSymbolGlyph& G : SymbolCharset)
        FEncodingCMap->AddMapping(2, G.Unicode, TYztByteArray{static_cast<uint8_t>(G.Code)});
    } else {
      // ZapfDingbats codes are mapped to themselves, so text for this font has to be given as its
      // codes and not as Unicode dingbats.
      for (uint32_t Code = 32; Code <= 254; ++Code)
        FEncodingCMap->AddMapping(2, Code, TYztByteArray{static_cast<uint8_t>(Code)});
    }
  } else {
    FFontDict->Add("Encoding", FStructure->NewCommonName("WinAnsiEncoding"));
    FirstChar = 24;
    LastChar = 255;
    Widths = GetStandardWidths(peWinAnsi, FontIndex);
    LoadEncoding("WinAnsiEncoding", nullptr);
  }
  FHeight = 1000;
  const TStandardMetrics& M = Metrics(FontIndex);
  FAscent = M.Ascent;
  FDescent = M.Descent;
  FBound = {M.Llx, M.Ury, M.Urx, M.Lly};
  FIndRef = Register(FFontDict);
  FFontType = ftStandard;
}

bool TPDFFont::NewTrueTypeFont(const std::u16string&, bool, bool, bool) { return false; }
bool TPDFFont::NewTrueTypeFontFromStream(TStream&) { return false; }
bool TPDFFont::NewType1Font(const std::u16string&) { return false; }
bool TPDFFont::NewOpenTypeFont(TStream&) { return false; }
bool TPDFFont::NewSubsettedFont(const std::u16string&, int32_t, const std::u16string&, bool) { return false; }
bool TPDFFont::NewSubsettedTrueTypeFont(const std::string&, const std::u16string&, int32_t, bool, int32_t, bool) {
  return false;
}
bool TPDFFont::NewCJKFont(int32_t) { return false; }
