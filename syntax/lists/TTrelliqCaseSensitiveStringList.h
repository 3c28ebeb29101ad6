#pragma once

#include "syntax/lists/TTrelliqStringList.h"

// The string list comparing plain unsigned bytes (glyph names differ by case).
class TTrelliqCaseSensitiveStringList : public TTrelliqStringList {
public:
  TTrelliqCaseSensitiveStringList();
  ~TTrelliqCaseSensitiveStringList() override;
};
