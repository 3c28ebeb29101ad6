#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Byte strings written as hexadecimal text, for the vectors of published test suites.
inline std::string FromHex(std::string_view Hex) {
  auto Nibble = [](char C) { return C <= '9' ? C - '0' : (C | 0x20) - 'a' + 10; };
  std::string Bytes;
  for (size_t N = 0; N + 1 < Hex.size(); N += 2) Bytes += char(Nibble(Hex[N]) << 4 | Nibble(Hex[N + 1]));
  return Bytes;
}

template <typename TBytes>
std::string ToHex(const TBytes& Bytes) {
  static const char KDigits[] = "0123456789abcdef";
  std::string Hex;
  for (auto Byte : Bytes) {
    Hex += KDigits[uint8_t(Byte) >> 4];
    Hex += KDigits[uint8_t(Byte) & 15];
  }
  return Hex;
}

// Bytes (7n + 3) mod 256: zero bytes included, no repetition within a block.
inline std::string PatternBytes(size_t Length) {
  std::string Bytes(Length, '\0');
  for (size_t N = 0; N < Length; ++N) Bytes[N] = char((N * 7 + 3) % 256);
  return Bytes;
}
