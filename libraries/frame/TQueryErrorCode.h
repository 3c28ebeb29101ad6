#pragma once

#include <cstdint>

// Result codes an export answers in place of its question's answer; a text
// export answers the same digits as text.
enum TQueryErrorCode : int32_t {
  qeFileNotFound = 9001,    // no file under the trimmed path
  qeNotPDFPath = 9002,      // the upper-cased path holds no ".PDF"
  qeLoadFailed = 9004,      // the facade could not load the document
  qePasswordNeeded = 9005,  // the empty password opens the document neither as user nor as owner
};
