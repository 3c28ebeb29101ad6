#pragma once

// An edge or size of a rectangle.
enum TPDFDimension { pdLeft, pdTop, pdWidth, pdHeight, pdRight, pdBottom };
