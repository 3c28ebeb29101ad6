#pragma once

#include <cstdint>
#include <string_view>

#include "syntax/trees/TPDFNumTreeItem.h"

class TPDFObject;

// Lookups and edits working directly on name-tree and number-tree node
// dictionaries. Each walk visits a node at most once, so shared kids and
// cycles end.

// The value stored for Key, unresolved, found through /Kids by /Limits;
// nullptr when absent.
TPDFObject* NameTreeLookup(TPDFObject* Node, std::string_view Key);
// Inserts or replaces the pair for Key in Node's own /Nums (kids are not
// visited); new objects are made in Node's arena.
void NumberTreeInsert(TPDFObject* Node, int32_t Key, TPDFObject* Value);
// Appends every entry under Node, depth first, to List.
void NumberTreeFlatten(TPDFObject* Node, TPDFNumTreeList& List);
