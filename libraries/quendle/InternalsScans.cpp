#include "libraries/quendle/InternalsScans.h"

#include "libraries/frame/RawTextScan.h"
#include "syntax/text/PDFCharClasses.h"

#include <limits>

int32_t CountOccurrences(const std::string& Needle, const std::string& Text) {
  if (Needle.empty() || Text.empty()) {
    return 0;
  }
  int32_t count = 0;
  std::size_t p = Text.find(Needle);
  while (p != std::string::npos && count < std::numeric_limits<int32_t>::max()) {
    ++count;
    p = Text.find(Needle, p + Needle.size());
  }
  return count;
}

int32_t ScanImageCount(const std::string& UpperText) {
  return CountOccurrences("BITSPERCOMPONENT", UpperText);
}

int32_t ScanFastWebView(const std::string& UpperText) {
  return TextContains(UpperText, "/LINEARIZED") ? 1 : 0;
}

int32_t ScanImages(const std::string& UpperText) {
  return TextContains(UpperText, "/IMAGE") ? 1 : 0;
}

int32_t ScanJavaScript(const std::string& UpperText) {
  return TextContains(UpperText, "/JS ") || TextContains(UpperText, "/JAVASCRIPT") ? 1 : 0;
}

int32_t ScanRDF(const std::string& UpperText) {
  return TextContains(UpperText, "<RDF:") ? 1 : 0;
}

// The 120 characters from the "<" behind Marker, cut after the ">" of their
// first ">]"; empty when the marker does not occur.
static std::string IDTextBehind(const std::string& UpperText, const std::string& Marker) {
  const std::size_t p = UpperText.find(Marker);
  if (p == std::string::npos) {
    return std::string();
  }
  std::string id = CopyFromText(UpperText, p + Marker.size() - 1, 120);
  const std::size_t end = id.find(">]");
  if (end != std::string::npos) {
    id.resize(end + 1);
  }
  return id;
}

constexpr auto IsIDWhiteSpace = IsPDFWhiteSpace;

std::string ScanDocid(const std::string& UpperText) {
  std::string id = IDTextBehind(UpperText, "ID[<");
  const std::string spaced = IDTextBehind(UpperText, "ID [<");
  if (!spaced.empty()) {
    id = spaced;
  }
  if (id.empty()) {
    return std::string();
  }
  const std::string s = id.size() > 2 ? id.substr(1, id.size() - 2) : std::string();
  // <AB> <CD>: the two strings separated by white space, as most files write them.
  const std::size_t close = s.find('>');
  if (close != std::string::npos && s.find('<') > close) {
    std::size_t open = close + 1;
    while (open < s.size() && IsIDWhiteSpace(s[open])) {
      ++open;
    }
    if (open > close + 1 && open < s.size() && s[open] == '<') {
      return s.substr(0, close) + " - " + s.substr(open + 1);
    }
  }
  const std::size_t k = s.find("><");
  if (k == std::string::npos) {
    return " - " + CopyFromText(s, 1, std::string::npos);
  }
  return s.substr(0, k) + " - " + s.substr(k + 2);
}

std::string ScanCompression(const std::string& UpperText) {
  std::string result;
  if (TextContains(UpperText, "/STANDARD")) {
    result = "STANDARD";
  }
  static const char* const filters[] = {"FLATEDECODE",    "DCTDECODE",      "LZWDECODE",
                                        "CCITTFAXDECODE", "ASCII85DECODE",  "ASCIIHEXDECODE",
                                        "RUNLENGTHDECODE", "JBIG2DECODE",   "JPXDECODE",
                                        "CRYPT"};
  for (const char* name : filters) {
    if (TextContains(UpperText, std::string("/") + name)) {
      result += result.empty() ? name : std::string(";") + name;
    }
  }
  return result;
}
