/*
 * Checks the function that turns a set of encryption facts and an item number into one answer
 * code, without opening a PDF file. A table pairs each set of facts with the codes for items -1 to
 * 14, so the numbers just outside the valid range 0 to 13 are tested with every state. Facts are
 * built by a small helper or by hand where password flags matter, and one loop compares the whole
 * table.
 */
#include "facade/SecurityInfoCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// As a signed 32-bit number this is -4: every bit is set except the lowest two.
constexpr uint32_t AllBits = 0xFFFFFFFC;  // /P -4

// The password flags keep their defaults, so rows built only with this helper expect 2 for items
// 1, 2, 11 and 12. Tests that need a flag set it on the returned value.
TSecurityFacts Encrypted(int32_t Algorithm, int32_t Length, int32_t Revision, uint32_t P) {
  TSecurityFacts facts;
  facts.Encrypted = 1;
  facts.Algorithm = Algorithm;
  facts.KeyLength = Length;
  facts.Revision = Revision;
  facts.Permissions = P;
  return facts;
}

struct TRow {
  std::string Name;
  TSecurityFacts Facts;
  // Items -1, 0 .. 13 and 14.
  std::array<int32_t, 16> Codes;
};

// The revision decides how permission bits are read. At revision 2, 0x20 alone allows items 6 and
// 7, while at revision 3 item 7 has its own bit 0x100. Printing with 0x4 alone is 4 at revision 2
// but 10 at revision 3, where 0x800 is needed as well for 4. RC4 keys of 40 and 128 bits have
// their own codes 7 and 8; the lengths 41, 64 and 127 give 14, with the length itself in item 13;
// 32 and 256 give 11 and 0.
TEST(SecurityInfoCodesTest, EveryItemAgainstEachEncryptionState) {
  TSecurityFacts plain;
  TSecurityFacts unknown;
  // This state answers 9 to everything, even to items -1 and 14, which give 11 in the other
  // states.
  unknown.Encrypted = 2;
  // Having a password and having opened the file with it are separate facts: here items 1 and 2
  // are both 3, but of items 11 and 12 only 11 is.
  TSecurityFacts userAndOwner = Encrypted(1, 128, 3, AllBits);
  userAndOwner.HasUserPassword = true;
  userAndOwner.HasOwnerPassword = true;
  userAndOwner.IsUserPassword = true;
  TSecurityFacts openedAsOwner = Encrypted(2, 128, 4, 0);
  openedAsOwner.HasOwnerPassword = true;
  openedAsOwner.IsOwnerPassword = true;
  TSecurityFacts odd;
  // A state other than 0, 1 or 2 gives 11 even for item 0.
  odd.Encrypted = 7;
  //                                                       -1  0  1  2  3  4  5  6  7  8  9 10 11 12  13  14
  const TRow rows[] = {
      {"not encrypted", plain, {11, 0, 2, 2, 4, 6, 6, 6, 6, 6, 6, 11, 2, 2, 0, 11}},
      {"unsupported handler", unknown, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
      {"unknown state", odd, {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11}},
      {"RC4-40 R2 all bits", Encrypted(1, 40, 2, AllBits), {11, 1, 2, 2, 4, 6, 6, 6, 6, 6, 6, 7, 2, 2, 0, 11}},
      {"RC4-40 R2 no bits", Encrypted(1, 40, 2, 0), {11, 1, 2, 2, 5, 5, 5, 5, 5, 5, 5, 7, 2, 2, 0, 11}},
      // Revision 2: form filling, accessibility and assembly follow 0x20, 0x10, 0x8.
      {"RC4-40 R2 annotate only", Encrypted(1, 40, 2, 0x20), {11, 1, 2, 2, 5, 5, 5, 6, 6, 5, 5, 7, 2, 2, 0, 11}},
      {"RC4-40 R2 copy only", Encrypted(1, 40, 2, 0x10), {11, 1, 2, 2, 5, 5, 6, 5, 5, 6, 5, 7, 2, 2, 0, 11}},
      {"RC4-40 R2 change only", Encrypted(1, 40, 2, 0x8), {11, 1, 2, 2, 5, 6, 5, 5, 5, 5, 6, 7, 2, 2, 0, 11}},
      {"RC4-40 R2 print only", Encrypted(1, 40, 2, 0x4), {11, 1, 2, 2, 4, 5, 5, 5, 5, 5, 5, 7, 2, 2, 0, 11}},
      // Revision 3 with a 40-bit key: the later bits hold, low-quality print is told apart.
      {"RC4-40 R3 print low", Encrypted(1, 40, 3, 0x4 | 0x100), {11, 1, 2, 2, 10, 5, 5, 5, 6, 5, 5, 7, 2, 2, 0, 11}},
      {"RC4-128 R3 print low", Encrypted(1, 128, 3, 0x4), {11, 1, 2, 2, 10, 5, 5, 5, 5, 5, 5, 8, 2, 2, 0, 11}},
      {"RC4-128 R3 print full", Encrypted(1, 128, 3, 0x4 | 0x800), {11, 1, 2, 2, 4, 5, 5, 5, 5, 5, 5, 8, 2, 2, 0, 11}},
      {"RC4-128 R3 fill only", Encrypted(1, 128, 3, 0x100), {11, 1, 2, 2, 5, 5, 5, 5, 6, 5, 5, 8, 2, 2, 0, 11}},
      {"RC4-128 R3 access only", Encrypted(1, 128, 3, 0x200), {11, 1, 2, 2, 5, 5, 5, 5, 5, 6, 5, 8, 2, 2, 0, 11}},
      {"RC4-128 R3 assemble only", Encrypted(1, 128, 3, 0x400), {11, 1, 2, 2, 5, 5, 5, 5, 5, 5, 6, 8, 2, 2, 0, 11}},
      {"RC4-128 passwords", userAndOwner, {11, 1, 3, 3, 4, 6, 6, 6, 6, 6, 6, 8, 3, 2, 0, 11}},
      {"RC4-64 R3", Encrypted(1, 64, 3, AllBits), {11, 1, 2, 2, 4, 6, 6, 6, 6, 6, 6, 14, 2, 2, 64, 11}},
      {"RC4-41 R3", Encrypted(1, 41, 3, 0), {11, 1, 2, 2, 5, 5, 5, 5, 5, 5, 5, 14, 2, 2, 41, 11}},
      {"RC4-127 R3", Encrypted(1, 127, 3, 0), {11, 1, 2, 2, 5, 5, 5, 5, 5, 5, 5, 14, 2, 2, 127, 11}},
      {"RC4-256", Encrypted(1, 256, 3, 0), {11, 1, 2, 2, 5, 5, 5, 5, 5, 5, 5, 11, 2, 2, 0, 11}},
      {"RC4-32", Encrypted(1, 32, 3, 0), {11, 1, 2, 2, 5, 5, 5, 5, 5, 5, 5, 11, 2, 2, 0, 11}},
      {"AES-128 R4 all bits", Encrypted(2, 128, 4, AllBits), {11, 1, 2, 2, 4, 6, 6, 6, 6, 6, 6, 12, 2, 2, 0, 11}},
      {"AES-128 opened as owner", openedAsOwner, {11, 1, 2, 3, 5, 5, 5, 5, 5, 5, 5, 12, 2, 3, 0, 11}},
      {"AES-256 R5 all bits", Encrypted(3, 256, 5, AllBits), {11, 1, 2, 2, 4, 6, 6, 6, 6, 6, 6, 13, 2, 2, 0, 11}},
      {"AES-256 R6 all bits", Encrypted(3, 256, 6, AllBits), {11, 1, 2, 2, 4, 6, 6, 6, 6, 6, 6, 15, 2, 2, 0, 11}},
      {"AES-256 R6 print low", Encrypted(3, 256, 6, 0x4), {11, 1, 2, 2, 10, 5, 5, 5, 5, 5, 5, 15, 2, 2, 0, 11}},
  };
  for (const TRow& row : rows) {
    for (int32_t item = -1; item <= 14; ++item) {
      // Adding 1 maps item -1 to index 0 and item 14 to index 15, the last of the 16 codes.
      EXPECT_EQ(SecurityInfoCode(row.Facts, item), row.Codes[static_cast<std::size_t>(item + 1)])
          << row.Name << ", item " << item;
    }
  }
}

TEST(SecurityInfoCodesTest, FarItemNumbersHaveNoAnswer) {
  EXPECT_EQ(SecurityInfoCode(TSecurityFacts(), 1000000), scNoAnswer);
  // The smallest 32-bit value shows that range checking also holds at the negative extreme, for
  // encrypted facts.
  EXPECT_EQ(SecurityInfoCode(Encrypted(1, 40, 2, AllBits), INT32_MIN), scNoAnswer);
}

}  // namespace
