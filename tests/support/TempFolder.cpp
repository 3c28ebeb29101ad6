/*
 * Makes a uniquely named folder, builds paths and files in it, and removes the whole tree on
 * destruction.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/FileSystem.h"

TempFolder::TempFolder(const std::string& Prefix) {
  std::string Template = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so Template holds the real path afterwards.
  if (mkdtemp(Template.data()) == nullptr) throw std::runtime_error("cannot make a folder from " + Template);
  FDir = Template;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code Ignored;
  std::filesystem::remove_all(FDir, Ignored);
}

std::string TempFolder::PathOf(const std::string& Name) const { return FDir + "/" + Name; }

std::u16string TempFolder::Wide(const std::string& Name) const { return UTF8PathToWide(PathOf(Name)); }

std::string TempFolder::Write(const std::string& Name, const std::string& Bytes) const {
  const std::string Path = PathOf(Name);
  std::ofstream Out(Path, std::ios::binary);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  return Path;
}
