#pragma once

#include <cstdint>

// Outcome of opening a file; the facade maps lrWrongPassword and lrError to
// its own error codes.
enum TYztLoadResult : int32_t { lrOkay = 0, lrWrongPassword = 1, lrError = 2 };
