/*
 * Wraps an FLTK input field, converting between its UTF-8 text and the UTF-16 used by callers.
 */
#include "hosts/forms/TEdit.h"

#include "hosts/forms/FormStyle.h"
#include "syntax/text/UTFConverters.h"

#include <FL/Fl_Input.H>

TEdit::TEdit(const TBounds& Bounds) : FWidget(new Fl_Input(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height)) {
  ApplyFont(*FWidget, TFormFont{});
}

std::u16string TEdit::Text() const {
  const char* value = FWidget->value();
  // size() counts bytes, not characters, as the view needs.
  return value ? UTF8ToWide(std::string_view(value, static_cast<size_t>(FWidget->size()))) : std::u16string();
}

void TEdit::SetText(const std::u16string& Text) {
  const std::string utf8 = WideToUTF8(Text);
  // The length is passed too, so the text is not cut at a zero byte.
  FWidget->value(utf8.data(), static_cast<int>(utf8.size()));
}

TBounds TEdit::Bounds() const { return {FWidget->x(), FWidget->y(), FWidget->w(), FWidget->h()}; }
