/*
 * Puts the index into the message: "List index out of bounds (7)".
 */
#include "syntax/lists/EListError.h"

EListError::EListError(int32_t Index)
    : EEngineError("List index out of bounds (" + std::to_string(Index) + ")") {}

EListError::~EListError() = default;
