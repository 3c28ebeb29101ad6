#pragma once

#include <cstdint>

// How the security exports turn security-information codes into answers.

// A permission item: 0 only when the code says "not allowed".
int32_t PermissionAnswer(int32_t Code);
// A password item: 1 only when the code says "yes".
int32_t PasswordAnswer(int32_t Code);
// A file that cannot be opened without a password has one: 9005 becomes 1.
int32_t PasswordExportAnswer(int32_t Answer);
// 1 not encrypted, 2 AES or RC4 of 41 to 127 bits, 3 RC4 of 40 or 128 bits,
// 9 an unsupported handler, 0 any other key length.
int32_t SecurityMethodAnswer(int32_t EncryptedCode, int32_t MethodCode);
// 1 none or another key length, 2 40-bit, 3 128-bit, 4 256-bit AES,
// 9 an unsupported handler, 13 RC4 of 41 to 127 bits.
int32_t EncryptionLevelAnswer(int32_t MethodCode);
