#pragma once

#include "hosts/THostLayout.h"

// H_Quendle's window; its buttons call Quendle's exports.
THostLayout QuendleLayout();
