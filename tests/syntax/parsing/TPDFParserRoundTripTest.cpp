/*
 * Writes parsed objects out, parses that text again and reports where the two results differ.
 * RoundTrip does this for one text and hands both objects to Difference, which walks them side by
 * side and returns a reason, or an empty string when they agree. One test draws its texts from
 * TSoup under a fixed seed, the other cuts them out of corpus files and also looks into their
 * object streams. Text the parser rejects with an EEngineError passes, so what is tested is the
 * text it accepts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/EEngineError.h"
#include "support/TestFiles.h"
#include "syntax/filters/Flate.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

// Parse, write, parse again: the second object is the first one, numbers
// included to the last bit.

namespace {

// Why A and B differ, empty when they are the same object.
std::string Difference(const TPDFObject* A, const TPDFObject* B) {
  if (A == nullptr || B == nullptr) return A == B ? "" : "one is missing";
  // From here on both objects have the same kind, so once a cast of A succeeds the matching cast
  // of B can be used without a null check.
  if (A->SpyType() != B->SpyType()) return A->Output() + " became " + B->Output();
  if (const auto* NumA = As<TPDFNumeric>(A)) {
    const auto* NumB = As<TPDFNumeric>(B);
    // The doubles alone would not do: 9223372036854775807 and 9223372036854775806 both round to
    // 2^63. An exact integer must therefore come back exact with the same 64-bit value. An A that
    // is not exact may come back as an exact integer if the doubles agree.
    const bool Same = NumA->AsDouble() == NumB->AsDouble() &&
                      (!NumA->IsExactInteger() || (NumB->IsExactInteger() && NumA->AsInt64() == NumB->AsInt64()));
    return Same ? "" : A->Output() + " read back as another number";
  }
  if (const auto* ArrA = As<TPDFArray>(A)) {
    const auto* ArrB = As<TPDFArray>(B);
    if (ArrA->Count() != ArrB->Count()) return "array sizes differ in " + A->Output();
    for (int32_t I = 0; I < ArrA->Count(); ++I) {
      const std::string Why = Difference(ArrA->GetItem(I), ArrB->GetItem(I));
      if (!Why.empty()) return Why;
    }
    return "";
  }
  if (As<TPDFStream>(A) != nullptr) return Difference(As<TPDFStream>(A)->Dictionary(), As<TPDFStream>(B)->Dictionary());
  if (const auto* DictA = As<TPDFDictionary>(A)) {
    const auto* DictB = As<TPDFDictionary>(B);
    if (DictA->Count() != DictB->Count()) return "dictionary sizes differ in " + A->Output();
    // Entries are compared by position, so the same keys in another order count as a difference.
    for (int32_t I = 0; I < DictA->Count(); ++I) {
      const TPDFEntry& EA = DictA->Entries()[static_cast<size_t>(I)];
      const TPDFEntry& EB = DictB->Entries()[static_cast<size_t>(I)];
      if (EA.Key->Name() != EB.Key->Name()) return "keys differ in " + A->Output();
      const std::string Why = Difference(EA.Value, EB.Value);
      if (!Why.empty()) return Why;
    }
    return "";
  }
  // What remains is compared by its text, so a reference is equal by its numbers and is not looked
  // up.
  return A->Output() == B->Output() ? "" : A->Output() + " became " + B->Output();
}

// Empty when Text parses to an object that writes and reads back the same;
// text that does not parse passes.
std::string RoundTrip(std::string_view Text) {
  TPDFStructure Arena;
  TPDFObject* First = nullptr;
  // Only the first parse is guarded. An error while reading back the written text leaves this
  // function and fails the test.
  try {
    First = Arena.Decode(Text);
  } catch (const EEngineError&) {
    return "";
  }
  if (First == nullptr) return "";
  if (const auto* Stream = As<TPDFStream>(First)) First = Stream->Dictionary();
  TPDFObject* Second = Arena.Decode(First->Output());
  return Difference(First, Second);
}

// One random value in a variety of spellings, nested up to Depth.
class TSoup {
public:
  explicit TSoup(uint32_t Seed) : FRandom(Seed) {}

  std::string Value(int32_t Depth) {
    // At depth 0 the draw is 0 to 6, which leaves out the array and the dictionary and so ends the
    // recursion.
    switch (Pick(Depth > 0 ? 9 : 7)) {
      case 0: return Integer();
      case 1: case 2: return Real();
      case 3: return "/N" + std::to_string(Pick(100));
      case 4: return Pick(2) == 0 ? "(text)" : "<41 42>";
      case 5: return Pick(2) == 0 ? "true" : "null";
      case 6: return std::to_string(1 + Pick(50)) + " 0 R";
      case 7: {
        std::string Out = "[";
        for (int32_t I = Pick(6); I > 0; --I) Out += Space() + Value(Depth - 1);
        return Out + Space() + "]";
      }
      default: {
        std::string Out = "<<";
        // The number in the key counts down, at most from /K4 to /K1, so no key repeats within one
        // dictionary.
        for (int32_t I = Pick(5); I > 0; --I) Out += Space() + "/K" + std::to_string(I) + Space() + Value(Depth - 1);
        return Out + Space() + ">>";
      }
    }
  }

private:
  int32_t Pick(int32_t Count) { return static_cast<int32_t>(FRandom() % static_cast<uint32_t>(Count)); }
  std::string Space() { return Pick(3) == 0 ? "\n" : " "; }
  std::string Sign() {
    const int32_t S = Pick(4);
    return S == 0 ? "-" : S == 1 ? "+" : "";
  }
  std::string Digits(int32_t Count) {
    std::string Out;
    for (int32_t I = 0; I < Count; ++I) Out += static_cast<char>('0' + Pick(10));
    return Out;
  }
  std::string Integer() {
    switch (Pick(4)) {
      case 0: return Sign() + Digits(1 + Pick(8));
      case 1: return Sign() + Digits(9 + Pick(12));  // around the 64-bit limits
      case 2: return Pick(2) == 0 ? "9223372036854775807" : "-9223372036854775808";
      default: return Sign() + Digits(20 + Pick(30));  // past them
    }
  }
  // Either side of the dot can be empty, and both can be, which gives "." or "-." alone. Otherwise
  // there are up to 25 digits ahead of it, and up to 29 zeros and 40 digits behind.
  std::string Real() {
    const std::string Whole = Digits(Pick(4) == 0 ? 0 : 1 + Pick(Pick(3) == 0 ? 25 : 6));
    const std::string Fraction = Digits(Pick(4) == 0 ? 0 : 1 + Pick(Pick(3) == 0 ? 40 : 8));
    const std::string Zeros(Pick(4) == 0 ? static_cast<size_t>(Pick(30)) : 0, '0');
    return Sign() + Whole + "." + Zeros + Fraction;
  }

  std::mt19937 FRandom;
};

TEST(ParserRoundTrip, RandomValuesReadBackTheSame) {
  TSoup Soup(2712);
  for (int32_t I = 0; I < 4000; ++I) {
    const std::string Text = Soup.Value(3);
    const std::string Why = RoundTrip(Text);
    ASSERT_EQ(Why, "") << Text;
  }
}

// The objects of Data: every "obj" keyword starts one, and the members of
// uncompressed or Flate object streams count as well.
void CheckObjectsOf(const std::string& Name, std::string_view Data, int32_t Level = 0) {
  for (size_t At = Data.find("obj"); At != std::string_view::npos; At = Data.find("obj", At + 3)) {
    // Passes over longer words that merely contain "obj". The end of "endobj" does get through,
    // and the text behind it, such as "\n2 0 obj", then reads as the number 2.
    if (At + 3 < Data.size() && Data[At + 3] != ' ' && Data[At + 3] != '\n' && Data[At + 3] != '\r' &&
        Data[At + 3] != '<' && Data[At + 3] != '[')
      continue;
    const size_t End = Data.find("endobj", At);
    const std::string_view Text = Data.substr(At + 3, End == std::string_view::npos ? std::string_view::npos : End - At - 3);
    const std::string Why = RoundTrip(Text);
    // ASSERT returns from this function only, so the first failure ends the work on this file and
    // the caller goes on with the next.
    ASSERT_EQ(Why, "") << Name << " at " << At;
    if (Level > 0 || Text.find("/ObjStm") == std::string_view::npos) continue;
    TPDFStructure Arena;
    try {
      const auto* Stream = As<TPDFStream>(Arena.Decode(Text));
      if (Stream == nullptr) continue;
      const auto* Filter = Stream->Dictionary()->FindValueByKeyName("Filter", false);
      const auto* FilterName = As<TPDFName>(Filter);
      // No filter means the bytes are read as they are. A filter given as an array or a reference
      // has no name here and is left out, like other filter names.
      if (Filter != nullptr && (FilterName == nullptr || FilterName->Name() != "FlateDecode")) continue;
      const std::string Members = Filter != nullptr ? FlateDecompress(Stream->Stream()) : Stream->Stream();
      // The offsets ahead of the members are numbers too: the stream is
      // read object after object from its start.
      const std::string_view Body = std::string_view(Members);
      for (size_t Start = 0; Start < Body.size();) {
        TPDFStructure Inner;
        int64_t Length = 0;
        // Start counts from 0 and the parser from 1. Length includes the whitespace ahead of the
        // member: in "11 0 <<>>" the lengths are 2, 2 and 5, which takes Start to 9, the end.
        TPDFObject* Member = Inner.DecodeWithLength(Body, Length, static_cast<int64_t>(Start) + 1);
        // An unreadable member has length 0, and without this the loop would stay at the same
        // place forever.
        if (Member == nullptr || Length <= 0) break;
        const std::string Once = Member->Output();
        const std::string Why2 = Difference(Member, Inner.Decode(Once));
        ASSERT_EQ(Why2, "") << Name << " object stream at " << At;
        Start += static_cast<size_t>(Length);
      }
    } catch (const EEngineError&) {
    }
  }
}

TEST(ParserRoundTrip, CorpusObjectsReadBackTheSame) {
  for (const TCorpusEntry& Row : CorpusRowsToCheck(WholeCorpusIndex())) {
    SCOPED_TRACE(Row.Name);
    CheckObjectsOf(Row.Name, ReadCorpusFile(Row.Name));
  }
}

}  // namespace
