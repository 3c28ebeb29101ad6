#pragma once

#include "libraries/catalog/TExportEntry.h"

#include <vector>

// The one-call runner's command line over a catalog of exports, so a runner
// with other exports (test doubles) answers the same commands.
int ExportCallMain(int argc, char** argv, const std::vector<TExportEntry>& Catalog);
