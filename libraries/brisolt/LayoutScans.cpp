#include "libraries/brisolt/LayoutScans.h"

#include "libraries/frame/RawTextScan.h"

// The answer starts at 0 once Key occurs; each word that occurs anywhere in
// the text then sets its code, in table order, so the last one found decides.
struct TWordCode {
  const char* Word;
  int32_t Code;
};

template <std::size_t N>
static int32_t ScanKeyWords(const TRawText& Text, const char* Key,
                            const TWordCode (&Words)[N]) {
  if (!TextContains(Text, Key)) {
    return 0;
  }
  int32_t answer = 0;
  for (const TWordCode& w : Words) {
    if (TextContains(Text, w.Word)) {
      answer = w.Code;
    }
  }
  return answer;
}

int32_t ScanColourStyle(const TRawText& Text) {
  const std::string s =
      TrimControlAndBlank(CopyBehindMarker(Text, "/DEVICE", 4, true));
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

int32_t ScanPageLayout(const TRawText& Text) {
  static const TWordCode words[] = {
      {"SINGLEPAGE", 1}, {"ONECOLUMN", 2}, {"TWOCOLUMNLEFT", 3}, {"TWOCOLUMNRIGHT", 4}};
  return ScanKeyWords(Text, "/PAGELAYOUT", words);
}

int32_t ScanPageMode(const TRawText& Text) {
  // The slash keeps /NonFullScreenPageMode from reading as full screen.
  static const TWordCode words[] = {
      {"USENONE", 1}, {"USEOUTLINES", 2}, {"USETHUMBS", 3}, {"/FULLSCREEN", 4}};
  return ScanKeyWords(Text, "/PAGEMODE", words);
}

std::string ScanPDFA(const TRawText& Text) {
  if (!TextContains(Text, "<PDFAID:")) {
    return "0";
  }
  // The prefixed markers keep a PDF/UA part from being read as the PDF/A part.
  std::string part = CopyBehindMarker(Text, "PDFAID:PART>", 1, false);
  const std::string conformance = CopyBehindMarker(Text, "PDFAID:CONFORMANCE>", 1, false);
  if (part.empty() && conformance.empty()) {
    return "1";
  }
  if (part.empty()) {
    part = "1";
  }
  return "1;" + part + conformance;
}

std::string ScanPDFE(const TRawText& Text) {
  static const char* const markers[] = {" IMPORT3D ",   "3D MODEL",           "/TYPE/3DVIEW",
                                        "/TYPE/3DRENDERMODE", "/TYPE/3DNODE",
                                        "/TYPE/3DANIMATIONSTYLE"};
  for (const char* m : markers) {
    if (TextContains(Text, m)) {
      return "1";
    }
  }
  return "0";
}

std::string ScanPDFX(const TRawText& Text) {
  if (!TextContains(Text, "<PDFXID:") && !TextContains(Text, "<PDFX:")) {
    return "0";
  }
  std::string v = CopyBehindMarker(Text, ">PDF/X-", 4, true);
  std::size_t k = v.find('<');
  if (k == std::string::npos) {
    k = v.find(':');
  }
  // Without either character nothing of the copy is kept.
  v = k == std::string::npos ? std::string() : v.substr(0, k);
  return "1;" + (v.empty() ? std::string("1") : v);
}

std::string ScanPDFUA(const TRawText& Text) {
  if (!TextContains(Text, "PDFUAID:")) {
    return "0";
  }
  const std::string v = CutBefore(CopyBehindMarker(Text, "PDFUAID:PART>", 3, true), '<');
  return "1;" + (v.empty() ? std::string("1") : v);
}

std::string ScanPDFVT(const TRawText& Text) {
  if (!TextContains(Text, "<PDFVTID:")) {
    return "0";
  }
  std::string v = CutBefore(CopyBehindMarker(Text, ">PDF/VT-", 3, true), '<');
  v = CutBefore(v, v.find(':') != std::string::npos ? ':' : ' ');
  return "1;" + (v.empty() ? std::string("1") : v);
}

// One part of the ZUGFeRD answer: the element form first, then the attribute
// form, which replaces it when it occurs.
static std::string FERDPart(const TRawText& Text,
                            const std::string& Name, std::size_t Count) {
  std::string part;
  const std::string element = ":" + Name + ">";
  if (TextContains(Text, element)) {
    part = CutBefore(CopyBehindMarker(Text, element, Count, false), '<');
  }
  const std::string attribute = ":" + Name + "=\"";
  if (TextContains(Text, attribute)) {
    part = CutBefore(CopyBehindMarker(Text, attribute, Count, false), '"');
  }
  return part;
}

std::string ScanFERD(const TRawText& Text) {
  if (!TextContains(Text, "URN:FERD:PDFA") || !TextContains(Text, "CROSSINDUSTRYDOCUMENT")) {
    return "0";
  }
  return "1;" + FERDPart(Text, "CONFORMANCELEVEL", 20) + ";" +
         FERDPart(Text, "DOCUMENTTYPE", 20) + ";" +
         FERDPart(Text, "VERSION", 5);
}
