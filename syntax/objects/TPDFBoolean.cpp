/*
 * Writes the stored flag as the PDF keyword true or false.
 */
#include "syntax/objects/TPDFBoolean.h"

TPDFBoolean::TPDFBoolean(TPDFStructure* AOwner) : TPDFObject(AOwner) { FSpyType = KindLetter; }

std::string TPDFBoolean::Output() const { return FValue ? "true" : "false"; }
