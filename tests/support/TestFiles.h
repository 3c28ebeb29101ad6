#pragma once

#include <string>
#include <vector>

// The whole content of a file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& Path);

// One row of the corpus index: a file's name and its comma-separated tags.
struct TCorpusEntry {
  std::string Name;
  std::string Tags;
  bool HasTag(const std::string& Tag) const;
};

// The rows of an index file (files.tsv), without its heading line; empty when
// the index cannot be read.
std::vector<TCorpusEntry> ReadCorpusIndex(const std::string& IndexPath);

// ENGINE_CORPUS_DIR is a definition of each test program, not of the support
// library, so what needs it is inline here.
#ifdef ENGINE_CORPUS_DIR
inline std::string CorpusPath(const std::string& Name) { return std::string(ENGINE_CORPUS_DIR) + "/" + Name; }
inline std::string ReadCorpusFile(const std::string& Name) { return ReadFileBytes(CorpusPath(Name)); }
inline std::vector<TCorpusEntry> CorpusIndex() { return ReadCorpusIndex(CorpusPath("files.tsv")); }
#endif
