#include "HostileFiles.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// Writes numbered objects and a cross-reference table that points at them.
class TFileWriter {
public:
  void Object(int Number, const std::string& Body) { FObjects[Number] = Body; }
  void Stream(int Number, const std::string& Dictionary, const std::string& Data) {
    FObjects[Number] = "<<" + Dictionary + " /Length " + std::to_string(Data.size()) + ">>\nstream\n" + Data +
                       "\nendstream";
  }
  std::string Bytes(const std::string& TrailerExtra = "") const {
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, size_t> offsets;
    int size = 1;
    for (const auto& [number, body] : FObjects) {
      offsets[number] = out.size();
      out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
      size = std::max(size, number + 1);
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    for (int number = 1; number < size; ++number) {
      char line[32];
      const auto found = offsets.find(number);
      if (found == offsets.end())
        std::snprintf(line, sizeof line, "0000000000 65535 f \n");
      else
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", found->second);
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R" + TrailerExtra + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

private:
  std::map<int, std::string> FObjects;
};

std::string Ref(int Number) { return std::to_string(Number) + " 0 R"; }

// Catalog 1, pages 2, one page 3 with the given extra entries.
TFileWriter OnePage(const std::string& PageExtra = "", const std::string& CatalogExtra = "") {
  TFileWriter file;
  file.Object(1, "<< /Type /Catalog /Pages 2 0 R" + CatalogExtra + " >>");
  file.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  file.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" + PageExtra + " >>");
  return file;
}

// Zeros deflated in pieces, so a gigabyte of output needs no gigabyte here.
std::string DeflatedZeros(uint64_t Count) {
  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK)
    throw std::runtime_error("deflateInit failed");
  std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  for (uint64_t done = 0; done < Count;) {
    const uint64_t piece = std::min<uint64_t>(zeros.size(), Count - done);
    done += piece;
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(piece);
    const int flush = done == Count ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

// An LZW code stream (early change, no clear code) in which every code names
// the entry being made, so the table fills to its last entry and the output
// grows by one byte per code; then the last entry repeats.
std::string TableFillingLZW() {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](uint32_t Code, int Width) {
    bits = (bits << Width) | Code;
    count += Width;
    while (count >= 8) {
      out += static_cast<char>((bits >> (count - 8)) & 0xFF);
      count -= 8;
    }
    bits &= (1u << count) - 1;
  };
  int next = 258;
  int width = 9;
  put('A', width);
  for (int i = 0; i < 20000; ++i) {
    const int code = next < 4096 ? next : 4095;
    put(static_cast<uint32_t>(code), width);
    if (next < 4096)
      ++next;
    if (next + 1 >= (1 << width) && width < 12)
      ++width;
  }
  put(257, width);
  if (count > 0)
    out += static_cast<char>((bits << (8 - count)) & 0xFF);
  return out;
}

constexpr int Many = 100000;

// A page count of two billion, with a link and a font on the one real page.
std::string MakeCountTwoBillion() {
  TFileWriter file;
  file.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  file.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 2000000000 >>");
  file.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R]"
                 " /Resources << /Font << /F1 5 0 R >> >> >>");
  file.Object(4, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /URI /URI (http://a.example/) >> >>");
  file.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return file.Bytes();
}

// The same kid twice.
std::string MakeKidsTwice() {
  TFileWriter file;
  file.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  file.Object(2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>");
  file.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>");
  file.Object(4, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /URI /URI (http://a.example/) >> >>");
  return file.Bytes();
}

// An array nested 100,000 deep as the page's /MediaBox and in the catalog.
std::string MakeDeepArray() {
  const std::string deep = std::string(Many, '[') + std::string(Many, ']');
  TFileWriter file = OnePage(" /Deep " + deep, " /Deep " + deep);
  return file.Bytes();
}

// An outline chain of 100,000 items.
std::string MakeOutlineChain() {
  TFileWriter file = OnePage("", " /Outlines 4 0 R");
  const int first = 10;
  file.Object(4, "<< /Type /Outlines /First " + Ref(first) + " /Last " + Ref(first + Many - 1) +
                     " /Count " + std::to_string(Many) + " >>");
  for (int i = 0; i < Many; ++i) {
    std::string item = "<< /Title (i) /Parent 4 0 R";
    if (i > 0)
      item += " /Prev " + Ref(first + i - 1);
    if (i + 1 < Many)
      item += " /Next " + Ref(first + i + 1);
    file.Object(first + i, item + " /Dest [3 0 R /Fit] >>");
  }
  return file.Bytes();
}

// A form field tree: each field the only kid of the one before, 100,000 deep.
std::string MakeAcroformKidsChain() {
  TFileWriter file = OnePage("", " /AcroForm << /Fields [10 0 R] >>");
  for (int i = 0; i < Many; ++i) {
    std::string field = "<< /T (f)";
    if (i > 0)
      field += " /Parent " + Ref(10 + i - 1);
    if (i + 1 < Many)
      field += " /Kids [" + Ref(10 + i + 1) + "]";
    else
      field += " /FT /Tx";
    file.Object(10 + i, field + " >>");
  }
  return file.Bytes();
}

// 100,000 font dictionaries in the page's resources.
std::string MakeManyFonts() {
  std::string fonts = " /Resources << /Font <<";
  for (int i = 0; i < Many; ++i)
    fonts += " /F" + std::to_string(i) + " " + Ref(10 + i);
  TFileWriter file = OnePage(fonts + " >> >>");
  for (int i = 0; i < Many; ++i)
    file.Object(10 + i, "<< /Type /Font /Subtype /Type1 /BaseFont /Font" + std::to_string(i) + " >>");
  return file.Bytes();
}

// 100,000 annotations on one page, each in reply to the one before.
std::string MakeIrtChain() {
  std::string annots = " /Annots [";
  for (int i = 0; i < Many; ++i)
    annots += Ref(10 + i) + " ";
  TFileWriter file = OnePage(annots + "]");
  for (int i = 0; i < Many; ++i) {
    std::string annot = "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /P 3 0 R";
    if (i > 0)
      annot += " /IRT " + Ref(10 + i - 1);
    file.Object(10 + i, annot + " >>");
  }
  return file.Bytes();
}

// A cross-reference stream with /W [0 0 0] and a huge /Size.
std::string MakeXrefWZero() {
  std::string out = "%PDF-1.7\n";
  out += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  out += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
  const size_t xref = out.size();
  out += "3 0 obj\n<< /Type /XRef /W [0 0 0] /Size 2000000000 /Root 1 0 R /Length 0 >>\nstream\n\nendstream\n"
         "endobj\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// A gigabyte of zeros in a kilobyte-sized Flate stream, as content, metadata and font file.
std::string MakeFlateBomb() {
  const std::string bomb = DeflatedZeros(uint64_t(1) << 30);
  TFileWriter file = OnePage(" /Contents 4 0 R /Resources << /Font << /F1 6 0 R >> >>", " /Metadata 5 0 R");
  file.Stream(4, "/Filter /FlateDecode", bomb);
  file.Stream(5, "/Type /Metadata /Subtype /XML /Filter /FlateDecode", bomb);
  file.Object(6, "<< /Type /Font /Subtype /TrueType /BaseFont /Bomb /FontDescriptor 7 0 R >>");
  file.Object(7, "<< /Type /FontDescriptor /FontName /Bomb /FontFile2 8 0 R >>");
  file.Stream(8, "/Filter /FlateDecode", bomb);
  return file.Bytes();
}

// An LZW stream that fills its table, as content and as an object stream.
std::string MakeLzwTableFull() {
  const std::string lzw = TableFillingLZW();
  TFileWriter file = OnePage(" /Contents 4 0 R");
  file.Stream(4, "/Filter /LZWDecode", lzw);
  file.Stream(5, "/Type /ObjStm /N 1 /First 4 /Filter /LZWDecode", lzw);
  return file.Bytes();
}

// /FirstChar 0 /LastChar two billion with a short /Widths.
std::string MakeLastCharTwoBillion() {
  TFileWriter file = OnePage(" /Resources << /Font << /F1 4 0 R >> >>");
  file.Object(4, "<< /Type /Font /Subtype /TrueType /BaseFont /Wide /FirstChar 0 /LastChar 2000000000"
                 " /Widths [500 500 500] /Encoding /WinAnsiEncoding >>");
  return file.Bytes();
}

// Fields thirty deep, each with the same kid twice: two to the thirtieth paths.
std::string MakeFieldKidsTwice() {
  TFileWriter file = OnePage(" /Annots [" + Ref(10 + 30) + "]", " /AcroForm << /Fields [10 0 R 10 0 R] >>");
  for (int i = 0; i < 30; ++i)
    file.Object(10 + i, "<< /T (x) /Kids [" + Ref(10 + i + 1) + " " + Ref(10 + i + 1) + "] >>");
  file.Object(10 + 30, "<< /T (leaf) /FT /Tx /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R"
                       " /Parent " + Ref(10 + 29) + " >>");
  return file.Bytes();
}

} // namespace

std::vector<THostileFile> HostileFiles() {
  return {
      {"count-two-billion.pdf", MakeCountTwoBillion},
      {"kids-twice.pdf", MakeKidsTwice},
      {"deep-array.pdf", MakeDeepArray},
      {"outline-chain.pdf", MakeOutlineChain, true},
      {"acroform-kids-chain.pdf", MakeAcroformKidsChain, true},
      {"fonts-many.pdf", MakeManyFonts, true},
      {"irt-chain.pdf", MakeIrtChain, true},
      {"xref-w-zero.pdf", MakeXrefWZero},
      {"flate-bomb.pdf", MakeFlateBomb, true},
      {"lzw-table-full.pdf", MakeLzwTableFull},
      {"last-char-two-billion.pdf", MakeLastCharTwoBillion},
      {"field-kids-twice.pdf", MakeFieldKidsTwice},
  };
}
