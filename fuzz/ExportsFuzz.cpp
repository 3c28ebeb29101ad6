// Any bytes as a file named *.pdf, asked every question of the three libraries.
#include "libraries/catalog/ExportCatalog.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The input's file, removed when the fuzzer ends.
class TInputFile {
public:
  TInputFile() : FPath(TempDirectoryPath() + "exports-fuzz-" + std::to_string(getpid()) + ".pdf") {}
  ~TInputFile() { std::remove(FPath.c_str()); }
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

const std::string& InputPath() {
  static const TInputFile file;
  return file.Path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string& path = InputPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return 0;
  const bool written = std::fwrite(Data, 1, Size, file) == Size;
  if (std::fclose(file) != 0 || !written)
    return 0;
  const std::u16string wide = UTF8PathToWide(path);
  for (const auto& entry : ExportCatalog())
    (void)entry.Call(wide.c_str());
  return 0;
}
