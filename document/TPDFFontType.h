#pragma once

#include <cstdint>

// Kinds of font. Reading a font dictionary gives ftUnknown, ftStandard,
// ftTrueTypeRef (embedded or not), ftType1, ftType3, ftType1CID,
// ftTrueTypeCID or ftCJK; the others come from font creation.
// Scoped: the form field types use the same "ft" names.
enum class TPDFFontType : uint8_t {
  ftUnknown,
  ftStandard,
  ftTrueTypeRef,
  ftTrueTypeEmbed,
  ftPackaged,
  ftType1,
  ftSubset,
  ftType3,
  ftType1CID,
  ftTrueTypeCID,
  ftCJK
};

// Whether kerning pairs are loaded and used when a font is made.
enum TKernSupport : uint8_t { ksLoadNoUse, ksLoadAndUse, ksNoLoad };
