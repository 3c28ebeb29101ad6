/*
 * Turns library answers into UTF-16 text for display; a null text becomes an empty one.
 */
#include "hosts/HostAnswers.h"

std::u16string NumberAnswer(int32_t Answer) {
  const std::string digits = std::to_string(Answer);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string TextAnswer(const char16_t* Answer) { return Answer ? std::u16string(Answer) : std::u16string(); }
