#pragma once

#include <map>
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

// Whether a corpus-wide check runs on every corpus file: in the sanitizer
// configuration (built with ENGINE_FULL_CORPUS), or where the environment sets
// ENGINE_FULL_CORPUS=1. Elsewhere it runs on a stable tenth of the corpus.
bool FullCorpus();

// Whether the file of that name is in the tenth that x64 and x86 check: chosen
// by a hash of its name alone, so that adding a file moves no other.
bool InCorpusSample(const std::string& Name);

// The rows of Index that this configuration checks: all in a full run, the
// sample elsewhere.
std::vector<TCorpusEntry> CorpusRowsToCheck(const std::vector<TCorpusEntry>& Index);

// A file's passwords as a password list (passwords.tsv) gives them.
struct TKnownPasswords {
  std::string User;
  std::string Owner;
};

// File name -> passwords, from a password list (its heading line skipped);
// empty when the list cannot be read.
std::map<std::string, TKnownPasswords> ReadCorpusPasswords(const std::string& ListPath);

// ENGINE_CORPUS_DIR is a definition of each test program, not of the support
// library, so what needs it is inline here.
#ifdef ENGINE_CORPUS_DIR
inline std::string CorpusPath(const std::string& Name) { return std::string(ENGINE_CORPUS_DIR) + "/" + Name; }
inline std::string ReadCorpusFile(const std::string& Name) { return ReadFileBytes(CorpusPath(Name)); }
// Every corpus file, for a lookup by name rather than a sweep.
inline std::vector<TCorpusEntry> WholeCorpusIndex() { return ReadCorpusIndex(CorpusPath("files.tsv")); }
// The corpus files this configuration checks (see FullCorpus).
inline std::vector<TCorpusEntry> CorpusIndex() { return CorpusRowsToCheck(WholeCorpusIndex()); }
inline std::map<std::string, TKnownPasswords> CorpusPasswords() {
  return ReadCorpusPasswords(CorpusPath("passwords.tsv"));
}
#endif
