#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

  int32_t PDFPrecNum = 4;
  TPDFPainterChangeEvent OnChange;

private:
  std::string FSource;
};
