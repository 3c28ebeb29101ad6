/*
 * Runs exports from a catalog as told by the command line: it lists them, calls one and prints its
 * answer, or calls several in turn. With --each, CallEachFromArguments separates files from export
 * names, and CallEach looks up the names and makes the calls, printing progress instead of
 * answers. Usage errors and unknown names return 2 with a message on stderr, which keeps stdout
 * for answers and progress.
 */
#include "libraries/catalog/ExportCallMain.h"

#include "syntax/text/UTFConverters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>

namespace {

// The result points into Catalog, so the catalog must outlive it and stay unchanged. The first of
// several equal names wins.
const TExportEntry* Find(const std::vector<TExportEntry>& Catalog, const char* Name) {
  for (const auto& entry : Catalog)
    if (std::strcmp(entry.Name, Name) == 0)
      return &entry;
  std::fprintf(stderr, "export-call: no export named %s\n", Name);
  return nullptr;
}

// Gives the next call Seconds of CPU time from now: the limit counts the
// whole process, so it moves up with what the calls before have used.
void LimitNextCall(rlim_t Seconds) {
  rusage usage{};
  rlimit cpu{};
  if (getrusage(RUSAGE_SELF, &usage) != 0 || getrlimit(RLIMIT_CPU, &cpu) != 0)
    return;
  // Fractions of a second are dropped from both times, and the added 1 makes up for part of that.
  // With 3 s user and 1 s system time used, a limit of 60 becomes 3 + 1 + 1 + 60 = 65.
  const rlim_t used = rlim_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
  // The soft limit may not exceed the hard one, or setrlimit would refuse it, so a finite hard
  // limit caps the sum.
  cpu.rlim_cur = cpu.rlim_max == RLIM_INFINITY ? used + Seconds : std::min(used + Seconds, cpu.rlim_max);
  setrlimit(RLIMIT_CPU, &cpu);
}

// Each line is written before the next call starts, so whoever watches knows
// which call was running when the process ended.
void Say(const char* Word, const char* Name) {
  std::printf("%s %s\n", Word, Name);
  std::fflush(stdout);
}

int CallEach(int Seconds, const std::vector<const char*>& Files, char** Names, int Count,
             const std::vector<TExportEntry>& Catalog) {
  // All names are looked up before the first call, so a misspelt one returns 2 without anything
  // having run.
  std::vector<const TExportEntry*> entries;
  for (int i = 0; i < Count; ++i) {
    entries.push_back(Find(Catalog, Names[i]));
    if (!entries.back())
      return 2;
  }
  for (const char* file : Files) {
    // Several files: each one named before its calls.
    if (Files.size() > 1)
      Say("file", file);
    const std::u16string path = UTF8ToWide(file);
    for (const TExportEntry* entry : entries) {
      // Zero or less leaves the CPU limit alone; atoi also gives 0 for text that is not a number.
      if (Seconds > 0)
        LimitNextCall(rlim_t(Seconds));
      Say("call", entry->Name);
      entry->Call(path.c_str());
      Say("done", entry->Name);
    }
  }
  return 0;
}

// --each SECONDS FILE EXPORT..., or --each SECONDS FILE... -- EXPORT...
int CallEachFromArguments(int argc, char** argv, const std::vector<TExportEntry>& Catalog) {
  // The search starts at 3, so 0 can stand for "no separator".
  int split = 0;
  for (int i = 3; i < argc && split == 0; ++i)
    if (std::strcmp(argv[i], "--") == 0)
      split = i;
  std::vector<const char*> files;
  if (split == 0) {
    files.push_back(argv[3]);
    // ExportCallMain requires argc of at least 5 for this, so argv[3] exists and at least one name
    // follows it.
    return CallEach(std::atoi(argv[2]), files, argv + 4, argc - 4, Catalog);
  }
  for (int i = 3; i < split; ++i)
    files.push_back(argv[i]);
  // For "--each 60 a.pdf b.pdf -- A", argc is 7 and split is 5: the files are arguments 3 and 4,
  // and one name starts at 6.
  if (files.empty() || split + 1 >= argc) {
    std::fprintf(stderr, "export-call: --each needs a file and an export\n");
    return 2;
  }
  return CallEach(std::atoi(argv[2]), files, argv + split + 1, argc - split - 1, Catalog);
}

} // namespace

int ExportCallMain(int argc, char** argv, const std::vector<TExportEntry>& Catalog) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const auto& entry : Catalog)
      std::printf("%s\t%s\n", entry.Library, entry.Name);
    return 0;
  }
  if (argc >= 5 && std::strcmp(argv[1], "--each") == 0)
    return CallEachFromArguments(argc, argv, Catalog);
  if (argc != 3) {
    std::fprintf(stderr, "usage: export-call EXPORT|none FILE\n"
                         "       export-call --each SECONDS FILE EXPORT...\n"
                         "       export-call --each SECONDS FILE... -- EXPORT...\n"
                         "       export-call --list\n");
    return 2;
  }
  const std::u16string path = UTF8ToWide(argv[2]);
  // Tested before the lookup, so "none" needs no catalog entry.
  if (std::strcmp(argv[1], "none") == 0)
    return 0;
  const TExportEntry* entry = Find(Catalog, argv[1]);
  if (!entry)
    return 2;
  const std::string answer = WideToUTF8(entry->Call(path.c_str()));
  std::printf("%s\n", answer.c_str());
  return 0;
}
