/*
 * Checks the reader of PDF cross-reference data, first against small files built in memory, where
 * the right offsets are known exactly, and then against real files. Typically a test appends
 * objects, tables and streams to a text while noting where the pieces begin, lets the reader
 * follow the chain from a given start, and compares its callbacks with a list of short event
 * lines. The order of events matters, because a document keeps the first definition it hears of an
 * object, so newer sections must come before older ones. A start is reported before its section is
 * read, and reported again negated if the section fails.
 */
#include "syntax/xref/TPDFXRefReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/TStringStream.h"
#include "support/TestFiles.h"
#include "syntax/filters/Flate.h"

namespace {

// Records the reader's events as short lines: "r 9", "i 1 15 0 n", "t".
struct TRecorder {
  // A start event with a negative number marks failure: a read at 9 gives "r 9", and if that
  // section cannot be used "r -9" follows later, after whatever it reported in between.
  std::vector<std::string> Events;
  std::vector<std::string> Trailers;
  // The first definition of each object number, as the document keeps it.
  std::map<int32_t, std::string> Table;

  // The callbacks capture this recorder's address, so the recorder has to stay where it is, and
  // alive, for as long as the reader may still call them.
  void Bind(TPDFXRefReader& Reader) {
    Reader.OnXRefRead = [this](int64_t Pos) { Events.push_back("r " + std::to_string(Pos)); };
    Reader.OnXRefItem = [this](int32_t O, int64_t N, int32_t G, char T) {
      Events.push_back("i " + std::to_string(O) + " " + std::to_string(N) + " " + std::to_string(G) + " " + T);
      // emplace leaves an existing key alone, so a later report of the same object shows up in
      // Events but does not change Table.
      Table.emplace(O, std::string(1, T) + " " + std::to_string(N) + " " + std::to_string(G));
    };
    Reader.OnXRefTrailer = [this](const std::string& Trailer) {
      Events.push_back("t");
      Trailers.push_back(Trailer);
    };
  }
};

// Rec keeps what was reported before the outcome was known, so a failed read can still carry
// entries and trailers.
struct TReadResult {
  bool Ok;
  TRecorder Rec;
};

// Reads from the given start without consulting startxref, which lets a test pass a wrong position
// on purpose. The reader is gone on return, so tests that ask for its state afterwards build their
// own.
TReadResult ReadAll(const std::string& File, int64_t Start) {
  TStringStream Stream(File);
  TPDFXRefReader Reader(&Stream);
  TReadResult Result{false, {}};
  Result.Rec.Bind(Reader);
  Result.Ok = Reader.ReadXRef(Start);
  return Result;
}

// Writes a classic table entry: ten digits, blank, five digits, blank, type letter, which makes 18
// characters before the line end. Entry(9, 0, 'n') gives "0000000009 00000 n" and, with the
// default two-byte ending, the usual 20 bytes.
std::string Entry(int64_t Offset, int32_t Gen, char Type, const std::string& Eol = "\r\n") {
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "%010lld %05d %c", static_cast<long long>(Offset), Gen, Type);
  return Buf + Eol;
}

// A file under construction; offsets are taken as pieces are appended.
struct TFile {
  // The header line is 9 bytes long, so the first piece added starts at offset 9; one test below
  // writes that number out directly.
  std::string Text = "%PDF-1.4\n";
  // The offset is the text's length before the append, so it stays right only while later edits
  // replace text with text of equal length.
  int64_t Add(const std::string& Piece) {
    const int64_t At = static_cast<int64_t>(Text.size());
    Text += Piece;
    return At;
  }
  // The generation in the object header is fixed at 0, whatever generation a test then puts in the
  // table entry.
  int64_t Object(int32_t Num, const std::string& Body) {
    return Add(std::to_string(Num) + " 0 obj\n" + Body + "\nendobj\n");
  }
  // Takes the table's position as an argument rather than remembering it, so it has to be called
  // after the section was added.
  void End(int64_t XRef) { Text += "startxref\n" + std::to_string(XRef) + "\n%%EOF\n"; }
};

// The highest byte comes first: 300 in width 2 becomes the bytes 1 and 44, since 1 * 256 + 44 =
// 300. A width of 0 adds nothing, which is how an absent field is written.
std::string BigEndian(int64_t Value, int32_t Width) {
  std::string Out;
  for (int32_t I = Width - 1; I >= 0; --I) Out += static_cast<char>((Value >> (8 * I)) & 0xFF);
  return Out;
}

// Rows of a cross-reference stream, each field a (value, width) pair.
std::string Rows(const std::vector<std::vector<int64_t>>& Entries, const std::vector<int32_t>& W) {
  // The widths drive the inner loop, so a row needs at least as many values as W has elements; a
  // value under width 0 is listed but leaves no byte.
  std::string Out;
  for (const auto& Row : Entries)
    for (size_t I = 0; I < W.size(); ++I) Out += BigEndian(Row[I], W[I]);
  return Out;
}

// /Length is the exact size of Data, and the data begins right after the line end that follows the
// stream keyword.
std::string StreamObject(int32_t Num, const std::string& Dict, const std::string& Data) {
  return std::to_string(Num) + " 0 obj\n<< " + Dict + " /Length " + std::to_string(Data.size()) + " >>\nstream\n" +
         Data + "\nendstream\nendobj\n";
}

TEST(TPDFXRefReaderTest, FindXRefPos) {
  struct TCase {
    const char* Name;
    std::string Tail;
    int64_t Expected;
  };
  // A result of 0 stands for "no position found". The cases fix how strict the search is: a cut
  // "%%EO" still counts as the end comment and an empty line before it is allowed, but a comment
  // line or a line of blanks in that place is refused. Long runs of 3000 bytes, either after the
  // end comment or between it and the number, do not hide the position.
  const std::vector<TCase> Cases = {
      {"end comment and line end", "startxref\n123\n%%EOF\n", 123},
      {"cut end comment", "startxref\n123\n%%EO", 123},
      {"blank line before the end comment", "startxref\r\n123\r\n\r\n%%EOF", 123},
      {"number on the keyword's line", "startxref 77 %%EOF", 77},
      {"comment after the number on its line", "startxref\n123 % here\n%%EOF\n", 123},
      {"comment line after the number", "startxref\n123\n% note\n%%EOF\n", 0},
      {"last of two", "startxref\n5\n%%EOF\nstartxref\n6\n%%EOF\n", 6},
      {"no startxref", "xref\n123\n%%EOF\n", 0},
      {"no end comment", "startxref\n123\n", 0},
      {"not a number", "startxref\nabc\n%%EOF", 0},
      {"junk after the end comment", "startxref\n99\n%%EOF\n" + std::string(3000, 'j'), 99},
      {"far from its end comment", "startxref\n42" + std::string(3000, '\n') + "%%EOF", 42},
      {"blank line of spaces after the number", "startxref\n42\n  \n%%EOF", 0},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The filler of 1500 bytes keeps the tail well away from the start of the file, so the search
    // has to work from the end.
    TStringStream Stream("%PDF-1.4\n" + std::string(1500, 'x') + "\n" + Case.Tail);
    TPDFXRefReader Reader(&Stream);
    EXPECT_EQ(Reader.FindXRefPos(), Case.Expected);
  }
  // An empty stream has no tail to search at all, and must give 0 like the other failures.
  TStringStream Empty(std::string{});
  EXPECT_EQ(TPDFXRefReader(&Empty).FindXRefPos(), 0);
}

// Before a table's entries the reader says how many may follow: the header's
// count, but never more than the bytes of the section can hold.
TEST(TPDFXRefReaderTest, EntriesAnnouncedWithinTheSectionBytes) {
  struct TCase {
    const char* Name;
    std::string Header;
    int32_t Entries;
    // Left empty where the exact figure is the reader's own choice; then only the two bounds at
    // the end of the loop are checked.
    std::vector<int64_t> Announced;
  };
  const std::vector<TCase> Cases = {
      {"count as written", "0 3\n", 3, {3}},
      {"count past the bytes", "0 2000000000\n", 3, {}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFile File;
    File.Object(1, "<< >>");
    const int64_t XRef = File.Add("xref\n" + Case.Header);
    for (int32_t I = 0; I < Case.Entries; ++I) File.Add(Entry(9, 0, 'n'));
    File.Add("trailer\n<< /Size 3 >>\n");
    File.End(XRef);
    TStringStream Stream(File.Text);
    TPDFXRefReader Reader(&Stream);
    std::vector<int64_t> Announced;
    int32_t Items = 0;
    Reader.OnXRefEntries = [&](int64_t Count) { Announced.push_back(Count); };
    Reader.OnXRefItem = [&](int32_t, int64_t, int32_t, char) { ++Items; };
    // The outcome is not looked at here, since the announcement has to keep its bounds whether or
    // not the section can be read.
    Reader.ReadXRef(XRef);
    // One announcement for the one subsection; the checks below index the first element and need
    // it to exist.
    ASSERT_EQ(Announced.size(), 1u);
    if (!Case.Announced.empty()) {
      EXPECT_EQ(Announced, Case.Announced);
    }
    // A listener that reserves room by this number must not get more entries than were announced.
    EXPECT_GE(Announced[0], Items);
    // An entry takes at least 18 bytes, so the file's size limits the count. In the second case
    // the text is 149 bytes long, and 149 / 18 + 1 allows at most 9, although the header claims
    // 2000000000.
    EXPECT_LE(Announced[0], static_cast<int64_t>(File.Text.size()) / 18 + 1);
  }
}

// A file of any size that holds a few pieces of text and zeros elsewhere.
class TSparseStream : public TStream {
public:
  // Only the size is stored, so a stream of 3000000000 bytes costs no more memory than the pieces
  // put into it.
  explicit TSparseStream(int64_t Size) : FSize(Size) {}
  // Pieces are keyed by their start: a second piece at the same offset replaces the first, and
  // where two overlap the one starting later is copied last and wins.
  void Put(int64_t At, const std::string& Text) { FPieces[At] = Text; }
  int64_t Read(void* Buffer, int64_t Count) override {
    // Seek accepts positions past the end, so this test also keeps the remaining length below from
    // going negative.
    if (Count <= 0 || FPos >= FSize) return 0;
    Count = std::min(Count, FSize - FPos);
    char* Out = static_cast<char*>(Buffer);
    // Zeros go in first, and the pieces are then laid over them; otherwise the gaps would keep
    // what the caller's buffer held.
    std::fill(Out, Out + Count, '\0');
    for (const auto& [At, Text] : FPieces) {
      // Only the overlap of the piece with the window being read is copied. For 9 bytes at offset
      // 0, read from position 4 with room for 100, From is 4 and To is 9, so characters 4 to 8
      // land at the start of the buffer. A piece outside the window gives From >= To and is
      // skipped.
      const int64_t From = std::max(At, FPos);
      const int64_t To = std::min(At + static_cast<int64_t>(Text.size()), FPos + Count);
      for (int64_t I = From; I < To; ++I) Out[I - FPos] = Text[static_cast<size_t>(I - At)];
    }
    FPos += Count;
    return Count;
  }
  // The stream is for reading only: writes report 0 bytes taken, and a new size is ignored.
  int64_t Write(const void*, int64_t) override { return 0; }
  // A target before the start returns -1 and leaves the position as it was.
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    const int64_t Base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : FSize;
    if (Base + Offset < 0) return -1;
    FPos = Base + Offset;
    return FPos;
  }
  void SetSize(int64_t) override {}
  int64_t GetSize() override { return FSize; }

private:
  int64_t FSize;
  int64_t FPos = 0;
  std::map<int64_t, std::string> FPieces;
};

TEST(TPDFXRefReaderTest, OffsetsPastTwoGiBAreFollowed) {
  // Both section offsets used here lie above 2147483647, the largest signed 32-bit value, yet
  // still fit the ten digits of a table entry.
  constexpr int64_t kSize = 3000000000;
  TSparseStream Stream(kSize);
  Stream.Put(0, "%PDF-1.4\n");
  Stream.Put(2500000000, "xref\n0 2\n" + Entry(0, 65535, 'f') + Entry(2500000100, 0, 'n') + "trailer\n<< /Size 2 >>\n");
  Stream.Put(2900000000, "xref\n2 1\n" + Entry(2900000100, 0, 'n') + "trailer\n<< /Size 3 /Prev 2500000000 >>\n");
  const std::string Tail = "startxref\n2900000000\n%%EOF\n";
  // Places the tail so that its last byte is the last byte of the stream; it is 27 bytes long and
  // so starts at 2999999973.
  Stream.Put(kSize - static_cast<int64_t>(Tail.size()), Tail);
  TPDFXRefReader Reader(&Stream);
  TRecorder Rec;
  Rec.Bind(Reader);
  ASSERT_EQ(Reader.FindXRefPos(), 2900000000);
  EXPECT_TRUE(Reader.ReadXRef(2900000000));
  EXPECT_EQ(Rec.Events, (std::vector<std::string>{"r 2900000000", "i 2 2900000100 0 n", "t", "r 2500000000",
                                                  "i 0 0 65535 f", "i 1 2500000100 0 n", "t"}));
}

TEST(TPDFXRefReaderTest, NegativeAndOverflowingOffsetsAreRefused) {
  // The lowest 64-bit value. It has no positive counterpart in 64 bits, which matters in a reader
  // that reports failures by negating the start.
  const std::string Min = "-9223372036854775808";
  TStringStream Tail("%PDF-1.4\nstartxref\n" + Min + "\n%%EOF\n");
  EXPECT_EQ(TPDFXRefReader(&Tail).FindXRefPos(), 0);

  // The three values are the lowest possible number, a plain negative one, and one of twenty
  // digits that does not fit in 64 bits.
  for (const std::string& Prev : {Min, std::string("-5"), std::string("99999999999999999999")}) {
    SCOPED_TRACE(Prev);
    TFile F;
    const int64_t X = F.Add("xref\n0 1\n" + Entry(0, 65535, 'f') + "trailer\n<< /Size 1 /Prev " + Prev + " >>\n");
    F.End(X);
    const auto R = ReadAll(F.Text, X);
    EXPECT_FALSE(R.Ok);
    // Only the section itself is started (and fails); no bad start is read.
    for (const std::string& Event : R.Rec.Events)
      if (Event[0] == 'r') {
        // The absolute value lets both the start event and the failure event of the section pass,
        // while any attempt to start at the bad /Prev would show another number.
        EXPECT_EQ(std::llabs(std::stoll(Event.substr(2))), X) << Event;
      }
  }
  TStringStream Stream(std::string("%PDF-1.4\n"));
  TPDFXRefReader Reader(&Stream);
  TRecorder Rec;
  Rec.Bind(Reader);
  // This start is refused before any event, unlike an ordinary bad start, which is reported twice.
  EXPECT_FALSE(Reader.ReadXRef(std::numeric_limits<int64_t>::min()));
  EXPECT_TRUE(Rec.Events.empty());
  // With the largest offset set, adding the start 5 would overflow, so the read must fail rather
  // than wrap to some other position.
  Reader.SetOffset(std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(Reader.ReadXRef(5));
}

TEST(TPDFXRefReaderTest, ClassicEntriesOfEveryLength) {
  // The endings make entries of 19, 20, 20 and 21 bytes, so the reader cannot step through a table
  // by a fixed 20 bytes.
  for (const std::string Eol : {"\n", "\r\n", " \n", " \r\n"}) {
    SCOPED_TRACE(Eol.size() + 18);
    TFile F;
    const int64_t O1 = F.Object(1, "<< /Type /Catalog >>");
    const int64_t O4 = F.Object(4, "<< >>");
    // Object 4's entry says generation 2 while its header says 0, and the event repeats the 2: the
    // table is reported as written, not compared with the objects. The second subsection header
    // also makes the numbering jump from 1 to 4.
    const int64_t X = F.Add("xref\n0 2\n" + Entry(0, 65535, 'f', Eol) + Entry(O1, 0, 'n', Eol) + "4 1\n" +
                            Entry(O4, 2, 'n', Eol) + "trailer\n<< /Size 5 /Root 1 0 R >>\n");
    F.End(X);
    TStringStream Stream(F.Text);
    TPDFXRefReader Reader(&Stream);
    ASSERT_EQ(Reader.FindXRefPos(), X);
    const auto R = ReadAll(F.Text, X);
    EXPECT_TRUE(R.Ok);
    EXPECT_EQ(R.Rec.Events, (std::vector<std::string>{"r " + std::to_string(X), "i 0 0 65535 f",
                                                      "i 1 " + std::to_string(O1) + " 0 n",
                                                      "i 4 " + std::to_string(O4) + " 2 n", "t"}));
    ASSERT_EQ(R.Rec.Trailers.size(), 1u);
    EXPECT_NE(R.Rec.Trailers[0].find("/Root 1 0 R"), std::string::npos);
  }
}

// The header claims objects 1 and 2, but the first entry is free with generation 65535, the mark
// of object 0. The numbers are therefore moved down by one, to 0 and 1; without that, each object
// would be found under its neighbour's number.
TEST(TPDFXRefReaderTest, OneBasedHeaderOverObjectZeroIsRenumbered) {
  TFile F;
  const int64_t O1 = F.Object(1, "<< >>");
  const int64_t X = F.Add("xref\n1 2\n" + Entry(0, 65535, 'f') + Entry(O1, 0, 'n') + "trailer\n<< /Size 2 >>\n");
  F.End(X);
  const auto R = ReadAll(F.Text, X);
  EXPECT_TRUE(R.Ok);
  EXPECT_EQ(R.Rec.Events[1], "i 0 0 65535 f");
  EXPECT_EQ(R.Rec.Events[2], "i 1 " + std::to_string(O1) + " 0 n");
}

TEST(TPDFXRefReaderTest, StartsOffByAFewBytes) {
  TFile F;
  const int64_t O1 = F.Object(1, "<< >>");
  F.Add("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  const int64_t X = F.Add("xref\n0 2\n" + Entry(0, 65535, 'f') + Entry(O1, 0, 'n') + "trailer\n<< /Size 2 >>\n");
  F.End(X);
  struct TCase {
    const char* Name;
    int64_t Start;
    bool Ok;
  };
  // The first two lines of the section take 9 bytes, so X + 10 is already inside the first entry.
  // The startxref case begins three bytes before the "xref" that ends that keyword, which must not
  // be taken for a table. O1 + 8 is the first byte of the object's dictionary.
  const std::vector<TCase> Cases = {
      {"exact", X, true},
      {"ten bytes late", X + 10, true},
      {"26 bytes early", X - 26, true},
      {"in the run of line ends before it", X - 38, true},
      {"at the startxref keyword", static_cast<int64_t>(F.Text.find("startxref")) + 2, false},
      {"into an object", O1 + 8, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const auto R = ReadAll(F.Text, Case.Start);
    EXPECT_EQ(R.Ok, Case.Ok);
    ASSERT_FALSE(R.Rec.Events.empty());
    // The event carries the position that was asked for, even where the section was found some
    // bytes away.
    EXPECT_EQ(R.Rec.Events.front(), "r " + std::to_string(Case.Start));
    if (!Case.Ok) {
      EXPECT_EQ(R.Rec.Events.back(), "r " + std::to_string(-Case.Start));
    }
  }
}

// Object 1 is written twice, and each version has its own table. Both entries are reported, the
// newer first, so a listener that keeps the first definition ends with the version at O1b.
TEST(TPDFXRefReaderTest, PrevChainNewestFirst) {
  TFile F;
  const int64_t O1 = F.Object(1, "<< /V 1 >>");
  const int64_t X0 = F.Add("xref\n0 2\n" + Entry(0, 65535, 'f') + Entry(O1, 0, 'n') + "trailer\n<< /Size 2 >>\n");
  F.End(X0);
  const int64_t O1b = F.Object(1, "<< /V 2 >>");
  const int64_t X1 = F.Add("xref\n1 1\n" + Entry(O1b, 0, 'n') + "trailer\n<< /Size 2 /Prev " +
                           std::to_string(X0) + " >>\n");
  F.End(X1);
  const auto R = ReadAll(F.Text, X1);
  EXPECT_TRUE(R.Ok);
  EXPECT_EQ(R.Rec.Events,
            (std::vector<std::string>{"r " + std::to_string(X1), "i 1 " + std::to_string(O1b) + " 0 n", "t",
                                      "r " + std::to_string(X0), "i 0 0 65535 f",
                                      "i 1 " + std::to_string(O1) + " 0 n", "t"}));
  EXPECT_EQ(R.Rec.Table.at(1), "n " + std::to_string(O1b) + " 0");
}

TEST(TPDFXRefReaderTest, PrevLoopsEndWithFailure) {
  // Two tables naming each other through /Prev.
  TFile F;
  const int64_t A = F.Add("xref\n0 1\n" + Entry(0, 65535, 'f') + "trailer\n<< /Size 1 /Prev 00000 >>\n");
  const int64_t B = F.Add("xref\n0 1\n" + Entry(0, 65535, 'f') + "trailer\n<< /Size 1 /Prev " +
                          std::to_string(A) + " >>\n");
  // A had to be written before B's offset was known. The five placeholder digits are replaced by
  // five digits, so B does not move: B is 72, which goes in as 00072.
  F.Text.replace(static_cast<size_t>(F.Text.find("00000 >>")), 5, std::to_string(B).insert(0, 5 - std::to_string(B).size(), '0'));
  const std::string SA = std::to_string(A), SB = std::to_string(B);
  const auto R = ReadAll(F.Text, A);
  EXPECT_FALSE(R.Ok);
  // B refuses A (still being read) on each of its five trailer tries; A's
  // later tries refuse B as the /Prev it already followed.
  EXPECT_EQ(R.Rec.Events,
            (std::vector<std::string>{"r " + SA, "i 0 0 65535 f", "t", "r " + SB, "i 0 0 65535 f", "t", "t", "t", "t",
                                      "t", "r -" + SB, "t", "t", "t", "t", "r -" + SA}));

  // A /Prev naming its own section.
  TFile G;
  // The table follows the 9-byte header line, so its /Prev of 9 is its own start.
  const int64_t S = G.Add("xref\n0 1\n" + Entry(0, 65535, 'f') + "trailer\n<< /Size 1 /Prev 9 >>\n");
  const auto Self = ReadAll(G.Text, S);
  EXPECT_FALSE(Self.Ok);
  EXPECT_EQ(Self.Rec.Events.back(), "r -9");
}

TEST(TPDFXRefReaderTest, SectionsReachedTwiceAreReadOnce) {
  // Every table names the next one both through /XRefStm and /Prev, and the
  // last /Prev is bad: read again on every road, this chain would cost 2^40
  // section reads.
  TFile F;
  std::vector<int64_t> Starts;
  const int32_t Sections = 40;
  // Ten letters hold the place of offsets not yet known, and cannot be mistaken for the digits
  // around them.
  std::string Placeholder = "PPPPPPPPPP";
  for (int32_t I = 0; I < Sections; ++I) {
    Starts.push_back(F.Add("xref\n0 1\n" + Entry(0, 65535, 'f') + "trailer\n<< /Size 1 /XRefStm " + Placeholder +
                           " /Prev " + Placeholder + " >>\n"));
  }
  for (int32_t I = 0; I < Sections; ++I) {
    // The last section points to 3, which lies inside the header line and starts no section, so
    // the chain is sure to end in failure.
    const std::string Next = I + 1 < Sections ? std::to_string(Starts[static_cast<size_t>(I) + 1]) : "3";
    for (int K = 0; K < 2; ++K) {
      // The search begins at the section's own start. The first pass fills /XRefStm, after which
      // the second finds the placeholder of /Prev; zeros on the left keep the length at ten, so no
      // later section moves.
      const size_t At = F.Text.find(Placeholder, static_cast<size_t>(Starts[static_cast<size_t>(I)]));
      F.Text.replace(At, Placeholder.size(), std::string(Placeholder.size() - Next.size(), '0') + Next);
    }
  }
  const auto R = ReadAll(F.Text, Starts[0]);
  EXPECT_FALSE(R.Ok);
  // Counts the attempts to start only, leaving out the negative events that report failures.
  int32_t Reads = 0;
  for (const auto& E : R.Rec.Events)
    if (E.rfind("r ", 0) == 0 && E[2] != '-') ++Reads;
  EXPECT_EQ(Reads, Sections + 1);  // each section and the bad offset, once
}

TEST(TPDFXRefReaderTest, LongChainsDoNotRecurse) {
  TFile F;
  // Stays negative for the first table written, which gets no /Prev and so ends the chain.
  int64_t Prev = -1;
  for (int32_t I = 0; I < 20000; ++I) {
    std::string Trailer = "trailer\n<< /Size 1";
    if (Prev >= 0) Trailer += " /Prev " + std::to_string(Prev);
    Prev = F.Add("xref\n0 1\n" + Entry(0, 65535, 'f') + Trailer + " >>\n");
  }
  const auto R = ReadAll(F.Text, Prev);
  EXPECT_TRUE(R.Ok);
  // Each of the 20000 sections must deliver its trailer. A reader that called itself for each
  // /Prev would need as many nested calls, and could run out of stack.
  EXPECT_EQ(R.Rec.Trailers.size(), 20000u);
}

TEST(TPDFXRefReaderTest, TruncatedTableAndMissingTrailer) {
  TFile F;
  const int64_t O1 = F.Object(1, "<< >>");
  // The header promises 1000 entries, but the text stops 8 digits into the third, with no trailer
  // after it. The two whole entries are still reported before the failure.
  const int64_t X = F.Add("xref\n0 1000\n" + Entry(0, 65535, 'f') + Entry(O1, 0, 'n') + "00000000");
  const auto R = ReadAll(F.Text, X);
  EXPECT_FALSE(R.Ok);
  // The stated count is not trusted past the bytes the file has.
  EXPECT_EQ(R.Rec.Events, (std::vector<std::string>{"r " + std::to_string(X), "i 0 0 65535 f",
                                                    "i 1 " + std::to_string(O1) + " 0 n",
                                                    "r -" + std::to_string(X)}));
}

TEST(TPDFXRefReaderTest, EmptySubsectionBeforeTrailer) {
  TFile F;
  // A count of 0 leaves nothing between the header and the trailer, and the dictionary opens on
  // the keyword's own line.
  const int64_t X = F.Add("xref\n0 0\ntrailer <<\n  /Size 110\n  /Root 1 0 R\n>>\n");
  const auto R = ReadAll(F.Text, X);
  EXPECT_TRUE(R.Ok);
  EXPECT_EQ(R.Rec.Events, (std::vector<std::string>{"r " + std::to_string(X), "t"}));
}

TEST(TPDFXRefReaderTest, TrailerThatIsNoDictionaryFails) {
  TFile F;
  // A dictionary does occur in this trailer, but inside an array; it must not be picked out as if
  // it stood alone.
  const int64_t X = F.Add("xref\n0 1\n" + Entry(0, 65535, 'f') + "trailer\n[ << >> ]\n");
  const auto R = ReadAll(F.Text, X);
  EXPECT_FALSE(R.Ok);
  EXPECT_TRUE(R.Rec.Trailers.empty());
}

TEST(TPDFXRefReaderTest, CrossReferenceStreams) {
  struct TCase {
    const char* Name;
    std::string Dict;
    // Has to agree with the /W written in Dict, because the row bytes are made from this list and
    // the reader goes by the other.
    std::vector<int32_t> W;
    std::vector<std::vector<int64_t>> Rows;
    std::vector<std::string> Items;
  };
  // Types 0, 1 and 2 are reported as f, n and c; for c the two numbers are the object stream and
  // the index in it. Without /Index the numbering runs from 0, and an absent type field counts as
  // type 1. A row of type 3 is reported with zeros and a blank letter, so the rows after it keep
  // their numbers. In the last case the lone 7 names no range, so the second row is not reported.
  const std::vector<TCase> Cases = {
      {"no /Index", "/Size 3 /W [1 2 1]", {1, 2, 1}, {{0, 0, 255}, {1, 300, 0}, {2, 7, 4}},
       {"i 0 0 255 f", "i 1 300 0 n", "i 2 7 4 c"}},
      {"/Index ranges", "/Size 20 /Index [0 1 10 2] /W [1 4 2]", {1, 4, 2}, {{0, 0, 65535}, {1, 100, 3}, {2, 9, 0}},
       {"i 0 0 65535 f", "i 10 100 3 n", "i 11 9 0 c"}},
      {"type field absent", "/Size 2 /W [0 3 0]", {0, 3, 0}, {{0, 17, 0}, {0, 70000, 0}},
       {"i 0 17 0 n", "i 1 70000 0 n"}},
      {"other types keep alignment", "/Size 3 /W [1 1 1]", {1, 1, 1}, {{1, 5, 0}, {3, 9, 9}, {1, 6, 0}},
       {"i 0 5 0 n", "i 1 0 0  ", "i 2 6 0 n"}},
      {"count beyond the data", "/Size 1000 /W [1 1 1]", {1, 1, 1}, {{1, 5, 0}}, {"i 0 5 0 n"}},
      {"widths of 0 read nothing", "/Size 1000 /W [0 0 0]", {}, {}, {}},
      {"odd /Index element ignored", "/Size 9 /Index [4 1 7] /W [1 1 1]", {1, 1, 1}, {{1, 5, 0}, {1, 6, 0}},
       {"i 4 5 0 n"}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFile F;
    const int64_t X = F.Add(StreamObject(9, "/Type /XRef " + Case.Dict, Rows(Case.Rows, Case.W)));
    F.End(X);
    const auto R = ReadAll(F.Text, X);
    EXPECT_TRUE(R.Ok);
    std::vector<std::string> Expected = {"r " + std::to_string(X)};
    Expected.insert(Expected.end(), Case.Items.begin(), Case.Items.end());
    Expected.push_back("t");
    EXPECT_EQ(R.Rec.Events, Expected);
  }
}

TEST(TPDFXRefReaderTest, CompressedStreamWithPredictor) {
  // Rows of /W [1 2 1] under the PNG "Up" predictor, Flate-compressed.
  const std::vector<std::vector<int64_t>> Entries = {{0, 0, 255}, {1, 15, 0}, {1, 300, 0}, {2, 3, 1}};
  // The row before the first counts as four zero bytes, so the first row is stored unchanged.
  std::string Predicted, Prior(4, '\0');
  for (const auto& Row : Entries) {
    const std::string Raw = Rows({Row}, {1, 2, 1});
    // Each row starts with the filter byte 2, which /Columns 4 does not count, followed by
    // differences from the row above, modulo 256. The second row, 1 0 15 0 after 0 0 0 255, is
    // stored as 2 1 0 15 1, the last byte being 0 - 255 + 256.
    Predicted += '\x02';
    for (size_t I = 0; I < Raw.size(); ++I) Predicted += static_cast<char>(Raw[I] - Prior[I]);
    Prior = Raw;
  }
  TFile F;
  const int64_t X = F.Add(StreamObject(
      3, "/Type /XRef /Size 4 /W [1 2 1] /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >>",
      FlateCompress(Predicted)));
  F.End(X);
  const auto R = ReadAll(F.Text, X);
  EXPECT_TRUE(R.Ok);
  EXPECT_EQ(R.Rec.Events, (std::vector<std::string>{"r " + std::to_string(X), "i 0 0 255 f", "i 1 15 0 n",
                                                    "i 2 300 0 n", "i 3 3 1 c", "t"}));
  ASSERT_EQ(R.Rec.Trailers.size(), 1u);
  // A stream has no trailer keyword; its own dictionary is what the trailer callback receives.
  EXPECT_NE(R.Rec.Trailers[0].find("/XRef"), std::string::npos);
}

TEST(TPDFXRefReaderTest, StreamEntryForItselfGivenAsItsNumber) {
  // The entry of stream 7 holds 7 where its offset belongs; it is mended to
  // the offset of the stream's data.
  TFile F;
  const std::string Data = Rows({{1, 7, 0}}, {1, 1, 1});
  const int64_t X = F.Add(StreamObject(7, "/Type /XRef /Size 8 /Index [7 1] /W [1 1 1]", Data));
  // The first match after X is the opening keyword, and adding its 7 bytes, line end included,
  // gives the first byte of the data.
  const int64_t DataPos = static_cast<int64_t>(F.Text.find("stream\n", static_cast<size_t>(X))) + 7;
  const auto R = ReadAll(F.Text, X);
  EXPECT_EQ(R.Rec.Events[1], "i 7 " + std::to_string(DataPos) + " 0 n");
}

TEST(TPDFXRefReaderTest, StreamFailuresAndDictionaryOnly) {
  struct TCase {
    const char* Name;
    std::string Object;
    bool Ok;
    bool Trailer;
  };
  // Success here depends on the dictionary alone: with /Type /XRef and /Size present the trailer
  // is reported, even if the entries cannot be read for want of /W, a stream or a direct /Length.
  // Lacking either key, the section fails and reports no trailer.
  const std::vector<TCase> Cases = {
      {"not /Type /XRef", StreamObject(2, "/Type /ObjStm /Size 1 /W [1 1 1]", "\x01\x05\x00"), false, false},
      {"no /Size", StreamObject(2, "/Type /XRef /W [1 1 1]", std::string("\x01\x05\x00", 3)), false, false},
      {"no /W", StreamObject(2, "/Type /XRef /Size 1", std::string("\x01\x05\x00", 3)), true, true},
      {"no stream keyword", "2 0 obj\n<< /Type /XRef /Size 1 /W [1 1 1] >>\nendobj\n>> >>", true, true},
      {"indirect /Length", "2 0 obj\n<< /Type /XRef /Size 1 /W [1 1 1] /Length 5 0 R >>\nstream\n\x01\x05\x00", true,
       true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFile F;
    const int64_t X = F.Add(Case.Object);
    const auto R = ReadAll(F.Text, X);
    EXPECT_EQ(R.Ok, Case.Ok);
    EXPECT_EQ(R.Rec.Trailers.size(), Case.Trailer ? 1u : 0u);
    for (const auto& E : R.Rec.Events) EXPECT_NE(E[0], 'i');
  }
}

TEST(TPDFXRefReaderTest, AFreeEntryHidesTheObjectFromOlderSections) {
  // The newest table frees 2 and 3 and its /XRefStm stream puts 2 into an
  // object stream; an older stream frees 4, which the oldest table lists.
  TFile F;
  const int64_t O1 = F.Object(1, "<< /Type /Catalog >>");
  const int64_t O2 = F.Object(2, "(old 2)");
  const int64_t O3 = F.Object(3, "(old 3)");
  const int64_t O4 = F.Object(4, "(old 4)");
  // The sections form the chain X, Older, Oldest through /Prev, with Stm hanging on X through
  // /XRefStm.
  const int64_t Oldest = F.Add("xref\n0 5\n" + Entry(0, 65535, 'f') + Entry(O1, 0, 'n') + Entry(O2, 0, 'n') +
                               Entry(O3, 0, 'n') + Entry(O4, 0, 'n') + "trailer\n<< /Size 5 >>\n");
  // The one row, 0 0 1 under /Index [4 1], frees object 4 with generation 1.
  const int64_t Older = F.Add(StreamObject(
      6, "/Type /XRef /Size 7 /W [1 2 1] /Index [4 1] /Prev " + std::to_string(Oldest), Rows({{0, 0, 1}}, {1, 2, 1})));
  // The row places object 2 in object stream 9 at index 0. No object 9 is in this file, so the
  // entry is reported without the stream being opened.
  const int64_t Stm =
      F.Add(StreamObject(7, "/Type /XRef /Size 8 /W [1 2 1] /Index [2 1]", Rows({{2, 9, 0}}, {1, 2, 1})));
  const int64_t X = F.Add("xref\n2 2\n" + Entry(0, 1, 'f') + Entry(0, 1, 'f') + "trailer\n<< /Size 8 /XRefStm " +
                          std::to_string(Stm) + " /Prev " + std::to_string(Older) + " >>\n");
  F.End(X);
  const auto R = ReadAll(F.Text, X);
  EXPECT_TRUE(R.Ok);
  EXPECT_EQ(R.Rec.Table.at(1), "n " + std::to_string(O1) + " 0");
  // It is not enough that the old entries lose to the first definition: they must not be sent at
  // all, or a listener that passes over free entries would bring deleted objects back.
  for (const std::string& E : R.Rec.Events) {
    EXPECT_NE(E, "i 2 " + std::to_string(O2) + " 0 n");
    EXPECT_NE(E, "i 3 " + std::to_string(O3) + " 0 n");
    EXPECT_NE(E, "i 4 " + std::to_string(O4) + " 0 n");
  }
  // The table's own stream is not hidden by the table's free entry.
  EXPECT_NE(std::find(R.Rec.Events.begin(), R.Rec.Events.end(), "i 2 9 0 c"), R.Rec.Events.end());
}

TEST(TPDFXRefReaderTest, HybridFileReportsTableBeforeStream) {
  TFile F;
  const int64_t O1 = F.Object(1, "<< /Type /Catalog >>");
  const int64_t Old = F.Add("xref\n0 2\n" + Entry(0, 65535, 'f') + Entry(O1, 0, 'n') + "trailer\n<< /Size 2 >>\n");
  const int64_t O2 = F.Object(2, "<< >>");
  // The stream disagrees with the table about object 1, giving it offset 999. Both entries are
  // reported, and only their order decides which one counts.
  const int64_t Stm = F.Add(StreamObject(5, "/Type /XRef /Size 6 /W [1 2 1]",
                                         Rows({{0, 0, 0}, {1, 999, 0}, {1, O2, 0}, {2, 4, 0}}, {1, 2, 1})));
  const int64_t X = F.Add("xref\n0 2\n" + Entry(0, 65535, 'f') + Entry(O1, 0, 'n') + "trailer\n<< /Size 6 /XRefStm " +
                          std::to_string(Stm) + " /Prev " + std::to_string(Old) + " >>\n");
  F.End(X);
  const auto R = ReadAll(F.Text, X);
  EXPECT_TRUE(R.Ok);
  const std::string N1 = "i 1 " + std::to_string(O1) + " 0 n";
  EXPECT_EQ(R.Rec.Events, (std::vector<std::string>{"r " + std::to_string(X), "i 0 0 65535 f", N1, "t",
                                                    "r " + std::to_string(Stm), "i 0 0 0 f", "i 1 999 0 n",
                                                    "i 2 " + std::to_string(O2) + " 0 n", "i 3 4 0 c", "t",
                                                    "r " + std::to_string(Old), "i 0 0 65535 f", N1, "t"}));
  EXPECT_EQ(R.Rec.Table.at(1), "n " + std::to_string(O1) + " 0");  // the table wins

  // ReadAll does not hand back its reader, so the file is read again to look at the state left
  // behind.
  TStringStream Stream(F.Text);
  TPDFXRefReader Reader(&Stream);
  EXPECT_FALSE(Reader.HasXRefStream());
  EXPECT_TRUE(Reader.ReadXRef(X));
  EXPECT_TRUE(Reader.HasXRefStream());
  EXPECT_TRUE(Reader.Hybrid());
  // The position of the section read last, which is the oldest one, not the position the read
  // began with.
  EXPECT_EQ(Reader.LastStartPos(), Old);
}

TEST(TPDFXRefReaderTest, StreamPrevChainAndOffset) {
  TFile F;
  const int64_t Old = F.Add(StreamObject(4, "/Type /XRef /Size 1 /W [1 1 1]", Rows({{1, 9, 0}}, {1, 1, 1})));
  const int64_t New = F.Add(StreamObject(5, "/Type /XRef /Size 2 /Index [1 1] /W [1 1 1] /Prev " +
                                                std::to_string(Old),
                                         Rows({{1, 8, 0}}, {1, 1, 1})));
  F.End(New);
  // The same file behind 100 bytes of something else, read with Offset.
  const std::string Shifted = std::string(100, '#') + F.Text;
  TStringStream Stream(Shifted);
  TPDFXRefReader Reader(&Stream);
  TRecorder Rec;
  Rec.Bind(Reader);
  // Set before the search and the read. From then on positions count from byte 100: the start
  // passed in, the /Prev value and the reported positions keep the numbers written in the file,
  // with no 100 added.
  Reader.SetOffset(100);
  EXPECT_EQ(Reader.FindXRefPos(), New);
  EXPECT_TRUE(Reader.ReadXRef(New));
  EXPECT_EQ(Rec.Events, (std::vector<std::string>{"r " + std::to_string(New), "i 1 8 0 n", "t",
                                                  "r " + std::to_string(Old), "i 0 9 0 n", "t"}));
}

struct TSpotCheck {
  const char* File;
  int32_t Obj;
  // Written as Table stores it: the letter, then the two numbers. "c 108 2" means index 2 in
  // object stream 108.
  const char* Entry;
};

const TSpotCheck kSpotChecks[] = {
    {"qpdf-hybrid-xref.pdf", 1, "n 16113 0"},    {"qpdf-hybrid-xref.pdf", 2, "n 145 0"},
    {"qpdf-hybrid-xref.pdf", 95, "c 108 0"},     {"qpdf-hybrid-xref.pdf", 97, "c 108 2"},
    {"pdfjs-autoprint.pdf", 1, "n 1016 0"},      {"pdfjs-autoprint.pdf", 8, "c 1 2"},
    {"pdfjs-autoprint.pdf", 22, "n 8813 0"},     {"pdfjs-issue15367.pdf", 1, "n 35774 0"},
    {"pdfjs-issue15367.pdf", 46, "n 40395 0"},   {"pdfjs-annotation-freetext.pdf", 2, "c 25 0"},
};

// Real files: every section chain reads, or fails without harm where the
// file is damaged; the entries named here were checked with an outside tool.
TEST(TPDFXRefReaderTest, CorpusFiles) {
  const std::vector<TCorpusEntry> Index = WholeCorpusIndex();
  ASSERT_FALSE(Index.empty());
  int32_t Files = 0;
  for (const TCorpusEntry& Entry : Index) {
    const std::string& Name = Entry.Name;
    // The spot-checked files are read in every configuration, the rest as sampled.
    const bool Spot = std::any_of(std::begin(kSpotChecks), std::end(kSpotChecks),
                                  [&Name](const auto& S) { return Name == S.File; });
    // Sampling would otherwise drop some of the named files, and their entries would go unchecked
    // in that configuration.
    if (!Spot && !InCorpusSample(Name)) continue;
    const bool Damaged = Entry.HasTag("damaged") || Entry.HasTag("malformed");
    bool Relevant = Damaged;
    for (const char* Tag : {"xref-stream", "object-streams", "hybrid-xref", "incremental-update", "cyclic"})
      Relevant = Relevant || Entry.HasTag(Tag);
    // This filter applies to the spot-checked files too: a named file is read only if the index
    // gives it one of these tags.
    if (!Relevant) continue;
    SCOPED_TRACE(Name);
    const std::string Data = ReadCorpusFile(Name);
    ASSERT_FALSE(Data.empty());
    TStringStream Stream(Data);
    TPDFXRefReader Reader(&Stream);
    TRecorder Rec;
    Rec.Bind(Reader);
    bool Ok = false;
    // The search may return 0 for a damaged file. That value is passed on as it is, and the read
    // has to end in a plain failure, not an exception.
    EXPECT_NO_THROW(Ok = Reader.ReadXRef(Reader.FindXRefPos()));
    if (!Damaged) {
      EXPECT_TRUE(Ok);
      EXPECT_FALSE(Rec.Table.empty());
      EXPECT_FALSE(Rec.Trailers.empty());
    }
    for (const auto& Spot : kSpotChecks) {
      if (Name == Spot.File) {
        SCOPED_TRACE(Spot.Obj);
        // Indexing creates an empty text for an object that was not reported, so a missing entry
        // shows as a failed comparison.
        EXPECT_EQ(Rec.Table[Spot.Obj], Spot.Entry);
      }
    }
    ++Files;
  }
  // Without this the test would pass even if sampling and tags had filtered out every file.
  EXPECT_GT(Files, 0);
}

}  // namespace
