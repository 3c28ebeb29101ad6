/*
 * Answers questions about a PDF by searching its raw bytes for markers, without parsing objects,
 * so a marker inside a string counts too and one inside a compressed stream goes unseen. Markers
 * are written in upper case, because TRawText folds the file's letters and finds no marker that
 * holds a to z.
 */
#include "libraries/quendle/InternalsScans.h"

#include "libraries/frame/RawTextScan.h"
#include "syntax/text/PDFCharClasses.h"

#include <limits>
#include <string_view>
#include <vector>

int32_t CountOccurrences(std::string_view Needle, const TRawText& Text) {
  if (Needle.empty() || Text.Size() == 0) {
    return 0;
  }
  int32_t count = 0;
  // Each search resumes behind the whole match: "AA" in "AAAA" is found at 0 and 2, giving 2, not
  // 3.
  uint64_t p = Text.Find(Needle);
  while (p != TRawText::npos && count < std::numeric_limits<int32_t>::max()) {
    ++count;
    p = Text.Find(Needle, p + Needle.size());
  }
  return count;
}

int32_t CountOccurrences(const std::string& Needle, const std::string& Text) {
  return CountOccurrences(std::string_view(Needle), TRawText(Text));
}

int32_t ScanImageCount(const TRawText& Text) {
  return CountOccurrences("BITSPERCOMPONENT", Text);
}

int32_t ScanFastWebView(const TRawText& Text) {
  return TextContains(Text, "/LINEARIZED") ? 1 : 0;
}

// The marker also matches the start of longer names such as /ImageMask.
int32_t ScanImages(const TRawText& Text) {
  return TextContains(Text, "/IMAGE") ? 1 : 0;
}

int32_t ScanJavaScript(const TRawText& Text) {
  const std::vector<uint64_t> at = Text.FindEach({"/JS ", "/JAVASCRIPT"});
  return at[0] != TRawText::npos || at[1] != TRawText::npos ? 1 : 0;
}

int32_t ScanRDF(const TRawText& Text) {
  return TextContains(Text, "<RDF:") ? 1 : 0;
}

// The 120 characters from the "<" behind Marker, found at At, cut after the
// ">" of their first ">]"; empty when the marker does not occur.
static std::string IDTextBehind(const TRawText& Text, uint64_t At, std::string_view Marker) {
  if (At == TRawText::npos) {
    return std::string();
  }
  // Starts on the marker's last character, the "<", so both spellings of the marker give text of
  // the same shape.
  std::string id = Text.Copy(At + Marker.size() - 1, 120, true);
  const std::size_t end = id.find(">]");
  if (end != std::string::npos) {
    id.resize(end + 1);
  }
  return id;
}

constexpr auto IsIDWhiteSpace = IsPDFWhiteSpace;

std::string ScanDocid(const TRawText& Text) {
  static constexpr std::string_view tight = "ID[<";
  static constexpr std::string_view spacedMarker = "ID [<";
  const std::vector<uint64_t> at = Text.FindEach({tight, spacedMarker});
  std::string id = IDTextBehind(Text, at[0], tight);
  const std::string spaced = IDTextBehind(Text, at[1], spacedMarker);
  // The spaced spelling wins when both occur, wherever each stands in the file.
  if (!spaced.empty()) {
    id = spaced;
  }
  if (id.empty()) {
    return std::string();
  }
  // Drops the outer brackets: "<AB><CD>" becomes "AB><CD".
  const std::string s = id.size() > 2 ? id.substr(1, id.size() - 2) : std::string();
  // <AB> <CD>: the two strings separated by white space, as most files write them.
  const std::size_t close = s.find('>');
  // For "AB> <CD", close is 2 and open stops at 4, giving "AB - CD". At least one white-space
  // character is required here; a bare "><" is split further down.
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

std::string ScanCompression(const TRawText& Text) {
  // The filter names, behind a slash each, then the standard security handler.
  static const std::vector<std::string_view> markers = {
      "/FLATEDECODE",    "/DCTDECODE",   "/LZWDECODE", "/CCITTFAXDECODE", "/ASCII85DECODE",
      "/ASCIIHEXDECODE", "/RUNLENGTHDECODE", "/JBIG2DECODE", "/JPXDECODE",  "/CRYPT",
      "/STANDARD"};
  const std::vector<uint64_t> at = Text.FindEach(markers);
  // The security handler's marker must stay last in the list: it is read through back(), and the
  // loop below stops before it. Names come out in list order, not file order, for example
  // "STANDARD;FLATEDECODE;DCTDECODE".
  std::string result = at.back() != TRawText::npos ? "STANDARD" : "";
  for (std::size_t i = 0; i + 1 < markers.size(); ++i) {
    if (at[i] != TRawText::npos) {
      if (!result.empty()) {
        result += ';';
      }
      result += markers[i].substr(1);
    }
  }
  return result;
}
