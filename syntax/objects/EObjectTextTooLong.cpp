/*
 * Gives the error for an exceeded text bound its fixed message.
 */
#include "syntax/objects/EObjectTextTooLong.h"

EObjectTextTooLong::EObjectTextTooLong() : EEngineError("Object text too long") {}

EObjectTextTooLong::~EObjectTextTooLong() = default;
