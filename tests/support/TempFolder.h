#pragma once

#include <string>

// A fresh folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
public:
  // Prefix starts the folder's name, to tell which test left it behind.
  explicit TempFolder(const std::string& Prefix = "engine-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, without a trailing slash.
  const std::string& Dir() const { return FDir; }
  // The path of Name inside the folder.
  std::string PathOf(const std::string& Name) const;
  std::u16string Wide(const std::string& Name) const;
  // Writes Bytes into the folder as Name and answers the file's path.
  std::string Write(const std::string& Name, const std::string& Bytes) const;

private:
  std::string FDir;
};
