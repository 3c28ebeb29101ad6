/*
 * Checks TPDFKeywordIndex::Find against Scan, a slow search simple enough to serve as the right
 * answer. The random test builds texts from whole keywords and fragments of them, then puts the
 * same keyword and range to both. The edge test pins single positions around a block boundary, a
 * range that cuts a keyword short, and an empty text. The generator has a fixed seed, so a failing
 * round can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "document/TPDFKeywordIndex.h"

// The index answers exactly what a byte-wise scan answers.

namespace {

int64_t Scan(const std::string& Text, TPDFKeyword Keyword, int64_t From, int64_t To) {
  const std::string Word(TPDFKeywordIndex::KeywordText(Keyword));
  const int64_t Size = static_cast<int64_t>(Text.size());
  if (From < 0) From = 0;
  if (To > Size) To = Size;
  // A match must end by To, not just begin before it: a 9-byte word with To at 20 can start at 11
  // at the latest.
  for (int64_t P = From; P + static_cast<int64_t>(Word.size()) <= To; ++P)
    if (Text.compare(static_cast<size_t>(P), Word.size(), Word) == 0) return P;
  return -1;
}

}  // namespace

TEST(TPDFKeywordIndex, AgreesWithAByteWiseScan) {
  std::mt19937 Random(7);
  const std::string Pieces[] = {"stream", "endstream", "endobj", "end", "str", "x", "\n", "obj", "eam"};
  for (int32_t Round = 0; Round < 24; ++Round) {
    // Sparse and dense texts, several blocks long, keywords across block edges;
    // the longer ones reach past what is searched before the tables are built.
    std::string Text;
    const int32_t Filler = Round % 2 == 0 ? 1 : 400;
    const size_t Length = Round < 20 ? 20000 : 300000;
    while (Text.size() < Length) {
      const std::string& Piece = Pieces[Random() % 9];
      Text += Random() % Filler == 0 ? Piece : std::string(Random() % 50, 'x');
    }
    TPDFKeywordIndex Index;
    Index.Reset(Text);
    for (int32_t Query = 0; Query < 300; ++Query) {
      const auto Keyword = static_cast<TPDFKeyword>(Random() % 3);
      const int64_t From = static_cast<int64_t>(Random() % (Length + 1000)) - 500;
      // From runs from -500 to past the end and To may equal From, so clamping and empty ranges
      // are tested too.
      const int64_t To = From + static_cast<int64_t>(Random() % (Length * 3 / 5));
      ASSERT_EQ(Index.Find(Keyword, From, To), Scan(Text, Keyword, From, To))
          << Round << " " << Keyword << " " << From << " " << To;
    }
  }
}

TEST(TPDFKeywordIndex, EdgesOfTheText) {
  TPDFKeywordIndex Index;
  const std::string Text = std::string(4093, 'x') + "endstream";  // across the first block edge
  Index.Reset(Text);
  EXPECT_EQ(Index.Find(kwEndStream, 0, 100000), 4093);
  EXPECT_EQ(Index.Find(kwStream, 0, 100000), 4096);
  EXPECT_EQ(Index.Find(kwEndStream, 0, static_cast<int64_t>(Text.size()) - 1), -1);
  EXPECT_EQ(Index.Find(kwEndObj, 0, 100000), -1);
  Index.Reset("");
  EXPECT_EQ(Index.Find(kwStream, 0, 10), -1);
}
