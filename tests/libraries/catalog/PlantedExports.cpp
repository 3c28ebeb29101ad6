// export-call-planted: the one-call runner over exports that each fail in one
// way, so the tests can show every kind of fault is caught and laid on its call.
#include "libraries/catalog/ExportCallMain.h"
#include "syntax/text/UTFConverters.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

std::u16string Answer(const char16_t*) { return u"1"; }

std::u16string Crash(const char16_t*) {
  // Not null, which the undefined-behaviour checks would catch first.
  volatile uintptr_t nowhere = 16;
  *reinterpret_cast<volatile int*>(nowhere) = 1;
  return u"";
}

// Crashes on a file of no bytes only, so a sweep can show it blames that file alone.
std::u16string CrashOnEmpty(const char16_t* File) {
  struct stat info {};
  if (stat(WideToUTF8(File).c_str(), &info) == 0 && info.st_size == 0)
    return Crash(File);
  return u"1";
}

std::u16string Spin(const char16_t*) {
  volatile bool stop = false;
  while (!stop) {
  }
  return u"";
}

std::u16string Sleep(const char16_t*) {
  for (;;) {
    timespec hour{3600, 0};
    nanosleep(&hour, nullptr);
  }
  return u"";
}

char* volatile Lost = nullptr;

std::u16string Leak(const char16_t*) {
  Lost = new char[64];
  Lost = nullptr;
  return u"1";
}

// Takes memory until the bound stops it; gives up at 2 GiB. The address-space
// bound of the plain build stops the allocation itself, so the memory is not
// written there: on a loaded machine the kernel's clearing of hundreds of
// fresh pages could use up the CPU bound first. The sanitizer's bound counts
// resident memory, which only writing makes.
std::u16string Grow(const char16_t*) {
  static std::vector<std::unique_ptr<char[]>> held;
  for (int chunk = 0; chunk < 32; ++chunk) {
    held.push_back(std::make_unique_for_overwrite<char[]>(size_t(64) << 20));
    if (ENGINE_SANITIZED)
      std::memset(held.back().get(), chunk + 1, size_t(64) << 20);
  }
  return u"1";
}

// Moves the modification time a second on.
std::u16string Touch(const char16_t* File) {
  const std::string path = WideToUTF8(File);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return u"";
  timespec times[2] = {info.st_atim, info.st_mtim};
  times[1].tv_sec += 1;
  utimensat(AT_FDCWD, path.c_str(), times, 0);
  return u"1";
}

// Changes the first byte and puts the modification time back.
std::u16string Rewrite(const char16_t* File) {
  const std::string path = WideToUTF8(File);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return u"";
  if (FILE* file = std::fopen(path.c_str(), "r+b")) {
    const int first = std::fgetc(file);
    std::fseek(file, 0, SEEK_SET);
    std::fputc(first ^ 1, file);
    std::fclose(file);
  }
  const timespec times[2] = {info.st_atim, info.st_mtim};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
  return u"1";
}

} // namespace

int main(int argc, char** argv) {
  static const std::vector<TExportEntry> planted = {
      {"Planted", "PlantedAnswer", false, Answer}, {"Planted", "PlantedCrash", false, Crash},
      {"Planted", "PlantedSpin", false, Spin},     {"Planted", "PlantedSleep", false, Sleep},
      {"Planted", "PlantedLeak", false, Leak},     {"Planted", "PlantedGrow", false, Grow},
      {"Planted", "PlantedTouch", false, Touch},   {"Planted", "PlantedRewrite", false, Rewrite},
      {"Planted", "PlantedCrashOnEmpty", false, CrashOnEmpty},
  };
  return ExportCallMain(argc, argv, planted);
}
