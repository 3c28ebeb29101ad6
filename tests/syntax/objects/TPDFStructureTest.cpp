#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/StandInDocument.h"
#include "syntax/objects/EObjectTextTooLong.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFScratchSpan.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/lists/TTrelliqStringList.h"

namespace {

bool IsRegistered(const TPDFStructure& Arena, const TPDFObject* Obj) {
  for (int32_t I = 0; I < Arena.GetObjectCount(); ++I) {
    if (Arena.GetObject(I) == Obj) return true;
  }
  return false;
}

TEST(Structure, FreshAndClearedDefaults) {
  TPDFStructure Arena;
  EXPECT_EQ(Arena.ObjectCount(), 0);
  EXPECT_EQ(Arena.PDFPrecNum, 4);
  EXPECT_EQ(Arena.PDFPrecision, "0.0000");
  EXPECT_TRUE(Arena.OldFormat);
  bool Called = false;
  Arena.OnIndObjLookup = [&](const void*, int32_t, int32_t, TPDFObject*& Obj) {
    Called = true;
    Obj = nullptr;
  };
  Arena.Decode("<< /A [1 2] >>");
  Arena.PDFPrecNum = 2;
  Arena.PDFPrecision = "0.00";
  Arena.OldFormat = false;
  Arena.Clear();
  EXPECT_EQ(Arena.ObjectCount(), 0);
  EXPECT_EQ(Arena.PDFPrecNum, 4);
  EXPECT_EQ(Arena.PDFPrecision, "0.0000");
  EXPECT_TRUE(Arena.OldFormat);
  Arena.NewIndirectRef(1, 0)->Obj();
  EXPECT_TRUE(Called);  // handlers stay bound
  EXPECT_EQ(Arena.GetObject(0)->SpyType(), 'I');
  EXPECT_EQ(Arena.GetObject(1), nullptr);
  EXPECT_EQ(Arena.GetObject(-1), nullptr);
}

TEST(Structure, RegistrationOrderAndGrowth) {
  TPDFStructure Arena;
  TPDFStream* Stream = Arena.NewStream(std::string("abc"), false);
  // The stream's own dictionary is registered before the stream.
  EXPECT_EQ(Arena.GetObject(0), Stream->Dictionary());
  EXPECT_EQ(Arena.GetObject(1), Stream);
  TPDFArray* Numbers = Arena.NewIntArray({7, 8});
  EXPECT_EQ(Arena.GetObject(Arena.ObjectCount() - 1), Numbers);

  TPDFStructure Fresh;
  Fresh.NewNull();
  EXPECT_EQ(Fresh.Reserved(), 999);
  for (int I = 1; I < 900; ++I) Fresh.NewNull();
  EXPECT_EQ(Fresh.Reserved(), 100);
  Fresh.NewNull();  // 901 objects: still grown only once
  EXPECT_EQ(Fresh.Reserved(), 99);
  Fresh.NewNull();
  EXPECT_EQ(Fresh.Reserved(), 999);
}

TEST(Structure, CommonNames) {
  TPDFStructure Arena;
  TPDFName* Type = Arena.NewCommonName("Type");
  EXPECT_EQ(Arena.NewCommonName("Type"), Type);
  EXPECT_TRUE(Type->Common());
  TPDFName* Foo = Arena.NewCommonName("Foo");
  EXPECT_NE(Arena.NewCommonName("Foo"), Foo);
  EXPECT_TRUE(Foo->Common());
  EXPECT_NE(Arena.NewCommonName("GoTo"), Arena.NewCommonName("GoTo"));  // the table has "Goto"
  EXPECT_EQ(Arena.NewCommonName("Goto"), Arena.NewCommonName("Goto"));
  // Never shared with a parsed name: setting a parsed value renames nothing
  // else.
  TPDFStructure Parsed;
  auto* Font = As<TPDFDictionary>(Parsed.Decode("<< /Type /Font >>"));
  ASSERT_NE(Font, nullptr);
  TPDFDictionary* Other = Parsed.NewDictionary();
  Other->Add("Font", Parsed.NewNumeric(1));
  EXPECT_NE(Other->GetEntry(0).Key, Font->GetEntry(0).Value);
  As<TPDFName>(Font->FindValueByKeyName("Type", false))->SetTo("XObject");
  EXPECT_EQ(Other->GetEntry(0).Key->Name(), "Font");
  EXPECT_EQ(Font->GetNameFor("Type", ""), "XObject");
  // A shared name whose bytes were set is shared no more.
  TPDFName* Pages = Parsed.NewCommonName("Pages");
  Pages->SetTo("Other");
  EXPECT_NE(Parsed.NewCommonName("Pages"), Pages);
  EXPECT_EQ(Parsed.NewCommonName("Pages")->Name(), "Pages");
  EXPECT_TRUE(TPDFStructure::IsCommonName("Trelliq"));
  EXPECT_FALSE(TPDFStructure::IsCommonName("Leng"));
}

TEST(Structure, RemoveObjectKeepsWhatIsHeld) {
  TPDFStructure Arena;
  TPDFNumeric* Number = Arena.NewNumeric(1);
  TPDFArray* Array = Arena.NewArray();
  Array->Add(Number);
  Arena.RemoveObject(Number);
  EXPECT_TRUE(IsRegistered(Arena, Number));
  EXPECT_EQ(Array->GetItem(0), Number);
  Arena.RemoveObject(Array);
  EXPECT_FALSE(IsRegistered(Arena, Array));
  Arena.RemoveObject(Number);
  EXPECT_FALSE(IsRegistered(Arena, Number));
  EXPECT_EQ(Arena.ObjectCount(), 0);
  // Taken off the registry but still usable until the arena goes.
  EXPECT_EQ(Number->Output(), "1");

  TPDFName* Common = Arena.NewCommonName("Anything");
  Arena.RemoveObject(Common);
  EXPECT_TRUE(IsRegistered(Arena, Common));
  TPDFStructure Other;
  Arena.RemoveObject(Other.NewNull());  // not ours: ignored
  Arena.RemoveObject(nullptr);
  EXPECT_EQ(Arena.ObjectCount(), 1);
}

TEST(Structure, HeldObjectsLeaveTheRegistryOnceReleased) {
  TPDFStructure Arena;
  TPDFNumeric* Number = Arena.NewNumeric(1);
  TPDFArray* First = Arena.NewArray();
  TPDFDictionary* Second = Arena.NewDictionary();
  First->Add(Number);
  Second->Add("N", Number);
  TPDFNull* Spare = Arena.NewNull();
  Arena.RemoveObject(Number);
  EXPECT_TRUE(Number->Registered());
  First->Delete(0);
  Arena.RemoveObject(Number);
  EXPECT_TRUE(Number->Registered());  // the dictionary still holds it
  Second->DeleteEntryByKeyName("N");
  Arena.RemoveObject(Number);
  EXPECT_FALSE(Number->Registered());
  // A holder taken off the registry holds nothing any more.
  TPDFNumeric* Inner = Arena.NewNumeric(2);
  First->Add(Inner);
  Arena.RemoveObject(First);
  EXPECT_FALSE(First->Registered());
  Arena.RemoveObject(Inner);
  EXPECT_FALSE(Inner->Registered());
  // The registry stays consistent as places move.
  EXPECT_TRUE(Spare->Registered());
  EXPECT_TRUE(Second->Registered());
  EXPECT_EQ(Arena.ObjectCount(), 3);  // Spare, Second and the name of its old key
  for (int32_t I = 0; I < Arena.ObjectCount(); ++I) EXPECT_TRUE(Arena.GetObject(I)->Registered());
}

TEST(Structure, ScratchParsesAreFreedUnlessAnOlderObjectLeft) {
  TPDFStructure Arena;
  TPDFNumeric* Kept = Arena.NewNumeric(1);
  TPDFNull* Old = Arena.NewNull();
  const int32_t Before = Arena.ObjectCount();
  Arena.BeginScratch();
  ASSERT_NE(As<TPDFDictionary>(Arena.Decode("<< /Type /Page /Kids [1 0 R 2 0 R] /A << /B (x) >> >>")), nullptr);
  EXPECT_GT(Arena.ObjectCount(), Before);
  EXPECT_TRUE(Arena.ReleaseScratch());
  EXPECT_EQ(Arena.ObjectCount(), Before);
  EXPECT_FALSE(Arena.ReleaseScratch());  // the span has ended
  // Freed slots are made again; the older objects are untouched.
  ASSERT_NE(Arena.Decode("[/A /B 3]"), nullptr);
  EXPECT_EQ(Kept->AsDouble(), 1);
  EXPECT_TRUE(Old->Registered());

  // An older object leaving the registry hands its place to a newer one,
  // which the span would then miss: nothing is freed.
  const int32_t Mark = Arena.ObjectCount();
  Arena.BeginScratch();
  TPDFObject* Newer = Arena.Decode("<< /K 1 >>");
  Arena.RemoveObject(Old);
  EXPECT_FALSE(Arena.ReleaseScratch());
  EXPECT_TRUE(Newer->Registered());
  EXPECT_EQ(Arena.ObjectCount(), Mark + 2);  // the dictionary, its key and value, less Old
}

TEST(Structure, ScratchSpanLeftWithoutReleaseKeepsItsObjects) {
  TPDFStructure Arena;
  TPDFObject* Kept = nullptr;
  try {
    TPDFScratchSpan Span(Arena);
    Kept = Arena.Decode("<< /K [1 2] >>");
    throw std::runtime_error("left early");
  } catch (const std::runtime_error&) {
  }
  ASSERT_NE(Kept, nullptr);
  EXPECT_TRUE(Kept->Registered());
  EXPECT_FALSE(Arena.ReleaseScratch());  // the span ended with the block
  {
    TPDFScratchSpan Span(Arena);
    Arena.Decode("[3 4]");
    EXPECT_TRUE(Span.Release());
  }
  EXPECT_TRUE(Kept->Registered());
  EXPECT_EQ(Arena.ObjectCount(), 5);  // the dictionary, its key, the array and its items
}

// Each case opens a span over an older dictionary, array and stream and does
// one thing: whatever leaves an older object pointing at a new one keeps the
// span's objects.
TEST(Structure, ScratchSpanKeepsWhatOlderObjectsTookIn) {
  const struct {
    const char* Name;
    bool Freed;
    void (*Act)(TPDFStructure&, TPDFDictionary*, TPDFArray*, TPDFStream*);
  } Cases[] = {
      {"NewObjectsOnly", true, [](TPDFStructure& A, TPDFDictionary*, TPDFArray*, TPDFStream*) { A.Decode("[1 2]"); }},
      {"OlderDictionaryAdds", false,
       [](TPDFStructure& A, TPDFDictionary* D, TPDFArray*, TPDFStream*) { D->Add("K", A.NewNumeric(1)); }},
      {"OlderArrayAdds", false,
       [](TPDFStructure& A, TPDFDictionary*, TPDFArray* R, TPDFStream*) { R->Add(A.NewNull()); }},
      {"OlderArrayReplaces", false,
       [](TPDFStructure& A, TPDFDictionary*, TPDFArray* R, TPDFStream*) { R->Replace(0, A.NewNull()); }},
      {"OlderStreamTakesADictionary", false,
       [](TPDFStructure& A, TPDFDictionary*, TPDFArray*, TPDFStream* S) { S->SetDict(A.NewDictionary()); }},
      // Older values moving between older objects are no hold on the span.
      {"OlderValueMoves", true,
       [](TPDFStructure&, TPDFDictionary* D, TPDFArray* R, TPDFStream*) { R->Add(D->FindValueByKeyName("V", false)); }},
      // What leaves the registry may still be held from outside the arena.
      {"NewObjectLeaves", false,
       [](TPDFStructure& A, TPDFDictionary*, TPDFArray*, TPDFStream*) {
         A.NewNull();
         A.RemoveObject(A.NewNull());
       }},
      // The table of shared names outlives the span.
      {"SharedNameMade", false,
       [](TPDFStructure& A, TPDFDictionary*, TPDFArray*, TPDFStream*) { A.NewCommonName("URI"); }},
  };
  for (const auto& C : Cases) {
    TPDFStructure Arena;
    auto* Dict = As<TPDFDictionary>(Arena.Decode("<< /V 1 >>"));
    auto* Array = As<TPDFArray>(Arena.Decode("[0]"));
    TPDFStream* Stream = Arena.NewStreamWithDict("data", nullptr);
    ASSERT_TRUE(Dict != nullptr && Array != nullptr) << C.Name;
    const int32_t Before = Arena.ObjectCount();
    TPDFScratchSpan Span(Arena);
    C.Act(Arena, Dict, Array, Stream);
    EXPECT_EQ(Span.Release(), C.Freed) << C.Name;
    EXPECT_EQ(Arena.ObjectCount() == Before, C.Freed) << C.Name;
    EXPECT_FALSE(Arena.InScratch()) << C.Name;
  }
}

TEST(Structure, ScratchSpansDoNotNestAndGiveBackHolders) {
  TPDFStructure Arena;
  TPDFNumeric* Old = Arena.NewNumeric(7);
  const int32_t Before = Arena.ObjectCount();
  {
    TPDFScratchSpan Outer(Arena);
    Arena.NewArray()->Add(Old);  // a new array holds the older number
    {
      TPDFScratchSpan Inner(Arena);
      Arena.Decode("<< /A [1 2] >>");
      EXPECT_FALSE(Inner.Release());  // its objects go with the outer span
      EXPECT_TRUE(Arena.InScratch());
    }
    EXPECT_TRUE(Outer.Release());
  }
  EXPECT_EQ(Arena.ObjectCount(), Before);
  // The freed array no longer counts as a holder: the number can leave.
  Arena.RemoveObject(Old);
  EXPECT_FALSE(Old->Registered());

  // Objects an arena looked up belong to the lookup's owner; with no client
  // to let go of them, nothing is freed.
  TPDFStructure Looked;
  Looked.OnIndObjLookup = [](const void*, int32_t, int32_t, TPDFObject*& Obj) { Obj = nullptr; };
  const int32_t Mark = Looked.ObjectCount();
  TPDFScratchSpan Span(Looked);
  Looked.Decode("[1 2 3]");
  EXPECT_FALSE(Span.Release());
  EXPECT_EQ(Looked.ObjectCount(), Mark + 4);
}

TEST(Structure, FindNameFollowsRenamesAndRemovals) {
  TPDFStructure Arena;
  auto* Dict = As<TPDFDictionary>(Arena.Decode("<< /Type /Font /Sub /Font >>"));
  ASSERT_NE(Dict, nullptr);
  auto* First = As<TPDFName>(Dict->FindValueByKeyName("Type", false));
  auto* Second = As<TPDFName>(Dict->FindValueByKeyName("Sub", false));
  EXPECT_EQ(Arena.FindName("Font"), First);
  First->SetTo("XObject");
  EXPECT_EQ(Arena.FindName("Font"), Second);
  EXPECT_EQ(Arena.FindName("XObject"), First);
  Dict->DeleteEntryByKeyName("Sub");
  Arena.RemoveObject(Second);
  EXPECT_EQ(Arena.FindName("Font"), nullptr);
  EXPECT_EQ(Arena.FindName("Missing"), nullptr);
  Arena.Clear();
  EXPECT_EQ(Arena.FindName("XObject"), nullptr);
}

// Sixty dictionaries, each holding the next three times: a graph of a few
// hundred places that stands for a tree of 3^60 nodes.
TPDFDictionary* SharedGraph(TPDFStructure& Arena, TPDFIndRef*& Ref) {
  Ref = Arena.NewIndirectRef(7, 0);
  TPDFDictionary* Next = Arena.NewDictionary();
  Next->Add("R", Ref);
  for (int32_t I = 0; I < 60; ++I) {
    TPDFDictionary* Node = Arena.NewDictionary();
    TPDFArray* Items = Arena.NewArray();
    Items->Add(Next);
    Items->Add(Next);
    Node->Add("A", Next);
    Node->Add("B", Items);
    Next = Node;
  }
  return Next;
}

TEST(Structure, WalksOverSharedObjectsVisitEachOnce) {
  TPDFStructure Arena;
  TPDFIndRef* Ref = nullptr;
  TPDFDictionary* Root = SharedGraph(Arena, Ref);
  for (int32_t I = 0; I < Arena.ObjectCount(); ++I) Arena.GetObject(I)->SetChanged(false);
  EXPECT_FALSE(Root->GetHasChanged());
  Ref->SetChanged(true);
  EXPECT_TRUE(Root->GetHasChanged());
  Root->ShiftIndRef(5);
  EXPECT_EQ(Ref->ObjNum, 12);  // once, though reached 3^60 times
  const int32_t Before = Arena.ObjectCount();
  Root->Purge();
  EXPECT_FALSE(Root->Registered());
  EXPECT_EQ(Arena.ObjectCount(), Before - 1);
}

TEST(Structure, TextOfSharedObjectsStopsAtTheBound) {
  TPDFStructure Arena;
  Arena.TextBound = 1 << 20;
  TPDFIndRef* Ref = nullptr;
  TPDFDictionary* Root = SharedGraph(Arena, Ref);
  EXPECT_THROW(Root->Output(), EObjectTextTooLong);
  TPDFArray* Holder = Arena.NewArray();
  Holder->Add(Root);
  EXPECT_THROW(Holder->HasMatchingChild("x"), EObjectTextTooLong);
  // A copy into another arena goes through the text.
  TPDFStructure Other;
  EXPECT_THROW(Other.NewDictionary()->AddDict(Root), EObjectTextTooLong);
}

TEST(Structure, PurgedContainersLeaveTheirChildrenRegistered) {
  TPDFStructure Arena;
  auto* Dict = As<TPDFDictionary>(Arena.Decode("<< /A [1 2] /B << /C 3 >> >>"));
  const int32_t Before = Arena.ObjectCount();
  Dict->Purge();
  EXPECT_FALSE(IsRegistered(Arena, Dict));
  // Children held by their (still registered) containers stay.
  EXPECT_EQ(Arena.ObjectCount(), Before - 1);
  // A stream's dictionary is not its child: SetDict drops it at once.
  TPDFStream* Stream = Arena.NewStream(std::string("x"), false);
  TPDFDictionary* Old = Stream->Dictionary();
  Stream->SetDict(Arena.NewDictionary());
  EXPECT_FALSE(IsRegistered(Arena, Old));
  EXPECT_TRUE(Stream->HasChanged());
}

TEST(Structure, ShiftAndReplaceReferences) {
  TPDFStructure Arena;
  auto* Array = As<TPDFArray>(Arena.Decode("[3 5 R 9 0 R 8 0 R]"));
  Arena.ShiftIndRef(10, true);
  EXPECT_EQ(Array->Output(), "[ 13 0 R 19 0 R 18 0 R ]");
  EXPECT_FALSE(Array->HasChanged());

  TPDFStructure Other;
  auto* Refs = As<TPDFArray>(Other.Decode("[9 0 R 8 0 R 7 2 R]"));
  TTrelliqStringList Added;
  Added.Add("7 0 R");
  Added.Add("9 0 R");
  Other.ReplaceIndRef(Added, 100);
  EXPECT_EQ(Refs->Output(), "[ 101 0 R 0 0 R 0 0 R ]");
}

TEST(Structure, FactoriesFillTheirObjects) {
  TPDFStructure Arena;
  EXPECT_EQ(Arena.NewDoubleArray({0.5, -2})->Output(), "[ 0.5 -2 ]");
  TPDFObject* Item = Arena.NewNull();
  EXPECT_EQ(Arena.NewArray({Item, Item})->Output(), "[ null null ]");
  EXPECT_EQ(Arena.NewStream(TYztByteArray{'a', 'b'}, false)->Stream(), "ab");
  TPDFDictionary* Dict = Arena.NewDictionary();
  TPDFStream* Raw = Arena.NewStreamWithDict("raw", Dict);
  EXPECT_EQ(Raw->Dictionary(), Dict);
  EXPECT_EQ(Dict->Count(), 0);
  EXPECT_FALSE(Raw->HasChanged());
  TPDFStream* Text = Arena.NewTextStream(u"Hi", false);
  EXPECT_EQ(Text->Stream(), "Hi");
  EXPECT_EQ(Text->Dictionary()->IntValue("Length", 0), 2);
}

TEST(StandIn, AnswersLookupsAndRegistersNewObjects) {
  StandInDocument Doc;
  TPDFStructure& Arena = Doc.Structure();
  Doc.SetObjectText(3, "<< /Type /Page >>");
  TPDFIndRef* Ref = Arena.NewIndirectRef(3, 0);
  TPDFObject* Page = Ref->Obj();
  ASSERT_NE(As<TPDFDictionary>(Page), nullptr);
  EXPECT_EQ(Ref->Obj(), Page);  // parsed once
  EXPECT_TRUE(Page->IsIndirect());
  EXPECT_EQ(Page->IndObjNum(), 3);
  EXPECT_EQ(Arena.NewIndirectRef(4, 0)->Obj(), nullptr);

  int32_t ObjNum = -1;
  int32_t GenNum = -1;
  TPDFDictionary* Annot = Arena.NewDictionary();
  Arena.OnNewIndObj(nullptr, ObjNum, GenNum, Annot);
  EXPECT_EQ(ObjNum, 4);
  EXPECT_EQ(GenNum, 0);
  EXPECT_EQ(Annot->IndObjNum(), 4);
  EXPECT_EQ(Arena.NewIndirectRef(4, 0)->Obj(), Annot);
  EXPECT_EQ(Doc.Trailer()->IntValue("Size", 0), 5);
}

TEST(StandIn, LengthReferringToItsOwnStreamEnds) {
  StandInDocument Doc;
  Doc.SetObjectText(7, "<< /Length 7 0 R >>\nstream\nabcd\nendstream");
  Doc.SetObjectText(8, "8 0 R");
  auto* Stream = As<TPDFStream>(Doc.Lookup(7));
  ASSERT_NE(Stream, nullptr);
  EXPECT_EQ(Stream->Stream(), "abcd\n");
  // An object whose value refers to itself resolves one level, to the reference.
  auto* Self = As<TPDFIndRef>(Doc.Lookup(8));
  ASSERT_NE(Self, nullptr);
  EXPECT_EQ(Self->Obj(), Self);
  auto* Dict = As<TPDFDictionary>(Doc.Structure().Decode("<< /X 8 0 R >>"));
  EXPECT_EQ(Dict->FindValueByKeyName("X", true), Self);
  EXPECT_EQ(Dict->GetIntegerFor("X", -1), -1);
}

}  // namespace
