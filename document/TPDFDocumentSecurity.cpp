/*
 * Connects the document to its security handler FSecurity: it checks the password on opening,
 * decrypts objects on request and can strip the encryption altogether. CheckOpenPasswords reads
 * the encryption values again before it tests the password, and goes on to Decrypt when the
 * trailer has no /ID. Decrypt loads the objects before it removes /Encrypt, because parsing an
 * object is what decrypts it.
 */
#include <exception>
#include <unordered_set>
#include <vector>

#include "document/TPDFDocument.h"
#include "document/TPDFIndObj.h"
#include "platform/EEngineError.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFStream.h"

TYztLoadResult TPDFDocument::CheckOpenPasswords(const std::u16string& Password) {
  // Repairs may have replaced the trailer since anything was read from it.
  FSecurity.ExtractEncryption();
  if (!FSecurity.CheckLoadPasswords(Password)) {
    // Answers read with a wrong key would come from garbage.
    if (FSecurity.KeyDamaged()) throw EEngineError("the /UE or /OE of the /Encrypt dictionary is damaged");
    return lrWrongPassword;
  }
  if (FTrailer->FindIndexByKeyName("ID") < 0) {
    // Without /ID the keys hold only while nothing changes: decrypt it all now.
    Decrypt();
    GetID();
  }
  return lrOkay;
}

bool TPDFDocument::CanDecrypt() { return FSecurity.CanDecrypt(); }

std::string TPDFDocument::ObjectKey(int32_t ObjNum, int32_t GenNum) { return FSecurity.ObjectKey(ObjNum, GenNum); }

void TPDFDocument::DecryptObjectTree(const std::string& Key, TPDFObject* Obj) { FSecurity.DecryptObjectTree(Key, Obj); }

// Decrypts an object and what it reaches through references. Two explicit stacks take the place of
// recursion, so deep nesting cannot exhaust the call stack, and the two sets of seen items end
// cycles such as a page that names its parent.
void TPDFDocument::DecryptObjectByNumber(int32_t ObjNum, int32_t) {
  if (!CanDecrypt()) return;
  std::vector<int32_t> Numbers{ObjNum};
  std::unordered_set<int32_t> SeenNumbers;
  std::vector<TPDFObject*> Parts;
  std::unordered_set<const TPDFObject*> SeenParts;
  while (!Numbers.empty()) {
    const int32_t Num = Numbers.back();
    Numbers.pop_back();
    if (!SeenNumbers.insert(Num).second) continue;
    TPDFIndObj* Rec = FindObj(Num);
    // A record already decrypted is not entered, so its references are not followed from here.
    if (Rec == nullptr || Rec->Decrypted()) continue;
    // Parsing decrypts; then every reference inside leads on.
    Parts.push_back(Rec->GetObj());
    while (!Parts.empty()) {
      TPDFObject* Part = Parts.back();
      Parts.pop_back();
      if (Part == nullptr || !SeenParts.insert(Part).second) continue;
      if (const TPDFIndRef* Ref = As<TPDFIndRef>(Part)) {
        Numbers.push_back(Ref->ObjNum);
      } else if (const TPDFArray* Items = As<TPDFArray>(Part)) {
        for (TPDFObject* Item : Items->Items()) Parts.push_back(Item);
      } else if (const TPDFDictionary* Dict = As<TPDFDictionary>(Part)) {
        for (const TPDFEntry& Entry : Dict->Entries()) Parts.push_back(Entry.Value);
      } else if (const TPDFStream* Stream = As<TPDFStream>(Part)) {
        Parts.push_back(Stream->Dictionary());
      }
    }
  }
}

void TPDFDocument::LoadAllObjects(bool) {
  // The size is read again on each pass, so records appended while parsing are visited too.
  for (size_t I = 0; I < FIndObjList.size(); ++I) {
    TPDFIndObj* Rec = FIndObjList[I].get();
    if (Rec->FCompact) continue;
    try {
      Rec->GetObj();
    } catch (const std::exception&) {
      // One object that cannot be read does not stop the others.
    }
  }
  // This covers all records, also those skipped or failed above.
  for (const auto& Rec : FIndObjList) Rec->FDecrypted = false;
}

bool TPDFDocument::Decrypt() {
  if (FSecurity.GetEncrypted() != peEncrypted || !(FSecurity.IsUserPassword() || FSecurity.IsOwnerPassword()))
    return false;
  LoadAllObjects(false);
  // The facts read so far are kept and answered; only decryption stops.
  FSecurity.MarkDocumentDecrypted();
  // The reference has to be read before PurgeKey removes it. The number 0 stands for a direct
  // dictionary, which has no record of its own to delete.
  const TPDFIndRef* Ref = As<TPDFIndRef>(FTrailer->FindValueByKeyName("Encrypt", false));
  const int32_t EncryptNum = Ref != nullptr ? Ref->ObjNum : 0;
  FTrailer->PurgeKey("Encrypt");
  if (EncryptNum != 0) {
    TPDFIndObj* Rec = FindObj(EncryptNum);
    if (Rec != nullptr && As<TPDFDictionary>(Rec->GetObj()) != nullptr) DeleteIndObj(Rec->ObjNum(), Rec->GenNum());
  }
  return true;
}

void TPDFDocument::ClearSecurityState() {
  FSecurity.Clear();
  // The callback reads FTrailer at the time of the call, so it also sees a trailer that was
  // replaced later.
  FSecurity.OnGetTrailer = [this] { return FTrailer; };
}
