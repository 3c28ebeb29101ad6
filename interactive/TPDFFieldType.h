/*
 * Field kinds that the form tells apart when walking or creating fields.
 */
#pragma once

#include <cstdint>

enum TPDFFieldType : uint8_t {
  ftUnknown = 0,
  ftText = 1,
  ftPushButton = 2,
  ftCheckbox = 3,
  ftRadioButton = 4,
  ftChoice = 5,
  ftSignature = 6,
  ftParent = 7
};
