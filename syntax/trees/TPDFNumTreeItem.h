#pragma once

#include <cstdint>
#include <vector>

class TPDFObject;

// One entry of a number tree: its key and its value as found in /Nums (not
// resolved, so possibly a reference).
struct TPDFNumTreeItem {
  int32_t Num = 0;
  TPDFObject* Obj = nullptr;
};

using TPDFNumTreeList = std::vector<TPDFNumTreeItem>;
