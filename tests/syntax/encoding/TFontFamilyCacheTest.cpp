#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "syntax/encoding/PDFEncodings.h"
#include "syntax/encoding/TFontFamilyCache.h"

// fontconfig keeps a few bytes of its first initialisation that it never
// frees; they are not ours, so the leak check of sanitizer builds skips them.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace {

std::vector<std::string> Strings(const TTrelliqStringList& List) {
  std::vector<std::string> Out;
  for (int32_t I = 0; I < List.Count(); ++I) Out.push_back(List.Get(I));
  return Out;
}

std::string Folded(std::string S) {
  for (char& C : S)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + ('a' - 'A'));
  return S;
}

// The list's order ignores case, so names equal but for case may come in
// either order; they are put in byte order here after checking the order.
std::vector<std::string> Ordered(const TTrelliqStringList& List) {
  std::vector<std::string> Out = Strings(List);
  for (size_t I = 1; I < Out.size(); ++I) EXPECT_LE(Folded(Out[I - 1]), Folded(Out[I]));
  std::stable_sort(Out.begin(), Out.end(), [](const std::string& A, const std::string& B) {
    return Folded(A) != Folded(B) ? Folded(A) < Folded(B) : A < B;
  });
  return Out;
}

TEST(FontFamilyCache, FaceNamesAsTheEnumerationGivesThem) {
  const std::string Long40(40, 'x');
  const std::string ThreeByte11 = [] {  // 11 characters of 3 bytes: 33 bytes
    std::string S;
    for (int I = 0; I < 11; ++I) S += "\xE6\x98\x8E";
    return S;
  }();
  const struct {
    std::vector<std::string> Enumerated;
    std::vector<std::string> Listed;
  } Cases[] = {
      {{"Zeta", "alpha", "Beta"}, {"alpha", "Beta", "Zeta"}},
      {{"Arial", "ARIAL", "Courier", "arial"}, {"Arial", "arial", "Courier"}},  // only the last added is compared
      {{"@MS Mincho", "MS Mincho"}, {"MS Mincho"}},
      {{Long40}, {std::string(32, 'x')}},
      {{ThreeByte11}, {ThreeByte11.substr(0, 30)}},
      {{std::string("Cut\0Here", 8)}, {"Cut"}},
      {{}, {}},
  };
  for (const auto& C : Cases) {
    TFontFamilyCache Cache([&](int32_t, const std::function<void(const std::string&)>& Found) {
      for (const std::string& Name : C.Enumerated) Found(Name);
    });
    const TTrelliqStringList& List = Cache.GetFontFamilies(0);
    EXPECT_EQ(Ordered(List), C.Listed) << (C.Enumerated.empty() ? "" : C.Enumerated[0]);
    EXPECT_TRUE(List.Sorted());
  }
}

TEST(FontFamilyCache, EnumeratesEachCharsetOnce) {
  std::map<int32_t, int> Calls;
  TFontFamilyCache Cache([&](int32_t Charset, const std::function<void(const std::string&)>& Found) {
    ++Calls[Charset];
    Found("Face" + std::to_string(Charset));
  });
  const TTrelliqStringList& Ansi = Cache.GetFontFamilies(0);
  const TTrelliqStringList& Greek = Cache.GetFontFamilies(161);
  EXPECT_EQ(&Cache.GetFontFamilies(0), &Ansi);
  EXPECT_EQ(&Cache.GetFontFamilies(161), &Greek);
  EXPECT_EQ(Strings(Greek), std::vector<std::string>{"Face161"});
  EXPECT_EQ(Calls, (std::map<int32_t, int>{{0, 1}, {161, 1}}));
}

// The URW base 35 faces the setup script installs; other installed fonts may
// add families but never remove these.
TEST(FontFamilies, InstalledFamiliesByCharset) {
  const struct {
    int32_t Charset;
    const char* Family;
    bool Listed;
  } Cases[] = {
      {1, "Nimbus Sans", true},          {1, "D050000L", true},          {1, "Standard Symbols PS", true},
      {0, "Nimbus Sans", true},          {0, "Nimbus Roman", true},      {0, "D050000L", false},
      {2, "D050000L", true},             {2, "Standard Symbols PS", true}, {2, "Nimbus Sans", false},
      {204, "Nimbus Sans", true},        {161, "Nimbus Roman", true},    {128, "Nimbus Sans", false},
      {9999, "Nimbus Sans", false},
  };
  for (const auto& C : Cases) {
    int32_t Index;
    EXPECT_EQ(GetFontFamilies(C.Charset).Find(C.Family, Index), C.Listed) << C.Charset << " " << C.Family;
  }
  EXPECT_EQ(GetFontFamilies(9999).Count(), 0);
  const TTrelliqStringList& All = GetFontFamilies(1);
  EXPECT_EQ(&GetFontFamilies(1), &All);
  for (int32_t I = 0; I < All.Count(); ++I) {
    EXPECT_LE(All.Get(I).size(), 32u);
    EXPECT_NE(All.Get(I).rfind('@', 0), 0u);
  }
}

}  // namespace
