#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TStream;

// RFC 1321 MD5 over byte strings.

// The four chaining words A, B, C, D, each stored little-endian.
using TMD5Digest = std::array<uint8_t, 16>;

struct TMD5Context {
  uint32_t State[4];
  uint32_t Count[2];  // message bits so far, low word first
  uint8_t Buffer[64];
};

TMD5Digest MD5OfString(std::string_view S);
std::string MD5ToHex(const TMD5Digest& D);
std::string MD5ToRawString(const TMD5Digest& D);

// The raw 16-byte digest of the stream's whole content, read from its start.
std::string MD5OfStream(TStream& Stream);
TMD5Digest MD5OfBuffer(std::string_view S);

void MD5ContextInit(TMD5Context& Context);
void MD5ContextUpdate(TMD5Context& Context, const void* Bytes, uint32_t Count);
TMD5Digest MD5ContextFinal(TMD5Context& Context);
void MD5ProcessBlock(uint32_t State[4], const uint8_t Block[64]);
