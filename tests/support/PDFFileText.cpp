#include "support/PDFFileText.h"

#include <cstdio>

std::string MakePDFFileText(const std::map<int32_t, std::string>& Objects, const std::string& TrailerEntries) {
  std::string Text = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::map<int32_t, size_t> Offsets;
  for (const auto& [Num, Body] : Objects) {
    Offsets[Num] = Text.size();
    Text += std::to_string(Num) + " 0 obj\n" + Body + "\nendobj\n";
  }
  const int32_t Size = Objects.empty() ? 1 : Objects.rbegin()->first + 1;
  const size_t XRef = Text.size();
  Text += "xref\n0 " + std::to_string(Size) + "\n0000000000 65535 f\r\n";
  char Line[32];
  for (int32_t Num = 1; Num < Size; ++Num) {
    auto It = Offsets.find(Num);
    if (It == Offsets.end())
      std::snprintf(Line, sizeof Line, "%010d 00000 f\r\n", 0);
    else
      std::snprintf(Line, sizeof Line, "%010zu 00000 n\r\n", It->second);
    Text += Line;
  }
  Text += "trailer\n<< " + TrailerEntries + " /Size " + std::to_string(Size) + " >>\nstartxref\n" +
          std::to_string(XRef) + "\n%%EOF\n";
  return Text;
}

std::string MakePagesFileText(const std::vector<std::string>& PageEntries, const std::string& TrailerExtra) {
  std::string Text = "%PDF-1.4\n";
  std::vector<std::string> Objects;
  Objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string Kids;
  for (size_t I = 0; I < PageEntries.size(); ++I) Kids += std::to_string(3 + I) + " 0 R ";
  Objects.push_back("<< /Type /Pages /Count " + std::to_string(PageEntries.size()) + " /Kids [" + Kids + "] >>");
  for (const std::string& Entries : PageEntries) Objects.push_back("<< /Type /Page /Parent 2 0 R " + Entries + " >>");
  std::vector<size_t> Offsets;
  for (size_t I = 0; I < Objects.size(); ++I) {
    Offsets.push_back(Text.size());
    Text += std::to_string(I + 1) + " 0 obj\n" + Objects[I] + "\nendobj\n";
  }
  const size_t XRef = Text.size();
  Text += "xref\n0 " + std::to_string(Objects.size() + 1) + "\n0000000000 65535 f \n";
  char Line[32];
  for (const size_t Offset : Offsets) {
    std::snprintf(Line, sizeof Line, "%010zu 00000 n \n", Offset);
    Text += Line;
  }
  Text += "trailer\n<< /Size " + std::to_string(Objects.size() + 1) + " /Root 1 0 R " + TrailerExtra +
          " >>\nstartxref\n" + std::to_string(XRef) + "\n%%EOF\n";
  return Text;
}
