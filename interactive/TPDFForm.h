#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "interactive/TPDFFieldType.h"
#include "interactive/TStandardFontEvent.h"
#include "syntax/objects/PDFEvents.h"

class TPDFArray;
class TPDFDictionary;
class TPDFField;
class TPDFFont;
class TPDFIndRef;
class TPDFInheritanceMemo;
class TPDFObject;
class TPDFStructure;

// A document's interactive form: the /AcroForm dictionary and one field
// object for every field dictionary reached from /Fields, in depth-first
// pre-order. Owns its field objects, none of the PDF objects.
class TPDFForm {
public:
  TPDFForm();
  ~TPDFForm();
  TPDFForm(const TPDFForm&) = delete;
  TPDFForm& operator=(const TPDFForm&) = delete;

  void Load(TPDFDictionary* AFormDict);
  int32_t Count() const { return static_cast<int32_t>(FPDFFields.size()); }
  TPDFField* GetField(int32_t Index) const;
  TPDFField* FindFormField(const TPDFIndRef* Ref) const;
  int32_t GetFormFieldIndex(const TPDFIndRef* Ref) const;
  std::u16string GetFormFieldByTitle(const std::u16string& Title) const;
  bool SetFormFieldByTitle(const std::u16string& Title, const std::u16string& NewValue);
  TPDFField* NewField(const std::u16string& Title, TPDFFieldType FieldType, TPDFIndRef* IndRef);
  bool AttachField(TPDFIndRef* FieldRef);
  void DetachField(int32_t FieldIndex);
  void DeleteField(int32_t FieldIndex);
  void SetCalcOrder(TPDFIndRef* Ref, int32_t Order);
  TPDFIndRef* NewIndObj(TPDFObject* Obj);

  std::string GetNeedAppearances() const;
  void NeedAppearances(bool AddKey);
  int32_t FontCount() const;
  TPDFDictionary* GetFormFontDict() const;
  std::string GetFontName(const std::string& ResourceName) const;
  std::string GetFormFontName(int32_t Index) const;
  std::string GetFontKey(int32_t FontIndex) const;
  std::string GetDefaultFontKey() const;
  TPDFIndRef* GetFontRef(const std::string& ResourceName) const;
  // Names the font by its resource name and enters it in /DR /Font; gives the
  // number of entries of /DR /Font.
  int32_t AddFont(TPDFFont* Font);
  // Enters font FontRef under ResourceName in /DR /Font (the font's own /Name
  // is the caller's); gives the number of entries of /DR /Font.
  int32_t AddFontResource(const std::string& ResourceName, TPDFIndRef* FontRef);
  void UseSeparationColor(const std::string& CSName, TPDFIndRef* CS);

  TPDFDictionary* FormDict() const { return FFormDict; }
  TPDFStructure* Structure() const { return FStructure; }
  // XFA packets are not read by this engine: both flags stay false.
  bool ValidDatasetsXML() const { return FValidDatasetsXML; }
  bool ValidTemplateXML() const { return FValidTemplateXML; }

  TNewIndObjEvent OnNewIndObj;
  TStandardFontEvent OnStandardFont;
  TPDFFindObjectEvent OnFindObject;

  TPDFArray* FieldsArray = nullptr;
  TPDFArray* COArray = nullptr;
  TPDFDictionary* DRDict = nullptr;

  // The resource names of the 14 standard fonts, by font number.
  static int32_t StandardFontID(const std::string& ResourceName);

private:
  void LoadFieldTree(TPDFIndRef* Root, TPDFInheritanceMemo& Memo,
                     std::unordered_set<const TPDFDictionary*>& Walked);
  TPDFField* AddField();
  TPDFObject* Resolve(TPDFIndRef* Ref) const;
  void RemoveFromArrays(const TPDFIndRef* Ref);

  TPDFStructure* FStructure = nullptr;
  TPDFDictionary* FFormDict = nullptr;
  std::vector<std::unique_ptr<TPDFField>> FPDFFields;
  // Deleted fields stay alive: fields loaded under them keep them as Parent.
  std::vector<std::unique_ptr<TPDFField>> FDeletedFields;
  bool FValidDatasetsXML = false;
  bool FValidTemplateXML = false;
};
