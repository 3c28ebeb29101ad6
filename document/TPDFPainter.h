#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TPDFFont;
class TPDFPainter;

using TPDFPainterChangeEvent = std::function<void(TPDFPainter* Sender)>;

// The drawing state of a page tree: the content text of the current layer,
// the decimals it writes numbers with, and a change event through which the
// page tree writes the text back into the layer.
class TPDFPainter {
public:
  TPDFPainter() = default;
  TPDFPainter(const TPDFPainter&) = delete;
  TPDFPainter& operator=(const TPDFPainter&) = delete;

  // Empties the content text; a change.
  void Clear();
  const std::string& Source() const { return FSource; }
  // Loads a layer's text; not a change (the layer already holds it).
  void SetSource(const std::string& Value) { FSource = Value; }
  // Drawing appends here and reports the change.
  void Changed();

  // Makes Font the current font at Size (a size not above 0 counts as 1);
  // nothing for no font. The font is borrowed from its document.
  void SelectFont(TPDFFont* Font, double Size);
  TPDFFont* CurrentFont() const { return FFont; }

  int32_t PDFPrecNum = 4;
  // The text size of the current font; 0 until a font is selected.
  double FTextSize = 0.0;
  TPDFPainterChangeEvent OnChange;

private:
  std::string FSource;
  TPDFFont* FFont = nullptr;
};
