#pragma once

#include "platform/EEngineError.h"

// Writing an object (or copying it through its text) passed the text bound:
// shared containers can make a small graph stand for a huge tree.
class EObjectTextTooLong : public EEngineError {
public:
  EObjectTextTooLong();
  ~EObjectTextTooLong() override;
};
