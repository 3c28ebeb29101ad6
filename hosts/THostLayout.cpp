/*
 * Completes the caption from the build's pointer size: 8 bytes give 64 bit.
 */
#include "hosts/THostLayout.h"

std::string THostLayout::Caption() const {
  return CaptionStem + (sizeof(void*) == 8 ? " - 64 bit" : " - 32 bit");
}
