#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "interactive/TPDFFieldType.h"
#include "syntax/lists/TTrelliqStringList.h"
#include "syntax/objects/PDFEvents.h"

class TPDFDictionary;
class TPDFForm;
class TPDFIndRef;
class TPDFInheritanceMemo;
class TPDFObject;
class TPDFStructure;

// One field of an interactive form: its dictionary and what has been worked
// out about it. Owned by its form; the PDF objects belong to the arena.
class TPDFField {
public:
  TPDFField();
  ~TPDFField();
  TPDFField(const TPDFField&) = delete;
  TPDFField& operator=(const TPDFField&) = delete;

  // Binds the field to the dictionary SourceRef names. Memo, when given,
  // answers inherited values until SetInheritanceMemo(nullptr): a form keeps it
  // for the time it loads the field.
  void Load(TPDFIndRef* SourceRef, TPDFInheritanceMemo* Memo = nullptr);
  void SetInheritanceMemo(TPDFInheritanceMemo* Memo) { FMemo = Memo; }
  TPDFObject* GetInheritableValue(TPDFDictionary* Dict, const std::string& Name) const;
  TPDFObject* ResolveRef(TPDFIndRef* Ref) const;
  bool DeleteParentKey();

  TPDFFieldType FieldType();
  std::u16string Title() const;
  void SetTitle(const std::u16string& NewTitle);
  const std::u16string& ChildTitle() const { return FTitle; }
  void SetChildTitle(const std::u16string& Value) { FTitle = Value; }
  std::u16string Value();
  void SetValue(const std::u16string& NewValue);
  std::u16string DefaultValue();
  void SetDefaultValue(const std::u16string& NewValue);
  int32_t Flags() const;
  void SetFlags(int32_t NewFlags);
  bool ReadOnly() const { return (Flags() & 1) != 0; }
  void SetReadOnly(bool Value) { SetFlagBit(1, Value); }
  bool Required() const { return (Flags() & 2) != 0; }
  void SetRequired(bool Value) { SetFlagBit(2, Value); }
  bool NoExport() const { return (Flags() & 4) != 0; }
  void SetNoExport(bool Value) { SetFlagBit(4, Value); }
  bool Visible() const;
  void SetVisible(bool Value);
  int32_t Page();
  void SetPage(int32_t Value) { FPage = Value; }

  int32_t SubCount();
  std::string GetSubName(int32_t SubIndex);
  std::string GetDisplayName(int32_t SubIndex);
  int32_t SetSubName(int32_t SubIndex, const std::u16string& Value, const std::u16string& DisplayValue);

  void DeleteFromParent();
  void DeleteKid(TPDFIndRef* KidRef);
  TPDFIndRef* GetPageRef() const;
  void SetBounds(double Left, double Top, double Width, double Height);
  void AddJavaScriptAction(const std::string& ActionType, const std::u16string& JavaScript, bool AsString,
                           bool Compress);

  // Appearance streams are not drawn by this engine; the call marks where
  // every setter would redraw them.
  void AppearanceChanged() {}

  double Left() const { return FLeft; }
  double Top() const { return FTop; }
  double Width() const { return FWidth; }
  double Height() const { return FHeight; }
  double LW() const { return FLW; }
  void SetLW(double Value) { FLW = Value; }
  TPDFDictionary* SourceDict() const { return FSourceDict; }
  TPDFDictionary* AnnotDict() const { return FAnnotDict; }
  TPDFIndRef* FieldRef() const { return FFieldRef; }
  TPDFIndRef* AnnotRef() const { return FAnnotRef; }
  bool MergedAnnot() const { return FMergedAnnot; }
  bool TempField() const { return FTemp; }
  void SetTempField(bool Value) { FTemp = Value; }
  const TPDFFindObjectEvent& OnFindObject() const { return FOnFindObject; }
  void SetOnFindObject(const TPDFFindObjectEvent& Value) { FOnFindObject = Value; }

  // The dictionary Dict's /Parent leads to (a reference resolved through
  // Resolve when bound, else through the arena), nullptr when none.
  static TPDFDictionary* ResolveParent(const TPDFDictionary* Dict, const TPDFFindObjectEvent& Resolve);

  TPDFStructure* FStructure = nullptr;
  TPDFDictionary* FSourceDict = nullptr;
  TPDFIndRef* FFieldRef = nullptr;
  TPDFForm* Form = nullptr;
  TPDFField* Parent = nullptr;
  bool HasKids = false;

private:
  void BindWidgetAnnot();
  TPDFFieldType Classify(int32_t F);
  int32_t InheritedFlags() const;
  void SetFlagBit(int32_t Bit, bool Value);
  std::u16string GetValueText(TPDFObject* V) const;
  void SetValueEntry(const std::u16string& Value, const std::string& Key);
  void SetChoiceValue(const std::u16string& Value, const std::string& Key);
  // The state name that reads as Value, as the name's own bytes; Value's
  // UTF-8 bytes when no state reads so.
  std::string StateNameBytes(const std::u16string& Value);
  void BuildSubNames();
  void BuildDisplayNames();
  void AddAppearanceStates(TPDFDictionary* AP, int32_t KidIndex);

  std::unique_ptr<TTrelliqStringList> FSubNames;
  std::unique_ptr<TTrelliqStringList> FDisplayNames;
  double FLeft = 0.0;
  double FTop = 0.0;
  double FWidth = 0.0;
  double FHeight = 0.0;
  double FLW = 0.0;
  std::u16string FTitle;
  int32_t FPage = -1;
  bool FGotSubNames = false;
  bool FGotDisplayNames = false;
  TPDFFieldType FFieldType = ftUnknown;
  TPDFFindObjectEvent FOnFindObject;
  bool FMergedAnnot = false;
  TPDFDictionary* FAnnotDict = nullptr;
  TPDFIndRef* FAnnotRef = nullptr;
  bool FTemp = false;
  TPDFInheritanceMemo* FMemo = nullptr;
};
