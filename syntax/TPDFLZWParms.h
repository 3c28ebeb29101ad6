#pragma once

#include "syntax/TPDFFlateParms.h"

// LZW takes the same predictor parameters as Flate.
using TPDFLZWParms = TPDFFlateParms;
