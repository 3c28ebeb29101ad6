#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class TPDFDocument;
class TPDFFont;
class TPDFImage;
class TStream;

// The document facade: one object per library call. It owns every document it
// holds (a blank one made at creation first), keeps the selected document and
// through it the selected page, image and font, the measurement unit and the
// last error code, and hands objects out as integer handles.
class TTrelliq {
public:
  // Handles are an object's index in the handle table plus this.
  static constexpr int32_t HandleBase = 0x58000000;

  // Error codes kept in FLastErrorCode.
  static constexpr int32_t ecNone = 0;
  static constexpr int32_t ecLoadFailed = 401;     // no usable PDF document
  static constexpr int32_t ecWrongPassword = 404;  // neither password matches

  TTrelliq();
  virtual ~TTrelliq();
  TTrelliq(const TTrelliq&) = delete;
  TTrelliq& operator=(const TTrelliq&) = delete;

  // --- Loading and errors
  // 1 when the file was loaded and selected, else 0 with 401 or 404 recorded.
  // Never raises.
  int32_t LoadFromFile(const std::u16string& FileName, const std::u16string& Password);
  // As LoadFromFile for a readable, seekable stream; a failure raised while
  // parsing reaches the caller.
  int32_t LoadFromStream(TStream& InStream, const std::u16string& Password);
  // The last error code; reading it clears it.
  int32_t LastErrorCode();

  // --- Selection, units, pages
  int32_t SelectDocument(int32_t DocumentID);
  // 1 when PageNumber is selected afterwards; otherwise the current page stays.
  int32_t SelectPage(int32_t PageNumber);
  // 0 points, 1 millimetres, 2 inches; any other value counts as points. Always 1.
  int32_t SetMeasurementUnits(int32_t MeasurementUnits);
  double PageWidth();
  double PageHeight();
  int32_t PageCount();
  int32_t ContentStreamCount();

  // --- Fonts
  int32_t FindFonts();
  // Index counts from 1; 0 when there is no such font.
  int32_t GetFontID(int32_t Index);
  int32_t SelectFont(int32_t FontID);
  int32_t SelectedFont();
  std::u16string FontName();
  int32_t GetFontIsEmbedded();
  int32_t HasFontResources();
  int32_t AddStandardFont(int32_t StandardFontID);
  double GetTextSize();
  int32_t SetTextSize(double TextSize);

  // --- Security: the code of one security-information item of the selected
  // document (facade/SecurityInfoCodes.h).
  int32_t SecurityInfo(int32_t SecurityItem);

  // --- Queries of outlines, attachments, forms and annotations (TTrelliqQueries.cpp)
  int32_t OutlineCount();
  int32_t EmbeddedFileCount();
  int32_t FormFieldCount();
  int32_t AnnotationCount();
  // Index counts from 1 on the selected page; empty when absent.
  std::u16string GetAnnotStrProperty(int32_t Index, int32_t Tag);

  // The selected document; never null once constructed.
  TPDFDocument* SelectedDocument() const { return FSelDoc; }
  TPDFImage* SelectedImage() const { return FSelImage; }
  int32_t DocumentCount() const { return static_cast<int32_t>(FDocs.size()); }

protected:
  using THandleTarget = std::variant<TPDFDocument*, TPDFFont*>;

  // Registers an object once and answers its handle; 0 for none.
  int32_t CastToID(THandleTarget Object);
  // The object a handle names; bits 0x20000000 and 0x80000000 are not tested.
  const THandleTarget* CastFromID(int32_t ID) const;
  TPDFDocument* DocumentFromID(int32_t ID) const;
  TPDFFont* FontFromID(int32_t ID) const;
  void EnsureTextFont();

  std::vector<std::unique_ptr<TPDFDocument>> FDocs;
  TPDFDocument* FSelDoc = nullptr;
  TPDFImage* FSelImage = nullptr;
  TPDFFont* FSelFont = nullptr;
  int32_t FLastErrorCode = ecNone;
  std::u16string FTempPath;
  // The handle table does not own what it names.
  std::vector<THandleTarget> FIntCasts;
  std::unordered_map<const void*, int32_t> FHandleIndex;
  int32_t FDefaultDecodeMode = 2;
  bool FNeedCoUninit = false;
};
