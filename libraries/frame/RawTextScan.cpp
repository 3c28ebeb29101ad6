#include "libraries/frame/RawTextScan.h"

bool TextContains(std::string_view Text, std::string_view Marker) {
  return Text.find(Marker) != std::string_view::npos;
}

std::string CopyFromText(std::string_view Text, std::size_t Index, std::size_t Count) {
  if (Index >= Text.size()) {
    return std::string();
  }
  return std::string(Text.substr(Index, Count));
}

std::string CopyBehindMarker(std::string_view UpperText, std::string_view Source,
                             std::string_view Marker, std::size_t Count) {
  const std::size_t p = UpperText.find(Marker);
  if (p == std::string_view::npos) {
    return std::string();
  }
  return CopyFromText(Source, p + Marker.size(), Count);
}

std::string CutBefore(const std::string& Part, char C) {
  const std::size_t p = Part.find(C);
  return p == std::string::npos ? Part : Part.substr(0, p);
}

std::string TrimControlAndBlank(const std::string& Part) {
  std::size_t first = 0;
  std::size_t last = Part.size();
  while (first < last && static_cast<unsigned char>(Part[first]) <= 32) {
    ++first;
  }
  while (last > first && static_cast<unsigned char>(Part[last - 1]) <= 32) {
    --last;
  }
  return Part.substr(first, last - first);
}

std::string UpperCaseAscii(std::string_view Text) {
  std::string result(Text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return result;
}
