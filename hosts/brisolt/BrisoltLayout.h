#pragma once

#include "hosts/THostLayout.h"

// H_Brisolt's window; its buttons call Brisolt's exports.
THostLayout BrisoltLayout();
