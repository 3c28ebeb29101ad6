/*
 * Writes small PDF files as text, taking each offset from the string as it grows, so that the
 * cross-reference table fits without a second pass. One shared routine assembles the file, and the
 * two public functions differ in header, trailer and line ending of the table entries.
 */
#include "support/PDFFileText.h"

#include <cstdio>

namespace {

// Header, the objects in number order, a table whose entries end in EntryEnd
// (two bytes), and the trailer.
std::string FileText(const std::string& Header, const std::map<int32_t, std::string>& Objects,
                     const std::string& TrailerEntries, const char* EntryEnd) {
  std::string Text = Header;
  std::map<int32_t, size_t> Offsets;
  for (const auto& [Num, Body] : Objects) {
    // Taken before the object is appended, so the offset points at its number and counts the
    // header too.
    Offsets[Num] = Text.size();
    Text += std::to_string(Num) + " 0 obj\n" + Body + "\nendobj\n";
  }
  // One more than the highest number, not the count of objects: 1, 2 and 4 give 5, and the missing
  // 3 gets a free entry below.
  const int32_t Size = Objects.empty() ? 1 : Objects.rbegin()->first + 1;
  const size_t XRef = Text.size();
  // An entry is 18 characters plus the two of EntryEnd. Readers compute positions from this fixed
  // length of 20, so EntryEnd must stay two bytes.
  Text += "xref\n0 " + std::to_string(Size) + "\n0000000000 65535 f" + EntryEnd;
  char Line[32];
  for (int32_t Num = 1; Num < Size; ++Num) {
    auto It = Offsets.find(Num);
    if (It == Offsets.end())
      std::snprintf(Line, sizeof Line, "%010d 00000 f%s", 0, EntryEnd);
    else
      std::snprintf(Line, sizeof Line, "%010zu 00000 n%s", It->second, EntryEnd);
    Text += Line;
  }
  Text += "trailer\n<< " + TrailerEntries + " /Size " + std::to_string(Size) + " >>\nstartxref\n" +
          std::to_string(XRef) + "\n%%EOF\n";
  return Text;
}

}  // namespace

std::string MakePDFFileText(const std::map<int32_t, std::string>& Objects, const std::string& TrailerEntries) {
  return FileText("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", Objects, TrailerEntries, "\r\n");
}

std::string MakePagesFileText(const std::vector<std::string>& PageEntries, const std::string& TrailerExtra) {
  std::map<int32_t, std::string> Objects;
  Objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
  std::string Kids;
  for (size_t I = 0; I < PageEntries.size(); ++I) {
    // Pages start at 3 because 1 and 2 are the catalog and the page tree. Two items give "3 0 R 4
    // 0 R ".
    Kids += std::to_string(3 + I) + " 0 R ";
    Objects[static_cast<int32_t>(3 + I)] = "<< /Type /Page /Parent 2 0 R " + PageEntries[I] + " >>";
  }
  Objects[2] = "<< /Type /Pages /Count " + std::to_string(PageEntries.size()) + " /Kids [" + Kids + "] >>";
  return FileText("%PDF-1.4\n", Objects, "/Root 1 0 R " + TrailerExtra, " \n");
}
