/*
 * Checks that the index answers Contains as a substring search over all the text appended so far,
 * first on chosen strings, then against std::u16string::find on random ones.
 */
#include "libraries/brisolt/TSubstringIndex.h"

#include <gtest/gtest.h>

#include <random>

TEST(TSubstringIndex, AnswersAsAPlainSubstringSearch) {
  TSubstringIndex index;
  EXPECT_TRUE(index.Contains(u""));
  EXPECT_FALSE(index.Contains(u"A"));
  index.Append(u"Emb:Arial-Bold");
  index.Append(u"; Ref:Helvetica");
  // "Bold; Ref:" spans the two appended pieces, so a match may cross their border.
  for (const char16_t* present : {u"Arial", u"Arial-Bold", u"Bold; Ref:", u"Ref", u"Emb", u"a", u"; "}) {
    EXPECT_TRUE(index.Contains(present)) << std::string(present, present + std::char_traits<char16_t>::length(present));
  }
  for (const char16_t* absent : {u"Arial-BoldX", u"arial", u"Times", u"HelveticaX", u";;"}) {
    EXPECT_FALSE(index.Contains(absent));
  }
  EXPECT_EQ(index.Text(), u"Emb:Arial-Bold; Ref:Helvetica");
}

TEST(TSubstringIndex, AgreesWithFindOnRandomTexts) {
  // The fixed seed repeats the same texts on each run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(0, 2);
  TSubstringIndex index;
  for (int part = 0; part < 50; ++part) {
    std::u16string piece;
    for (int i = 0; i < 7; ++i) {
      piece += static_cast<char16_t>(u'a' + letter(random));
    }
    index.Append(piece);
    for (int probe = 0; probe < 20; ++probe) {
      std::u16string pattern;
      // Lengths run from 1 to 9; patterns of 8 or 9 letters exceed a 7-letter piece, so they can
      // match only across pieces.
      const int length = 1 + probe % 9;
      for (int i = 0; i < length; ++i) {
        pattern += static_cast<char16_t>(u'a' + letter(random));
      }
      EXPECT_EQ(index.Contains(pattern), index.Text().find(pattern) != std::u16string::npos);
    }
  }
}
