/*
 * Passes true to the protected base constructor, which turns letter folding off.
 */
#include "syntax/lists/TTrelliqCaseSensitiveStringList.h"

TTrelliqCaseSensitiveStringList::TTrelliqCaseSensitiveStringList() : TTrelliqStringList(true) {}

TTrelliqCaseSensitiveStringList::~TTrelliqCaseSensitiveStringList() = default;
