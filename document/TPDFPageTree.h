#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/PDFPageTreeEvents.h"
#include "syntax/objects/TPDFScratchClient.h"
#include "syntax/trees/TPDFDimension.h"

class TPDFAnnots;
class TPDFArray;
class TPDFDictionary;
class TPDFField;
class TPDFFont;
class TPDFImage;
class TPDFIndRef;
class TPDFObject;
class TPDFPainter;
class TPDFStream;
class TPDFStructure;

// Fonts the document made and owns; the page tree borrows the list.
using TPDFFontList = std::vector<std::unique_ptr<TPDFFont>>;

// The pages of one document: counts them, finds page n in the /Pages tree
// and keeps one page selected with its content streams (its layers, one of
// them current), its annotation list and its measured size.
class TPDFPageTree final : public TPDFScratchClient {
public:
  // The layer marker: /LC /wGnB in a content stream's dictionary.
  static constexpr const char* kLayerMarkKey = "LC";
  static constexpr const char* kLayerMarkName = "wGnB";
  // A marked last layer larger than this still gets a fresh layer.
  static constexpr int64_t kMaxReusedLayerSize = 500000;

  // A tree over APages (nullptr: a document without pages); selects page 1.
  explicit TPDFPageTree(TPDFDictionary* APages, TPDFFontList* AIncludedFonts = nullptr);
  ~TPDFPageTree();
  TPDFPageTree(const TPDFPageTree&) = delete;
  TPDFPageTree& operator=(const TPDFPageTree&) = delete;

  // ---- Pages and selection --------------------------------------------------
  int32_t GetPageCount();
  int32_t PageCount() { return GetPageCount(); }
  // Page PageNum's dictionary, nullptr when there is none; selects nothing.
  TPDFDictionary* GetPage(int32_t PageNum);
  int32_t Page() const { return FPage; }
  void SetPage(int32_t Value);
  // Selects page Value for reading its annotations: SetPage without the
  // content layers it sets up for drawing, which no annotation reader sees.
  void ViewPageAnnotations(int32_t Value);
  TPDFDictionary* ThisPage() const { return FPageDict; }
  // The page number of a page reference, 0 when it names no page.
  int32_t FindPage(TPDFIndRef* PageRef);
  // The smallest n whose GetPageRef(n) has PageRef's numbers, 0 when none;
  // from a map built by one walk and kept until the tree changes.
  int32_t FindPageInTree(const TPDFIndRef* PageRef);
  // Whether the dictionary of a reference FindPageInTree numbers has /Kids
  // of its own; false for one it numbers no page.
  bool PageHasKids(const TPDFIndRef* PageRef);
  // A new reference to the selected page, nullptr when it has none.
  TPDFIndRef* PageRef();
  // The /Kids entry through which page PageNumber was reached (not a copy);
  // nullptr when there is no such page.
  TPDFIndRef* GetPageRef(int32_t PageNumber);
  TPDFIndRef* CreatePageRef(int32_t PageNum);
  // The /Kids entry of every page the lookup can reach, each page once, in
  // page order; one walk, whatever /Count claims.
  std::vector<TPDFIndRef*> PageRefsInOrder();
  TPDFArray* KidsArray() const;
  // Whether an entry of a flat tree's /Kids (as many entries as /Count) is
  // taken as a page itself rather than walked for one.
  static bool IsFlatPage(const TPDFDictionary* Dict);
  void ForgetPages();
  void Decrypt();

  // ---- Scratch spans of the arena (told by the document) -------------------------
  // Pages found in a span are forgotten with it, and so is the selection
  // when the selected page lies in it.
  void ScratchBegun() override;
  bool CanReleaseScratch() override;
  void ReleasingScratch() override;
  void ScratchEnded() override;

  TPDFStructure* Structure() const { return FStructure; }
  TPDFDictionary* PagesDict() const { return FPagesDict; }
  TPDFDictionary* ParentNode() const { return FParentNode; }
  TPDFAnnots* Annots() const { return FAnnots.get(); }
  TPDFPainter* Painter() const { return FPainter.get(); }
  TPDFFontList* IncludedFonts() const { return FIncludedFonts; }
  bool CanDraw() const { return FCanDraw; }
  bool UseUnsafeLayers() const { return FUseUnsafeLayers; }
  void SetUseUnsafeLayers(bool Value) { FUseUnsafeLayers = Value; }

  TPDFPageAccessEvent OnPageAccess;
  TPDFDecryptEvent OnDecrypt;
  TPDFDeleteObjEvent OnDeleteObj;
  TFindPageEvent OnFindPage;

  // Numbers of the last /Kids reference a lookup visited (or of the last
  // placeholder page made).
  int32_t PageObjNum = 0;
  int32_t PageGenNum = 0;
  double DefaultPageWidth = 0.0;
  double DefaultPageHeight = 0.0;

  // ---- Geometry of the selected page -----------------------------------------
  double GetPageWidth();
  double GetPageHeight();
  double PageWidth() { return GetPageWidth(); }
  double PageHeight() { return GetPageHeight(); }
  void SetPageWidth(double Value);
  void SetPageHeight(double Value);
  void GetDefaultPageSize();
  void SetCropBox(double Left, double Top, double Width, double Height);
  // 1: the page has the box; 2: it inherits it; 0: neither.
  int32_t HasPageBox(const std::string& BoxName);
  int32_t RemovePageBox(const std::string& BoxName);
  double PageBoxProperties(const std::string& BoxName, TPDFDimension Dimension);
  void SetPageBoxProperties(const std::string& BoxName, double Left, double Top, double Width, double Height);
  double GetUserUnit() const;
  double UserUnit() const { return GetUserUnit(); }
  void SetUserUnit(double Value);
  int32_t GetViewPortCount() const;
  TPDFDictionary* GetViewPort(int32_t Index) const;
  // Copies inherited attributes into the page itself.
  void CloneResources(bool AllBoxes);

  // ---- Content layers of the selected page ------------------------------------
  int32_t GetLayerCount() const { return static_cast<int32_t>(FPageContent.size()); }
  int32_t LayerCount() const { return GetLayerCount(); }
  int32_t Layer() const { return FLayer; }
  void SetLayer(int32_t Value);
  // The new (now current) layer's number, 0 when none was added.
  int32_t NewLayer();
  bool MoveLayer(int32_t FromPos, int32_t ToPos);
  bool DeleteLayer();
  bool CombineLayers();
  // Whether the current layer carries the layer marker.
  bool TrelliqLayer() const;
  void SetContent(const std::string& S);
  void Compress();
  // The layers in /Contents order; the arena owns them.
  const std::vector<TPDFStream*>& PageContent() const { return FPageContent; }

  // ---- Resources of the selected page (TPDFPageTreeResources.cpp) -----------
  // The page's /Resources, else its parent node's (shared), else a new empty
  // one on the page; nullptr without a selected page.
  TPDFDictionary* GetResources();
  TPDFDictionary* Resources() { return GetResources(); }
  void UseFont(TPDFFont* Font);
  void UseImage(TPDFImage* Image);
  void UseXObject(const std::string& XOName, TPDFIndRef* XObjectRef);
  // Resources nullptr: the page's.
  void UseGS(const std::string& GSName, TPDFIndRef* GS, TPDFDictionary* Resources);
  void UseColorSpace(const std::string& CSName, TPDFIndRef* CS);
  void UsePattern(const std::string& CSName, TPDFIndRef* CS);
  void UseShading(const std::string& CSName, TPDFIndRef* CS);
  // The resource name the group is entered under; empty without resources.
  std::string UseOCG(TPDFIndRef* OCGRef);
  void UseField(TPDFField* Field);
  void ReleaseField(TPDFField* Field);
  void ReleaseFieldFromPage(TPDFField* Field, TPDFIndRef* PageRef);
  bool ReplaceImage(TPDFImage* OriginalImage, TPDFImage* NewImage);
  // Report lines (CR LF each) of the colour spaces the page's resources use.
  std::string FindColorSpaces(int32_t Options);
  void SetThumb(TPDFIndRef* ImageRef);
  void SetPageTransparencyGroup(const std::string& CS, bool IsolateFlag, bool KnockoutFlag);

  // Page numbers and the /Kids entries that reach them, in rising page order,
  // each number once.
  using TNumberedPages = std::vector<std::pair<int64_t, TPDFIndRef*>>;

private:
  // SetPage's steps: the page's dictionary and annotations (false when
  // there is no such page), then its content layers.
  bool SelectPageDict(int32_t Value);
  void SetUpLayers();
  // Enters Name -> Ref in the category dictionary Category of Resources.
  void UseResource(TPDFDictionary* Resources, const std::string& Category, const std::string& Name, TPDFIndRef* Ref);
  void UseImageOnce(TPDFImage* Image, std::vector<const TPDFImage*>& Entered);
  void RemoveFieldWidgets(TPDFDictionary* Page, TPDFField* Field);

  // The drawing state's change handler.
  void PainterChange();
  // Loads Text into the drawing state without writing it back.
  void LoadPainter(const std::string& Text);
  TPDFObject* Resolve(TPDFObject* Obj) const;
  // The lookup of page PageNum below Kids with a running counter.
  TPDFDictionary* FindPageInKids(TPDFArray* Kids, int32_t PageNum);
  // Whether Node's /Count is the sum of what its /Kids claim; checked once
  // per node, so that lookups trust the counts only where they add up.
  bool CountsHold(const TPDFDictionary* Node, const TPDFArray* Kids);
  // One walk of the whole tree that ignores /Count; built on first need.
  void WalkPages();
  // From now on pages are numbered by the walk.
  void NumberByWalk();
  TPDFDictionary* WalkedPage(int32_t PageNum);
  void ForgetWalk();
  TPDFDictionary* MakePlaceholderPage();
  TPDFStream* NewLayerStream(bool Marked);
  TPDFIndRef* RegisterStream(TPDFStream* Stream);
  class TOtherPagesContent;
  // What the pages of the tree other than the selected one list as content.
  TOtherPagesContent OtherPagesContent();
  // Page numbers to the /Kids entries the lookup reaches them through.
  TNumberedPages PagesByNumber();
  void BuildPageNumbers();
  // The first /MediaBox on the page or up its /Parent chain.
  TPDFArray* FindMediaBox() const;
  double MeasureBox(bool Width);
  // Inherited look-up of an entry, as stored; nullptr when none.
  TPDFObject* InheritedEntry(const std::string& Name, bool FollowOnce) const;

  TPDFIndRef* FPagePointer = nullptr;
  TPDFArray* FPagePointerArray = nullptr;
  int32_t FLayer = 0;
  TPDFStructure* FStructure = nullptr;
  TPDFDictionary* FPagesDict = nullptr;
  int32_t FPage = 0;
  TPDFDictionary* FParentNode = nullptr;
  TPDFDictionary* FPageDict = nullptr;
  std::vector<TPDFStream*> FPageContent;
  std::unique_ptr<TPDFPainter> FPainter;
  bool FCanDraw = false;
  TPDFFontList* FIncludedFonts = nullptr;
  double FPageWidth = 0.0;
  double FPageHeight = 0.0;
  bool FUseUnsafeLayers = false;
  std::unique_ptr<TPDFAnnots> FAnnots;
  bool LayersCombined = false;
  bool GotPageWidth = false;
  bool GotPageHeight = false;
  // Pages found so far by number; grows with the pages really found, never
  // to the size /Count claims.
  std::map<int32_t, TPDFDictionary*> FKnownPages;
  // Numbers entered in FKnownPages since a scratch span began.
  std::vector<int32_t> FKnownSince;
  bool FLogKnown = false;
  // Object and generation numbers of a page reference (TPDFIndRef::NumbersKey)
  // to its smallest page number; built on first need. Hashed: a tree of many
  // pages is asked once per page.
  std::unordered_map<uint64_t, int32_t> FPageNumbers;
  bool FPageNumbersBuilt = false;
  // Keys of the numbered references whose dictionary has /Kids; few or none.
  std::unordered_set<uint64_t> FPagesWithKids;
  // A /Kids entry the walk found a page through, and the node holding it.
  struct TWalkedPage {
    TPDFArray* Kids;
    int32_t Index;
    TPDFDictionary* Parent;
  };
  std::vector<TWalkedPage> FWalked;
  std::unordered_set<uint64_t> FWalkedWithKids;
  bool FWalkBuilt = false;
  bool FWalkBuiltInSpan = false;
  // Set once the counts are found not to add up: lookups then read the walk.
  bool FNumberByWalk = false;
  // Set when a placeholder page is made: the lookup that made it answers
  // by the numbers from before it.
  bool FPlaceholderMade = false;
  std::unordered_set<const TPDFDictionary*> FCountsChecked;
  std::vector<const TPDFDictionary*> FCheckedSince;
};
