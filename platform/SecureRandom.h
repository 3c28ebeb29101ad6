#pragma once

#include <cstddef>
#include <string>

// Bytes from the operating system's cryptographically secure random source.
// Raises EEngineError when the source fails; it never hands out weak bytes.
void SecureRandomBytes(void* Buffer, size_t Count);
std::string SecureRandomString(size_t Count);
