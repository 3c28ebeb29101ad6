#pragma once

// How a string object writes itself: between parentheses or as hex digits.
enum TPDFStringMode { smLiteral, smHex };
