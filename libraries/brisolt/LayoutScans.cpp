#include "libraries/brisolt/LayoutScans.h"

#include "libraries/frame/RawTextScan.h"

// The answer starts at 0 once Key occurs; each word that occurs anywhere in
// the text then sets its code, in table order, so the last one found decides.
struct TWordCode {
  const char* Word;
  int32_t Code;
};

template <std::size_t N>
static int32_t ScanKeyWords(const std::string& UpperText, const char* Key,
                            const TWordCode (&Words)[N]) {
  if (!TextContains(UpperText, Key)) {
    return 0;
  }
  int32_t answer = 0;
  for (const TWordCode& w : Words) {
    if (TextContains(UpperText, w.Word)) {
      answer = w.Code;
    }
  }
  return answer;
}

int32_t ScanColourStyle(const std::string& RawText, const std::string& UpperText) {
  const std::string s =
      UpperCaseAscii(TrimControlAndBlank(CopyBehindMarker(UpperText, RawText, "/DEVICE", 4)));
  if (s.empty()) {
    return 0;
  }
  if (s == "RGB") {
    return 1;
  }
  if (s == "CMYK") {
    return 2;
  }
  if (s == "GRAY") {
    return 3;
  }
  return 4;
}

int32_t ScanPageLayout(const std::string& UpperText) {
  static const TWordCode words[] = {
      {"SINGLEPAGE", 1}, {"ONECOLUMN", 2}, {"TWOCOLUMNLEFT", 3}, {"TWOCOLUMNRIGHT", 4}};
  return ScanKeyWords(UpperText, "/PAGELAYOUT", words);
}

int32_t ScanPageMode(const std::string& UpperText) {
  // The slash keeps /NonFullScreenPageMode from reading as full screen.
  static const TWordCode words[] = {
      {"USENONE", 1}, {"USEOUTLINES", 2}, {"USETHUMBS", 3}, {"/FULLSCREEN", 4}};
  return ScanKeyWords(UpperText, "/PAGEMODE", words);
}

std::string ScanPDFA(const std::string& RawText, const std::string& UpperText) {
  if (!TextContains(UpperText, "<PDFAID:")) {
    return "0";
  }
  // The prefixed markers keep a PDF/UA part from being read as the PDF/A part.
  std::string part = CopyBehindMarker(UpperText, RawText, "PDFAID:PART>", 1);
  const std::string conformance = CopyBehindMarker(UpperText, RawText, "PDFAID:CONFORMANCE>", 1);
  if (part.empty() && conformance.empty()) {
    return "1";
  }
  if (part.empty()) {
    part = "1";
  }
  return "1;" + part + conformance;
}

std::string ScanPDFE(const std::string& UpperText) {
  static const char* const markers[] = {" IMPORT3D ",   "3D MODEL",           "/TYPE/3DVIEW",
                                        "/TYPE/3DRENDERMODE", "/TYPE/3DNODE",
                                        "/TYPE/3DANIMATIONSTYLE"};
  for (const char* m : markers) {
    if (TextContains(UpperText, m)) {
      return "1";
    }
  }
  return "0";
}

std::string ScanPDFX(const std::string& UpperText) {
  if (!TextContains(UpperText, "<PDFXID:") && !TextContains(UpperText, "<PDFX:")) {
    return "0";
  }
  std::string v = CopyBehindMarker(UpperText, UpperText, ">PDF/X-", 4);
  std::size_t k = v.find('<');
  if (k == std::string::npos) {
    k = v.find(':');
  }
  // Without either character nothing of the copy is kept.
  v = k == std::string::npos ? std::string() : v.substr(0, k);
  return "1;" + (v.empty() ? std::string("1") : v);
}

std::string ScanPDFUA(const std::string& UpperText) {
  if (!TextContains(UpperText, "PDFUAID:")) {
    return "0";
  }
  const std::string v = CutBefore(CopyBehindMarker(UpperText, UpperText, "PDFUAID:PART>", 3), '<');
  return "1;" + (v.empty() ? std::string("1") : v);
}

std::string ScanPDFVT(const std::string& UpperText) {
  if (!TextContains(UpperText, "<PDFVTID:")) {
    return "0";
  }
  std::string v = CutBefore(CopyBehindMarker(UpperText, UpperText, ">PDF/VT-", 3), '<');
  v = CutBefore(v, v.find(':') != std::string::npos ? ':' : ' ');
  return "1;" + (v.empty() ? std::string("1") : v);
}

// One part of the ZUGFeRD answer: the element form first, then the attribute
// form, which replaces it when it occurs.
static std::string FERDPart(const std::string& RawText, const std::string& UpperText,
                            const std::string& Name, std::size_t Count) {
  std::string part;
  const std::string element = ":" + Name + ">";
  if (TextContains(UpperText, element)) {
    part = CutBefore(CopyBehindMarker(UpperText, RawText, element, Count), '<');
  }
  const std::string attribute = ":" + Name + "=\"";
  if (TextContains(UpperText, attribute)) {
    part = CutBefore(CopyBehindMarker(UpperText, RawText, attribute, Count), '"');
  }
  return part;
}

std::string ScanFERD(const std::string& RawText, const std::string& UpperText) {
  if (!TextContains(UpperText, "URN:FERD:PDFA") || !TextContains(UpperText, "CROSSINDUSTRYDOCUMENT")) {
    return "0";
  }
  return "1;" + FERDPart(RawText, UpperText, "CONFORMANCELEVEL", 20) + ";" +
         FERDPart(RawText, UpperText, "DOCUMENTTYPE", 20) + ";" +
         FERDPart(RawText, UpperText, "VERSION", 5);
}
