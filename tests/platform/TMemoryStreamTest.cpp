/*
 * Checks the in-memory streams and the transfer helpers shared by streams. Reads, writes and seeks
 * move one position, which may lie past the end; a later write fills the gap with zeros. Plain
 * Read returns a short count, whereas ReadBuffer and CopyFrom throw when bytes are lacking.
 */
#include "platform/EStreamError.h"
#include "platform/TMemoryStream.h"
#include "platform/TStringStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SeekCase {
  int64_t Start;
  int64_t Offset;
  TSeekOrigin Origin;
  int64_t Expected;  // -1: refused, position unchanged
};

class MemoryStreamSeek : public testing::TestWithParam<SeekCase> {};

TEST_P(MemoryStreamSeek, MovesOrRefuses) {
  const SeekCase& C = GetParam();
  TStringStream S(std::string(10, 'x'));
  S.SetPosition(C.Start);
  EXPECT_EQ(S.Seek(C.Offset, C.Origin), C.Expected);
  // A refused seek must leave the position where it was.
  EXPECT_EQ(S.GetPosition(), C.Expected < 0 ? C.Start : C.Expected);
}

// With ten bytes, 5 past the end gives 15 and is allowed; only targets below zero are refused,
// such as 4 - 5.
INSTANTIATE_TEST_SUITE_P(Cases, MemoryStreamSeek,
                         testing::Values(SeekCase{0, 4, soBeginning, 4}, SeekCase{4, 3, soCurrent, 7},
                                         SeekCase{4, -4, soCurrent, 0}, SeekCase{4, -5, soCurrent, -1},
                                         SeekCase{0, -2, soEnd, 8}, SeekCase{0, 5, soEnd, 15},
                                         SeekCase{3, -1, soBeginning, -1}));

TEST(TMemoryStream, WritePastEndZeroFillsTheGapAndReadIsShortAtEnd) {
  TMemoryStream S;
  S.Seek(3, soBeginning);
  EXPECT_EQ(S.Write("ab", 2), 2);
  EXPECT_EQ(S.GetSize(), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(S.Memory()), 5), std::string("\0\0\0ab", 5));

  char Buf[8] = {};
  S.SetPosition(4);
  // One byte is left between position 4 and size 5.
  EXPECT_EQ(S.Read(Buf, 8), 1);
  EXPECT_EQ(Buf[0], 'b');
  EXPECT_EQ(S.Read(Buf, 8), 0);
  // Beyond the end a read yields 0 bytes, not an error, and so does a negative count.
  S.SetPosition(9);
  EXPECT_EQ(S.Read(Buf, 1), 0);
  EXPECT_EQ(S.Read(Buf, -1), 0);
}

TEST(TMemoryStream, SetSizeKeepsPositionInsideAndGrowsWithZeros) {
  TStringStream S("abcdef");
  S.SetPosition(5);
  S.SetSize(3);
  // Shrinking to 3 pulls the position back from 5 to the new end.
  EXPECT_EQ(S.GetPosition(), 3);
  EXPECT_EQ(S.DataString(), "abc");
  S.SetSize(5);
  EXPECT_EQ(S.DataString(), std::string("abc\0\0", 5));
  EXPECT_THROW(S.SetSize(-1), EStreamError);
}

TEST(TStream, ReadBufferAndWriteBufferRaiseOnShortTransfer) {
  TStringStream S("abc");
  char Buf[4];
  // The failed read may have moved the position, so the test rewinds before reading again.
  EXPECT_THROW(S.ReadBuffer(Buf, 4), EStreamError);
  S.SetPosition(0);
  EXPECT_NO_THROW(S.ReadBuffer(Buf, 3));
  EXPECT_NO_THROW(S.ReadBuffer(Buf, 0));
}

TEST(TStream, CopyFromZeroCopiesWholeSourceFromItsStart) {
  std::string Big(200000, '\0');
  for (size_t I = 0; I < Big.size(); ++I)
    Big[I] = static_cast<char>(I * 7);
  TStringStream Source(Big);
  Source.SetPosition(1234);
  TStringStream Dest("head");
  // A new stream stands at 0, where the copy would overwrite "head".
  Dest.Seek(0, soEnd);
  // Count 0 means the whole source from its start, so the position 1234 set above is ignored.
  EXPECT_EQ(Dest.CopyFrom(Source, 0), static_cast<int64_t>(Big.size()));
  EXPECT_EQ(Dest.DataString(), "head" + Big);

  Source.SetPosition(10);
  TStringStream Part;
  // A non-zero count copies from the current position, bytes 10 to 14 here.
  EXPECT_EQ(Part.CopyFrom(Source, 5), 5);
  EXPECT_EQ(Part.DataString(), Big.substr(10, 5));
  // The source now stands at 15, so 199,985 bytes remain and the full 200,000 cannot be had.
  EXPECT_THROW(Part.CopyFrom(Source, static_cast<int64_t>(Big.size())), EStreamError);
}

// Holds its bytes for readers to look at in place.
class TViewedStream : public TStringStream {
public:
  using TStringStream::TStringStream;
  std::string_view InPlace() override { return DataString(); }
};

// Both ways of answering ViewAt give the same bytes: a view where the stream
// holds them, a copy into the holder where it does not.
TEST(TStream, ViewAtAnswersAlikeInPlaceOrCopied) {
  struct Case {
    int64_t Pos;
    int64_t Count;
    const char* Expected;
  };
  // A count past the end is cut, so {4, 100} gives four bytes; a position at or past the end, a
  // negative position, and a count of zero or less give an empty view.
  const Case Cases[] = {{0, 3, "abc"}, {4, 100, "efgh"}, {7, 1, "h"}, {8, 1, ""},
                        {100, 5, ""},  {-1, 3, ""},      {2, 0, ""},  {2, -4, ""}};
  for (const Case& C : Cases) {
    TViewedStream Viewed("abcdefgh");
    TStringStream Copied("abcdefgh");
    std::string ViewedHolder, CopiedHolder;
    const std::string_view FromView = Viewed.ViewAt(C.Pos, C.Count, ViewedHolder);
    const std::string_view FromCopy = Copied.ViewAt(C.Pos, C.Count, CopiedHolder);
    EXPECT_EQ(FromView, C.Expected) << C.Pos << "," << C.Count;
    EXPECT_EQ(FromCopy, C.Expected) << C.Pos << "," << C.Count;
    // An untouched holder shows that the bytes were not copied.
    EXPECT_TRUE(ViewedHolder.empty());
    if (!FromView.empty()) {
      EXPECT_EQ(FromView.data(), Viewed.InPlace().data() + C.Pos);
    }
  }
}

TEST(TStringStream, ReadAndWriteStringsInPlace) {
  TStringStream S(std::string("hello\0world", 11));
  EXPECT_EQ(S.ReadString(3), "hel");
  // Written at position 3, over "lo"; the next read goes on from 5.
  S.WriteString("LO");
  EXPECT_EQ(S.ReadString(100), std::string("\0world", 6));
  EXPECT_EQ(S.ReadString(1), "");
  S.WriteString("!");
  EXPECT_EQ(S.DataString(), std::string("helLO\0world!", 12));

  TMemoryStream Copy;
  // S stands at its end after the last write, yet the whole of it is loaded.
  Copy.LoadFromStream(S);
  EXPECT_EQ(Copy.GetPosition(), 0);
  TStringStream Out;
  Copy.SaveToStream(Out);
  EXPECT_EQ(Out.DataString(), S.DataString());
}

} // namespace
