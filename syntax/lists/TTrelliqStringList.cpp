/*
 * Keeps strings with their object pointers in one vector, and sends all ordering and matching
 * through Compare, so the case setting acts everywhere alike. Adding goes from Add to AddObject,
 * which asks Find for the place when the list is sorted, and then to InsertItem, which grows the
 * capacity first. SetSorted sorts once; after that Find relies on the order. Text and the save
 * methods write each string followed by CR LF, and SetText splits text back into items.
 */
#include "syntax/lists/TTrelliqStringList.h"

#include <cstddef>
#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "platform/LockedFile.h"
#include "platform/TStream.h"
#include "syntax/lists/EListError.h"
#include "platform/TTrelliqWideFileStream.h"
#include "platform/WideFiles.h"

namespace {

// Bytes outside A to Z, those above 127 included, pass unchanged, so the result does not depend on
// a locale.
uint8_t FoldAscii(uint8_t C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<uint8_t>(C + ('a' - 'A')) : C;
}

bool IsLineBreak(char C) { return C == '\0' || C == '\n' || C == '\r'; }

}  // namespace

TTrelliqStringList::TTrelliqStringList() = default;

TTrelliqStringList::TTrelliqStringList(bool CaseSensitive) : FCaseSensitive(CaseSensitive) {}

TTrelliqStringList::~TTrelliqStringList() = default;

// Bytes compare as unsigned, so 0x80 sorts after 'z'. When one string is the start of the other,
// the shorter comes first: "ab" before "abc".
int TTrelliqStringList::Compare(const std::string& A, const std::string& B) const {
  const size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    uint8_t CA = static_cast<uint8_t>(A[I]);
    uint8_t CB = static_cast<uint8_t>(B[I]);
    if (!FCaseSensitive) {
      CA = FoldAscii(CA);
      CB = FoldAscii(CB);
    }
    if (CA != CB) return CA < CB ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool TTrelliqStringList::ItemLess(const TTrelliqStringItem& A, const TTrelliqStringItem& B) const {
  return Compare(A.FString, B.FString) < 0;
}

// Capacity runs 0, 4, 8, 12, 28, 44, 60, 76, 95: steps of 4 up to 12, then 16, then a quarter once
// it is above 64.
void TTrelliqStringList::Grow() {
  int64_t Delta = 4;
  if (FCapacity > 64)
    Delta = FCapacity / 4;
  else if (FCapacity > 8)
    Delta = 16;
  const int64_t Wanted = std::min<int64_t>(int64_t{FCapacity} + Delta, std::numeric_limits<int32_t>::max());
  if (Wanted <= FCapacity) throw std::bad_alloc();
  SetCapacity(static_cast<int32_t>(Wanted));
}

void TTrelliqStringList::SetCapacity(int32_t NewCapacity) {
  // A request below the count is raised to it, so shrinking never drops items.
  NewCapacity = std::max(NewCapacity, Count());
  if (NewCapacity == FCapacity) return;
  if (NewCapacity > FCapacity) {
    FList.reserve(static_cast<size_t>(NewCapacity));
  } else {
    // reserve() cannot shrink a vector, so the items move into a smaller one.
    std::vector<TTrelliqStringItem> Smaller;
    Smaller.reserve(static_cast<size_t>(NewCapacity));
    for (auto& Item : FList) Smaller.push_back(std::move(Item));
    FList.swap(Smaller);
  }
  FCapacity = NewCapacity;
}

// Does not check Index; callers pass one within 0 .. Count.
void TTrelliqStringList::InsertItem(int32_t Index, TTrelliqStringItem Item) {
  if (Count() == FCapacity) Grow();
  FList.insert(FList.begin() + Index, std::move(Item));
}

int32_t TTrelliqStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int32_t TTrelliqStringList::AddObject(const std::string& S, void* AObject) {
  // Copy first: S may be one of our own strings, moved by the insertion.
  TTrelliqStringItem Item{S, AObject};
  int32_t Index = Count();
  // In a sorted list Find replaces Index with the place that keeps the order. Unsorted, Find is
  // not called and Index stays at the end. An ignored duplicate returns the index of the stored
  // string, and AObject is not stored.
  if (FSorted && Find(Item.FString, Index) && FDuplicates == dupIgnore) return Index;
  InsertItem(Index, std::move(Item));
  return Index;
}

void TTrelliqStringList::AddStrings(const TTrelliqStringList& Strings) {
  // The count is taken once, so a list added to itself stops after its original number of steps.
  const int32_t N = Strings.Count();
  for (int32_t I = 0; I < N; ++I) {
    const TTrelliqStringItem& Item = Strings.FList[static_cast<size_t>(I)];
    AddObject(Item.FString, Item.FObject);
  }
}

void TTrelliqStringList::Insert(int32_t Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TTrelliqStringList::InsertObject(int32_t Index, const std::string& S, void* AObject) {
  // A bad index is ignored here, not raised. The caller picks the place even in a sorted list, and
  // Find needs that place to keep the order.
  if (Index < 0 || Index > Count()) return;
  InsertItem(Index, TTrelliqStringItem{S, AObject});
}

void TTrelliqStringList::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  FList.erase(FList.begin() + Index);
}

void TTrelliqStringList::Clear() {
  if (FList.empty()) return;
  std::vector<TTrelliqStringItem>().swap(FList);
  // The storage is gone, so the capacity must follow; otherwise InsertItem would not call Grow for
  // the next item.
  FCapacity = 0;
}

const std::string& TTrelliqStringList::Get(int32_t Index) const {
  // The result is a reference into the list, good only until the list changes.
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return FList[static_cast<size_t>(Index)].FString;
}

void TTrelliqStringList::Put(int32_t Index, const std::string& S) {
  if (Index < 0 || Index >= Count()) return;
  FList[static_cast<size_t>(Index)].FString = S;
}

void* TTrelliqStringList::GetObject(int32_t Index) const {
  // The same answer as for an item without an object, so nullptr does not prove a bad index.
  if (Index < 0 || Index >= Count()) return nullptr;
  return FList[static_cast<size_t>(Index)].FObject;
}

void TTrelliqStringList::PutObject(int32_t Index, void* AObject) {
  if (Index < 0 || Index >= Count()) return;
  FList[static_cast<size_t>(Index)].FObject = AObject;
}

// Binary search for the first string not less than S. Index is set even when nothing matches, and
// is then the place to insert S: looking for "c" in "a", "b", "d" gives false and 2.
bool TTrelliqStringList::Find(const std::string& S, int32_t& Index) const {
  bool Found = false;
  int32_t Low = 0;
  int32_t High = Count() - 1;
  while (Low <= High) {
    const int32_t Middle = Low + (High - Low) / 2;
    const int C = Compare(FList[static_cast<size_t>(Middle)].FString, S);
    if (C < 0) {
      Low = Middle + 1;
    } else {
      High = Middle - 1;
      if (C == 0) {
        Found = true;
        // Without accepted duplicates any match will do: High is already Middle - 1, so this ends
        // the loop with Index at Middle. With dupAccept the search goes on leftwards to the first
        // of the equal strings.
        if (FDuplicates != dupAccept) Low = Middle;
      }
    }
  }
  Index = Low;
  return Found;
}

int32_t TTrelliqStringList::IndexOf(const std::string& S) const {
  if (FSorted) {
    int32_t Index = -1;
    return Find(S, Index) ? Index : -1;
  }
  const int32_t N = Count();
  for (int32_t I = 0; I < N; ++I) {
    const std::string& Item = FList[static_cast<size_t>(I)].FString;
    // A cheap skip on the first byte. It holds only for exact comparison, since with folding 'A'
    // and 'a' match.
    if (FCaseSensitive && !S.empty() && (Item.empty() || Item[0] != S[0])) continue;
    if (Compare(Item, S) == 0) return I;
  }
  return -1;
}

// A name is the text before the first '=', so "a=b=c" has the name "a". Items without '=' are
// passed over, and the scan is linear even in a sorted list.
int32_t TTrelliqStringList::IndexOfName(const std::string& Name) const {
  const int32_t N = Count();
  for (int32_t I = 0; I < N; ++I) {
    const std::string& Item = FList[static_cast<size_t>(I)].FString;
    const size_t P = Item.find('=');
    if (P == std::string::npos) continue;
    if (Compare(Item.substr(0, P), Name) == 0) return I;
  }
  return -1;
}

int32_t TTrelliqStringList::IndexOfObject(const void* AObject) const {
  const int32_t N = Count();
  for (int32_t I = 0; I < N; ++I)
    if (FList[static_cast<size_t>(I)].FObject == AObject) return I;
  return -1;
}

std::string TTrelliqStringList::GetValue(const std::string& Name) const {
  const int32_t Index = IndexOfName(Name);
  if (Index < 0) return std::string();
  const std::string& Item = FList[static_cast<size_t>(Index)].FString;
  // The matched name has the same length as Name, even if its case differs: for "Key=12" and
  // "KEY", From is 4 and the result "12". "Key=" gives an empty string, just like a missing name.
  const size_t From = Name.size() + 1;
  return From < Item.size() ? Item.substr(From) : std::string();
}

void TTrelliqStringList::SetValue(const std::string& Name, const std::string& Value) {
  int32_t Index = IndexOfName(Name);
  if (!Value.empty()) {
    if (Index < 0) Index = Add(std::string());
    Put(Index, Name + "=" + Value);
  } else {
    // For an unknown name Index is -1, which Delete ignores.
    Delete(Index);
  }
}

void TTrelliqStringList::Sort() {
  const int32_t N = Count();
  if (N <= 1) return;
  // Allows about two partition levels per halving of N: 1000 items halve 9 times before reaching
  // 1, giving 2 + 18 = 20.
  int32_t Budget = 2;
  for (int32_t M = N; M > 1; M /= 2) Budget += 2;
  QuickSort(0, N - 1, Budget);
}

// Middle-pivot partition sort. The smaller side recurses so the stack stays
// logarithmic, and a range that keeps partitioning badly is finished by a heap
// sort so that crafted input cannot make the sort quadratic.
void TTrelliqStringList::QuickSort(int32_t L, int32_t R, int32_t DepthBudget) {
  while (L < R) {
    if (DepthBudget-- <= 0) {
      HeapSort(L, R);
      return;
    }
    int32_t I = L;
    int32_t J = R;
    int32_t P = L + (R - L) / 2;
    do {
      while (Compare(FList[static_cast<size_t>(I)].FString, FList[static_cast<size_t>(P)].FString) < 0) ++I;
      while (Compare(FList[static_cast<size_t>(J)].FString, FList[static_cast<size_t>(P)].FString) > 0) --J;
      if (I <= J) {
        if (I != J) std::swap(FList[static_cast<size_t>(I)], FList[static_cast<size_t>(J)]);
        // The pivot is tracked by index, so when the swap moves it, P must follow or the scans
        // would compare with another string.
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (J - L < R - I) {
      if (L < J) QuickSort(L, J, DepthBudget);
      L = I;
    } else {
      if (I < R) QuickSort(I, R, DepthBudget);
      R = J;
    }
  }
}

void TTrelliqStringList::HeapSort(int32_t L, int32_t R) {
  auto Less = [this](const TTrelliqStringItem& A, const TTrelliqStringItem& B) { return ItemLess(A, B); };
  auto First = FList.begin() + L;
  // R is inclusive, while the heap functions want one past the end.
  auto Last = FList.begin() + R + 1;
  std::make_heap(First, Last, Less);
  std::sort_heap(First, Last, Less);
}

void TTrelliqStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  // Sorting comes before the flag, so the flag is not set over unordered items. Turning it off
  // leaves the order as it is.
  if (Value) Sort();
  FSorted = Value;
}

std::string TTrelliqStringList::Text() const {
  size_t Size = 0;
  // The 2 is for the CR LF after each string, so the result is built without reallocation.
  for (const auto& Item : FList) Size += Item.FString.size() + 2;
  std::string Result;
  Result.reserve(Size);
  for (const auto& Item : FList) {
    Result += Item.FString;
    Result += "\r\n";
  }
  return Result;
}

// A run of line breaks counts as one, so "a\r\n\r\nb" gives two items and empty lines are lost.
// Only wholly empty text gives an empty item. Add is used, so a sorted list orders the lines and
// applies its duplicate rule.
void TTrelliqStringList::SetText(const std::string& S) {
  Clear();
  if (S.empty()) {
    Add(std::string());
    return;
  }
  size_t Start = 0;
  while (Start < S.size()) {
    while (Start < S.size() && IsLineBreak(S[Start])) ++Start;
    size_t Stop = Start;
    while (Stop < S.size() && !IsLineBreak(S[Stop])) ++Stop;
    if (Stop > Start) Add(S.substr(Start, Stop - Start));
    Start = Stop;
  }
}

// Writes the same bytes as Text without first building them in memory.
void TTrelliqStringList::SaveToStream(TStream& Stream) const {
  for (const auto& Item : FList) {
    Stream.WriteBuffer(Item.FString.data(), static_cast<int64_t>(Item.FString.size()));
    Stream.WriteBuffer("\r\n", 2);
  }
}

void TTrelliqStringList::SaveToFile(const std::u16string& FileName) const {
  const auto Stream = CreateWideFileStream(FileName, fmCreate);
  SaveToStream(*Stream);
}
