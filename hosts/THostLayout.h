#pragma once

#include "hosts/forms/TBounds.h"
#include "hosts/forms/TFormFont.h"

#include <functional>
#include <string>
#include <vector>

// What sets one test host apart from the others: its window, its labels and
// one button per export of its library. The file-name field, the "load a
// file ..." button and the answer field are common to all and not listed.
struct THostLayout {
  struct TLabelSpec {
    std::string Name;
    TBounds Bounds;
    std::string Caption;
    TFormFont Font;
  };
  struct TButtonSpec {
    std::string Name;
    int Left = 0;
    int Top = 0;
    std::string Caption;
    std::string Hint;
    // Calls the export with the file name and answers what the answer field shows.
    std::function<std::u16string(const std::u16string& FileName)> Ask;
  };

  // The window caption without the build's " - 64 bit" or " - 32 bit".
  std::string CaptionStem;
  // The window's position and client size.
  TBounds Window;
  std::vector<TLabelSpec> Labels;
  std::vector<TButtonSpec> Buttons;

  // The caption the window shows in this build.
  std::string Caption() const;
};
