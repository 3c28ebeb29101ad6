/*
 * Shuffles a 256-byte table by the key, then XORs the data with bytes picked from it.
 */
#include "crypto/RC4.h"

#include <cstdint>
#include <utility>

#include "platform/EEngineError.h"

std::string RC4Crypt(std::string_view Key, std::string_view Data) {
  // Without this check the modulo below would divide by zero.
  if (Key.empty()) throw EEngineError("RC4 key is empty");
  std::string Result(Data.size(), '\0');
  uint8_t S[256];
  for (int X = 0; X < 256; ++X) S[X] = uint8_t(X);
  uint8_t J = 0;
  for (size_t I = 0; I < 256; ++I) {
    J = uint8_t(J + S[I] + uint8_t(Key[I % Key.size()]));
    std::swap(S[I], S[J]);
  }
  uint8_t I = 0;
  J = 0;
  for (size_t N = 0; N < Data.size(); ++N) {
    I = uint8_t(I + 1);
    J = uint8_t(J + S[I]);
    std::swap(S[I], S[J]);
    Result[N] = char(uint8_t(Data[N]) ^ S[uint8_t(S[I] + S[J])]);
  }
  return Result;
}
