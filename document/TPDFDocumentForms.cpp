/*
 * Finds the interactive form in the document's root dictionary and keeps a loaded form object for
 * it. The search runs once and FormSearched remembers that; the other methods clear this flag, so
 * that the next HasFormData() reads the dictionary again and replaces the form object. Pointers to
 * the old form are invalid after that.
 */
#include "document/TPDFDocument.h"

#include "interactive/TPDFForm.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFStructure.h"

bool TPDFDocument::HasFormData() {
  if (!FormSearched) {
    FormSearched = true;
    TPDFDictionary* Root = GetRootDict();
    auto* FormDict = As<TPDFDictionary>(Root->FindValueByKeyName("AcroForm", true));
    // The misspelled key is accepted only if the right one gives no dictionary, and is renamed so
    // later lookups find it.
    if (FormDict == nullptr && As<TPDFDictionary>(Root->FindValueByKeyName("Acroform", true)) != nullptr) {
      Root->RenameKey("Acroform", "AcroForm");
      FormDict = As<TPDFDictionary>(Root->FindValueByKeyName("AcroForm", true));
    }
    if (FormDict != nullptr) {
      FAcroForm = std::make_unique<TPDFForm>();
      FAcroForm->Load(FormDict);
      FAcroForm->OnNewIndObj = [this](const void*, int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj) {
        RegisterNewIndObj(ObjNum, GenNum, Obj);
      };
      FAcroForm->OnStandardFont = [this](int32_t StandardFontID) { return StandardFont(StandardFontID); };
    } else {
      // A form whose dictionary is gone is no form any more.
      FAcroForm.reset();
    }
  }
  return FAcroForm != nullptr;
}

void TPDFDocument::NewAcroForm() {
  TPDFDictionary* Root = GetRootDict();
  FormSearched = false;
  TPDFDictionary* FormDict = FStructure->NewDictionary();
  FormDict->Add("Fields", FStructure->NewArray());
  // An existing form dictionary is kept.
  if (As<TPDFDictionary>(Root->FindValueByKeyName("AcroForm", false)) == nullptr) {
    TPDFIndRef* Ref = NewObjRef(FormDict);
    Root->PurgeKey("AcroForm");
    Root->Add("AcroForm", Ref);
  }
}

bool TPDFDocument::ReloadFormData() {
  FormSearched = false;
  return HasFormData();
}

void TPDFDocument::ResetForm() {
  FormSearched = false;
  HasFormData();
}
