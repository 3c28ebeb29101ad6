/*
 * Cuts a string at a separator and drops empty pieces, so "a,,b," split at commas gives "a" and
 * "b".
 */
#include "support/SplitList.h"

std::vector<std::string> SplitList(const std::string& List, char Separator) {
  std::vector<std::string> Items;
  size_t Start = 0;
  while (Start < List.size()) {
    size_t End = List.find(Separator, Start);
    if (End == std::string::npos) End = List.size();
    if (End > Start) Items.push_back(List.substr(Start, End - Start));
    Start = End + 1;
  }
  return Items;
}
