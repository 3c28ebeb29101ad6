#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPDFPageTree;
class TTrelliq;

// The page numbers of the pages the tree really holds, each page once (by its
// smallest number), ascending; never more than the pages found, whatever
// /Count claims.
std::vector<int32_t> PageNumbersHeld(TPDFPageTree& Tree);

// The URIs of the link annotations of every page, in page order and /Annots
// order, joined by ";".
std::u16string CollectWebLinks(TTrelliq& Facade);
