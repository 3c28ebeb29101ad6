#pragma once

#include "libraries/catalog/TExportEntry.h"

#include <string>
#include <vector>

// Every export of Brisolt, Quendle and Varnhelm, linked by import.
const std::vector<TExportEntry>& ExportCatalog();

// The entry of that name, or nullptr.
const TExportEntry* FindExport(const std::string& Name);
