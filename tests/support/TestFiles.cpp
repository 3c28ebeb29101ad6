/*
 * Reads whole files and the tab-separated lists that describe the corpus, and decides which corpus
 * files a run checks. Index rows pass through CorpusRowsToCheck, which asks InCorpusSample about
 * each name; a full run lets all of them through.
 */
#include "support/TestFiles.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

std::string ReadFileBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool TCorpusEntry::HasTag(const std::string& Tag) const {
  // The added commas make the match a whole tag: "a" is found in "a,b" but not in "ab,c".
  return ("," + Tags + ",").find("," + Tag + ",") != std::string::npos;
}

bool FullCorpus() {
  const char* Asked = std::getenv("ENGINE_FULL_CORPUS");
  // A non-empty variable outranks the build's definition, so "0" turns the full run off even in a
  // build that defines it.
  if (Asked != nullptr && *Asked != '\0') return std::strcmp(Asked, "0") != 0;
#ifdef ENGINE_FULL_CORPUS
  return true;
#else
  return false;
#endif
}

bool InCorpusSample(const std::string& Name) {
  if (FullCorpus()) return true;
  // FNV-1a: the same choice on every machine and build.
  uint32_t Hash = 2166136261u;
  // Unsigned char keeps bytes above 127 positive whatever the platform's char is, and the uint32_t
  // product wraps modulo 2^32.
  for (const unsigned char C : Name) Hash = (Hash ^ C) * 16777619u;
  return Hash % 10 == 0;
}

std::vector<TCorpusEntry> CorpusRowsToCheck(const std::vector<TCorpusEntry>& Index) {
  std::vector<TCorpusEntry> Rows;
  for (const TCorpusEntry& Entry : Index)
    if (InCorpusSample(Entry.Name)) Rows.push_back(Entry);
  return Rows;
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

std::map<std::string, TKnownPasswords> ReadCorpusPasswords(const std::string& ListPath) {
  std::map<std::string, TKnownPasswords> Passwords;
  std::ifstream In(ListPath);
  std::string Line;
  if (!std::getline(In, Line)) return Passwords;
  while (std::getline(In, Line)) {
    // name, user password, owner password
    const size_t Tab1 = Line.find('\t');
    const size_t Tab2 = Tab1 == std::string::npos ? std::string::npos : Line.find('\t', Tab1 + 1);
    // A line with fewer than two tabs is skipped. Nothing between the tabs means an empty user
    // password, and a repeated name keeps its last row.
    if (Tab2 == std::string::npos) continue;
    Passwords[Line.substr(0, Tab1)] = {Line.substr(Tab1 + 1, Tab2 - Tab1 - 1), Line.substr(Tab2 + 1)};
  }
  return Passwords;
}
