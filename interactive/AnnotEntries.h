#pragma once

#include <string>

class TPDFDictionary;

// Writers for entries of annotation dictionaries (widgets, the form's fields,
// included) that keep the objects a file already has where they fit.

// The number under Key set in place when it is one, else replaced by a new one.
void SetNumberEntry(TPDFDictionary* Dict, const std::string& Key, double Value);

// /Rect from a top-left corner and a size; an array of four items is kept and
// its numbers set in place, anything else replaced by a new array.
void SetRectEntry(TPDFDictionary* Dict, double Left, double Top, double Width, double Height);
