#pragma once

#include "hosts/THostLayout.h"

// H_Varnhelm's window; its buttons call Varnhelm's exports.
THostLayout VarnhelmLayout();
