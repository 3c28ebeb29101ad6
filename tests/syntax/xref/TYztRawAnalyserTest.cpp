/*
 * Checks the scan that rebuilds a PDF's object list from its raw bytes, without using the
 * cross-reference data. One load fills three results that the tests read back through getters: the
 * "N G obj" headers with their offsets, the members of object streams, and the text of the best
 * trailer, next to a report in words. Small texts fix the exact rules for a header and a trailer.
 * Real files are then scanned and compared with what the cross-reference reader says about them,
 * both intact and with their tables made unusable.
 */
#include "syntax/xref/TYztRawAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/TStringStream.h"
#include "support/TestFiles.h"
#include "syntax/filters/Flate.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/xref/TPDFXRefReader.h"

namespace {

struct THeaderRow {
  int32_t Num;
  int32_t Gen;
  int64_t Location;
  bool operator==(const THeaderRow& O) const { return Num == O.Num && Gen == O.Gen && Location == O.Location; }
};

// Lets the test framework print a row readably when a comparison fails, as in "(12 0 @5)" for
// object 12, generation 0, at offset 5.
std::ostream& operator<<(std::ostream& Out, const THeaderRow& Row) {
  return Out << "(" << Row.Num << " " << Row.Gen << " @" << Row.Location << ")";
}

// Copies the rows in index order, so a comparison also checks the order in which the headers were
// found.
std::vector<THeaderRow> Headers(const TYztRawAnalyser& Analyser) {
  std::vector<THeaderRow> Rows;
  for (int32_t I = 0; I < Analyser.ObjectCount(); ++I)
    Rows.push_back({Analyser.GetObjNum(I), Analyser.GetGenNum(I), Analyser.GetLocation(I)});
  return Rows;
}

// The stream ends with this function, while callers go on reading the results, so the analyser has
// to hold everything it reports without going back to the stream.
TYztRawAnalyser Scan(const std::string& Text) {
  TStringStream Stream(Text);
  TYztRawAnalyser Analyser;
  Analyser.LoadFromStream(Stream);
  return Analyser;
}

struct THeaderCase {
  const char* Name;
  std::string Text;
  std::vector<THeaderRow> Expected;
};

TEST(TYztRawAnalyserTest, FindsHeadersByTheirShape) {
  // The 7 stands 3 + 45 = 48 bytes before "obj", which is too far back to be found.
  const std::string Far = "\n7 0" + std::string(45, ' ') + "obj";
  // Location is the offset of the number's first digit, as in {12, 0, 5} after the five bytes of
  // "%PDF" and its line end. A blank has to come before that digit, so a header at offset 0 is
  // passed over. A number too large for 32 bits becomes -1, but its header is still listed. The
  // text with the NUL is given its length of 9, since it would otherwise end there.
  const std::vector<THeaderCase> Cases = {
      {"line end before", "%PDF\n12 0 obj\n<<>>\nendobj\n", {{12, 0, 5}}},
      {"parts on lines of their own", "x\n3\n\n5\r\nobj", {{3, 5, 2}}},
      {"tab, form feed and NUL count as blanks", std::string("x\t4\f2\0obj", 9), {{4, 2, 2}}},
      {"header at offset 0 has no byte before it", "1 0 obj", {}},
      {"endobj is no header", "\n1 0 endobj ", {}},
      {"obj must follow a blank", "\n1 0xobj", {}},
      {"generation must be digits", "\n1 R obj", {}},
      {"digits must be preceded by a blank", "\nA1 0 obj", {}},
      {"more than 47 bytes before obj", Far, {}},
      {"eleven-digit number is -1", "\n12345678901 0 obj", {{-1, 0, 1}}},
      {"obj cut at the end of the file", "\n1 0 ob", {}},
      {"headers in stream data are taken", "\n1 0 obj\nstream\n 2 0 obj\nendstream", {{1, 0, 1}, {2, 0, 17}}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Headers(Scan(Case.Text)), Case.Expected);
  }
}

TEST(TYztRawAnalyserTest, HeadersAcrossReadBlocks) {
  // Place headers so that their windows and the "obj" cross the 2048-byte
  // block edges, and one "obj" that ends the file.
  std::string Text(2040, '.');
  Text += "\n1 0 obj";  // "obj" at 2045..2047
  // Fills up to offset 4093, so that after the line end the digits 22 take 4094 and 4095, the last
  // two bytes of the block, and the rest of the header falls in the next one.
  Text += std::string(4096 - Text.size() - 3, ' ');
  Text += "\n22 3 obj";  // crosses 4096
  // Here the 9 lands at 6142 and the generation at 6144, the first byte of the fourth block; "obj"
  // ends the file at 6148.
  Text += std::string(6141 - Text.size(), ' ');
  Text += "\n9 0 obj";
  const auto Rows = Headers(Scan(Text));
  ASSERT_EQ(Rows.size(), 3u);
  EXPECT_EQ(Rows[0], (THeaderRow{1, 0, 2041}));
  EXPECT_EQ(Rows[1], (THeaderRow{22, 3, 4094}));
  EXPECT_EQ(Rows[2], (THeaderRow{9, 0, 6142}));
}

TEST(TYztRawAnalyserTest, ReportAndGetters) {
  const std::string Text = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
  TStringStream Stream(Text);
  TYztRawAnalyser Analyser;
  Analyser.LoadFromStream(Stream);
  // The three letters come from "obj", "Catalog" and "endobj", but only the first of these is
  // counted as an "obj" token. Report lines end in a carriage return and a line feed.
  EXPECT_EQ(Analyser.Debug(),
            "3 \"o\" characters in the file\r\n"
            "Object (1 0 obj) found at 9\r\n"
            "1 \"obj\" tokens in the file\r\n");
  // With one object found, -1 and 1 are the nearest indexes outside the list. The getters answer 0
  // there, which can also be a real value, so callers should go by ObjectCount.
  for (int32_t Index : {-1, 1}) {
    EXPECT_EQ(Analyser.GetObjNum(Index), 0);
    EXPECT_EQ(Analyser.GetGenNum(Index), 0);
    EXPECT_EQ(Analyser.GetLocation(Index), 0);
  }
  // A rescan replaces the lists and appends to the report.
  TStringStream Empty(std::string{});
  Analyser.LoadFromStream(Empty);
  EXPECT_EQ(Analyser.ObjectCount(), 0);
  EXPECT_EQ(Analyser.Trailer(), "");
  // The two lines are 30 and 28 characters long, line ends included, hence 58. Only the tail is
  // compared, because the first scan's report still stands before it.
  EXPECT_EQ(Analyser.Debug().substr(Analyser.Debug().size() - 58),
            "0 \"o\" characters in the file\r\n0 \"obj\" tokens in the file\r\n");
}

TEST(TYztRawAnalyserTest, TrailerText) {
  struct TCase {
    const char* Name;
    std::string Text;
    std::string Expected;
  };
  // The choice goes to the last trailer that names /Root, and to the last of all if none does. Its
  // text runs to the ">>" that balances the opening "<<", and brackets inside strings are not
  // counted. If the brackets never balance, the first ">>" ends it; with none at all the result is
  // empty.
  const std::vector<TCase> Cases = {
      {"no trailer", "1 0 obj << >> endobj", ""},
      {"trailer without dictionary", "trailer\n/Size 3", ""},
      {"last of two trailers", "trailer << /Size 1 >>\ntrailer\n<< /Size 2 /Root 1 0 R >>\n%%EOF",
       "<< /Size 2 /Root 1 0 R >>"},
      {"inline dictionaries are kept whole",
       "trailer\n<< /Info << /Title (a) >> /Encrypt << /V 2 >> /Root 1 0 R >>\nstartxref",
       "<< /Info << /Title (a) >> /Encrypt << /V 2 >> /Root 1 0 R >>"},
      {"brackets inside strings do not count", "trailer << /ID [<ab>] /T (x>>y) /U (<<) /Size 4 >> %%EOF",
       "<< /ID [<ab>] /T (x>>y) /U (<<) /Size 4 >>"},
      {"unbalanced: the first >> is taken", "trailer << /Info << /Title (a) >> /Size 4", "<< /Info << /Title (a) >>"},
      {"no >> at all", "trailer << /Size 4", ""},
      {"a later trailer without /Root gives way",
       "trailer << /Size 2 /Root 1 0 R /Prev 9 >>\ntrailer << /Size 1 >>\n%%EOF", "<< /Size 2 /Root 1 0 R /Prev 9 >>"},
      {"none names /Root: the last", "trailer << /Size 1 >>\ntrailer << /Size 2 >>", "<< /Size 2 >>"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Scan(Case.Text).Trailer(), Case.Expected);
  }
}

TEST(TYztRawAnalyserTest, TrailerFarFromTheEnd) {
  // The backward and forward searches cross their read chunks.
  std::string Text = "trailer" + std::string(70000, ' ') + "<< /Size 9 >>" + std::string(70000, '\n');
  // The keyword, the dictionary and the end of the file lie 70000 bytes apart, and the gaps must
  // not leak into the result.
  EXPECT_EQ(Scan(Text).Trailer(), "<< /Size 9 >>");
}

// Members of object streams as "object stream index" rows.
std::vector<std::string> Members(const TYztRawAnalyser& Analyser) {
  // A row "4 2 1" says that object 4 lies in object stream 2 at index 1.
  std::vector<std::string> Rows;
  for (int32_t I = 0; I < Analyser.CompressedCount(); ++I)
    Rows.push_back(std::to_string(Analyser.GetCompressedObjNum(I)) + " " +
                   std::to_string(Analyser.GetCompressedStreamNum(I)) + " " +
                   std::to_string(Analyser.GetCompressedIndex(I)));
  return Rows;
}

TEST(TYztRawAnalyserTest, FileWithCrossReferenceStreamsOnly) {
  // A damaged file of the newer kind: no "trailer" keyword, objects packed
  // in object streams (one compressed, one with an indirect /Length), and
  // two cross-reference streams, the later one from an update.
  const std::string Head = "3 0 4 10 ";
  // The head is 9 bytes long, matching /First 9, and pairs object 3 with offset 0 and object 4
  // with offset 10.
  const std::string Packed = FlateCompress(Head + "<< /A 1 >> << /B 2 >>");
  // Its head "6 0 " is 4 bytes, matching /First 4.
  const std::string Plain = "6 0 << /C 3 >>";
  std::string Text = "%PDF-1.5\n1 0 obj\n<< /Type /Catalog /Pages 9 0 R >>\nendobj\n";
  Text += "2 0 obj\n<< /Type /ObjStm /N 2 /First 9 /Filter /FlateDecode /Length " + std::to_string(Packed.size()) +
          " >>\nstream\n" + Packed + "\nendstream\nendobj\n";
  // The length refers to object 7, which this file does not contain, so the end of the data has to
  // be found without it.
  Text += "5 0 obj\n<< /Type /ObjStm /N 3 /First 4 /Length 7 0 R >>\nstream\n" + Plain + "\nendstream\nendobj\n";
  Text += "8 0 obj\n<< /Type /XRef /Size 9 /Root 1 0 R /W [1 2 1] /Length 0 >>\nstream\n\nendstream\nendobj\n";
  Text += "10 0 obj\n<< /Type /XRef /Size 11 /Root 1 0 R /Prev 99 /W [1 2 1] /Length 0 >>\nstream\n\nendstream\n";
  Text += "endobj\nstartxref\n12345\n%%EOF\n";
  const TYztRawAnalyser Analyser = Scan(Text);
  EXPECT_EQ(Analyser.Trailer(), "<< /Type /XRef /Size 11 /Root 1 0 R /Prev 99 /W [1 2 1] /Length 0 >>");
  // The second stream's head holds one pair only, though /N says 3.
  EXPECT_EQ(Members(Analyser), (std::vector<std::string>{"3 2 0", "4 2 1", "6 5 0"}));
  // Members are named in the report as well as through the getters.
  EXPECT_NE(Analyser.Debug().find("Object 4 found in object stream 2 at index 1"), std::string::npos);

  // A later cross-reference stream without /Root gives way to one with it.
  EXPECT_EQ(Scan(Text + "12 0 obj\n<< /Type /XRef /Size 13 /W [1 2 1] /Length 0 >>\nstream\n\nendstream\n").Trailer(),
            "<< /Type /XRef /Size 11 /Root 1 0 R /Prev 99 /W [1 2 1] /Length 0 >>");

  // A "trailer" keyword, where there is one, still wins.
  EXPECT_EQ(Scan(Text + "trailer\n<< /Size 3 >>\n").Trailer(), "<< /Size 3 >>");
}

TEST(TYztRawAnalyserTest, BrokenObjectStreamsReportNothing) {
  // In order: data that is not valid Flate, a head without numbers, a head of no length, a missing
  // /Length with no endstream, a /Length far past the end of the file, and an object number too
  // large for 32 bits. The last head is 14 bytes, so /First and /Length fit it and only the number
  // is at fault.
  const std::vector<std::string> Cases = {
      "\n2 0 obj\n<< /Type /ObjStm /N 1 /First 4 /Filter /FlateDecode /Length 5 >>\nstream\nabcde\nendstream",
      "\n2 0 obj\n<< /Type /ObjStm /N 1 /First 4 /Length 4 >>\nstream\nx y <<>>\nendstream",
      "\n2 0 obj\n<< /Type /ObjStm /N 1 /First 0 /Length 4 >>\nstream\n1 0 \nendstream",
      "\n2 0 obj\n<< /Type /ObjStm /N 1 /First 4 >>\nstream\n1 0 ",
      "\n2 0 obj\n<< /Type /ObjStm /N 1 /First 4 /Length 99999999999 >>\nstream\n1 0 ",
      "\n2 0 obj\n<< /Type /ObjStm /N 1 /First 14 /Length 14 >>\nstream\n99999999999 0 \nendstream",
  };
  for (const std::string& Text : Cases) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(Scan(Text).CompressedCount(), 0);
  }
}

}  // namespace

namespace {

// Files of the newer kind can be rebuilt once damaged: in every sound corpus
// file without a "trailer" keyword the scan finds a trailer with /Root, and
// every object the file's own tables put in an object stream.
TEST(TYztRawAnalyserTest, CorpusFilesWithoutTrailerKeyword) {
  int32_t Checked = 0;
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    const std::string Data = ReadCorpusFile(Entry.Name);
    // In encrypted files the object streams are encrypted too, so their members could not be read
    // here without the key.
    if (Data.find("trailer") != std::string::npos || Entry.HasTag("encrypted") || Entry.HasTag("damaged") ||
        Entry.HasTag("malformed"))
      continue;
    SCOPED_TRACE(Entry.Name);
    TStringStream XRefStream(Data);
    TPDFXRefReader Reader(&XRefStream);
    std::map<int32_t, std::string> Compressed;
    Reader.OnXRefItem = [&Compressed](int32_t O, int64_t N, int32_t G, char T) {
      // The reader goes from the newest section to the oldest, so emplace keeps the newest place
      // of each object.
      if (T == 'c') Compressed.emplace(O, std::to_string(O) + " " + std::to_string(N) + " " + std::to_string(G));
    };
    if (!Reader.ReadXRef(Reader.FindXRefPos())) continue;
    const TYztRawAnalyser Analyser = Scan(Data);
    EXPECT_NE(Analyser.Trailer().find("/Root"), std::string::npos);
    const std::vector<std::string> Found = Members(Analyser);
    // Checked in one direction only: the scan may also find members the tables no longer use, such
    // as those of replaced streams.
    for (const auto& [Num, Row] : Compressed)
      EXPECT_NE(std::find(Found.begin(), Found.end(), Row), Found.end()) << Row;
    ++Checked;
  }
  // A sample may hold few files of this kind, so only the full corpus is held to more than 20.
  EXPECT_GT(Checked, FullCorpus() ? 20 : 0);
}

// A real file of each kind with its cross-reference data made unusable: the
// scan finds every object its tables gave, where they gave it, and a
// trailer with the same /Root.
TEST(TYztRawAnalyserTest, DamagedCorpusFileOfEachKindIsRebuilt) {
  for (const std::string Name : {"pdfjs-issue1055r.pdf", "pdfjs-empty_hash.pdf"}) {
    SCOPED_TRACE(Name);
    const std::string Intact = ReadCorpusFile(Name);
    ASSERT_FALSE(Intact.empty());
    TStringStream IntactStream(Intact);
    TPDFXRefReader Reader(&IntactStream);
    std::map<int32_t, int64_t> Offsets;
    std::vector<std::string> Compressed;
    std::string Trailer;
    Reader.OnXRefItem = [&](int32_t O, int64_t N, int32_t G, char T) {
      // Object 0 is left out, as it heads the free list and has no header in the file to find.
      if (T == 'n' && O > 0) Offsets.emplace(O, N);
      if (T == 'c') Compressed.push_back(std::to_string(O) + " " + std::to_string(N) + " " + std::to_string(G));
    };
    Reader.OnXRefTrailer = [&](const std::string& Text) {
      // The first trailer reported belongs to the newest section.
      if (Trailer.empty()) Trailer = Text;
    };
    ASSERT_TRUE(Reader.ReadXRef(Reader.FindXRefPos()));
    ASSERT_FALSE(Offsets.empty());

    // Every "xref" keyword and the start position garbled.
    std::string Damaged = Intact;
    // The replacement is as long as the original, so no object moves. It also changes "startxref",
    // but not the name /XRef, whose capitals differ; cross-reference stream dictionaries therefore
    // stay available as trailers.
    for (size_t At = Damaged.find("xref"); At != std::string::npos; At = Damaged.find("xref", At + 4))
      Damaged.replace(At, 4, "XREF");
    TStringStream DamagedStream(Damaged);
    TPDFXRefReader DamagedReader(&DamagedStream);
    EXPECT_FALSE(DamagedReader.ReadXRef(DamagedReader.FindXRefPos()));

    const TYztRawAnalyser Analyser = Scan(Damaged);
    std::map<int32_t, int64_t> Found;
    // Assignment lets the last header in the file win where an object number occurs more than
    // once, since later copies come from updates.
    for (int32_t I = 0; I < Analyser.ObjectCount(); ++I) Found[Analyser.GetObjNum(I)] = Analyser.GetLocation(I);
    // An object the scan missed reads as 0 here, and so fails against its offset.
    for (const auto& [Num, Offset] : Offsets) EXPECT_EQ(Found[Num], Offset) << "object " << Num;
    const std::vector<std::string> InStreams = Members(Analyser);
    for (const std::string& Row : Compressed)
      EXPECT_NE(std::find(InStreams.begin(), InStreams.end(), Row), InStreams.end()) << Row;
    TPDFStructure Arena;
    const auto* Old = As<TPDFDictionary>(Arena.Decode(Trailer));
    const auto* New = As<TPDFDictionary>(Arena.Decode(Analyser.Trailer()));
    ASSERT_NE(Old, nullptr);
    ASSERT_NE(New, nullptr);
    ASSERT_NE(Old->FindValueByKeyName("Root", false), nullptr);
    // Only the /Root values are compared, in written form, because the two dictionaries may come
    // from different sections and differ in other keys.
    EXPECT_EQ(New->FindValueByKeyName("Root", false)->Output(), Old->FindValueByKeyName("Root", false)->Output());
  }
}

class TInPlaceStream : public TStringStream {
public:
  explicit TInPlaceStream(std::string Data) : TStringStream(std::move(Data)) {}
  // Offers the whole text as one view, so that the scan can work on it directly instead of copying
  // it out in blocks.
  std::string_view InPlace() override { return DataString(); }
};

// Real files: the scan never fails, and in files whose tables are sound every
// header it finds lies where the cross-reference table puts that object.
TEST(TYztRawAnalyserTest, CorpusHeadersMatchTheirTables) {
  const std::vector<TCorpusEntry> Index = CorpusIndex();
  ASSERT_FALSE(Index.empty());
  int32_t Checked = 0;
  for (const TCorpusEntry& Entry : Index) {
    SCOPED_TRACE(Entry.Name);
    const std::string Data = ReadCorpusFile(Entry.Name);
    TStringStream Stream(Data);
    TYztRawAnalyser Analyser;
    Analyser.LoadFromStream(Stream);
    // A stream that holds its bytes is scanned in place, to the same results.
    TInPlaceStream InPlace(Data);
    TYztRawAnalyser InPlaceAnalyser;
    InPlaceAnalyser.LoadFromStream(InPlace);
    // The two ways of reading have to agree in everything a caller can see, the wording of the
    // report included.
    EXPECT_EQ(Headers(InPlaceAnalyser), Headers(Analyser));
    EXPECT_EQ(Members(InPlaceAnalyser), Members(Analyser));
    EXPECT_EQ(InPlaceAnalyser.Trailer(), Analyser.Trailer());
    EXPECT_EQ(InPlaceAnalyser.Debug(), Analyser.Debug());
    // After an update an object can have several headers, while the table points to the newest
    // alone, so an older one would not match.
    if (Entry.HasTag("malformed") || Entry.HasTag("damaged") || Entry.HasTag("incremental-update") ||
        Entry.HasTag("linearized"))
      continue;
    TStringStream XRefStream(Data);
    TPDFXRefReader Reader(&XRefStream);
    std::map<int32_t, int64_t> Offsets;
    Reader.OnXRefItem = [&Offsets](int32_t O, int64_t N, int32_t, char T) {
      if (T == 'n') Offsets.emplace(O, N);
    };
    if (!Reader.ReadXRef(Reader.FindXRefPos())) continue;
    EXPECT_GT(Analyser.ObjectCount(), 0);
    for (int32_t I = 0; I < Analyser.ObjectCount(); ++I) {
      const auto It = Offsets.find(Analyser.GetObjNum(I));
      // Passes over text that merely looks like a header, such as bytes in stream data whose
      // number has no entry, and headers with a generation other than 0.
      if (It == Offsets.end() || Analyser.GetGenNum(I) != 0) continue;
      EXPECT_EQ(Analyser.GetLocation(I), It->second) << "object " << It->first;
    }
    ++Checked;
  }
  // Guards against a run in which each file was skipped and nothing was compared.
  EXPECT_GT(Checked, 0);
}

}  // namespace
