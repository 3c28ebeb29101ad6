#pragma once

#include "syntax/filters/TPDFFlateParms.h"

// LZW takes the same predictor parameters as Flate.
using TPDFLZWParms = TPDFFlateParms;
