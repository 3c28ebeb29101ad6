#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/PdfBuilder.h"
#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"

// Indirect-object records: finding the header, locating stream data, object
// streams and nested parses.

namespace {

constexpr const char* kBody = "<< /Kind /Probe /Size 42 >>";

// A document whose object 12 is written by Write; the file is loaded with
// the given decode mode.
struct TProbe {
  TPDFDocument Doc;
  TPDFIndObj* Rec = nullptr;
  TPDFObject* Obj = nullptr;

  TProbe(const std::string& File, int32_t Mode = 2) {
    Doc.SetDecodeMode(Mode);
    EXPECT_EQ(Doc.LoadFromString(File, u""), lrOkay);
    Rec = Doc.FindObj(12);
    if (Rec != nullptr) Obj = Rec->GetObj();
  }
  int32_t Size() const {
    const TPDFDictionary* Dict = As<TPDFDictionary>(Obj);
    return Dict != nullptr ? Dict->IntValue("Size", 0) : -1;
  }
  std::string Data() const {
    const TPDFStream* S = As<TPDFStream>(Obj);
    return S != nullptr ? S->Stream() : "<no stream>";
  }
};

// Object 12 recorded Shift bytes before its header (negative: after it).
std::string ShiftedFile(int64_t Shift, const std::string& Before = "") {
  PdfBuilder B;
  B.Pages().Raw(Before).Obj(12, kBody);
  B.Offset(12, B.OffsetOf(12) - Shift);
  return B.Finish();
}

std::string StreamFile(const std::string& Dict, const std::string& Data, const std::string& Extra = "") {
  PdfBuilder B;
  B.Pages().Obj(13, "1234").Raw(Extra).Obj(12, Dict + "\nstream\n" + Data + "endstream");
  return B.Finish();
}

// Runs Check on File loaded in the decode modes that read object streams
// in place (mode 3 reads none: its members are null).
template <class TCheck>
void InStreamReadingModes(const std::string& File, TCheck Check) {
  for (const int32_t Mode : {0, 2}) {
    SCOPED_TRACE(Mode);
    TPDFDocument Doc;
    Doc.SetDecodeMode(Mode);
    ASSERT_EQ(Doc.LoadFromString(File, u""), lrOkay);
    Check(Doc);
  }
}

}  // namespace

TEST(TPDFIndObj, HeadersAFewBytesOffAreFound) {
  const struct {
    int64_t Shift;
    std::string Before;
    bool Found;
  } Cases[] = {
      {0, "", true},
      {4, "", true},                             // header 4 bytes after the recorded offset
      {-3, "", true},                            // header 3 bytes before it
      {-7, "", true},
      {-8, "", false},                           // 8 or more before: not searched
      {100, std::string(100, ' '), true},        // far after, no digit between
      {2000, std::string(2000, ' '), false},     // beyond the bytes skipped before a number
      {-100000, "", false},                      // past the end of the file
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Shift);
    TProbe P(ShiftedFile(Case.Shift, Case.Before));
    ASSERT_NE(P.Rec, nullptr);
    EXPECT_EQ(P.Size(), Case.Found ? 42 : -1);
    EXPECT_EQ(P.Rec->DecodeError(), !Case.Found);
    EXPECT_TRUE(Case.Found || As<TPDFNull>(P.Obj) != nullptr);
  }
}

TEST(TPDFIndObj, CopiedTextsStepBackOneByte) {
  for (const int32_t Mode : {0, 1}) {
    SCOPED_TRACE(Mode);
    PdfBuilder B;
    B.Pages().Obj(12, kBody);
    const int64_t Header = B.OffsetOf(12);
    B.Offset(12, Header + 1);
    TProbe P(B.Finish(), Mode);
    EXPECT_EQ(P.Size(), 42);
    EXPECT_FALSE(P.Rec->DecodeError());
    EXPECT_EQ(P.Rec->Position(), Header);
  }
}

TEST(TPDFIndObj, TheKeywordMayTouchADelimiterOnly) {
  for (const int32_t Mode : {0, 2}) {
    for (const auto& [Text, Parses] : {std::pair<std::string, bool>{"12 0 obj<< /Size 42 >>\nendobj\n", true},
                                       {"12 0 obj[1 2]\nendobj\n", true},
                                       {"12 0 objx << /Size 42 >>\nendobj\n", false},
                                       {"12 0 ob << /Size 42 >>\nendobj\n", false}}) {
      SCOPED_TRACE(Text);
      PdfBuilder B;
      B.Pages().RawObj(12, Text);
      TProbe P(B.Finish(), Mode);
      EXPECT_EQ(P.Rec->DecodeError(), !Parses);
    }
  }
}

TEST(TPDFIndObj, StreamDataIsLocated) {
  const std::string Data = "0123456789";
  const struct {
    const char* Name;
    std::string Dict;
    std::string Raw;
    std::string Expected;
  } Cases[] = {
      {"exact", "<< /Length 10 >>", Data + "\n", Data},
      {"ten bytes too long", "<< /Length 20 >>", Data + "\r\n", Data},
      {"too short", "<< /Length 4 >>", Data + "\r\n", Data},
      {"negative", "<< /Length -5 >>", Data + "\n", Data},
      {"past the file", "<< /Length 99999999 >>", Data + "\n", Data},
      {"indirect", "<< /Length 13 0 R >>", std::string(1234, 'x') + "\n", std::string(1234, 'x')},
      {"blanks before endstream", "<< /Length 10 >>", Data + "\n   ", Data},
      {"data ending in CR LF kept by its length", "<< /Length 12 >>", Data + "\r\n\n", Data + "\r\n"},
      {"lone CR before endstream", "<< /Length 10 >>", Data + "\r", Data},
      {"lone CR, length too long", "<< /Length 20 >>", Data + "\r", Data},
      {"white space before the keyword", "<< /Length 10 >> \r\n\t\f", Data + "\n", Data},
      {"comment before the keyword", "<< /Length 10 >> % data follows", Data + "\n", Data},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TProbe P(StreamFile(Case.Dict, Case.Raw));
    EXPECT_EQ(P.Data(), Case.Expected);
    const TPDFStream* S = As<TPDFStream>(P.Obj);
    if (S != nullptr) {
      EXPECT_EQ(S->Dictionary()->IntValue("Length", -1), static_cast<int32_t>(Case.Expected.size()));
    }
  }
}

TEST(TPDFIndObj, DictionariesThatStayDictionaries) {
  const struct {
    const char* Name;
    std::string File;
    int32_t Mode;
  } Cases[] = {
      {"no /Length", StreamFile("<< /Size 42 >>", "abc\n"), 2},
      {"/Length not a number", StreamFile("<< /Size 42 /Length /Ten >>", "abc\n"), 2},
      {"/Length naming a missing object", StreamFile("<< /Size 42 /Length 99 0 R >>", "abc\n"), 2},
      {"/Length naming itself", StreamFile("<< /Size 42 /Length 12 0 R >>", "abc\n"), 2},
      {"mode 3 reads no stream in place", StreamFile("<< /Size 42 /Length 4 >>", "abc\n"), 3},
      {"stream after endobj",
       PdfBuilder().Pages().RawObj(12, "12 0 obj\n<< /Size 42 /Length 3 >>\nendobj\nstream\nabc\nendstream\n").Finish(),
       2},
      {"no line end after stream",
       PdfBuilder().Pages().RawObj(12, "12 0 obj\n<< /Size 42 /Length 3 >>\nstream abc\nendstream\nendobj\n").Finish(),
       2},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TProbe P(Case.File, Case.Mode);
    EXPECT_NE(As<TPDFDictionary>(P.Obj), nullptr);
    EXPECT_EQ(P.Size(), 42);
  }
}

TEST(TPDFIndObj, ClassicModeReadsStreamsFromCopiedTexts) {
  for (const int32_t Mode : {0, 1}) {
    SCOPED_TRACE(Mode);
    TProbe Exact(StreamFile("<< /Length 10 >>", "0123456789\n"), Mode);
    EXPECT_EQ(Exact.Data(), "0123456789");
    // One byte too long: the "e" of endstream is given back.
    TProbe Long(StreamFile("<< /Length 11 >>", "0123456789\n"), Mode);
    EXPECT_EQ(Long.Data(), "0123456789\n");
    TProbe Short(StreamFile("<< /Length 8 >>", "0123456789\n"), Mode);
    EXPECT_EQ(Short.Data(), "0123456789\n");
  }
}

TEST(TPDFIndObj, ObjectStreamMembers) {
  PdfBuilder B;
  B.Pages();
  B.ObjStm(5, {{12, "<< /Size 42 >>"}, {14, "(second)"}, {15, "(last)"}});
  // Members the stream does not hold the way the table says.
  B.Member(16, 5, 0);   // the index names object 12 there
  B.Member(17, 5, 3);   // beyond /N
  B.Member(18, 99, 0);  // no such stream
  B.Member(19, 3, 0);   // not an object stream
  InStreamReadingModes(B.FinishXRefStream(), [](TPDFDocument& Doc) {
    const TPDFDictionary* First = As<TPDFDictionary>(Doc.FindObj(12)->GetObj());
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->IntValue("Size", 0), 42);
    EXPECT_EQ(Doc.GetObjectSource(14), "(second)");
    EXPECT_EQ(Doc.GetObjectSource(15), "(last)");
    for (const int32_t Num : {16, 17, 18, 19}) {
      SCOPED_TRACE(Num);
      TPDFIndObj* Rec = Doc.FindObj(Num);
      ASSERT_NE(Rec, nullptr);
      EXPECT_NE(As<TPDFNull>(Rec->GetObj()), nullptr);
      EXPECT_FALSE(Rec->DecodeError());
      EXPECT_TRUE(Rec->Compact());
    }
    EXPECT_EQ(Doc.ExtractObjectSource(*Doc.FindObj(14)), "14 0 obj\r(second)\n");
    EXPECT_EQ(Doc.ExtractObjectSource(*Doc.FindObj(16)), "16 0 obj\rnull\rendobj");
  });
}

TEST(TPDFIndObj, ObjectStreamsWithBadNumbers) {
  // /First or an offset that is negative or reaches past the data.
  const struct {
    const char* Name;
    std::string Index;
    std::string First;
  } Cases[] = {
      {"negative offset", "12 -3", "6"},
      {"offset past the data", "12 500", "7"},
      {"negative /First", "12 0", "-6"},
      {"/First past the data", "12 0", "900"},
      {"index not numbers", "/A /B", "6"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Data = Case.Index + " (member)";
    PdfBuilder B;
    B.Pages().Obj(5, "<< /Type /ObjStm /N 1 /First " + Case.First + " /Length " + std::to_string(Data.size()) +
                         " >>\nstream\n" + Data + "\nendstream");
    B.Member(12, 5, 0);
    TPDFDocument Doc;
    ASSERT_EQ(Doc.LoadFromString(B.FinishXRefStream(), u""), lrOkay);
    EXPECT_NE(As<TPDFNull>(Doc.FindObj(12)->GetObj()), nullptr);
  }
}

TEST(TPDFIndObj, NestedParsesStopAtTheLimit) {
  // Object stream k's /Length is a member of object stream k + 1, so that
  // reading stream 1 needs stream 2 first, and so on down the chain.
  auto Build = [](int32_t Depth) {
    PdfBuilder B;
    B.Pages();
    std::vector<std::string> Datas(static_cast<size_t>(Depth) + 2);
    for (int32_t K = 1; K <= Depth; ++K) {
      // Stream 1 holds object 12; stream k > 1 holds object 200 + k, the
      // number that is stream k-1's length. Sizes are fixed-width.
      const int32_t Holds = K == 1 ? 12 : 200 + K;
      const std::string Member = K == 1 ? "(top)" : "00000";
      const std::string Index = std::to_string(Holds) + " 0 ";
      Datas[static_cast<size_t>(K)] = Index + Member;
    }
    for (int32_t K = 2; K <= Depth; ++K) {
      std::string Size = std::to_string(Datas[static_cast<size_t>(K - 1)].size());
      Size = std::string(5 - Size.size(), '0') + Size;
      std::string& D = Datas[static_cast<size_t>(K)];
      D.replace(D.size() - 5, 5, Size);
    }
    for (int32_t K = 1; K <= Depth; ++K) {
      const std::string& D = Datas[static_cast<size_t>(K)];
      const int32_t Holds = K == 1 ? 12 : 200 + K;
      const std::string Length = K == Depth ? std::to_string(D.size()) : std::to_string(200 + K + 1) + " 0 R";
      B.Obj(100 + K, "<< /Type /ObjStm /N 1 /First " + std::to_string(D.find(' ', D.find(' ') + 1) + 1) +
                         " /Length " + Length + " >>\nstream\n" + D + "\nendstream");
      B.Member(Holds, 100 + K, 0);
    }
    return B.FinishXRefStream();
  };
  // Each link is two nested parses: the member's stream, then its /Length.
  TPDFDocument Shallow;
  ASSERT_EQ(Shallow.LoadFromString(Build(15), u""), lrOkay);
  EXPECT_EQ(Shallow.GetObjectSource(12), "(top)");
  TPDFDocument Deep;
  ASSERT_EQ(Deep.LoadFromString(Build(60), u""), lrOkay);
  EXPECT_NE(As<TPDFNull>(Deep.FindObj(12)->GetObj()), nullptr);
  // Read from the bottom up, each step is shallow and the chain resolves.
  TPDFDocument BottomUp;
  ASSERT_EQ(BottomUp.LoadFromString(Build(60), u""), lrOkay);
  for (int32_t K = 60; K >= 2; --K) BottomUp.FindObj(200 + K)->GetObj();
  EXPECT_EQ(BottomUp.GetObjectSource(12), "(top)");
}

TEST(TPDFIndObj, SharedOffsetsGetTheLengthToTheNextOffset) {
  PdfBuilder B;
  B.Pages().Obj(12, kBody).Obj(13, "(next)");
  B.Offset(14, B.OffsetOf(12));
  B.Offset(11, B.OffsetOf(12));
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(B.Finish(), u""), lrOkay);
  const int64_t Expected = B.OffsetOf(13) - B.OffsetOf(12);
  for (const int32_t Num : {11, 12, 14}) EXPECT_EQ(Doc.FindObj(Num)->Length(), Expected) << Num;
  // Objects sharing an offset come in ascending object-number order.
  std::vector<int32_t> Order;
  for (int32_t I = 0; I < Doc.ObjCount(); ++I)
    if (Doc.IndObj(I)->Position() == B.OffsetOf(12)) Order.push_back(Doc.IndObj(I)->ObjNum());
  EXPECT_EQ(Order, (std::vector<int32_t>{11, 12, 14}));
}

TEST(TPDFIndObj, OutputAndRecode) {
  PdfBuilder B;
  B.Pages().Obj(12, kBody).Obj(13, "(text)");
  TPDFDocument Doc;
  ASSERT_EQ(Doc.LoadFromString(B.Finish(), u""), lrOkay);
  // A dictionary's text ends in LF already.
  EXPECT_EQ(Doc.FindObj(12)->Output(), "12 0 obj\n<<\n/Kind /Probe\n/Size 42\n>>\nendobj\n");
  EXPECT_EQ(Doc.FindObj(13)->Output(), "13 0 obj\n(text)\nendobj\n");
  TPDFIndObj* Rec = Doc.FindObj(12);
  Rec->GetObj();
  Rec->Recode();
  EXPECT_TRUE(Rec->Recoded());
  EXPECT_FALSE(Rec->Decoded());
  EXPECT_EQ(Rec->Source(), "12 0 obj\n<<\n/Kind /Probe\n/Size 42\n>>\nendobj\n");
  EXPECT_EQ(As<TPDFDictionary>(Rec->GetObj())->IntValue("Size", 0), 42);
  EXPECT_FALSE(Rec->DecodeError());
}

// A skimmed parse leaves out the named entries of the record's own
// dictionary only: a stream keeps its whole dictionary, and neither the
// object stream read first nor a later lookup is skimmed.
TEST(TPDFIndObj, SkimmedParseLeavesOutKeysOfTheRecordsDictionaryOnly) {
  const std::string_view Keys[] = {"Resources", "MediaBox"};
  PdfBuilder B;
  B.Pages();
  B.Obj(10, "<< /Type /Page /Resources << /Font << /F1 11 0 R >> >> /MediaBox [0 0 1 1] /Annots [12 0 R] >>");
  B.Obj(13, "<< /Resources << >> /Length 3 >>\nstream\nabc\nendstream");
  B.Obj(14, "<< /Resources 7 /MediaBox 8 >>");
  B.ObjStm(5, {{15, "<< /Resources 1 /A 2 >>"}}, " /Resources 4");
  InStreamReadingModes(B.FinishXRefStream(), [&Keys](TPDFDocument& Doc) {
    const auto* Page = As<TPDFDictionary>(Doc.SkimObj(10, Keys));
    ASSERT_NE(Page, nullptr);
    EXPECT_EQ(Page->Count(), 2);
    EXPECT_NE(Page->FindValueByKeyName("Annots", false), nullptr);
    EXPECT_EQ(Page->FindValueByKeyName("Resources", false), nullptr);
    EXPECT_EQ(Doc.SkimObj(10, Keys), Page);  // parsed once
    const auto* Data = As<TPDFStream>(Doc.SkimObj(13, Keys));
    ASSERT_NE(Data, nullptr);
    EXPECT_EQ(Data->Stream(), "abc");
    EXPECT_NE(Data->Dictionary()->FindValueByKeyName("Resources", false), nullptr);
    const auto* Member = As<TPDFDictionary>(Doc.SkimObj(15, Keys));
    ASSERT_NE(Member, nullptr);
    EXPECT_EQ(Member->Count(), 1);
    const auto* Container = As<TPDFStream>(Doc.FindObj(5)->GetObj());
    ASSERT_NE(Container, nullptr);
    EXPECT_NE(Container->Dictionary()->FindValueByKeyName("Resources", false), nullptr);
    const auto* Whole = As<TPDFDictionary>(Doc.FindObj(14)->GetObj());
    ASSERT_NE(Whole, nullptr);
    EXPECT_EQ(Whole->Count(), 2);
    EXPECT_EQ(Doc.SkimObj(99, Keys), nullptr);
  });
}
