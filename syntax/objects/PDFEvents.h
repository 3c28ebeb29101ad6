#pragma once

#include <cstdint>
#include <functional>

class TPDFObject;
class TPDFIndRef;

// Event handlers through which objects reach their document; each is bound to
// a method of the document (or of a stand-in in tests). An unbound handler is
// an empty function.

// Gives the value of indirect object ObjNum/GenNum in Obj, nullptr when there
// is none. A handler always assigns Obj.
using TIndObjLookupEvent =
    std::function<void(const void* Sender, int32_t ObjNum, int32_t GenNum, TPDFObject*& Obj)>;

// Makes Obj the value of a new indirect object and gives its numbers.
using TNewIndObjEvent =
    std::function<void(const void* Sender, int32_t& ObjNum, int32_t& GenNum, TPDFObject* Obj)>;

// Resolves a reference in place of the arena's lookup.
using TPDFFindObjectEvent = std::function<TPDFObject*(TPDFIndRef* Ref)>;
