#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/TPDFKeywordIndex.h"
#include "document/TPDFPageTree.h"
#include "document/TPDFSecurityHandler.h"
#include "document/TPDFStdFont.h"
#include "document/TPDFXRefEntry.h"
#include "document/TPDFStorageMode.h"
#include "document/TYztLoadResult.h"
#include "platform/TByteBuffer.h"
#include "platform/THugePageAllocator.h"
#include "platform/TFixedSizePool.h"
#include "syntax/lists/TYztSortedUniqueIntegerList.h"
#include "syntax/objects/TPDFScratchClient.h"

class TPDFArray;
class TPDFNumeric;
class TPDFDictionary;
class TPDFFont;
class TPDFForm;
class TPDFImage;
class TVelmoraPDFLibraryXMP;
class TPDFIndObj;
class TPDFIndRef;
class TPDFObject;
class TPDFObjectStream;
class TPDFPageTree;
class TPDFStream;
class TPDFStructure;
class TPDFToUnicodeCache;
class TStream;
class TTrelliqStringList;

// One PDF document in memory: the whole file's bytes, the arena of its
// objects, the cross-reference table, one record per indirect object, the
// trailer and the page tree. Features add their methods in their own groups
// below, each defined in document/TPDFDocument<Feature>.cpp.
// A scratch span over the document's arena also forgets the records parsed
// in it and takes back those added in it, so that a walk over a large file
// can look at one part after another without keeping them all.
class TPDFDocument final : private TPDFScratchClient {
public:
  // Deepest chain of parses that need another object parsed first (an
  // indirect /Length, a member's object stream); deeper, the object asked
  // for counts as missing.
  static constexpr int32_t kMaxNestedParse = 32;
  // Total decoded bytes of the object streams one document keeps.
  static constexpr int64_t kObjectStreamBudget =
      sizeof(void*) >= 8 ? int64_t{1} << 30 : int64_t{256} << 20;
  // Highest object number a new indirect object takes from "highest + 1".
  static constexpr int32_t kMaxNewObjNum = 2147483646;

  // ---- Construction and state ------------------------------------------
  TPDFDocument();
  ~TPDFDocument();
  TPDFDocument(const TPDFDocument&) = delete;
  TPDFDocument& operator=(const TPDFDocument&) = delete;

  TPDFStructure* Structure() const { return FStructure.get(); }
  // The whole file, byte for byte.
  std::string_view Source() const { return FSource; }
  int64_t SourceFileSize() const { return FSourceFileSize; }
  TPDFDictionary* Trailer() const { return FTrailer; }
  TPDFPageTree* PageTree() const { return FPageTree.get(); }
  const std::string& Version() const { return FVersion; }
  bool Linearized() const { return FLinearized; }
  bool Repaired() const { return FRepaired; }
  bool NoPagesDict() const { return FNoPagesDict; }
  int32_t MaxObjNum() const { return FMaxObjNum; }
  int32_t DecodeMode() const { return FDecodeMode; }
  void SetDecodeMode(int32_t Value) { FDecodeMode = Value; }
  double Scale() const { return FScale; }
  void SetScale(double Value) { FScale = Value; }
  bool UseUnsafeLayers() const { return FUseUnsafeLayers; }
  void SetUseUnsafeLayers(bool Value);
  bool Changed() const { return FChanged; }
  bool UserModDate() const { return FUserModDate; }
  void SetUserModDate(bool Value) { FUserModDate = Value; }
  int32_t Origin() const { return FOrigin; }
  void SetOrigin(int32_t Value) { FOrigin = Value; }
  int32_t CompressImages() const { return FCompressImages; }
  void SetCompressImages(int32_t Value) { FCompressImages = Value; }
  int32_t CompressFonts() const { return FCompressFonts; }
  void SetCompressFonts(int32_t Value) { FCompressFonts = Value; }
  int32_t UseExistingFonts() const { return FUseExistingFonts; }
  void SetUseExistingFonts(int32_t Value) { FUseExistingFonts = Value; }
  // PDF/A mode may still be set: only on a document not loaded from a file.
  bool PDFAModePossible() const { return FPDFAModePossible; }
  const std::u16string& SourceFileName() const { return FSourceFileName; }
  void SetSourceFileName(const std::u16string& Value) { FSourceFileName = Value; }

  // ---- Opening a file ----------------------------------------------------
  TYztLoadResult LoadFromStream(TStream& InStream, const std::u16string& Password);
  TYztLoadResult LoadFromString(const std::string& ASource, const std::u16string& Password);
  // Opens the file read-only with other writers locked out; a file that
  // cannot be opened raises the platform's file error.
  TYztLoadResult LoadFromFile(const std::u16string& FileName, const std::u16string& Password);

  // Cross-reference data as read (or rebuilt).
  const THugeVector<TPDFXRefEntry>& XRefTable() const { return FXRefTable; }
  int32_t XRefTableIndex() const { return FXRefTableIndex; }
  const std::vector<int64_t>& XRefPosList() const { return FXRefPosList; }
  // Offset of the first section read, -1 when reading failed.
  int64_t XRefPos() const { return FXRefPos; }

  // ---- Indirect objects and the object index -----------------------------
  // The record of object ObjNum (the generation is not compared); nullptr
  // when there is none.
  TPDFIndObj* FindObj(int32_t ObjNum, int32_t GenNum = 0) const;
  int32_t GetObjCount() const { return static_cast<int32_t>(FIndObjList.size()); }
  int32_t ObjCount() const { return GetObjCount(); }
  // Records in list order (file order after loading).
  TPDFIndObj* IndObj(int32_t Index) const;
  // The record's value becomes NewObject (not freed, not made indirect).
  void ReplaceObj(int32_t ObjNum, int32_t GenNum, TPDFObject* NewObject);
  // Parses every record not yet parsed.
  void CheckObjects();
  bool GetObjectDecodeError(int32_t ObjNum);
  std::string GetObjectSource(int32_t ObjNum);
  void SetObjectSource(int32_t ObjNum, const std::string& NewObjectSource);
  std::string IndObjects() const;
  std::u16string IndObjSummary() const;
  // The source text of one object, object-stream members included.
  std::string ExtractObjectSource(TPDFIndObj& IndObj);
  // 0 for a compact member or an unknown offset, else the header's offset.
  int64_t ObjectPosition(const TPDFIndObj& IndObj) const;
  // Writes every record back as text and drops its object.
  void Compact();
  // The value of object ObjNum for a parse that needs it first (an indirect
  // /Length, a member's object stream); nullptr when there is none or the
  // nesting is exhausted.
  TPDFObject* NestedObject(int32_t ObjNum);
  // The value of object ObjNum as a reference to it finds it, except that a
  // dictionary first parsed by this call leaves out the entries of Keys:
  // their values are read past, not made. For a caller that reads nothing
  // of those entries and lets the object go in a scratch span; a stream
  // keeps its whole dictionary. Keys never names Length.
  TPDFObject* SkimObj(int32_t ObjNum, std::span<const std::string_view> Keys);
  // The keys whose values a parse of Rec leaves out; empty but for the
  // record SkimObj is parsing.
  std::span<const std::string_view> SkippedKeysFor(const TPDFIndObj* Rec) const {
    return Rec == FSkimmed ? FSkimKeys : std::span<const std::string_view>();
  }

  // ---- Creating objects ---------------------------------------------------
  // Registers Obj as a new indirect object (generation 0).
  TPDFIndObj* AddIndObj(TPDFObject* Obj, bool RebuildIndex = true);
  TPDFIndRef* NewObjRef(TPDFObject* AObj);
  TPDFIndRef* NewEmptyDictRef();
  int32_t CreateNewObject();
  // Removes (and frees) the first record with both numbers.
  void DeleteIndObj(int32_t ObjNum, int32_t GenNum);
  // A new stream of S uncompressed with D (when it parses) as dictionary;
  // answers its object number.
  int32_t NewStream(const std::string& D, const std::string& S);
  void ReserveIndObj(int32_t Count);

  // ---- Catalog and pages --------------------------------------------------
  // The trailer's /Root; a missing or broken one is replaced by a new empty
  // catalog.
  TPDFDictionary* GetRootDict();
  TPDFDictionary* RootDict() { return GetRootDict(); }
  // The root pages node, nullptr when there is no usable one.
  TPDFDictionary* GetPagesDict();
  TPDFDictionary* PagesDict() { return GetPagesDict(); }
  int32_t GetPageCount() const;
  int32_t PageCount() const { return GetPageCount(); }

  // ---- Security (TPDFDocumentSecurity.cpp) --------------------------------
  // The standard security handler with the facts it read (encryption state,
  // key length, algorithm, revision, permissions, which password matched).
  TPDFSecurityHandler& Security() { return FSecurity; }
  // The password phase of opening a file whose trailer has /Encrypt: checks
  // the empty and the given password, decrypts a file without /ID. Answers
  // lrWrongPassword when neither password matches, else lrOkay.
  TYztLoadResult CheckOpenPasswords(const std::u16string& Password);
  // Whether objects of this document are to be decrypted as they are read.
  bool CanDecrypt();
  // The key for one object's strings and streams; empty for none.
  std::string ObjectKey(int32_t ObjNum, int32_t GenNum);
  // Decrypts the strings and stream data of Obj (and what it holds) in place.
  void DecryptObjectTree(const std::string& Key, TPDFObject* Obj);
  // The page tree's decrypt request: object ObjNum and every object it
  // refers to, each once.
  void DecryptObjectByNumber(int32_t ObjNum, int32_t GenNum);
  // Decrypts the whole document in memory and removes /Encrypt; the facts
  // read before stay, nothing is decrypted again. False when no password
  // matched.
  bool Decrypt();
  // Parses every indirect object outside object streams; failures of single
  // objects are ignored.
  void LoadAllObjects(bool Recode);
  // Forgets the encryption values (part of clearing the document).
  void ClearSecurityState();
  void CheckPasswords(const std::u16string& Password) { FSecurity.CheckPasswords(Password); }
  TPDFEncrypted GetEncrypted() { return FSecurity.GetEncrypted(); }
  TPDFEncrypted Encrypted() { return FSecurity.GetEncrypted(); }
  int32_t EncryptionStrength() { return FSecurity.EncryptionStrength(); }
  int32_t EncryptionAlgorithm() { return FSecurity.EncryptionAlgorithm(); }
  bool EncryptionAcroX() { return FSecurity.EncryptionAcroX(); }
  bool HasUserPassword() { return FSecurity.HasUserPassword(); }
  bool HasOwnerPassword() { return FSecurity.HasOwnerPassword(); }
  uint32_t PermissionsKey() const { return FSecurity.PermKey(); }
  bool IsUserPassword() const { return FSecurity.IsUserPassword(); }
  bool IsOwnerPassword() const { return FSecurity.IsOwnerPassword(); }
  bool UserPasswordBlank() const { return FSecurity.UserPasswordBlank(); }
  bool OwnerPasswordBlank() const { return FSecurity.OwnerPasswordBlank(); }
  // The trailer's /ID, made when it is not an array.
  TPDFArray* GetID() { return FSecurity.GetID(); }
  // Element Part of /ID as bytes, or as upper-case hex when Options is 1.
  std::string GetDocID(int32_t Part, int32_t Options) { return FSecurity.GetDocID(Part, Options); }

  // ---- Page walking (TPDFDocumentPages.cpp) -------------------------------
  // The first page in tree order, nullptr when none is reached.
  TPDFDictionary* FirstPage();
  // The first page below Start, down the first kids.
  TPDFDictionary* FirstPageFrom(TPDFDictionary* Start);
  // What a walk over every page learns of the /Kids arrays it passes: the
  // first position of each reference in each, so that finding a page's place
  // costs no scan of a long flat array. Valid while those arrays stay unchanged.
  struct TKidsPositions {
    std::unordered_map<const TPDFArray*, std::unordered_map<uint64_t, int32_t>> First;
  };
  // The page after Start in tree order, nullptr after the last. A walk passes
  // the same Positions to every call.
  TPDFDictionary* NextPage(TPDFDictionary* Start, TKidsPositions* Positions = nullptr);
  // The smallest page number whose reference has PageRef's numbers, 0 when none.
  int32_t FindPage(TPDFIndRef* PageRef);
  // How many pages come before the page Ref names.
  int32_t GetPageFromRef(TPDFIndRef* Ref);
  // Key on Start or its nearest ancestor (one reference followed), nullptr when none.
  TPDFObject* GetPageInheritedValue(TPDFDictionary* Start, const std::string& Key);
  // The selected page's inherited /Rotate, 0 when none.
  int32_t PageRotation();
  bool RotatePage(int32_t PageRotation);
  // Rebuilds the /Pages tree with at most 10 kids per node.
  void BalancePageTree();
  // Gives each page its own copy of a content stream that pages share.
  bool RemoveSharedLayers();

  // ---- Fonts (TPDFDocumentFonts.cpp) --------------------------------------
  // Adds the font dictionaries among the indirect objects that are not in the
  // list yet; answers how many it met (Type0 wrappers, which are not kept,
  // included: their descendants are fonts of their own).
  int32_t FindFonts();
  int32_t GetFontCount() const { return static_cast<int32_t>(FFonts.size()); }
  int32_t FontCount() const { return GetFontCount(); }
  // FontIndex counts from 0; nullptr outside the list.
  TPDFFont* GetFont(int32_t FontIndex) const;
  TPDFFont* Font(int32_t FontIndex) const { return GetFont(FontIndex); }
  bool IsFont(const TPDFFont* AFont) const;
  bool FontExists(int32_t ObjNum, int32_t GenNum) const;
  // PageNumber 0: any page (each page the tree holds, once) or the root /Pages
  // node has a /Font resource dictionary; otherwise that page alone.
  bool HasFontResources(int32_t PageNumber);
  // Font creation: the new font (kept in the list) or nullptr.
  TPDFFont* NewStdFont(TPDFStdFont StdFont);
  TPDFFont* NewTrueTypeFont(const std::u16string& FontName, bool Embed, bool Force, bool LoadKernPairs);
  TPDFFont* NewTrueTypeFontFromStream(TStream& Source);
  TPDFFont* NewType1Font(const std::u16string& FileName);
  TPDFFont* NewOpenTypeFont(TStream& Source);
  TPDFFont* NewSubsettedFont(const std::u16string& FontName, int32_t CharSet, const std::u16string& SubsetChars);
  TPDFFont* NewSubsettedTrueTypeFont(const std::u16string& FontName, const std::u16string& SubsetChars,
                                     int32_t Options);
  TPDFFont* NewCJKFont(int32_t CJKFontID);
  // The form's standard-font request: makes standard font StandardFontID (0
  // to 13, another ID counts as 4) under its short form name, enters it in
  // the form's default resources and answers its reference.
  TPDFIndRef* StandardFont(int32_t StandardFontID);
  // Options below 10: standard fonts in place of TrueType/Type1 fonts whose
  // names are aliases of one (1 also drops /ToUnicode and subset widths);
  // 10: removes the embedded program of such fonts.
  void ReplaceFonts(int32_t Options);
  void AddDefaultHTMLFonts();
  void SetHTMLFonts();
  void SetHTMLFont(const std::string& FontSet, int32_t Index, TPDFFont* AFont);
  TPDFFont* GetHTMLFont(int32_t Index) const;
  bool SetHTMLOption(const std::string& OptionName, const std::string& OptionValue);
  const std::vector<std::string>& HTMLEquivalentTags() const { return FHTMLEquivalentTags; }
  void SetNoEmbedFontList(const TTrelliqStringList& FontList);
  void ClearNoEmbedFontList();
  const std::vector<std::string>& NoEmbedFontList() const { return FNoEmbedFontList; }

  // ---- Information and catalog entries (TPDFDocumentInfo.cpp) ------------
  // A blank one-page document replaces everything; always true.
  bool CreateBlank();
  // The trailer's /Info; a missing one is made (also by the readers below).
  TPDFDictionary* GetInfoDict();
  TPDFDictionary* InfoDict() { return GetInfoDict(); }
  // A string's raw bytes or a stream's decoded data; empty otherwise.
  std::string GetRawInfo(const std::string& Key);
  std::u16string GetInfo(const std::string& Key);
  // Also mirrored into the XMP packet ("dc:subject" only there).
  void SetInfo(const std::string& Key, const std::u16string& Value, TPDFStorageMode Mode);
  void SetRawInfo(const std::string& Key, const std::string& Value, TPDFStorageMode Mode);
  void RemoveInfo(const std::string& Key);
  // Custom keys, each in double quotes, separated by ",".
  std::string GetInfoKeys();
  std::string GetRawCatalogInfo(const std::string& Key);
  std::u16string GetCatalogInfo(const std::string& Key);
  void SetCatalogInfo(const std::string& Key, const std::u16string& ValueW, TPDFStorageMode Mode);
  // Nothing on an encrypted document; an empty value removes the key.
  void SetRawCatalogInfo(const std::string& Key, const std::string& Value, TPDFStorageMode Mode);
  // Custom catalog keys, each in double quotes and followed by ",".
  std::string GetCatalogKeys();
  std::string GetMetadata();
  void SetMetadata(const std::string& NewXMP);
  std::u16string GetXMPInformation(const std::u16string& Key, const std::u16string& Delimiter);
  bool SetXMPInformation(const std::u16string& Key, const std::u16string& Value, const std::u16string& Delimiter);
  bool IsTaggedPDF();
  void SetMarkInfo(bool NewMarkInfo);
  // Only 2, and only before any file was loaded.
  bool SetPDFAMode(int32_t NewMode);
  int32_t PDFAMode() const { return FPDFAMode; }
  // The one sRGB output intent of PDF/A; ColorSpace is not used.
  void AddOutputIntent(const std::string& ColorSpace);
  // The XMP object once made, else nullptr.
  TVelmoraPDFLibraryXMP* XMP() const { return FXMP.get(); }

  // ---- Images (TPDFDocumentImages.cpp) ------------------------------------
  // The document's image list; empty after loading until images are searched.
  int32_t ImageCount() const;
  // nullptr out of range.
  TPDFImage* Image(int32_t Index) const;

  // ---- Outlines (TPDFDocumentOutlines.cpp) --------------------------------
  // Items are named by references to their dictionaries; nullptr is none.
  // The outline root, made when the catalog has no usable one.
  TPDFIndRef* GetOutlinesRef();
  int32_t OutlineCount();
  // Index counts from 1 in walk order (an item, its children, its next sibling).
  TPDFIndRef* GetOutlineFromIndex(int32_t Index);
  TPDFIndRef* FirstOutline();
  TPDFIndRef* FirstChildOutline(TPDFIndRef* OutlineRef);
  TPDFIndRef* NextOutline(TPDFIndRef* OutlineRef);
  TPDFIndRef* PrevOutline(TPDFIndRef* OutlineRef);
  TPDFIndRef* ParentOutline(TPDFIndRef* OutlineRef);
  // ParentRef nullptr: the outline root.
  TPDFIndRef* NewOutline(TPDFIndRef* ParentRef, const std::u16string& Title, int32_t DestPage, double DestPosition);
  TPDFIndRef* NewStaticOutline(TPDFIndRef* ParentRef, const std::u16string& Title);
  bool RemoveOutline(TPDFIndRef* OutlineRef);
  // Refuses (changing nothing) a sibling that is no item, the item itself or
  // one of its descendants.
  bool MoveOutline(TPDFIndRef* OutlineRef, TPDFIndRef* SiblingRef, bool Before);
  void OpenOutline(TPDFIndRef* OutlineRef);
  void CloseOutline(TPDFIndRef* OutlineRef);

  // ---- Embedded files and destinations (TPDFDocumentEmbedded.cpp) ---------
  // Index counts the string keys of the /EmbeddedFiles name tree from 1.
  TPDFDictionary* GetNamesEntry(const std::string& Key);
  int32_t EmbeddedFileCount();
  TPDFIndRef* GetEmbeddedFile(int32_t Index);
  TPDFStream* GetEmbeddedFileStream(int32_t Index, std::u16string& FileName, std::u16string& Title,
                                    std::u16string& Description);
  // Tags: 1 file name, 2 MIME type, 3 creation date, 4 modification date,
  // 5 title (integer: /Size), 6 (integer: /Size), 7 description.
  std::u16string GetEmbeddedFileStrProperty(int32_t Index, int32_t Tag);
  int32_t GetEmbeddedFileIntProperty(int32_t Index, int32_t Tag);
  std::string GetEmbeddedFileContentToString(int32_t Index);
  // A file specification with the file's bytes embedded; nullptr when the file
  // cannot be read.
  TPDFIndRef* MakeEmbeddedFileSpec(const std::u16string& FileName, const std::string& MIMEType);
  bool AttachFile(const std::string& Title, TPDFIndRef* EmbeddedFile);
  bool RemoveEmbeddedFile(int32_t Index);
  bool SetEmbeddedFileStrProperty(int32_t Index, int32_t Tag, const std::u16string& NewValue);
  void SetEmbeddedDescription(int32_t Index, const std::u16string& NewDescription);
  void SetEmbeddedFileName(int32_t Index, const std::u16string& NewFileName);
  void SetEmbeddedTitle(int32_t Index, const std::u16string& NewTitle);
  TPDFObject* GetNamedDestination(const std::string& DestName);
  TPDFArray* GetAnnotDest(TPDFIndRef* AnnotRef);
  // DestType 1 /XYZ, 2 /Fit, 3 /FitH, 4 /FitV, 5 /FitR, 6 /FitB, 7 /FitBH, 8 /FitBV.
  TPDFArray* CreateDestination(TPDFObject* TargetPage, int32_t Zoom, int32_t DestType, double Left, double Top,
                               double Right, double Bottom, bool CreateReference);
  bool NewNamedDestination(const std::string& Name, TPDFArray* Dest);
  std::string GetDestName(TPDFArray* Dest);

  // ---- Interactive form (TPDFDocumentForms.cpp) ----------------------------
  // Loads the form on first use; whether the document has one.
  bool HasFormData();
  void NewAcroForm();
  bool ReloadFormData();
  void ResetForm();
  TPDFForm* AcroForm() const { return FAcroForm.get(); }

private:
  friend class TPDFIndObj;

  // ---- Outlines --------------------------------------------------------------
  // Visits the outline root and its items in walk order, each reference once,
  // until Visit answers false.
  void WalkOutlines(const std::function<bool(TPDFIndRef*)>& Visit);
  void SetOutlineLink(TPDFIndRef* Item, const char* Key, TPDFIndRef* Value);
  void AdjustOutlineCounts(TPDFIndRef* Start, int32_t N, bool Insertion);
  TPDFIndRef* AddOutlineItem(TPDFIndRef* ParentRef, TPDFDictionary* Item);
  void UnlinkOutline(TPDFIndRef* OutlineRef, TPDFDictionary* Item, bool DropKids);
  bool OutlineIsWithin(TPDFIndRef* Candidate, TPDFIndRef* OutlineRef);

  // ---- Embedded files and destinations -------------------------------------------
  TPDFDictionary* EmbeddedFileSpec(int32_t Index, std::u16string* Title);
  // A reference to Obj, made an indirect object first when it is not one.
  TPDFIndRef* IndirectRefTo(TPDFObject* Obj);

  // ---- Fonts -------------------------------------------------------------------
  // Appends AFont and answers it; a builder that failed frees it and answers nullptr.
  TPDFFont* KeepFont(std::unique_ptr<TPDFFont> AFont, bool Built);
  std::unique_ptr<TPDFFont> MakeFont(bool Compress);
  // The /Font dictionary of a page's own /Resources, nullptr when none.
  static TPDFDictionary* PageFontResources(const TPDFDictionary* Page);
  void ReplaceFontsIn(TPDFDictionary* FontResources, int32_t Options);
  // Fonts point into the arena but touch nothing of it when they are freed.
  TPDFFontList FFonts;
  std::unique_ptr<TPDFToUnicodeCache> FToUnicodeCache;
  std::array<TPDFFont*, 4> FHTMLFont{};
  bool FHasDefaultHTMLFonts = false;
  std::vector<std::string> FHTMLEquivalentTags;
  std::vector<std::string> FNoEmbedFontList;
  // Look-ups of IsFont and FontExists, caught up with FFonts on each call:
  // FFonts only grows between clears, so the fonts from FFontIndexSize on
  // are the new ones; a shorter list or another first font means a clear.
  void SyncFontIndex() const;
  mutable std::unordered_set<const TPDFFont*> FFontSet;
  mutable std::unordered_set<uint64_t> FFontNumbers;
  mutable std::size_t FFontIndexSize = 0;
  mutable const TPDFFont* FFontIndexFirst = nullptr;

  // ---- Interactive form ------------------------------------------------------
  std::unique_ptr<TPDFForm> FAcroForm;
  bool FormSearched = false;

  // ---- Information and catalog entries ------------------------------------
  void EnsureXMP();
  // Whether the trailer has an /Encrypt entry: such a document's catalog
  // and metadata stream are not changed.
  bool HasEncryptEntry() const;
  std::unique_ptr<TVelmoraPDFLibraryXMP> FXMP;
  int32_t FPDFAMode = 0;

  // ---- Images ---------------------------------------------------------------
  std::vector<std::unique_ptr<TPDFImage>> FImages;

  // ---- Construction and state ------------------------------------------
  void InitDocument();
  void ClearDocument();
  // Binds the document's handlers to a new page tree and selects page 1.
  void BindPageTree(TPDFDictionary* PagesNode);

  // ---- Opening a file ----------------------------------------------------
  // Rebuild: take the table from the object headers whatever the file's
  // cross-reference data says.
  TYztLoadResult OpenSource(const std::u16string& Password, bool Rebuild = false);
  bool ReadHeaderVersion();
  bool LoadXRefTable(bool Rebuild = false);
  void XRefItem(int32_t O, int64_t N, int32_t G, char T);
  void XRefTrailer(const std::string& ATrailer);
  void XRefRead(int64_t Pos);
  void ReadLinearization();
  // The source changed: forget what was indexed over it.
  void SourceChanged();

  // ---- Scratch spans ---------------------------------------------------------
  void ScratchBegun() override;
  bool CanReleaseScratch() override;
  void ReleasingScratch() override;
  void ScratchEnded() override;
  void NoteRecordDecode(TPDFIndObj* Rec) {
    if (FScratch.Open) FScratch.Decoded.push_back(Rec);
  }
  void NoteRecordEdit() {
    if (FScratch.Open) FScratch.RecordsEdited = true;
  }
  // Takes the newest record off the list and the index.
  void DropLastRecord();
  // What the open span has to undo, and what must not have changed for it
  // to be undone.
  struct TScratchMarks {
    bool Open = false;
    std::vector<TPDFIndObj*> Decoded;
    bool RecordsEdited = false;
    size_t Records = 0;
    size_t Added = 0;
    int32_t MaxObjNum = 0;
    TPDFNumeric* Size = nullptr;
    double SizeValue = 0;
    size_t Fonts = 0;
    size_t Images = 0;
    size_t ObjectStreams = 0;
    const void* Form = nullptr;
    const void* XMP = nullptr;
    const void* Trailer = nullptr;
    const void* PageTree = nullptr;
  };
  TScratchMarks FScratch;

  // ---- Indirect objects and the object index -----------------------------
  void BuildIndObjList();
  void BuildIndObjIndex();
  // The arena's handlers.
  void LookupIndObj(int32_t ObjNum, int32_t GenNum, TPDFObject*& Obj);
  void RegisterNewIndObj(int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj);
  // The decoded object stream ObjStrNum, built on first use; nullptr when
  // that object is no usable object stream.
  TPDFObjectStream* ObjectStream(int32_t ObjStrNum);
  // The text of a compact member: the header's numbers and the member's
  // bytes, or an empty view when the member cannot be used.
  bool MemberText(TPDFIndObj& IndObj, std::string_view& Text, TPDFObjectStream*& Stream);
  TPDFKeywordIndex& SourceKeywords() { return FSourceKeywords; }

  // ---- Cross-reference data and object index -----------------------------
  TYztSortedUniqueIntegerList FXRefObjLoaded;
  THugeVector<TPDFXRefEntry> FXRefTable;
  int32_t FXRefTableIndex = 0;
  int64_t FXRefPos = -1;
  std::vector<int64_t> FXRefPosList;
  std::vector<std::unique_ptr<TPDFObjectStream>> FObjectStreams;
  int64_t FObjectStreamBytes = 0;

  // ---- Source, arena and indirect objects --------------------------------
  std::string FVersion;
  // The file's bytes, owned by FSourceBytes; a suffix of them once a junk
  // prefix before "%PDF-" is skipped.
  TByteBuffer FSourceBytes;
  std::string_view FSource;
  TPDFKeywordIndex FSourceKeywords;
  std::unique_ptr<TPDFStructure> FStructure;
  // Memory of the records below; declared first, so it outlives them.
  TFixedSizePool FRecordPool;
  THugeVector<std::unique_ptr<TPDFIndObj>> FIndObjList;
  // Object numbers of the records in ascending order, and each one's index
  // in FIndObjList; of equal numbers the later record comes first.
  THugeVector<int32_t> FIndObjIndex;
  THugeVector<int32_t> FIndObjKey;
  TPDFDictionary* FTrailer = nullptr;
  std::unique_ptr<TPDFPageTree> FPageTree;
  // Parses in progress that needed another object first.
  int32_t FParseDepth = 0;
  // The record SkimObj is parsing and the keys it leaves out.
  const TPDFIndObj* FSkimmed = nullptr;
  std::span<const std::string_view> FSkimKeys;

  // ---- Security -------------------------------------------------------------
  TPDFSecurityHandler FSecurity;

  // ---- Settings and flags ----------------------------------------------------
  bool FChanged = false;
  bool FUserModDate = false;
  bool FLinearized = false;
  double FScale = 1.0;
  int32_t FOrigin = 0;
  int32_t FCompressImages = 0;
  int32_t FCompressFonts = 0;
  int32_t FUseExistingFonts = 0;
  bool FUseUnsafeLayers = false;
  bool FNoPagesDict = false;
  int32_t FMaxObjNum = 0;
  bool FPDFAModePossible = true;
  int32_t FDecodeMode = 2;
  bool FRepaired = false;
  std::u16string FSourceFileName;
  int64_t FSourceFileSize = 0;
};
