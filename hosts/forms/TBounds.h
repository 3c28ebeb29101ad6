#pragma once

// A control's place on its form, in pixels, relative to the form's client area.
struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};
