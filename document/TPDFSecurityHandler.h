#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "document/TPDFEncrypted.h"
#include "document/TPDFEncryption.h"
#include "document/TPDFEncryptionStrength.h"
#include "document/TPDFExtraPermissions.h"
#include "document/TPDFPermissions.h"

class TPDFArray;
class TPDFDictionary;
class TPDFObject;

// The standard security handler of one document: reads the trailer's
// /Encrypt dictionary, checks passwords (revisions 2 to 6), derives the file
// and object keys and decrypts strings and stream data in place. It never
// raises for bad /Encrypt content: what it does not understand is
// peUnknownEncryption and fails every password.
class TPDFSecurityHandler {
public:
  // The owning document's trailer, asked for on every reading, since loading
  // replaces it.
  std::function<TPDFDictionary*()> OnGetTrailer;

  // ---- Facts (each reads /Encrypt first when needed) ------------------------
  TPDFEncrypted GetEncrypted();
  // Key bits: 40, 128, 256 or another number; 0 when not understood.
  int32_t EncryptionStrength();
  // 0 not understood, 1 RC4, 2 AES-128, 3 AES-256.
  int32_t EncryptionAlgorithm();
  bool EncryptionAcroX();
  bool HasUserPassword();
  bool HasOwnerPassword();
  // Objects are to be decrypted: understood, a password matched and the
  // document has not been decrypted whole.
  bool CanDecrypt();
  const TPDFEncryption& Encryption();
  TPDFEncryptionStrength StrengthKind() const { return FEncryptionStrength; }
  uint32_t PermKey() const { return FPermKey; }
  uint32_t PermissionsKey() const { return FPermKey; }
  bool MalformedPermKey() const { return FMalformedPermKey; }
  TPDFPermissions Permissions() const { return FPermissions; }
  TPDFExtraPermissions ExtraPermissions() const { return FExtraPermissions; }
  bool IsUserPassword() const { return FIsUserPassword; }
  bool IsOwnerPassword() const { return FIsOwnerPassword; }
  bool UserPasswordBlank() const { return FUserPasswordBlank; }
  bool OwnerPasswordBlank() const { return FOwnerPasswordBlank; }
  const std::u16string& Password() const { return FPassword; }
  const std::string& IndObjEncKey() const { return FIndObjEncKey; }
  const std::string& EncryptionKey() const { return FEncryptionKey; }

  // ---- Reading /Encrypt and checking passwords ------------------------------
  void ExtractEncryption();
  void SetPermKey(uint32_t P);
  // Tries one password as user and as owner password.
  void CheckPasswords(const std::u16string& Password);
  bool CheckUserPassword(const std::u16string& Password);
  bool CheckOwnerPassword(const std::u16string& Password);
  // The password phase of opening: the empty password, then the given one.
  // False when the given one is neither the user nor the owner password.
  // An RC4 file without a usable /Length that fails at 40 bits is tried at 128.
  bool CheckLoadPasswords(const std::u16string& Password);
  // The last password phase met an AES-256 key that /Perms disowns: a
  // password matched, but /UE or /OE is damaged.
  bool KeyDamaged() const { return FKeyDamaged; }
  // The 8-bit password of the key computations: UTF-8 cut to 127 bytes for
  // AES-256, else the ANSI code page ("?" for characters it lacks).
  std::string PasswordBytes(const std::u16string& Password);
  // ISO 32000-2 hash of revision 6; the first 32 bytes of the last K.
  static std::string CalculateVer6Hash(std::string_view SHAInput, std::string_view PasswordA, int32_t TruncLength,
                                       std::string_view UK);
  // The RC4 and AES-128 key computation (ISO 32000-1 algorithms 2 to 5).
  void ComputeKeys();

  // ---- Decrypting -------------------------------------------------------------
  // Empty for the /Encrypt dictionary itself: nothing to decrypt.
  std::string ObjectKey(int32_t ObjNum, int32_t GenNum);
  // Decrypts the strings and stream data of Obj and what it holds in place;
  // references are not followed.
  void DecryptObjectTree(const std::string& Key, TPDFObject* Obj);
  // One string or stream's bytes with the file's cipher.
  std::string DecryptBytes(const std::string& Key, const std::string& Data) const;
  // The document now holds everything decrypted: the facts stay as read,
  // nothing is decrypted again.
  void MarkDocumentDecrypted() { FDocumentDecrypted = true; }
  bool DocumentDecrypted() const { return FDocumentDecrypted; }

  // ---- Document identifier ----------------------------------------------------
  // The trailer's /ID, made from the clock when it is not an array.
  TPDFArray* GetID();
  // Element Part of /ID as bytes, or as upper-case hex when Options is 1.
  std::string GetDocID(int32_t Part, int32_t Options);

  // What clearing the document forgets.
  void Clear();

private:
  mutable std::unordered_map<std::string, std::string> FVer6Hashes;
  TPDFDictionary* Trailer() const { return OnGetTrailer ? OnGetTrailer() : nullptr; }
  void SetStrengthFromRecord();
  bool CheckAES256User(const std::string& Password);
  bool CheckAES256Owner(const std::string& Password);
  // Key decrypts /Perms to its marker and /P; when not, the file is marked
  // damaged.
  bool KeyMatchesPerms(const std::string& Key);
  bool TryLoadPasswords(const std::u16string& Password);
  std::string Hash256(std::string_view Input, std::string_view Password, std::string_view UK) const;
  bool RevisionThreeOrLater() const;
  // First /ID element when the trailer has /ID, else empty.
  std::string FirstIDBytes();
  bool StreamDataExempt(const TPDFDictionary* Dict) const;

  TPDFEncryption FEncryption;
  std::u16string FPassword;
  bool FIsUserPassword = false;
  bool FIsOwnerPassword = false;
  bool FUserPasswordBlank = false;
  bool FOwnerPasswordBlank = false;
  bool FDocumentDecrypted = false;
  bool FKeyDamaged = false;
  std::string FIndObjEncKey;
  std::string FEncryptionKey;
  uint32_t FPermKey = 0;
  TPDFPermissions FPermissions;
  TPDFExtraPermissions FExtraPermissions;
  bool FMalformedPermKey = false;
  TPDFEncryptionStrength FEncryptionStrength = esStd;
  std::string FOwnerKey;
  std::string FUserKey;
  std::string FOwnerPassword;
  std::string FUserPassword;
};
