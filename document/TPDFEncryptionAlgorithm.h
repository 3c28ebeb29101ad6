/*
 * Gives the three ciphers fixed numeric values for TPDFEncryption to hold.
 */
#pragma once

#include <cstdint>

enum TPDFEncryptionAlgorithm : int32_t { eaRC4 = 0, eaAES128 = 1, eaAES256 = 2 };
