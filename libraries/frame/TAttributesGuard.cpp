/*
 * The constructor reads the file's attributes into a variable the caller owns and the destructor
 * writes back what that variable holds by then, so it must outlive the guard and stay unchanged.
 */
#include "libraries/frame/TAttributesGuard.h"

#include "platform/FileAttributes.h"

TAttributesGuard::TAttributesGuard(TFileAttributesInterface& Attributes,
                                   const std::u16string& FileName, int32_t& SavedAttributes)
    : FAttributes(Attributes), FFileName(FileName), FSavedAttributes(SavedAttributes) {
  try {
    FSavedAttributes = FAttributes.GetAttributes(FFileName);
  } catch (...) {
    FSavedAttributes = -1;
  }
  try {
    FAttributes.SetAttributes(FFileName, faArchive);
  } catch (...) {
  }
}

TAttributesGuard::~TAttributesGuard() {
  // Attributes that could not be read are not written back as -1.
  if (FSavedAttributes == -1) {
    return;
  }
  // An exception leaving a destructor would end the program.
  try {
    FAttributes.SetAttributes(FFileName, FSavedAttributes);
  } catch (...) {
  }
}
