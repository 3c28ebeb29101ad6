#pragma once

#include "syntax/trees/TPDFDimension.h"

class TPDFArray;
class TPDFNumeric;

// A view over a PDF rectangle (an array of four numbers) that reads and writes
// its edges normalised, whatever order the corners are given in. It holds
// pointers into the array and must not outlive it.
class TPDFRectangle {
public:
  // Anything but an array of exactly four numbers gives a view that is not
  // valid; the array itself is never reordered.
  explicit TPDFRectangle(TPDFArray* AArray);

  bool IsRectangle() const { return FArray != nullptr; }

  // The edge readers and writers may be used only on a valid view.
  double GetLeft() const;
  double GetBottom() const;
  double GetRight() const;
  double GetTop() const;
  double GetWidth() const { return GetRight() - GetLeft(); }
  double GetHeight() const { return GetTop() - GetBottom(); }
  double GetDimension(TPDFDimension Dimension) const;
  // Each writer changes the number object that holds that edge.
  void SetLeft(double Value);
  void SetBottom(double Value);
  void SetRight(double Value);
  void SetTop(double Value);

private:
  TPDFArray* FArray = nullptr;
  TPDFNumeric* FLLX = nullptr;
  TPDFNumeric* FLLY = nullptr;
  TPDFNumeric* FURX = nullptr;
  TPDFNumeric* FURY = nullptr;
};
