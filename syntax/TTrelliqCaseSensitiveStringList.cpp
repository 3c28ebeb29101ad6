/*
 * Passes true to the base string list and adds no behaviour.
 */
#include "syntax/TTrelliqCaseSensitiveStringList.h"

TTrelliqCaseSensitiveStringList::TTrelliqCaseSensitiveStringList() : TTrelliqStringList(true) {}

TTrelliqCaseSensitiveStringList::~TTrelliqCaseSensitiveStringList() = default;
