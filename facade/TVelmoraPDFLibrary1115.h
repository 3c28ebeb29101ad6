#pragma once

#include "facade/TTrelliq.h"

// The facade class the libraries create: the facade itself under the name of
// the library release.
class TVelmoraPDFLibrary1115 : public TTrelliq {};
