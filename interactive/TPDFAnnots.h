#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "interactive/TFindPageEvent.h"
#include "interactive/TTagRecords.h"

class TPDFArray;
class TPDFDictionary;
class TPDFIndRef;
class TPDFObject;
class TPDFStream;

// The annotations of the selected page: readers of numbered properties (kept
// for the annotation analysed last) and setters that edit the annotation
// dictionaries in memory. Indexes are 0-based positions in the attached array.
class TPDFAnnots {
public:
  TPDFAnnots() = default;
  TPDFAnnots(const TPDFAnnots&) = delete;
  TPDFAnnots& operator=(const TPDFAnnots&) = delete;

  // Clear, then keep AAnnots (owned by its arena) as the page's array.
  void Attach(TPDFArray* AAnnots);
  void Clear();
  int32_t Count() const;
  TPDFArray* Annots() const { return FAnnots; }
  int32_t LastAnalysis() const { return FLastAnalysis; }

  void AnalyseAnnot(int32_t Index);
  int32_t GetIntegerProp(int32_t Tag) const;
  double GetDoubleProp(int32_t Tag) const;
  std::u16string GetStringProp(int32_t Tag) const;

  TPDFIndRef* GetAnnotRef(int32_t Index) const;
  TPDFArray* GetAnnotRect(int32_t Index) const;
  TPDFDictionary* GetAnnotAction(int32_t Index) const;
  TPDFObject* GetAnnotDest(int32_t Index) const;
  int32_t GetRotation(int32_t Index) const;
  int32_t GetAnnotQuadCount(int32_t Index) const;
  double GetAnnotQuadPoints(int32_t Index, int32_t QuadNumber, int32_t PointNumber) const;
  std::string AnnotSubtype(int32_t Index) const;
  bool AnnotHasParent(int32_t Index) const;
  std::u16string GetEmbeddedFileName(int32_t Index) const;
  std::string GetFile(int32_t Index) const;
  // Options 0: the decoded sound data; 1: a WAVE file; else empty.
  std::string GetSound(int32_t Index, int32_t Options) const;

  bool SetDoubleProp(int32_t Index, int32_t Tag, double NewValue);
  bool SetIntegerProp(int32_t Index, int32_t Tag, int32_t NewValue);
  bool SetIndRefProp(int32_t Index, int32_t Tag, TPDFIndRef* NewValue);
  bool SetStringProp(int32_t Index, int32_t Tag, const std::u16string& NewValue);
  bool SetRect(int32_t Index, double Left, double Top, double Width, double Height);
  void SetAnnotQuadPoints(int32_t Index, int32_t QuadNumber, double X1, double Y1, double X2, double Y2, double X3,
                          double Y3, double X4, double Y4);
  void SetRotation(int32_t Index, int32_t NewRotation);
  bool SetOCG(int32_t Index, TPDFIndRef* OCGRef);
  bool SetContents(int32_t Index, const std::string& C);
  bool SetBorderColor(int32_t Index, double Red, double Green, double Blue);
  bool SetBorderColorCMYK(int32_t Index, double C, double M, double Y, double K);
  bool SetMarkupAnnotStyle(int32_t Index, double Red, double Green, double Blue, double Transparency);
  bool SetBorderStyle(int32_t Index, double Width, const std::string& Style, double DashOn, double DashOff);

  TFindPageEvent OnFindPage;

  // The WAVE form of PDF sound samples: R samples a second, B bits, C
  // channels; empty when a header field cannot hold its value.
  static std::string MakeWave(const std::string& Samples, int64_t R, int64_t B, int64_t C);

private:
  TPDFDictionary* GetAnnotDict(int32_t Index) const;
  TPDFStream* GetSoundStream(int32_t Index) const;
  // Forgets the kept analysis, so the next read looks at the dictionary again.
  void ForgetAnalysis();
  // Annotation Index's dictionary (nullptr when none), the analysis forgotten
  // first because the caller changes it.
  TPDFDictionary* AnnotToEdit(int32_t Index);
  int32_t PositionOfRef(const TPDFIndRef* Ref);
  void AddInteger(int32_t Tag, int32_t Value);
  void AddDouble(int32_t Tag, double Value);
  void AddString(int32_t Tag, const std::u16string& Value);
  void AnalyseAction(TPDFDictionary* Action);
  void AnalyseColor(TPDFArray* Color);

  TPDFArray* FAnnots = nullptr;
  std::vector<TTagInteger> FIntegerProps;
  std::vector<TTagDouble> FDoubleProps;
  std::vector<TTagString> FStringProps;
  int32_t FLastAnalysis = -1;
  // Written form of each reference element to its first 1-based position,
  // built on first need for the attached array.
  std::unordered_map<std::string, int32_t> FRefPositions;
  bool FRefPositionsBuilt = false;
};
