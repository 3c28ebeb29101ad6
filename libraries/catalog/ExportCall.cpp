// export-call: calls one export once on one file and prints its answer, so a
// whole call can be timed or watched as a process of its own.
//   export-call GetPDFPageCount file.pdf     prints the answer
//   export-call none file.pdf                loads the libraries, calls nothing
//   export-call --list                       names every export
#include "libraries/catalog/ExportCatalog.h"
#include "syntax/text/UTFConverters.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const auto& entry : ExportCatalog())
      std::printf("%s\t%s\n", entry.Library, entry.Name);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: export-call EXPORT|none FILE\n       export-call --list\n");
    return 2;
  }
  const std::u16string path = UTF8ToWide(argv[2]);
  if (std::strcmp(argv[1], "none") == 0)
    return 0;
  const TExportEntry* entry = FindExport(argv[1]);
  if (!entry) {
    std::fprintf(stderr, "export-call: no export named %s\n", argv[1]);
    return 2;
  }
  const std::string answer = WideToUTF8(entry->Call(path.c_str()));
  std::printf("%s\n", answer.c_str());
  return 0;
}
