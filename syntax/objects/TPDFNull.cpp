/*
 * Writes the null object, which has no value to format.
 */
#include "syntax/objects/TPDFNull.h"

TPDFNull::TPDFNull(TPDFStructure* AOwner) : TPDFObject(AOwner) { FSpyType = KindLetter; }

std::string TPDFNull::Output() const { return "null"; }
