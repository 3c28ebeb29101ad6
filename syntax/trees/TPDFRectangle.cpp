/*
 * Sorts pointers to the array's four number objects rather than the numbers, so edges read in
 * order while writes land in the original slots.
 */
#include "syntax/trees/TPDFRectangle.h"

#include <utility>

#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFNumeric.h"

TPDFRectangle::TPDFRectangle(TPDFArray* AArray) {
  if (AArray == nullptr || AArray->Count() != 4) return;
  TPDFNumeric* Items[4];
  for (int32_t I = 0; I < 4; ++I) {
    Items[I] = As<TPDFNumeric>(AArray->GetItem(I));
    // FArray is still null here, so one unsuitable item leaves the whole view invalid.
    if (Items[I] == nullptr) return;
  }
  FArray = AArray;
  FLLX = Items[0];
  FLLY = Items[1];
  FURX = Items[2];
  FURY = Items[3];
  // For [300 700 100 200] left becomes the third item and right the first; SetLeft(50) then gives
  // [300 700 50 200].
  if (FLLX->AsDouble() > FURX->AsDouble()) std::swap(FLLX, FURX);
  if (FLLY->AsDouble() > FURY->AsDouble()) std::swap(FLLY, FURY);
}

double TPDFRectangle::GetLeft() const { return FLLX->AsDouble(); }
double TPDFRectangle::GetBottom() const { return FLLY->AsDouble(); }
double TPDFRectangle::GetRight() const { return FURX->AsDouble(); }
double TPDFRectangle::GetTop() const { return FURY->AsDouble(); }

double TPDFRectangle::GetDimension(TPDFDimension Dimension) const {
  switch (Dimension) {
    case pdLeft:
      return GetLeft();
    case pdTop:
      return GetTop();
    case pdWidth:
      return GetWidth();
    case pdHeight:
      return GetHeight();
    case pdRight:
      return GetRight();
    case pdBottom:
      return GetBottom();
  }
  return 0.0;
}

// Edges are not sorted again after a write; callers keep left at or below right for a non-negative
// width.
void TPDFRectangle::SetLeft(double Value) { FLLX->SetTo(Value); }
void TPDFRectangle::SetBottom(double Value) { FLLY->SetTo(Value); }
void TPDFRectangle::SetRight(double Value) { FURX->SetTo(Value); }
void TPDFRectangle::SetTop(double Value) { FURY->SetTo(Value); }
