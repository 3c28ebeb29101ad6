#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A text that only grows, with a suffix automaton over it: whether a pattern
// occurs anywhere in the text is answered in time linear in the pattern, and
// appending costs time linear in what is appended (alphabet-bounded).
class TSubstringIndex {
public:
  TSubstringIndex();

  void Append(const std::u16string& Part);
  // Plain substring test; the empty pattern occurs in every text.
  bool Contains(const std::u16string& Pattern) const;
  const std::u16string& Text() const { return FText; }

private:
  struct TState {
    int32_t Length;
    int32_t Link;
    int32_t FirstEdge;
  };
  struct TEdge {
    char16_t Ch;
    int32_t Target;
    int32_t Next;
  };

  int32_t Transition(int32_t State, char16_t Ch) const;
  void SetTransition(int32_t State, char16_t Ch, int32_t Target);
  int32_t NewState(int32_t Length, int32_t Link);
  void Extend(char16_t Ch);

  std::u16string FText;
  std::vector<TState> FStates;
  std::vector<TEdge> FEdges;
  int32_t FLast = 0;
};
