/*
 * Answers questions about a PDF's colour, page layout, page mode and standards by looking for
 * marker strings in its text, without parsing the document's structure. A scan with several
 * markers passes them to FindEach together and reads the positions back by marker index, npos
 * standing for an absent one, so the order of a marker list and the indexes used on it must change
 * together. Values are then cut from the few characters behind a marker. The string scans answer
 * "0" when their identifying markers are missing, and otherwise a text that starts with "1".
 */
#include "libraries/brisolt/LayoutScans.h"

#include "libraries/frame/RawTextScan.h"

#include <iterator>
#include <string_view>
#include <vector>

// The answer starts at 0 once Key occurs; each word that occurs anywhere in
// the text then sets its code, in table order, so the last one found decides.
struct TWordCode {
  const char* Word;
  int32_t Code;
};

// N is deduced from the table, so a word added to a table is searched and evaluated without
// another change.
template <std::size_t N>
static int32_t ScanKeyWords(const TRawText& Text, const char* Key,
                            const TWordCode (&Words)[N]) {
  // Key takes index 0, which puts Words[i] at index i + 1 of the positions.
  std::vector<std::string_view> markers = {Key};
  for (const TWordCode& w : Words) {
    markers.push_back(w.Word);
  }
  const std::vector<uint64_t> at = Text.FindEach(markers);
  if (at[0] == TRawText::npos) {
    return 0;
  }
  int32_t answer = 0;
  // The loop runs on after a hit: with SINGLEPAGE and TWOCOLUMNLEFT both in the text, answer
  // becomes 1, then 3, and 3 is returned.
  for (std::size_t i = 0; i < N; ++i) {
    if (at[i + 1] != TRawText::npos) {
      answer = Words[i].Code;
    }
  }
  return answer;
}

int32_t ScanColourStyle(const TRawText& Text) {
  // Four characters hold CMYK or GRAY whole. RGB brings one more character along, which the trim
  // removes when it is a blank or a line break.
  const std::string s =
      TrimControlAndBlank(CopyBehindMarker(Text, "/DEVICE", 4, true));
  // Empty means that the marker is absent or that nothing but blanks and control characters was
  // copied from behind it.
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
  // The prefixed markers keep a PDF/UA part from being read as the PDF/A part.
  static const std::vector<std::string_view> markers = {"<PDFAID:", "PDFAID:PART>",
                                                        "PDFAID:CONFORMANCE>"};
  const std::vector<uint64_t> at = Text.FindEach(markers);
  if (at[0] == TRawText::npos) {
    return "0";
  }
  // An absent marker gives an empty string here, so both values can be read without testing at[1]
  // and at[2]. They are copied in the case of the file: part 2 with conformance B gives "1;2B".
  std::string part = CopyBehindMarkerAt(Text, at[1], markers[1], 1, false);
  const std::string conformance = CopyBehindMarkerAt(Text, at[2], markers[2], 1, false);
  if (part.empty() && conformance.empty()) {
    return "1";
  }
  // A conformance letter without a part counts as part 1, so B alone gives "1;1B".
  if (part.empty()) {
    part = "1";
  }
  return "1;" + part + conformance;
}

std::string ScanPDFE(const TRawText& Text) {
  static const char* const markers[] = {" IMPORT3D ",   "3D MODEL",           "/TYPE/3DVIEW",
                                        "/TYPE/3DRENDERMODE", "/TYPE/3DNODE",
                                        "/TYPE/3DANIMATIONSTYLE"};
  // One marker found is enough, so the order of this list does not affect the answer.
  for (uint64_t at : Text.FindEach({std::begin(markers), std::end(markers)})) {
    if (at != TRawText::npos) {
      return "1";
    }
  }
  return "0";
}

std::string ScanPDFX(const TRawText& Text) {
  static const std::vector<std::string_view> markers = {"<PDFXID:", "<PDFX:", ">PDF/X-"};
  const std::vector<uint64_t> at = Text.FindEach(markers);
  // The version marker at[2] does not count as identification: a text holding just ">PDF/X-"
  // answers "0".
  if (at[0] == TRawText::npos && at[1] == TRawText::npos) {
    return "0";
  }
  // The copy is cut at '<' or, failing that, at ':'. Behind ">PDF/X-", the text "4</p" gives "4"
  // and "1:20" gives "1".
  std::string v = CopyBehindMarkerAt(Text, at[2], markers[2], 4, true);
  std::size_t k = v.find('<');
  if (k == std::string::npos) {
    k = v.find(':');
  }
  // Without either character nothing of the copy is kept.
  v = k == std::string::npos ? std::string() : v.substr(0, k);
  return "1;" + (v.empty() ? std::string("1") : v);
}

std::string ScanPDFUA(const TRawText& Text) {
  static const std::vector<std::string_view> markers = {"PDFUAID:", "PDFUAID:PART>"};
  const std::vector<uint64_t> at = Text.FindEach(markers);
  if (at[0] == TRawText::npos) {
    return "0";
  }
  // Three characters leave room for a short part and the '<' behind it: "1</" gives "1". A missing
  // or empty part is reported as 1.
  const std::string v = CutBefore(CopyBehindMarkerAt(Text, at[1], markers[1], 3, true), '<');
  return "1;" + (v.empty() ? std::string("1") : v);
}

std::string ScanPDFVT(const TRawText& Text) {
  static const std::vector<std::string_view> markers = {"<PDFVTID:", ">PDF/VT-"};
  const std::vector<uint64_t> at = Text.FindEach(markers);
  if (at[0] == TRawText::npos) {
    return "0";
  }
  std::string v = CutBefore(CopyBehindMarkerAt(Text, at[1], markers[1], 3, true), '<');
  // The second cut is at ':' when there is one, else at the first blank, so "1:2" gives "1".
  // Unlike in ScanPDFX, a copy with none of these characters is kept whole.
  v = CutBefore(v, v.find(':') != std::string::npos ? ':' : ' ');
  return "1;" + (v.empty() ? std::string("1") : v);
}

// The ZUGFeRD names, each sought as an element and as an attribute.
struct TFERDName {
  const char* Name;
  // The most characters copied for this name, counted before the cut at the closing '<' or quote.
  std::size_t Count;
};
static const TFERDName FERDNames[] = {{"CONFORMANCELEVEL", 20}, {"DOCUMENTTYPE", 20}, {"VERSION", 5}};

std::string ScanFERD(const TRawText& Text) {
  std::vector<std::string> markers = {"URN:FERD:PDFA", "CROSSINDUSTRYDOCUMENT"};
  for (const TFERDName& n : FERDNames) {
    markers.push_back(":" + std::string(n.Name) + ">");
    markers.push_back(":" + std::string(n.Name) + "=\"");
  }
  // The views passed here point into the strings of markers, so they are made after the last
  // push_back, which could move those strings.
  const std::vector<uint64_t> at = Text.FindEach({markers.begin(), markers.end()});
  if (at[0] == TRawText::npos || at[1] == TRawText::npos) {
    return "0";
  }
  // Each part: the element form first, then the attribute form, which
  // replaces it when it occurs.
  std::string answer = "1";
  for (std::size_t i = 0; i < std::size(FERDNames); ++i) {
    // The two identifying markers come first, then a pair for each name: DOCUMENTTYPE, with i = 1,
    // has its element form at 4 and its attribute form at 5.
    const std::size_t element = 2 + 2 * i;
    const std::size_t attribute = element + 1;
    std::string part;
    if (at[element] != TRawText::npos) {
      part = CutBefore(CopyBehindMarkerAt(Text, at[element], markers[element], FERDNames[i].Count, false), '<');
    }
    if (at[attribute] != TRawText::npos) {
      part = CutBefore(CopyBehindMarkerAt(Text, at[attribute], markers[attribute], FERDNames[i].Count, false), '"');
    }
    // A name that was not found still adds its separator, so the fields keep their places, as in
    // "1;BASIC;;1.0".
    answer += ";" + part;
  }
  return answer;
}
