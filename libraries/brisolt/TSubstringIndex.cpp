/*
 * Builds a suffix automaton one character at a time and answers substring tests by walking it from
 * state 0. Append feeds each character to Extend, which adds a state and repairs the suffix links,
 * and Contains follows the transitions. The edges of all states share one vector, chained per
 * state through Next. States and edges are addressed by index because both vectors move their
 * elements when they grow.
 */
#include "libraries/brisolt/TSubstringIndex.h"

// The root must be state 0: its Length 0 and Link -1 end the walks in Extend, and FLast starts on
// it.
TSubstringIndex::TSubstringIndex() { NewState(0, -1); }

int32_t TSubstringIndex::NewState(int32_t Length, int32_t Link) {
  FStates.push_back(TState{Length, Link, -1});
  return static_cast<int32_t>(FStates.size() - 1);
}

int32_t TSubstringIndex::Transition(int32_t State, char16_t Ch) const {
  for (int32_t e = FStates[static_cast<std::size_t>(State)].FirstEdge; e >= 0;
       e = FEdges[static_cast<std::size_t>(e)].Next) {
    if (FEdges[static_cast<std::size_t>(e)].Ch == Ch) {
      return FEdges[static_cast<std::size_t>(e)].Target;
    }
  }
  return -1;
}

void TSubstringIndex::SetTransition(int32_t State, char16_t Ch, int32_t Target) {
  // This reference stays valid because only FEdges grows in this function.
  TState& state = FStates[static_cast<std::size_t>(State)];
  for (int32_t e = state.FirstEdge; e >= 0; e = FEdges[static_cast<std::size_t>(e)].Next) {
    if (FEdges[static_cast<std::size_t>(e)].Ch == Ch) {
      FEdges[static_cast<std::size_t>(e)].Target = Target;
      return;
    }
  }
  FEdges.push_back(TEdge{Ch, Target, state.FirstEdge});
  state.FirstEdge = static_cast<int32_t>(FEdges.size() - 1);
}

void TSubstringIndex::Extend(char16_t Ch) {
  const int32_t current = NewState(FStates[static_cast<std::size_t>(FLast)].Length + 1, -1);
  int32_t p = FLast;
  // Goes from the whole previous text to ever shorter suffixes, giving those that had no edge for
  // Ch one to the new state.
  while (p != -1 && Transition(p, Ch) == -1) {
    SetTransition(p, Ch, current);
    p = FStates[static_cast<std::size_t>(p)].Link;
  }
  if (p == -1) {
    FStates[static_cast<std::size_t>(current)].Link = 0;
  } else {
    const int32_t q = Transition(p, Ch);
    // When q's longest string is exactly p's plus Ch, q can serve as the suffix link unchanged.
    if (FStates[static_cast<std::size_t>(p)].Length + 1 == FStates[static_cast<std::size_t>(q)].Length) {
      FStates[static_cast<std::size_t>(current)].Link = q;
    } else {
      // Otherwise q also stands for longer strings and is split. Appending the last b of "abb"
      // finds p = 0 and q of Length 2, so a clone of Length 1 takes over "b".
      const int32_t clone =
          NewState(FStates[static_cast<std::size_t>(p)].Length + 1, FStates[static_cast<std::size_t>(q)].Link);
      for (int32_t e = FStates[static_cast<std::size_t>(q)].FirstEdge; e >= 0;
           e = FEdges[static_cast<std::size_t>(e)].Next) {
        // Taken by value, since the push_back below may reallocate FEdges.
        const TEdge edge = FEdges[static_cast<std::size_t>(e)];
        FEdges.push_back(TEdge{edge.Ch, edge.Target, FStates[static_cast<std::size_t>(clone)].FirstEdge});
        FStates[static_cast<std::size_t>(clone)].FirstEdge = static_cast<int32_t>(FEdges.size() - 1);
      }
      while (p != -1 && Transition(p, Ch) == q) {
        SetTransition(p, Ch, clone);
        p = FStates[static_cast<std::size_t>(p)].Link;
      }
      FStates[static_cast<std::size_t>(q)].Link = clone;
      FStates[static_cast<std::size_t>(current)].Link = clone;
    }
  }
  FLast = current;
}

void TSubstringIndex::Append(const std::u16string& Part) {
  FText += Part;
  for (char16_t ch : Part) {
    Extend(ch);
  }
}

bool TSubstringIndex::Contains(const std::u16string& Pattern) const {
  int32_t state = 0;
  for (char16_t ch : Pattern) {
    state = Transition(state, ch);
    if (state == -1) {
      return false;
    }
  }
  return true;
}
