/*
 * Checks TPDFRectangle as a view on an array of four numbers: it reads the edges in sorted order
 * whichever corners are stored, and its writers change the array itself.
 */
#include "syntax/trees/TPDFRectangle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

TEST(TPDFRectangleTest, EdgesAreNormalised) {
  struct TCase {
    const char* Text;
    double Left, Bottom, Right, Top;
  };
  // The two axes are sorted separately: in the last row 10 and 600.5 are already in order, while
  // 800 and -20 swap places.
  const std::vector<TCase> Cases = {
      {"[0 0 612 792]", 0, 0, 612, 792},
      {"[612 792 0 0]", 0, 0, 612, 792},
      {"[10 800 600.5 -20]", 10, -20, 600.5, 800},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    TPDFStructure Arena;
    TPDFRectangle Rect(As<TPDFArray>(Arena.Decode(Case.Text)));
    ASSERT_TRUE(Rect.IsRectangle());
    EXPECT_EQ(Rect.GetDimension(pdLeft), Case.Left);
    EXPECT_EQ(Rect.GetDimension(pdBottom), Case.Bottom);
    EXPECT_EQ(Rect.GetDimension(pdRight), Case.Right);
    EXPECT_EQ(Rect.GetDimension(pdTop), Case.Top);
    EXPECT_EQ(Rect.GetDimension(pdWidth), Case.Right - Case.Left);
    EXPECT_EQ(Rect.GetDimension(pdHeight), Case.Top - Case.Bottom);
  }
}

TEST(TPDFRectangleTest, UnsuitableArraysGiveNoView) {
  // Exactly four direct numbers are needed, so a reference in the fourth place is refused too.
  for (const char* Text : {"[0 0 612]", "[0 0 612 (x)]", "[0 0 612 792 1]", "[0 0 612 1 0 R]", "<< >>"}) {
    SCOPED_TRACE(Text);
    TPDFStructure Arena;
    EXPECT_FALSE(TPDFRectangle(As<TPDFArray>(Arena.Decode(Text))).IsRectangle());
  }
  EXPECT_FALSE(TPDFRectangle(nullptr).IsRectangle());
}

TEST(TPDFRectangleTest, WritersChangeTheItemHoldingTheEdge) {
  TPDFStructure Arena;
  auto* Array = As<TPDFArray>(Arena.Decode("[612 792 0 0]"));
  TPDFRectangle Rect(Array);
  // Cleared first so that the flag checked below can only come from the writers.
  Array->SetChanged(false);
  // The left edge is the smaller x, held here by the third item, so 10 goes there and 612 stays
  // the right edge.
  Rect.SetLeft(10);
  Rect.SetTop(800);
  EXPECT_EQ(Array->Output(), "[ 612 800 10 0 ]");
  EXPECT_EQ(Rect.GetWidth(), 602);
  EXPECT_TRUE(Array->HasChanged());
  Rect.SetBottom(5);
  Rect.SetRight(700);
  EXPECT_EQ(Array->Output(), "[ 700 800 10 5 ]");
}

}  // namespace
