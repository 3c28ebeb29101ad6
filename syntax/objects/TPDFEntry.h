#pragma once

class TPDFName;
class TPDFObject;

// One dictionary entry; both objects belong to the dictionary's arena.
struct TPDFEntry {
  TPDFName* Key = nullptr;
  TPDFObject* Value = nullptr;
};
