/*
 * Narrows each number to one char and appends it in order, zeros included.
 */
#include "support/ByteList.h"

std::string Bytes(std::initializer_list<int> Values) {
  std::string Result;
  for (const int Value : Values) Result += static_cast<char>(Value);
  return Result;
}
