// Build-time tool: turns the data files named in a manifest into one C++
// source of zlib-compressed byte arrays, the library's raw data items.
//
//   ResourceGenerator <manifest> <cmap-root> <output.cpp>
//
// Manifest lines (blank lines and "#" comments skipped): <id> <kind> <source>
//   file          any file, compressed as it is (source: a path)
//   cmap          a CMap program found by name under <cmap-root>
//   glyphlist     the Adobe Glyph List (name;hex) as an indexed table
//   cidtounicode  an Adobe-<collection>-UCS2 CMap as a CID-indexed array of
//                 16-bit little-endian Unicode values
//   afm           the character metrics of an AFM file as records
//   cjkwidths     width blocks of a built-in CJK font by Unicode value (source:
//                 a file holding the font's /W array text; a fourth field names
//                 the font's encoding CMap, found under <cmap-root>)
// Paths that are not absolute are taken from the manifest's folder.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw std::runtime_error("cannot read " + Path.string());
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

std::string Compress(const std::string& Data) {
  uLongf Size = compressBound(static_cast<uLong>(Data.size()));
  std::string Out(Size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(Out.data()), &Size, reinterpret_cast<const Bytef*>(Data.data()),
                static_cast<uLong>(Data.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  Out.resize(Size);
  return Out;
}

void PutWord(std::string& Out, uint32_t V) {
  Out += static_cast<char>(V & 0xFF);
  Out += static_cast<char>((V >> 8) & 0xFF);
}

// Records sorted by name, each: length byte, name, 16-bit value (the first
// code point); before them an index of 24-bit 1-based offsets of the first
// record of each first character "A" to "z".
std::string GlyphList(const std::string& Text) {
  std::map<std::string, uint32_t> Names;
  std::istringstream In(Text);
  std::string Line;
  while (std::getline(In, Line)) {
    if (Line.empty() || Line[0] == '#') continue;
    auto Semi = Line.find(';');
    if (Semi == std::string::npos) continue;
    std::string Name = Line.substr(0, Semi);
    if (Name.empty() || Name.size() > 255) continue;
    Names.emplace(Name, static_cast<uint32_t>(std::stoul(Line.substr(Semi + 1, 4), nullptr, 16)));
  }
  const int IndexSize = 58 * 3;
  std::string Records;
  std::vector<uint32_t> First(58, 0);
  for (const auto& [Name, Value] : Names) {
    int C = static_cast<unsigned char>(Name[0]);
    uint32_t Offset = static_cast<uint32_t>(IndexSize + Records.size() + 1);
    for (int K = 0; K < 58; ++K)
      if (First[K] == 0 && K + 65 <= C) First[K] = Offset;
    Records += static_cast<char>(Name.size());
    Records += Name;
    PutWord(Records, Value);
  }
  uint32_t End = static_cast<uint32_t>(IndexSize + Records.size() + 1);
  std::string Out;
  for (uint32_t Offset : First) {
    if (Offset == 0) Offset = End;
    Out += static_cast<char>(Offset & 0xFF);
    Out += static_cast<char>((Offset >> 8) & 0xFF);
    Out += static_cast<char>((Offset >> 16) & 0xFF);
  }
  std::cerr << "glyph list: " << Names.size() << " names\n";
  return Out + Records;
}

std::vector<std::string> Tokens(const std::string& Text) {
  std::vector<std::string> Out;
  std::istringstream In(Text);
  std::string T;
  while (In >> T) Out.push_back(T);
  return Out;
}

uint32_t Hex(const std::string& Token) {
  return static_cast<uint32_t>(std::stoul(Token.substr(1, Token.size() - 2), nullptr, 16));
}

// First UTF-16 unit of a hexadecimal target and whether it is the only one.
uint32_t FirstUnit(const std::string& Token, bool& Single) {
  std::string Digits = Token.substr(1, Token.size() - 2);
  Single = Digits.size() <= 4;
  return static_cast<uint32_t>(std::stoul(Digits.substr(0, 4), nullptr, 16));
}

std::string CIDToUnicode(const std::string& Text) {
  std::vector<std::string> T = Tokens(Text);
  std::map<uint32_t, uint32_t> Map;
  enum { None, Char, Range } Section = None;
  for (size_t I = 0; I < T.size(); ++I) {
    if (T[I] == "beginbfchar") Section = Char;
    else if (T[I] == "beginbfrange") Section = Range;
    else if (T[I] == "endbfchar" || T[I] == "endbfrange") Section = None;
    else if (Section == Char && I + 1 < T.size()) {
      bool Single;
      Map[Hex(T[I])] = FirstUnit(T[I + 1], Single);
      ++I;
    } else if (Section == Range && I + 2 < T.size()) {
      uint32_t Low = Hex(T[I]), High = Hex(T[I + 1]);
      bool Single;
      uint32_t Unit = FirstUnit(T[I + 2], Single);
      for (uint32_t C = Low; C <= High && C <= 0xFFFF; ++C) Map[C] = Single ? Unit + (C - Low) : Unit;
      I += 2;
    }
  }
  uint32_t Count = Map.empty() ? 1 : Map.rbegin()->first + 1;
  std::vector<uint32_t> Table(Count, 0xFFFD);
  for (const auto& [Cid, Unit] : Map) Table[Cid] = Unit & 0xFFFF;
  Table[0] = 0xFFFD;
  std::string Out;
  for (uint32_t U : Table) PutWord(Out, U);
  std::cerr << "CID table: " << Count << " CIDs\n";
  return Out;
}

// Records: 16-bit code (0xFFFF when not encoded), 16-bit width, length
// byte, glyph name.
std::string AFMMetrics(const std::string& Text) {
  std::istringstream In(Text);
  std::string Line, Out;
  int Count = 0;
  while (std::getline(In, Line)) {
    if (Line.rfind("C ", 0) != 0) continue;
    int Code = -1, Width = 0;
    std::string Name;
    std::istringstream Fields(Line);
    std::string Part;
    while (std::getline(Fields, Part, ';')) {
      std::istringstream P(Part);
      std::string Key;
      P >> Key;
      if (Key == "C") P >> Code;
      else if (Key == "WX") P >> Width;
      else if (Key == "N") P >> Name;
    }
    if (Name.empty() || Name.size() > 255) continue;
    PutWord(Out, Code < 0 ? 0xFFFF : static_cast<uint32_t>(Code));
    PutWord(Out, static_cast<uint32_t>(Width));
    Out += static_cast<char>(Name.size());
    Out += Name;
    ++Count;
  }
  std::cerr << "AFM metrics: " << Count << " glyphs\n";
  return Out;
}

// The widths of a /W array text ("c [w ...]" and "first last w" entries) by
// CID; a CID listed twice keeps its first width.
std::map<uint32_t, uint32_t> CIDWidthsOf(const std::string& Text) {
  std::vector<std::string> T;
  std::string Current;
  auto Flush = [&] {
    if (!Current.empty()) T.push_back(Current);
    Current.clear();
  };
  for (char C : Text) {
    if (C == '[' || C == ']') {
      Flush();
      T.push_back(std::string(1, C));
    } else if (C == ' ' || C == '\n' || C == '\r' || C == '\t') {
      Flush();
    } else {
      Current += C;
    }
  }
  Flush();
  if (T.size() < 2 || T.front() != "[" || T.back() != "]") throw std::runtime_error("a /W text is an array");
  std::map<uint32_t, uint32_t> Widths;
  size_t I = 1;
  const size_t End = T.size() - 1;
  while (I < End) {
    uint32_t First = static_cast<uint32_t>(std::stoul(T[I]));
    if (I + 1 < End && T[I + 1] == "[") {
      I += 2;
      for (uint32_t Cid = First; I < End && T[I] != "]"; ++I, ++Cid)
        Widths.emplace(Cid, static_cast<uint32_t>(std::stoul(T[I])));
      ++I;
    } else if (I + 2 < End) {
      uint32_t Last = static_cast<uint32_t>(std::stoul(T[I + 1]));
      uint32_t Width = static_cast<uint32_t>(std::stoul(T[I + 2]));
      for (uint32_t Cid = First; Cid <= Last; ++Cid) Widths.emplace(Cid, Width);
      I += 3;
    } else {
      throw std::runtime_error("a /W entry is cut short");
    }
  }
  return Widths;
}

// The CIDs of the codes of a CMap program (cidchar and cidrange sections).
std::map<uint32_t, uint32_t> CodeToCIDOf(const std::string& Text) {
  std::vector<std::string> T = Tokens(Text);
  std::map<uint32_t, uint32_t> Map;
  enum { None, Char, Range } Section = None;
  for (size_t I = 0; I < T.size(); ++I) {
    if (T[I] == "begincidchar") Section = Char;
    else if (T[I] == "begincidrange") Section = Range;
    else if (T[I] == "endcidchar" || T[I] == "endcidrange") Section = None;
    else if (Section == Char && I + 1 < T.size()) {
      Map[Hex(T[I])] = static_cast<uint32_t>(std::stoul(T[I + 1]));
      ++I;
    } else if (Section == Range && I + 2 < T.size()) {
      uint32_t Low = Hex(T[I]), High = Hex(T[I + 1]), Cid = static_cast<uint32_t>(std::stoul(T[I + 2]));
      for (uint32_t C = Low; C <= High && C <= 0xFFFF; ++C) Map[C] = Cid + (C - Low);
      I += 2;
    }
  }
  return Map;
}

// Blocks of 513 bytes for the high bytes 0, 32, 3, 1, 251 and 255: the high
// byte, then per low byte the big-endian width of the CID the encoding gives
// that Unicode value; 0 (read as 1000) where the /W array lists none.
std::string CJKWidthBlocks(const std::string& WText, const std::string& CMapText) {
  const std::map<uint32_t, uint32_t> Widths = CIDWidthsOf(WText);
  const std::map<uint32_t, uint32_t> Cids = CodeToCIDOf(CMapText);
  std::string Out;
  for (uint32_t High : {0u, 32u, 3u, 1u, 251u, 255u}) {
    Out += static_cast<char>(High);
    int Count = 0;
    for (uint32_t Low = 0; Low < 256; ++Low) {
      uint32_t Width = 0;
      auto Cid = Cids.find(High << 8 | Low);
      if (Cid != Cids.end()) {
        auto W = Widths.find(Cid->second);
        if (W != Widths.end()) Width = W->second;
      }
      Out += static_cast<char>((Width >> 8) & 0xFF);
      Out += static_cast<char>(Width & 0xFF);
      if (Width != 0) ++Count;
    }
    std::cerr << "CJK widths: block " << High << ", " << Count << " widths\n";
  }
  return Out;
}

fs::path FindCMap(const fs::path& Root, const std::string& Name) {
  if (fs::is_regular_file(Root / Name)) return Root / Name;
  for (const auto& Entry : fs::directory_iterator(Root))
    if (Entry.is_directory() && fs::is_regular_file(Entry.path() / Name)) return Entry.path() / Name;
  throw std::runtime_error("no CMap named " + Name + " under " + Root.string());
}

void WriteArray(std::ostream& Out, int Id, const std::string& Data) {
  Out << "const unsigned char kData" << Id << "[] = {";
  for (size_t I = 0; I < Data.size(); ++I) {
    if (I % 24 == 0) Out << "\n";
    Out << static_cast<unsigned>(static_cast<unsigned char>(Data[I])) << ",";
  }
  Out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: ResourceGenerator <manifest> <cmap-root> <output.cpp>\n";
    return 2;
  }
  try {
    fs::path Manifest = argv[1], CMapRoot = argv[2], Output = argv[3];
    std::map<int, std::string> Items;
    std::istringstream In(ReadAll(Manifest));
    std::string Line;
    while (std::getline(In, Line)) {
      std::istringstream L(Line);
      int Id;
      std::string Kind, Source, Extra;
      if (Line.empty() || Line[0] == '#' || !(L >> Id >> Kind >> Source)) continue;
      L >> Extra;
      fs::path Path = Source;
      if (Kind != "cmap" && Path.is_relative()) Path = Manifest.parent_path() / Path;
      std::string Data;
      if (Kind == "file") Data = ReadAll(Path);
      else if (Kind == "cmap") Data = ReadAll(FindCMap(CMapRoot, Source));
      else if (Kind == "glyphlist") Data = GlyphList(ReadAll(Path));
      else if (Kind == "cidtounicode") Data = CIDToUnicode(ReadAll(Path));
      else if (Kind == "afm") Data = AFMMetrics(ReadAll(Path));
      else if (Kind == "cjkwidths") Data = CJKWidthBlocks(ReadAll(Path), ReadAll(FindCMap(CMapRoot, Extra)));
      else throw std::runtime_error("unknown kind " + Kind);
      if (!Items.emplace(Id, Compress(Data)).second) throw std::runtime_error("duplicate id " + std::to_string(Id));
    }
    std::ofstream Out(Output.string() + ".tmp", std::ios::binary);
    Out << "// Generated by ResourceGenerator from " << Manifest.filename().string() << "; do not edit.\n"
        << "#include \"platform/RawResources.h\"\n\nnamespace {\n";
    for (const auto& [Id, Data] : Items) WriteArray(Out, Id, Data);
    Out << "}  // namespace\n\nconst TRawResource kRawResources[] = {\n";
    for (const auto& [Id, Data] : Items)
      Out << "  {" << Id << ", kData" << Id << ", " << Data.size() << "u},\n";
    Out << "};\nconst uint32_t kRawResourceCount = " << Items.size() << "u;\n";
    Out.close();
    if (!Out) throw std::runtime_error("cannot write " + Output.string());
    fs::rename(Output.string() + ".tmp", Output);
  } catch (const std::exception& E) {
    std::cerr << "ResourceGenerator: " << E.what() << "\n";
    return 1;
  }
  return 0;
}
