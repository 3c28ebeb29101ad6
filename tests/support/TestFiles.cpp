#include "support/TestFiles.h"

#include <fstream>
#include <iterator>
#include <sstream>

std::string ReadFileBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool TCorpusEntry::HasTag(const std::string& Tag) const {
  return ("," + Tags + ",").find("," + Tag + ",") != std::string::npos;
}

std::vector<TCorpusEntry> ReadCorpusIndex(const std::string& IndexPath) {
  std::ifstream In(IndexPath);
  std::vector<TCorpusEntry> Entries;
  std::string Line;
  if (!std::getline(In, Line)) return Entries;
  while (std::getline(In, Line)) {
    // name, source repository, source path, bytes, sha256, tags
    std::istringstream Fields(Line);
    TCorpusEntry Entry;
    std::string Skipped;
    std::getline(Fields, Entry.Name, '\t');
    for (int N = 0; N < 4; ++N) std::getline(Fields, Skipped, '\t');
    std::getline(Fields, Entry.Tags, '\t');
    Entries.push_back(Entry);
  }
  return Entries;
}
