#pragma once

#include <string>

// One entry of a string list; the object is borrowed and never freed by the list.
struct TTrelliqStringItem {
  std::string FString;
  void* FObject = nullptr;
};
