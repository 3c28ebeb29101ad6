/*
 * Reads the trailer's /Encrypt dictionary into one record, tries passwords against it and decrypts
 * object trees with the resulting key. Encryption() fills the record on first use; the checks then
 * rebuild /U from a candidate password or, for 256-bit AES, compare hashes and unwrap a stored
 * key. A check has to set one of the password flags before DecryptObjectTree does any work, and
 * ObjectKey supplies the key it takes. The RC4 and 128-bit AES checks use the password and key
 * fields as working storage, so a later check overwrites what an earlier one left there.
 */
#include "document/TPDFSecurityHandler.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

#include "crypto/AESStrings.h"
#include "crypto/MD5.h"
#include "crypto/RC4.h"
#include "crypto/SHADigests.h"
#include "platform/Clock.h"
#include "platform/CodePage1252.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFBoolean.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"
#include "syntax/text/UTFConverters.h"

namespace {

// ISO 32000-1, 7.6.3.3, algorithm 2 step (a).
const std::string kPad(
    "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
    32);

constexpr size_t kMaxAES256PasswordBytes = 127;

// Cuts or fills to exactly 32 bytes: a 5-byte password gets the first 27 bytes of kPad, an empty
// one becomes kPad itself. A 32-byte value comes back unchanged, which the owner check relies on.
std::string Padded(const std::string& Password) { return (Password.substr(0, 32) + kPad).substr(0, 32); }

std::string MD5Raw(std::string_view Data) { return MD5ToRawString(MD5OfString(Data)); }

template <size_t N>
std::string DigestString(const std::array<uint8_t, N>& Digest) {
  return std::string(reinterpret_cast<const char*>(Digest.data()), N);
}

std::string XorKey(const std::string& Key, uint8_t Value) {
  std::string Result = Key;
  for (char& C : Result) C = char(uint8_t(C) ^ Value);
  return Result;
}

// Lowest byte first, whatever the host's byte order: 0xFFFFFFD4 gives D4 FF FF FF.
std::string LittleEndian4(uint32_t Value) {
  std::string Result(4, '\0');
  for (int I = 0; I < 4; ++I) Result[I] = char(uint8_t(Value >> (8 * I)));
  return Result;
}

// Bytes [From, From + Count) of S, zeros where S is shorter.
std::string SliceOrZeros(const std::string& S, size_t From, size_t Count) {
  std::string Result(Count, '\0');
  for (size_t I = 0; I < Count && From + I < S.size(); ++I) Result[I] = S[From + I];
  return Result;
}

// Values of the /Encrypt dictionary follow one reference: writers may store
// /CF and the rest as indirect objects.
std::string EntryName(const TPDFDictionary* Dict, std::string_view Key) {
  const TPDFName* Value = As<TPDFName>(Dict->FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->Name() : std::string();
}

int32_t EntryInteger(const TPDFDictionary* Dict, std::string_view Key, int32_t Default) {
  const TPDFNumeric* Value = As<TPDFNumeric>(Dict->FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->AsInteger() : Default;
}

std::string EntryString(const TPDFDictionary* Dict, std::string_view Key) {
  const TPDFString* Value = As<TPDFString>(Dict->FindValueByKeyName(Key, true));
  return Value != nullptr ? Value->AsString() : std::string();
}

// Key bits an RC4 /Length names: 40 to 128 in steps of 8 are bits, 5 to 16
// are bytes (some writers count bytes in a crypt filter); 0 for anything else.
int32_t KeyBitsOfLength(const TPDFDictionary* Dict) {
  const TPDFNumeric* Value = As<TPDFNumeric>(Dict->FindValueByKeyName("Length", true));
  if (Value == nullptr) return 0;
  const int64_t Length = Value->AsInt64();
  if (Length >= 40 && Length <= 128 && Length % 8 == 0) return int32_t(Length);
  if (Length >= 5 && Length <= 16) return int32_t(Length * 8);
  return 0;
}

// /Filter and /DecodeParms may hold one value or an array of them; the crypt filter test looks at
// the first.
TPDFObject* FirstOf(TPDFObject* Value) {
  if (TPDFArray* Items = As<TPDFArray>(Value)) return Items->GetItemFollowed(0);
  return Value;
}

}  // namespace

// ---- Facts -------------------------------------------------------------------

const TPDFEncryption& TPDFSecurityHandler::Encryption() {
  // A record that was not understood is kept as well, so the dictionary is not read again until
  // Clear().
  if (!FEncryption.Extracted) ExtractEncryption();
  return FEncryption;
}

TPDFEncrypted TPDFSecurityHandler::GetEncrypted() {
  const TPDFEncryption& E = Encryption();
  if (!E.DictionaryPresent) return peDecrypted;
  // V is stored only for a recognised scheme, so a dictionary that is present with V at 0 is one
  // this handler cannot open.
  return E.V != 0 ? peEncrypted : peUnknownEncryption;
}

int32_t TPDFSecurityHandler::EncryptionStrength() { return Encryption().Length; }

int32_t TPDFSecurityHandler::EncryptionAlgorithm() {
  const TPDFEncryption& E = Encryption();
  // Moves the enumerators up by one, which leaves 0 free to mean that no scheme was understood.
  return E.V == 0 ? 0 : int32_t(E.Algorithm) + 1;
}

bool TPDFSecurityHandler::EncryptionAcroX() {
  const TPDFEncryption& E = Encryption();
  return E.V == 5 && E.R == 6;
}

// The blank flags come from TryLoadPasswords, so this answer and the next have meaning only after
// a load attempt.
bool TPDFSecurityHandler::HasUserPassword() { return GetEncrypted() == peEncrypted && !FUserPasswordBlank; }

bool TPDFSecurityHandler::HasOwnerPassword() { return GetEncrypted() == peEncrypted && !FOwnerPasswordBlank; }

bool TPDFSecurityHandler::CanDecrypt() {
  return !FDocumentDecrypted && GetEncrypted() == peEncrypted && (FIsUserPassword || FIsOwnerPassword);
}

// ---- Reading /Encrypt ----------------------------------------------------------

void TPDFSecurityHandler::ExtractEncryption() {
  // Extracted is set before any lookup, so a nested Encryption() call made while the dictionary is
  // being resolved returns at once instead of recursing. Each early return leaves V unset.
  FEncryption = TPDFEncryption();
  FEncryption.Extracted = true;
  TPDFDictionary* TrailerDict = Trailer();
  if (TrailerDict == nullptr) return;
  TPDFObject* Entry = TrailerDict->FindValueByKeyName("Encrypt", false);
  if (Entry == nullptr) return;
  FEncryption.DictionaryPresent = true;
  if (TPDFIndRef* Ref = As<TPDFIndRef>(Entry)) {
    // ObjectKey compares with this number, because the strings inside the encryption dictionary
    // are not encrypted themselves.
    FEncryption.DictionaryObjNum = Ref->ObjNum;
    // Resolving may parse the object; the record above already answers
    // "not understood", so that parse decrypts nothing.
    Entry = Ref->Obj();
  }
  const TPDFDictionary* Dict = As<TPDFDictionary>(Entry);
  if (Dict == nullptr) return;

  const std::string Filter = EntryName(Dict, "Filter");
  const int32_t V = EntryInteger(Dict, "V", 0);
  const int32_t R = EntryInteger(Dict, "R", 0);
  const int32_t Length = EntryInteger(Dict, "Length", 40);
  uint32_t P = 0;
  if (const TPDFNumeric* PValue = As<TPDFNumeric>(Dict->FindValueByKeyName("P", true)))
    P = uint32_t(PValue->AsInteger());

  // Runs only in branches that recognise a scheme; storing V is what turns GetEncrypted from
  // unknown to encrypted.
  auto Store = [&](int32_t KeyBits, TPDFEncryptionAlgorithm Algorithm) {
    FEncryption.R = R;
    FEncryption.V = V;
    FEncryption.O = EntryString(Dict, "O");
    FEncryption.U = EntryString(Dict, "U");
    FEncryption.P = P;
    FEncryption.Length = KeyBits;
    FEncryption.Algorithm = Algorithm;
  };

  if (Filter == "Standard") {
    if (V == 1 && R == 2) {
      // This pair always means a 40-bit key, so /Length is ignored.
      Store(40, eaRC4);
    } else if ((V == 1 && R == 3) || (V == 2 && (R == 2 || R == 3))) {
      Store(Length, eaRC4);
      // Without a numeric /Length the 40 used above is a guess, and CheckLoadPasswords may try 128
      // bits after it.
      FEncryption.LengthUncertain = As<TPDFNumeric>(Dict->FindValueByKeyName("Length", true)) == nullptr;
    } else if ((V == 4 && R == 4) || (V == 5 && (R == 5 || R == 6))) {
      // The flag affects both the key hash in ComputeKeys and the streams that StreamDataExempt
      // leaves alone.
      if (const TPDFBoolean* Meta = As<TPDFBoolean>(Dict->FindValueByKeyName("EncryptMetadata", true)))
        FEncryption.EncryptMetadata = Meta->AsBoolean();
      const TPDFDictionary* CF = Dict->GetDictFor("CF");
      const TPDFDictionary* StdCF = CF != nullptr ? CF->GetDictFor("StdCF") : nullptr;
      // One algorithm and one key serve strings and streams alike, so both must name StdCF.
      // Another combination, such as Identity for strings, leaves the scheme unknown.
      if (EntryName(Dict, "StrF") == "StdCF" && EntryName(Dict, "StmF") == "StdCF" && StdCF != nullptr) {
        const std::string CFM = EntryName(StdCF, "CFM");
        // The AES key lengths come from the method, not from /Length.
        if (V == 4 && CFM == "AESV2") {
          Store(128, eaAES128);
          FEncryptionStrength = esAES128Bit;
        } else if (V == 4 && CFM == "V2") {
          // A filter that names no length takes the dictionary's.
          int32_t Bits = KeyBitsOfLength(StdCF);
          if (Bits == 0) Bits = KeyBitsOfLength(Dict);
          // A filter /Length of 16 gives 128 bits. With no usable length in either dictionary the
          // key counts as 40 bits and is marked uncertain.
          Store(Bits != 0 ? Bits : 40, eaRC4);
          // Readers differ on crypt filter lengths; many take 128 bits.
          FEncryption.LengthUncertain = Bits != 128;
        } else if (V == 5 && CFM == "AESV3") {
          Store(256, eaAES256);
          FEncryption.OE = EntryString(Dict, "OE");
          FEncryption.UE = EntryString(Dict, "UE");
          FEncryption.Perms = EntryString(Dict, "Perms");
          FEncryptionStrength = R == 6 ? esAES256BitAcroX : esAES256Bit;
        }
      }
    }
  }
  // Also runs for unrecognised schemes; a missing /P passes 0, which empties both permission sets.
  SetPermKey(P);
}

// Keeps the raw value for the key hash and splits it into two sets. For example, -44 is
// 0xFFFFFFD4: bits 0x4 and 0x10 are set, 0x8 and 0x20 are not, so printing and copying are
// allowed, changing and adding notes are not, and all four extra permissions are present.
void TPDFSecurityHandler::SetPermKey(uint32_t P) {
  FPermKey = P;
  FMalformedPermKey = (P & 0xFFFF0000u) == 0;
  FPermissions.Clear();
  FExtraPermissions.Clear();
  if (P & 0x4) FPermissions.Include(ppCanPrint);
  if (P & 0x8) FPermissions.Include(ppCanChange);
  if (P & 0x10) FPermissions.Include(ppCanCopy);
  if (P & 0x20) FPermissions.Include(ppCanAddNotes);
  if (P & 0x100) FExtraPermissions.Include(ppCanFillFields);
  if (P & 0x200) FExtraPermissions.Include(ppCanCopyAccess);
  if (P & 0x400) FExtraPermissions.Include(ppCanAssemble);
  if (P & 0x800) FExtraPermissions.Include(ppCanPrintFull);
}

// ---- Passwords -------------------------------------------------------------------

std::string TPDFSecurityHandler::PasswordBytes(const std::u16string& Password) {
  // The encoding depends on the algorithm, since the same characters must yield the bytes the
  // writer hashed: UTF-8 for 256-bit AES, code page 1252 for the rest.
  std::string Result;
  if (Encryption().Algorithm == eaAES256) {
    EncodeUTF8Text(Password, Result, ufUTF16LE, ueUTF8, umKeep, epReplace);
    // The limit counts bytes, so the cut may fall inside a multi-byte character.
    if (Result.size() > kMaxAES256PasswordBytes) Result.resize(kMaxAES256PasswordBytes);
    return Result;
  }
  Result.reserve(Password.size());
  for (char16_t C : Password) {
    const int32_t Byte = WideToCP1252(C);
    // A character the code page lacks becomes '?', which keeps one byte for each UTF-16 unit.
    Result.push_back(Byte < 0 ? '?' : char(uint8_t(Byte)));
  }
  return Result;
}

// Runs before each check because CheckLoadPasswords can change Length between attempts. The AES
// tests come last, since going by Length alone would class those keys as es128Bit.
void TPDFSecurityHandler::SetStrengthFromRecord() {
  const int32_t Length = FEncryption.Length;
  if (Length == 40)
    FEncryptionStrength = esStd;
  else if (Length > 40 && Length < 128)
    FEncryptionStrength = esVariable;
  else
    FEncryptionStrength = es128Bit;
  if (FEncryption.Algorithm == eaAES128)
    FEncryptionStrength = esAES128Bit;
  else if (FEncryption.Algorithm == eaAES256)
    FEncryptionStrength = FEncryption.R == 6 ? esAES256BitAcroX : esAES256Bit;
}

// Only a 40-bit key leaves the hashing method open, so R decides there; the other strengths take
// the longer form.
bool TPDFSecurityHandler::RevisionThreeOrLater() const { return FEncryptionStrength != esStd || FEncryption.R >= 3; }

std::string TPDFSecurityHandler::FirstIDBytes() {
  TPDFDictionary* TrailerDict = Trailer();
  // GetID adds an identifier to a trailer that has none, and its bytes would then enter the key
  // hash. Looking for the entry first keeps the identifier empty in that case.
  if (TrailerDict == nullptr || TrailerDict->FindIndexByKeyName("ID") < 0) return std::string();
  TPDFArray* ID = GetID();
  const TPDFString* First = ID != nullptr ? As<TPDFString>(ID->GetItemFollowed(0)) : nullptr;
  return First != nullptr ? First->AsString() : std::string();
}

// Works on the password and key fields, whose contents steer it. A filled FOwnerKey is taken as
// /O; an empty one is computed from the passwords. On return FUserKey holds the computed /U, and
// FEncryptionKey the document key, or the owner's RC4 key if FOwnerKey came in empty and FUserKey
// did not.
void TPDFSecurityHandler::ComputeKeys() {
  if (FEncryptionStrength == esAES256Bit || FEncryptionStrength == esAES256BitAcroX) {
    // Revisions 5 and 6 keep their keys in /UE and /OE; only writing makes them.
    FEncryption.Algorithm = eaAES256;
    return;
  }
  FEncryptionKey.clear();
  size_t N = 5;
  if (FEncryptionStrength == es128Bit || FEncryptionStrength == esAES128Bit)
    N = 16;
  else if (FEncryptionStrength == esVariable)
    N = size_t(FEncryption.Length / 8);
  const bool Rev3 = RevisionThreeOrLater();
  const std::string ID = FirstIDBytes();

  if (FOwnerKey.empty()) {
    // Without an owner password the user password takes its place.
    std::string D = MD5Raw(Padded(FOwnerPassword.empty() ? FUserPassword : FOwnerPassword));
    if (Rev3)
      for (int I = 0; I < 50; ++I) D = MD5Raw(D);
    const std::string K = D.substr(0, N);
    if (FUserKey.empty())
      FUserKey = FUserPassword;
    else
      FEncryptionKey = K;  // the owner check decrypts /O with it
    // FUserKey holds the text to encrypt here. This is the first of twenty passes for revision 3
    // and later; the loop adds those whose keys are XORed with 1 to 19.
    FOwnerKey = RC4Crypt(K, Padded(FUserKey));
    if (Rev3)
      for (int I = 1; I <= 19; ++I) FOwnerKey = RC4Crypt(XorKey(K, uint8_t(I)), FOwnerKey);
  }

  if (FMalformedPermKey) FPermKey &= 0xFFFFu;

  // FUserKey now serves as the hash input. The order of password, /O, permissions and identifier
  // is fixed by the standard, and changing it would give a different key.
  FUserKey = Padded(FUserPassword) + FOwnerKey + LittleEndian4(FPermKey) + ID;
  if (!FEncryption.EncryptMetadata) FUserKey += std::string(4, '\xFF');
  // The 50 extra rounds below feed back only the first N bytes, whereas the owner hash above feeds
  // back all 16. The two forms give different keys whenever N is below 16.
  std::string D = MD5Raw(FUserKey);
  if (Rev3)
    for (int I = 0; I < 50; ++I) D = MD5Raw(D.substr(0, N));
  const std::string Key = D.substr(0, N);
  // An owner key set above has to survive, since CheckOwnerPassword still needs it for /O.
  if (FEncryptionKey.empty()) FEncryptionKey = Key;

  if (Rev3) {
    FUserKey = RC4Crypt(Key, MD5Raw(kPad + ID));
    for (int I = 1; I <= 19; ++I) FUserKey = RC4Crypt(XorKey(Key, uint8_t(I)), FUserKey);
    // The computed value has 16 bytes; zeros fill it up to the 32 bytes of /U, and SameUserValue
    // leaves them out of the comparison.
    FUserKey += std::string(16, '\0');
  } else {
    FUserKey = RC4Crypt(Key, kPad);
  }
}

namespace {

// Whole is for the 40-bit revision 2 form, where all 32 bytes are significant. Otherwise only the
// first 16 count, because writers may fill the rest as they like, and a value shorter than that
// never matches.
bool SameUserValue(const std::string& Computed, const std::string& U, bool Whole) {
  if (Whole) return Computed == U;
  return Computed.size() >= 16 && U.size() >= 16 && Computed.compare(0, 16, U, 0, 16) == 0;
}

}  // namespace

bool TPDFSecurityHandler::CheckUserPassword(const std::u16string& Password) {
  const TPDFEncrypted State = GetEncrypted();
  const std::string Bytes = PasswordBytes(Password);
  // A document without encryption accepts the empty password only.
  if (State == peDecrypted) return Bytes.empty();
  if (State != peEncrypted) return false;  // nothing to compare with
  SetStrengthFromRecord();
  if (FEncryption.Algorithm == eaAES256) return CheckAES256User(Bytes);
  FUserPassword = Bytes;
  FOwnerPassword.clear();
  // /O is part of the key hash, so it must be in place before ComputeKeys, which would otherwise
  // make one from the password.
  FOwnerKey = FEncryption.O;
  FUserKey.clear();
  ComputeKeys();
  return SameUserValue(FUserKey, FEncryption.U, FEncryption.Length == 40 && FEncryption.R < 3);
}

// Runs ComputeKeys twice. The first run turns the owner password into the RC4 key for /O, and
// decrypting /O yields the user password. The second run treats that as a normal user password, so
// the match against /U proves both the owner password and the document key.
bool TPDFSecurityHandler::CheckOwnerPassword(const std::u16string& Password) {
  const TPDFEncrypted State = GetEncrypted();
  const std::string Bytes = PasswordBytes(Password);
  if (State == peDecrypted) return Bytes.empty();
  if (State != peEncrypted) return false;
  SetStrengthFromRecord();
  if (FEncryption.Algorithm == eaAES256) return CheckAES256Owner(Bytes);
  FOwnerPassword = Bytes;
  FUserPassword = Bytes;
  FOwnerKey.clear();
  // A filled FUserKey makes ComputeKeys leave the owner's RC4 key in FEncryptionKey.
  FUserKey = FEncryption.U;
  ComputeKeys();
  if (FEncryption.R == 2) {
    FUserPassword = RC4Crypt(FEncryptionKey, FEncryption.O);
  } else if (FEncryption.R == 3 || FEncryption.R == 4) {
    FUserPassword = FEncryption.O;
    // Undoes the twenty passes that made /O, ending with the plain key at 0. The result is the
    // user password already padded to 32 bytes.
    for (int I = 19; I >= 0; --I) FUserPassword = RC4Crypt(XorKey(FEncryptionKey, uint8_t(I)), FUserPassword);
  }
  FOwnerKey = FEncryption.O;
  FUserKey.clear();
  ComputeKeys();
  return SameUserValue(FUserKey, FEncryption.U, FEncryption.Length == 40 && FEncryption.R < 3);
}

std::string TPDFSecurityHandler::Hash256(std::string_view Input, std::string_view Password,
                                         std::string_view UK) const {
  // Revision 5 hashes Input alone; the callers have already joined password, salt and, for the
  // owner, /U into it.
  if (FEncryption.R != 6) return DigestString(SHA256OfBytes(Input));
  // Opening checks the same passwords against /U and /O several times; the
  // revision 6 hash is costly enough to remember for the handler's life.
  std::string Key;
  Key.reserve(Input.size() + Password.size() + UK.size() + 16);
  // The length prefixes keep the parts apart: "ab" with "c" starts 2:ab1:c, while "a" with "bc"
  // starts 1:a2:bc, so they cannot share an entry.
  for (std::string_view Part : {Input, Password, UK}) Key.append(std::to_string(Part.size())).append(1, ':').append(Part);
  if (const auto Known = FVer6Hashes.find(Key); Known != FVer6Hashes.end()) return Known->second;
  // Bounds the cache by dropping everything at once; callers hold copies, so earlier results stay
  // valid.
  if (FVer6Hashes.size() >= 16) FVer6Hashes.clear();
  return FVer6Hashes.emplace(std::move(Key), CalculateVer6Hash(Input, Password, int32_t(Password.size()), UK))
      .first->second;
}

// /U holds a 32-byte hash, 8 bytes of salt for checking and 8 bytes of salt for the key. The first
// salt proves the password; the second gives the key that unwraps /UE.
bool TPDFSecurityHandler::CheckAES256User(const std::string& Password) {
  const std::string& U = FEncryption.U;
  const std::string Hash = Hash256(Password + SliceOrZeros(U, 32, 8), Password, std::string_view());
  if (U.size() < 32 || Hash.compare(0, 32, U, 0, 32) != 0) return false;
  // Only the first 32 bytes of /UE count; fewer cannot hold the key.
  if (FEncryption.UE.size() < 32) return false;
  const std::string KeyKey = Hash256(Password + SliceOrZeros(U, 40, 8), Password, std::string_view());
  std::string Key = AESDecryptCBC(KeyKey, std::string(16, '\0'), std::string_view(FEncryption.UE).substr(0, 32));
  if (!KeyMatchesPerms(Key)) return false;
  // Stored only after both tests, so a failed attempt leaves the key of an earlier successful one
  // in place.
  FEncryptionKey = std::move(Key);
  return true;
}

// Same steps as the user check on /O and /OE, but each hash also takes the first 48 bytes of /U,
// which ties the owner entry to this user entry.
bool TPDFSecurityHandler::CheckAES256Owner(const std::string& Password) {
  const std::string& O = FEncryption.O;
  const std::string U48 = SliceOrZeros(FEncryption.U, 0, 48);
  const std::string Hash = Hash256(Password + SliceOrZeros(O, 32, 8) + U48, Password, U48);
  if (O.size() < 32 || Hash.compare(0, 32, O, 0, 32) != 0) return false;
  if (FEncryption.OE.size() < 32) return false;
  const std::string KeyKey = Hash256(Password + SliceOrZeros(O, 40, 8) + U48, Password, U48);
  std::string Key = AESDecryptCBC(KeyKey, std::string(16, '\0'), std::string_view(FEncryption.OE).substr(0, 32));
  if (!KeyMatchesPerms(Key)) return false;
  FEncryptionKey = std::move(Key);
  return true;
}

bool TPDFSecurityHandler::KeyMatchesPerms(const std::string& Key) {
  // A block under 16 bytes carries nothing to check.
  if (FEncryption.Perms.size() < 16) return true;
  const std::string Plain =
      AESDecryptCBC(Key, std::string(16, '\0'), std::string_view(FEncryption.Perms).substr(0, 16));
  uint32_t P = 0;
  // Bytes 0 to 3 hold /P with the lowest byte first, so reading from index 3 down turns D4 FF FF
  // FF into 0xFFFFFFD4.
  for (int I = 3; I >= 0 && Plain.size() >= 12; --I) P = (P << 8) | uint8_t(Plain[size_t(I)]);
  // ISO 32000-2, algorithm 13: a password that matches /U or /O but unlocks
  // a key that /Perms disowns means a damaged /UE or /OE.
  if (Plain.size() >= 12 && Plain.compare(9, 3, "adb") == 0 && P == FEncryption.P) return true;
  // Lets a damaged file be told from a wrong password. The flag stays set until the next
  // CheckLoadPasswords or Clear().
  FKeyDamaged = true;
  return false;
}

// Starts from a SHA-256 digest and repeats an encrypt-and-hash round in which the encrypted data
// picks the next digest. K therefore varies between 32, 48 and 64 bytes. A negative TruncLength
// counts as an empty password.
std::string TPDFSecurityHandler::CalculateVer6Hash(std::string_view SHAInput, std::string_view PasswordA,
                                                   int32_t TruncLength, std::string_view UK) {
  const std::string_view Password =
      PasswordA.substr(0, TruncLength < 0 ? 0 : std::min(PasswordA.size(), size_t(TruncLength)));
  std::string K = DigestString(SHA256OfBytes(SHAInput));
  for (int32_t Round = 0;; ++Round) {
    std::string Block;
    Block.reserve(Password.size() + K.size() + UK.size());
    Block.append(Password).append(K).append(UK);
    std::string K1;
    K1.reserve(Block.size() * 64);
    for (int I = 0; I < 64; ++I) K1 += Block;
    // K has at least 32 bytes, enough for a 16-byte key and a 16-byte IV. The 64 copies make the
    // input a multiple of 16 bytes whatever the block's length, so it needs no padding.
    const std::string E = AESEncryptCBC(std::string_view(K).substr(0, 16), std::string_view(K).substr(16, 16), K1);
    // 256 is 1 modulo 3, so the 128-bit number's remainder is its byte sum's.
    uint32_t Sum = 0;
    for (size_t I = 0; I < 16; ++I) Sum += uint8_t(E[I]);
    switch (Sum % 3) {
      case 0: K = DigestString(SHA256OfBytes(E)); break;
      case 1: K = DigestString(SHA384OfBytes(E)); break;
      default: K = DigestString(SHA512OfBytes(E)); break;
    }
    // At least 64 rounds run. After Round 63 the last byte must be 32 or less, after Round 100 it
    // may be up to 69, and at Round 286 even 255 passes, so the loop always ends.
    if (Round >= 63 && int32_t(uint8_t(E.back())) <= Round - 31) break;
  }
  return K.substr(0, 32);
}

void TPDFSecurityHandler::CheckPasswords(const std::u16string& Password) {
  FIsUserPassword = false;
  FIsOwnerPassword = false;
  if (CheckUserPassword(Password)) {
    FIsUserPassword = true;
    FPassword = Password;
    // Copied now because the owner check below may overwrite FEncryptionKey even when it fails.
    // ObjectKey builds RC4 and 128-bit AES keys from this copy.
    FIndObjEncKey = FEncryptionKey;
  }
  // Tried even after a user match, since one password can serve as both.
  if (CheckOwnerPassword(Password)) {
    FIsOwnerPassword = true;
    FPassword = Password;
    FIndObjEncKey = FEncryptionKey;
  }
  if (!FIsUserPassword && !FIsOwnerPassword) {
    FPassword.clear();
    FIndObjEncKey.clear();
  }
}

bool TPDFSecurityHandler::CheckLoadPasswords(const std::u16string& Password) {
  FKeyDamaged = false;
  if (TryLoadPasswords(Password)) return true;
  // Writers that leave /Length out (or misspell it, or mislabel a crypt
  // filter) mostly made a 128-bit key.
  if (GetEncrypted() != peEncrypted || !FEncryption.LengthUncertain || FEncryption.R < 3) return false;
  const int32_t Named = FEncryption.Length;
  // The new length takes effect through SetStrengthFromRecord inside the checks. It stays in the
  // record if the password then fits, so EncryptionStrength() reports 128 from there on.
  FEncryption.Length = 128;
  if (TryLoadPasswords(Password)) return true;
  FEncryption.Length = Named;
  // Brings the strength back in line with the restored length after the failed second attempt.
  SetStrengthFromRecord();
  return false;
}

bool TPDFSecurityHandler::TryLoadPasswords(const std::u16string& Password) {
  // The empty password goes first, only to learn whether the document opens without one. The call
  // after it resets both flags, so the given password alone decides the result.
  CheckPasswords(std::u16string());
  FUserPasswordBlank = FIsUserPassword;
  CheckPasswords(Password);
  // A password that opens the document in both roles means there is no separate owner password.
  FOwnerPasswordBlank = FIsOwnerPassword && FIsUserPassword;
  return FIsUserPassword || FIsOwnerPassword;
}

// ---- Decrypting --------------------------------------------------------------------

std::string TPDFSecurityHandler::ObjectKey(int32_t ObjNum, int32_t GenNum) {
  const TPDFEncryption& E = Encryption();
  // An empty key tells DecryptBytes to return the data unchanged.
  if (ObjNum == E.DictionaryObjNum) return std::string();
  if (E.Algorithm == eaAES256) return FEncryptionKey;
  std::string Input = FIndObjEncKey;
  // Adds the low three bytes of the object number, lowest first, so object 258 contributes 02 01
  // 00; the generation number follows with two bytes.
  for (int I = 0; I < 3; ++I) Input.push_back(char(uint8_t(uint32_t(ObjNum) >> (8 * I))));
  for (int I = 0; I < 2; ++I) Input.push_back(char(uint8_t(uint32_t(GenNum) >> (8 * I))));
  if (FEncryptionStrength == esAES128Bit) Input += "sAlT";
  // The key is five bytes longer than the document key, up to 16: a 5-byte key gives 10 bytes, a
  // 16-byte key stays at 16.
  return MD5Raw(Input).substr(0, std::min<size_t>(FIndObjEncKey.size() + 5, 16));
}

std::string TPDFSecurityHandler::DecryptBytes(const std::string& Key, const std::string& Data) const {
  if (Key.empty()) return Data;
  if (FEncryption.Algorithm == eaRC4) return RC4Crypt(Key, Data);
  // Under 32 bytes there is no IV with a padded block; a bad length or bad
  // padding gives nothing rather than undefined bytes.
  return AESDecryptWithIV(Key, Data);
}

bool TPDFSecurityHandler::StreamDataExempt(const TPDFDictionary* Dict) const {
  if (Dict == nullptr) return false;
  // Metadata left in plain text must not be run through the cipher, which would garble it.
  if (!FEncryption.EncryptMetadata && Dict->GetNameFor("Type", std::string()) == "Metadata") return true;
  const TPDFName* Filter = As<TPDFName>(FirstOf(Dict->FindValueByKeyName("Filter", true)));
  if (Filter == nullptr || Filter->Name() != "Crypt") return false;
  // The crypt filter's own parameters choose it; without a name it is Identity.
  const TPDFDictionary* Parms = As<TPDFDictionary>(FirstOf(Dict->FindValueByKeyName("DecodeParms", true)));
  const std::string Name = Parms != nullptr ? Parms->GetNameFor("Name", std::string()) : std::string();
  return Name.empty() || Name == "Identity";
}

// Decrypts in place everything held directly under Obj, using a work list instead of recursion so
// that deep nesting cannot exhaust the call stack. Without an accepted password it changes
// nothing.
void TPDFSecurityHandler::DecryptObjectTree(const std::string& Key, TPDFObject* Obj) {
  if (!FIsUserPassword && !FIsOwnerPassword) return;
  if (Obj == nullptr) return;
  std::vector<TPDFObject*> Pending{Obj};
  std::unordered_set<const TPDFObject*> Seen;
  while (!Pending.empty()) {
    TPDFObject* Item = Pending.back();
    Pending.pop_back();
    // An object reached by two paths must be decrypted once only; a second RC4 pass with the same
    // key would turn the text back into ciphertext.
    if (!Seen.insert(Item).second) continue;
    switch (Item->SpyType()) {
      case TPDFString::KindLetter: {
        TPDFString* S = static_cast<TPDFString*>(Item);
        S->SetTo(DecryptBytes(Key, S->AsString()));
        break;
      }
      case TPDFArray::KindLetter:
        for (TPDFObject* Child : static_cast<TPDFArray*>(Item)->Items())
          if (Child != nullptr) Pending.push_back(Child);
        break;
      case TPDFDictionary::KindLetter: {
        const TPDFDictionary* Dict = static_cast<TPDFDictionary*>(Item);
        // A signature's /Contents is written unencrypted, so that it can be
        // checked without the key.
        const std::string Type = Dict->GetNameFor("Type", std::string());
        const bool Signature = Type == "Sig" || Type == "DocTimeStamp";
        for (const TPDFEntry& Entry : Dict->Entries()) {
          if (Entry.Value == nullptr) continue;
          if (Signature && Entry.Key != nullptr && Entry.Key->Name() == "Contents" && As<TPDFString>(Entry.Value))
            continue;
          Pending.push_back(Entry.Value);
        }
        break;
      }
      case TPDFStream::KindLetter: {
        TPDFStream* S = static_cast<TPDFStream*>(Item);
        TPDFDictionary* Dict = S->Dictionary();
        // Cross-reference streams are never encrypted, neither data nor strings.
        if (Dict != nullptr && Dict->GetNameFor("Type", std::string()) == "XRef") break;
        // The exemption covers the data alone; the strings in the stream's dictionary are still
        // decrypted through the work list.
        if (!StreamDataExempt(Dict)) S->SetStream(DecryptBytes(Key, S->Stream()));
        if (Dict != nullptr) Pending.push_back(Dict);
        break;
      }
      default:
        break;
    }
  }
}

// ---- Document identifier ---------------------------------------------------------

TPDFArray* TPDFSecurityHandler::GetID() {
  TPDFDictionary* TrailerDict = Trailer();
  if (TrailerDict == nullptr || TrailerDict->Owner() == nullptr) return nullptr;
  if (TPDFArray* ID = TrailerDict->GetArrayFor("ID")) return ID;
  // Removes an entry that is not an array, so that the Add below does not meet an old /ID.
  TrailerDict->PurgeKey("ID");
  // The identifier is the MD5 of the current time written as text. Noon on 2 January 1970, for
  // example, becomes 25570.5.
  const TClockReading Now = ReadClock();
  // The moment as a day count from 1899-12-30, local time.
  const double Days =
      double(Now.UTCMilliseconds + int64_t(Now.ZoneOffsetMinutes) * 60000) / 86400000.0 + 25569.0;
  char Text[64];
  std::snprintf(Text, sizeof Text, "%.15g", Days);
  TPDFStructure* Arena = TrailerDict->Owner();
  TPDFString* Value = Arena->NewString(MD5Raw(Text), smHex);
  TPDFArray* ID = Arena->NewArray();
  // Both parts of a new identifier are the same string object.
  ID->Add(Value);
  ID->Add(Value);
  TrailerDict->Add("ID", ID);
  return ID;
}

// Asking for an identifier can create one in the trailer, through GetID. Options 1 gives uppercase
// hex, so byte 0xA7 becomes "A7"; other values give the raw bytes, and a Part out of range gives
// an empty string.
std::string TPDFSecurityHandler::GetDocID(int32_t Part, int32_t Options) {
  TPDFArray* ID = GetID();
  if (ID == nullptr || Part < 0 || Part >= ID->Count()) return std::string();
  const TPDFString* Value = As<TPDFString>(ID->GetItemFollowed(Part));
  if (Value == nullptr) return std::string();
  if (Options != 1) return Value->AsString();
  static const char kHex[] = "0123456789ABCDEF";
  std::string Result;
  for (char C : Value->AsString()) {
    Result.push_back(kHex[uint8_t(C) >> 4]);
    Result.push_back(kHex[uint8_t(C) & 15]);
  }
  return Result;
}

void TPDFSecurityHandler::Clear() {
  FPassword.clear();
  FIsUserPassword = false;
  FIsOwnerPassword = false;
  FDocumentDecrypted = false;
  FKeyDamaged = false;
  // A blank record makes the next Encryption() call read the trailer again.
  FEncryption = TPDFEncryption();
}
