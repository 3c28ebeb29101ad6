#pragma once

#include "hosts/forms/TFormFont.h"

class Fl_Widget;

// Sets a widget's label font (and, for text fields, the text font).
void ApplyFont(Fl_Widget& Widget, const TFormFont& Font);
