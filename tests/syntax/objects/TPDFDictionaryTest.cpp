#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StandInDocument.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNull.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

class DictionaryTest : public ::testing::Test {
protected:
  TPDFDictionary* Parse(const std::string& Text) {
    auto* Dict = As<TPDFDictionary>(Arena.Decode(Text));
    EXPECT_NE(Dict, nullptr) << Text;
    return Dict;
  }
  TPDFStructure Arena;
};

TEST_F(DictionaryTest, EditingOperations) {
  struct Case {
    const char* Name;
    void (*Edit)(TPDFDictionary&, TPDFStructure&);
    std::string Expected;
    bool Changed;
  };
  // Adding over a key keeps its place, and a dictionary added to itself is not stored but still
  // sets the flag. AddDict brings in only absent keys, so B stays 2, while Assign takes over the
  // other's entries and order. RemoveKeys empties the dictionary without setting the flag, unlike
  // Clear.
  const Case Cases[] = {
      {"Add new key", [](TPDFDictionary& D, TPDFStructure& S) { D.Add("C", S.NewNumeric(3)); }, "/A 1 /B 2 /C 3",
       true},
      {"Add replaces in place", [](TPDFDictionary& D, TPDFStructure& S) { D.Add("A", S.NewNumeric(9)); }, "/A 9 /B 2",
       true},
      {"Add itself", [](TPDFDictionary& D, TPDFStructure&) { D.Add("S", &D); }, "/A 1 /B 2", true},
      {"DeleteEntryByKeyName", [](TPDFDictionary& D, TPDFStructure&) { D.DeleteEntryByKeyName("A"); }, "/B 2", true},
      {"DeleteEntryByKeyName missing", [](TPDFDictionary& D, TPDFStructure&) { D.DeleteEntryByKeyName("a"); },
       "/A 1 /B 2", false},
      {"PurgeKey", [](TPDFDictionary& D, TPDFStructure&) { D.PurgeKey("B"); }, "/A 1", true},
      {"PurgeKey missing", [](TPDFDictionary& D, TPDFStructure&) { D.PurgeKey("Z"); }, "/A 1 /B 2", false},
      {"RenameKey", [](TPDFDictionary& D, TPDFStructure&) { D.RenameKey("B", "Type"); }, "/A 1 /Type 2", true},
      {"RenameKey missing", [](TPDFDictionary& D, TPDFStructure&) { D.RenameKey("Q", "R"); }, "/A 1 /B 2", false},
      {"RemoveKeys", [](TPDFDictionary& D, TPDFStructure&) { D.RemoveKeys(); }, "", false},
      {"Clear", [](TPDFDictionary& D, TPDFStructure&) { D.Clear(); }, "", true},
      {"AddDict", [](TPDFDictionary& D, TPDFStructure& S) { D.AddDict(As<TPDFDictionary>(S.Decode("<</B 7/C 8>>"))); },
       "/A 1 /B 2 /C 8", true},
      {"AddDict nothing new", [](TPDFDictionary& D, TPDFStructure& S) { D.AddDict(As<TPDFDictionary>(S.Decode("<</B 7>>"))); },
       "/A 1 /B 2", false},
      {"Assign", [](TPDFDictionary& D, TPDFStructure& S) { D.Assign(As<TPDFDictionary>(S.Decode("<</C 8/A 5>>"))); },
       "/C 8 /A 5", true},
  };
  for (const Case& C : Cases) {
    TPDFDictionary* Dict = Parse("<</A 1/B 2>>");
    C.Edit(*Dict, Arena);
    // The entries are joined by hand so that the comparison does not depend on the line layout of
    // the dictionary's own Output.
    std::string Flat;
    for (const TPDFEntry& Entry : Dict->Entries()) {
      if (!Flat.empty()) Flat += ' ';
      Flat += Entry.Key->Output() + " " + Entry.Value->Output();
    }
    EXPECT_EQ(Flat, C.Expected) << C.Name;
    EXPECT_EQ(Dict->HasChanged(), C.Changed) << C.Name;
  }
}

TEST_F(DictionaryTest, LookupsAreExactAndCaseSensitive) {
  // The keys type and Type differ only in case and both stay, as separate entries 0 and 1.
  TPDFDictionary* Dict = Parse("<< /type /Page /Type /Pages /N (txt) /K [1 2] /H <41> /I 2.5 /B true >>");
  EXPECT_EQ(Dict->FindIndexByKeyName("Type"), 1);
  EXPECT_EQ(Dict->FindIndexByKeyName("TYPE"), -1);
  EXPECT_EQ(Dict->DictType(), "Pages");
  EXPECT_EQ(Parse("<< /type /Page >>")->FindValueByKeyName("Type", false), nullptr);
  // The type must be a name; a string of the same text gives an empty answer.
  EXPECT_EQ(Parse("<< /Type (Page) >>")->DictType(), "");
  EXPECT_EQ(Dict->StringValue("N"), "txt");
  // Hex string <41> reads as its byte, "A". An array gives its written form, whereas a number
  // gives an empty string.
  EXPECT_EQ(Dict->StringValue("H"), "A");
  EXPECT_EQ(Dict->StringValue("type"), "Page");
  EXPECT_EQ(Dict->StringValue("K"), "[ 1 2 ]");
  EXPECT_EQ(Dict->StringValue("I"), "");
  EXPECT_EQ(Dict->IntValue("I", -1), 2);
  EXPECT_EQ(Dict->IntValue("N", -1), -1);
  EXPECT_EQ(Dict->GetEntry(-1).Key, nullptr);
  EXPECT_EQ(Dict->GetEntry(-1).Value, nullptr);
  // Seven entries occupy 0 to 6, so 7 is the first index outside. Such an index answers an entry
  // with null key and value.
  EXPECT_EQ(Dict->GetEntry(7).Key, nullptr);
  EXPECT_EQ(Dict->GetEntry(0).Key->Name(), "type");
}

// The first entry with the key's bytes, found the slow and obvious way.
int32_t FirstEntryNamed(const TPDFDictionary& Dict, const std::string& Key) {
  const auto& Entries = Dict.Entries();
  for (size_t I = 0; I < Entries.size(); ++I) {
    // Returning at the first match matters once a rename has left two entries with the same key,
    // since lookups must answer the earlier one.
    if (Entries[I].Key != nullptr && Entries[I].Key->Name() == Key) return static_cast<int32_t>(I);
  }
  return -1;
}

// Small dictionaries scan, large ones hash their keys: both answer as the
// scan would after every kind of edit, applied one after another.
TEST_F(DictionaryTest, LookupsFollowEveryEditAtAnySize) {
  // A second arena supplies keys and values that the dictionary's own arena did not create.
  TPDFStructure Other;
  struct Step {
    const char* Name;
    void (*Edit)(TPDFDictionary&, TPDFStructure&, TPDFStructure&);
  };
  // The order matters, as each step works on what the one before left. New becomes Renamed and
  // then a second K1; deleting K1 next removes only the first of the two, and lookups must then
  // find the other. Setting a key's bytes goes through the name object and not the dictionary, so
  // a lookup index has to notice a change it was not told about.
  const Step Steps[] = {
      {"add", [](TPDFDictionary& D, TPDFStructure& S, TPDFStructure&) { D.Add("New", S.NewNumeric(1)); }},
      {"add over", [](TPDFDictionary& D, TPDFStructure& S, TPDFStructure&) { D.Add("K1", S.NewNumeric(2)); }},
      {"set with a fresh key", [](TPDFDictionary& D, TPDFStructure& S, TPDFStructure&) { D.SetEntry(S.NewName("K2"), S.NewNull()); }},
      {"delete", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.DeleteEntryByKeyName("K0"); }},
      {"purge", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.PurgeKey("K3"); }},
      {"rename", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.RenameKey("New", "Renamed"); }},
      {"rename onto a key", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.RenameKey("Renamed", "K1"); }},
      {"delete the first twin", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.DeleteEntryByKeyName("K1"); }},
      {"key bytes set", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.GetEntry(0).Key->SetTo("Moved"); }},
      {"add a dictionary", [](TPDFDictionary& D, TPDFStructure& S, TPDFStructure&) {
         // Moved exists already from the step before, while Extra and Extra2 are new, so one call
         // both skips and appends.
         D.AddDict(As<TPDFDictionary>(S.Decode("<< /K2 9 /Extra 1 /Moved 3 /Extra2 4 >>")));
       }},
      {"assign", [](TPDFDictionary& D, TPDFStructure& S, TPDFStructure&) {
         std::string Text = "<<";
         // I % 20 turns 30 pairs into 20 distinct keys: 30 and 10 both write A10. Repeats are thus
         // parsed before the assignment, which replaces the former entries at either starting
         // size.
         for (int I = 30; I > 0; --I) Text += " /A" + std::to_string(I % 20) + " " + std::to_string(I);
         D.Assign(As<TPDFDictionary>(S.Decode(Text + " >>")));
       }},
      {"add after", [](TPDFDictionary& D, TPDFStructure& S, TPDFStructure&) { D.Add("Late", S.NewNull()); }},
      // Names of another arena count their edits there.
      {"key of another arena added", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure& O) { D.SetEntry(O.NewName("Foreign"), O.NewNull()); }},
      {"its bytes set", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) {
         // The key is looked up by its present name because its index depends on the earlier
         // steps.
         D.GetEntry(D.FindIndexByKeyName("Foreign")).Key->SetTo("Abroad2");
       }},
      {"delete beside it", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.DeleteEntryByKeyName("Late"); }},
      {"its bytes set again", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) {
         // The same foreign name changes a second time, now after a deletion in between, so
         // noticing only its first change would not be enough.
         D.GetEntry(D.FindIndexByKeyName("Abroad2")).Key->SetTo("Abroad3");
       }},
      {"delete it", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.DeleteEntryByKeyName("Abroad3"); }},
      {"key of another arena over", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure& O) { D.SetEntry(O.NewName("A5"), O.NewNull()); }},
      {"its bytes set too", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) {
         // A5 came in with the assign step, so this foreign key met an existing entry, unlike
         // Foreign, which was new.
         D.GetEntry(D.FindIndexByKeyName("A5")).Key->SetTo("Abroad");
       }},
      {"remove keys", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.RemoveKeys(); }},
      {"add to empty", [](TPDFDictionary& D, TPDFStructure& S, TPDFStructure&) { D.Add("K1", S.NewNull()); }},
      {"clear", [](TPDFDictionary& D, TPDFStructure&, TPDFStructure&) { D.Clear(); }},
  };
  // The probes include names before and after each rename, K39 that only the larger dictionary
  // has, and two that no step adds, so stale hits show up as well as lost keys.
  const std::vector<std::string> Probes = {"K0", "K1", "K2", "K3", "K5", "K39", "New", "Renamed", "Moved", "Extra",
                                           "Extra2", "Foreign", "Abroad", "Abroad2", "Abroad3", "Late", "A0", "A5", "A7", "A19", "Missing", ""};
  // Four keys and forty keys put the same steps through the small and the large way of looking up.
  for (const int Size : {4, 40}) {
    std::string Text = "<<";
    for (int I = 0; I < Size; ++I) Text += " /K" + std::to_string(I) + " " + std::to_string(I);
    // A repeated key keeps its first place and takes the later value.
    TPDFDictionary* Dict = Parse(Text + " /K2 (again) >>");
    // The extra K2 in the text must not add an entry.
    ASSERT_EQ(Dict->Count(), Size);
    EXPECT_EQ(Dict->FindIndexByKeyName("K2"), 2);
    EXPECT_EQ(Dict->GetStringFor("K2", ""), "again");
    for (const Step& S : Steps) {
      S.Edit(*Dict, Arena, Other);
      for (const std::string& Key : Probes)
        EXPECT_EQ(Dict->FindIndexByKeyName(Key), FirstEntryNamed(*Dict, Key)) << Size << " keys, " << S.Name << ": " << Key;
      // Going through the present entries also checks keys that are not among the probes, such as
      // most of those from the assign step.
      for (const TPDFEntry& Entry : Dict->Entries())
        EXPECT_EQ(Dict->FindIndexByKeyName(Entry.Key->Name()), FirstEntryNamed(*Dict, Entry.Key->Name()))
            << Size << " keys, " << S.Name;
    }
  }
}

TEST_F(DictionaryTest, TypedGettersFollowOneReference) {
  StandInDocument Doc;
  TPDFStructure& S = Doc.Structure();
  // Object 5 leads to 6 and so makes a chain of two references, and 99 is used below without being
  // set.
  Doc.SetObjectText(5, "6 0 R");
  Doc.SetObjectText(6, "<< /Type /Catalog >>");
  Doc.SetObjectText(7, "[1 2]");
  Doc.SetObjectText(8, "17");
  Doc.SetObjectText(9, "<< /Length 3 >>\nstream\nabc\nendstream");
  auto* Dict = As<TPDFDictionary>(S.Decode(
      "<< /R 5 0 R /D 6 0 R /A 7 0 R /N 8 0 R /S 9 0 R /M 99 0 R /F 1.5 /B true /Nm /X /St (s) >>"));
  ASSERT_NE(Dict, nullptr);
  // One level only: 5 0 R gives the reference 6 0 R, not the dictionary.
  EXPECT_NE(As<TPDFIndRef>(Dict->FindValueByKeyName("R", true)), nullptr);
  // Following R once ends at another reference, which is not a dictionary, so the typed getter
  // gives null.
  EXPECT_EQ(Dict->GetDictFor("R"), nullptr);
  EXPECT_EQ(Dict->GetDictFor("D")->DictType(), "Catalog");
  EXPECT_EQ(Dict->GetArrayFor("A")->Count(), 2);
  EXPECT_EQ(Dict->GetIntegerFor("N", 0), 17);
  EXPECT_EQ(Dict->IntValue("N", 0), 17);
  EXPECT_EQ(Dict->GetStreamFor("S")->Stream(), "abc");
  // A dangling reference is null when followed, but the reference itself is still returned when
  // following is off.
  EXPECT_EQ(Dict->FindValueByKeyName("M", true), nullptr);
  EXPECT_NE(Dict->FindValueByKeyName("M", false), nullptr);
  EXPECT_DOUBLE_EQ(Dict->GetNumberFor("F", 0), 1.5);
  // 1.5 becomes 2, so the fraction is not simply cut off.
  EXPECT_EQ(Dict->GetIntegerFor("F", 0), 2);
  EXPECT_TRUE(Dict->GetBooleanFor("B", false));
  // Nm holds a name and not a boolean, so the answer is the default passed in. The name getter
  // treats the string St the same way.
  EXPECT_TRUE(Dict->GetBooleanFor("Nm", true));
  EXPECT_EQ(Dict->GetNameFor("Nm", ""), "X");
  EXPECT_EQ(Dict->GetNameFor("St", "def"), "def");
  EXPECT_EQ(Dict->GetStringFor("St", ""), "s");
  EXPECT_EQ(Dict->GetIntegerFor("Missing", 4), 4);
  // Without a lookup handler a reference resolves to nothing.
  TPDFStructure Bare;
  EXPECT_EQ(As<TPDFDictionary>(Bare.Decode("<< /R 5 0 R >>"))->FindValueByKeyName("R", true), nullptr);
}

TEST_F(DictionaryTest, KeysFromAddAreSharedCommonNames) {
  TPDFDictionary* First = Arena.NewDictionary();
  TPDFDictionary* Second = Arena.NewDictionary();
  First->Add("Type", Arena.NewName("Page"));
  Second->Add("Type", Arena.NewName("Font"));
  First->Add("Foo", Arena.NewNull());
  Second->Add("Foo", Arena.NewNull());
  // Type is the same key object in both dictionaries. Foo gets an object of its own in each,
  // although it too is marked common.
  EXPECT_EQ(First->GetEntry(0).Key, Second->GetEntry(0).Key);
  EXPECT_NE(First->GetEntry(1).Key, Second->GetEntry(1).Key);
  EXPECT_TRUE(First->GetEntry(1).Key->Common());
  // Renaming a shared key changes only this dictionary.
  First->RenameKey("Type", "Kind");
  // Both entries held one key object, so the rename must give First another key. Writing new bytes
  // into the shared one would have renamed it here too.
  EXPECT_EQ(Second->GetEntry(0).Key->Name(), "Type");
  EXPECT_EQ(First->GetEntry(0).Key->Name(), "Kind");
}

TEST_F(DictionaryTest, CopiesFromAnotherArenaGoThroughText) {
  TPDFStructure Other;
  auto* Source = As<TPDFDictionary>(Other.Decode("<< /A [1 (x)] /B << /C /D >> >>"));
  TPDFDictionary* Target = Parse("<< /A 0 /Z 1 >>");
  // A is present already and keeps its 0; only B is brought over, which makes three entries with
  // Z.
  Target->AddDict(Source);
  EXPECT_EQ(Target->Count(), 3);
  EXPECT_EQ(Target->IntValue("A", -1), 0);
  EXPECT_EQ(Target->GetDictFor("B")->GetNameFor("C", ""), "D");
  // The copied value must belong to the target's arena. A pointer into Other would tie this
  // dictionary to objects owned elsewhere.
  EXPECT_EQ(Target->GetDictFor("B")->Owner(), &Arena);
  Target->Assign(Source);
  // Assign drops Z as well, leaving just the two entries of the source.
  EXPECT_EQ(Target->Count(), 2);
  EXPECT_EQ(Target->GetArrayFor("A")->Owner(), &Arena);
  EXPECT_EQ(Target->StringValue("A"), "[ 1 (x) ]");
}

TEST_F(DictionaryTest, ChangedLooksIntoValuesNotKeys) {
  TPDFDictionary* Dict = Parse("<< /A << /B 1 >> /C [2] >>");
  EXPECT_FALSE(Dict->HasChanged());
  // Setting the bytes of a key leaves the dictionary unchanged in its own eyes; only values are
  // asked.
  Dict->GetEntry(0).Key->SetTo("X");
  EXPECT_FALSE(Dict->HasChanged());
  // The edited number sits inside an array value, so the question has to travel down two levels.
  As<TPDFNumeric>(Dict->GetArrayFor("C")->GetItem(0))->SetTo(3);
  EXPECT_TRUE(Dict->HasChanged());
  TPDFDictionary* Refs = Parse("<< /P 3 0 R /Q [4 0 R] >>");
  // The shift reaches the direct reference and the one inside the array, 3 to 13 and 4 to 14, and
  // marks the dictionary changed.
  Refs->ShiftIndRef(10);
  EXPECT_EQ(Refs->GetEntry(0).Value->Output(), "13 0 R");
  EXPECT_EQ(Refs->StringValue("Q"), "[ 14 0 R ]");
  EXPECT_TRUE(Refs->HasChanged());
}

TEST_F(DictionaryTest, OutputLayouts) {
  struct Case {
    std::string Source;
    bool OldFormat;
    std::string Expected;
  };
  // The old format puts each entry on its own line. The other keeps none or one entry on a single
  // line and breaks from two on. A nested dictionary ends with its own line feed, so no second one
  // follows it. Strings and names are rewritten: a raw line feed becomes an escape, /#41 becomes
  // /A, and hex digits come out in capitals.
  for (const Case& C : {Case{"<< /Type /Page >>", true, "<<\n/Type /Page\n>>\n"},
                        Case{"<< /Type /Page >>", false, "<< /Type /Page >>\n"},
                        Case{"<< >>", true, "<<\n>>\n"}, Case{"<< >>", false, "<< >>\n"},
                        Case{"<< /A 1 /B 2 >>", false, "<<\n/A 1\n/B 2\n>>\n"},
                        Case{"<< /A << /B 1 >> /C 2 >>", true, "<<\n/A <<\n/B 1\n>>\n/C 2\n>>\n"},
                        Case{"<< /K (a\nb) /#41 <0a> >>", true, "<<\n/K (a\\nb)\n/A <0A>\n>>\n"}}) {
    // The format is a setting of the arena, so it has to be set before Output runs.
    Arena.OldFormat = C.OldFormat;
    EXPECT_EQ(Parse(C.Source)->Output(), C.Expected) << C.Source;
  }
}

TEST_F(DictionaryTest, EntryTooDeepToWriteBecomesABugLine) {
  TPDFDictionary* Dict = Arena.NewDictionary();
  Dict->Add("A", Arena.NewNumeric(1));
  TPDFArray* Deep = Arena.NewArray();
  Dict->Add("Deep", Deep);
  // Deep starts as the array already stored in the dictionary and then steps inward, which hangs a
  // chain of 1000 nested arrays under that one entry.
  for (int I = 0; I < 1000; ++I) {
    TPDFArray* Inner = Arena.NewArray();
    Deep->Add(Inner);
    Deep = Inner;
  }
  Dict->Add("B", Arena.NewNumeric(2));
  // The whole entry, key included, is replaced by the bug line, while the entries before and after
  // it are still written.
  EXPECT_EQ(Dict->Output(), "<<\n/A 1\n% bug \n/B 2\n>>\n");
  // A cyclic edit ends the same way instead of running the stack out.
  TPDFArray* Cycle = Arena.NewArray();
  // The array contains itself, so any walk over its items needs a limit of its own to end.
  Cycle->Add(Cycle);
  TPDFDictionary* Holder = Arena.NewDictionary();
  Holder->Add("C", Cycle);
  EXPECT_EQ(Holder->Output(), "<<\n% bug \n>>\n");
  EXPECT_TRUE(Holder->HasChanged());
  // Both flags are cleared because the holder also asks its values. The answer must then be false,
  // so reaching the end of a cyclic walk does not count as a change.
  Cycle->SetChanged(false);
  Holder->SetChanged(false);
  EXPECT_FALSE(Holder->HasChanged());
}

TEST(DictionaryEnsureDictFor, KeepsADictionaryOrPutsANewEmptyOneLast) {
  StandInDocument Doc;
  Doc.SetObjectText(6, "<< /X 1 >>");
  Doc.SetObjectText(7, "[1 2]");
  struct Case {
    const char* Text;
    bool Added;
    const char* Keys;  // the keys in order afterwards
    int32_t Count;     // entries of the dictionary answered
  };
  // A direct dictionary or a reference to one is kept where it is. An array, a string, a dangling
  // reference or no entry leads to a new dictionary. The order "A D" shows that an unsuitable D is
  // removed and the new one appended, not put in its old place.
  const Case Cases[] = {
      {"<< /D << /X 1 /Y 2 >> /A 1 >>", false, "D A", 2},
      {"<< /D 6 0 R /A 1 >>", false, "D A", 1},
      {"<< /D 7 0 R /A 1 >>", true, "A D", 0},
      {"<< /D (text) /A 1 >>", true, "A D", 0},
      {"<< /D 99 0 R /A 1 >>", true, "A D", 0},
      {"<< /A 1 >>", true, "A D", 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    auto* Dict = As<TPDFDictionary>(Doc.Structure().Decode(C.Text));
    ASSERT_NE(Dict, nullptr);
    // Starting from the opposite of the expected answer makes the check fail if the call does not
    // write the flag.
    bool Added = !C.Added;
    TPDFDictionary* Sub = Dict->EnsureDictFor("D", &Added);
    ASSERT_NE(Sub, nullptr);
    EXPECT_EQ(Added, C.Added);
    // The answer is the dictionary a later lookup gives, also when D is a reference, so edits made
    // through it take effect in the right object.
    EXPECT_EQ(Sub, Dict->GetDictFor("D"));
    EXPECT_EQ(Sub->Count(), C.Count);
    std::string Keys;
    for (const TPDFEntry& Entry : Dict->Entries()) Keys += (Keys.empty() ? "" : " ") + Entry.Key->Name();
    EXPECT_EQ(Keys, C.Keys);
    // A second call finds what the first left.
    EXPECT_EQ(Dict->EnsureDictFor("D"), Sub);
  }
}

}  // namespace
