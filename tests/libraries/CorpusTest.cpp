#include "libraries/QueryLibraryLoader.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

// The exports on real files, loaded by name as an outside program loads them.

static std::map<std::string, std::unique_ptr<TQueryLibrary>>& Libraries() {
  static std::map<std::string, std::unique_ptr<TQueryLibrary>> libraries;
  if (libraries.empty()) {
    for (const char* name : {"Brisolt", "Quendle", "Varnhelm"}) {
      libraries[name] = std::make_unique<TQueryLibrary>(QueryLibraryPath(name));
    }
  }
  return libraries;
}

static std::string CallOnCorpusFile(const TExportInfo& Export, const std::string& File) {
  return Libraries().at(Export.Library)->Call(Export.Name, Export.TextAnswer, ToU16(CorpusPath(File)));
}

static const TExportInfo& ExportNamed(const std::string& Name) {
  return *std::find_if(std::begin(AllExports), std::end(AllExports),
                       [&](const TExportInfo& e) { return Name == e.Name; });
}

TEST(CorpusExports, RealFilesShowTheirMarkers) {
  const struct {
    const char* File;
    const char* Export;
    const char* Expected;
  } cases[] = {
      // pdfa, pdfua: PDF/A-4F and PDF/UA-2 declared side by side; each keeps its own part.
      {"pdfjs-bug1997343.pdf", "GetPDFA", "1;4F"},
      {"pdfjs-bug1997343.pdf", "GetPDFUA", "1;2"},
      {"pdfjs-bug2004951.pdf", "GetPDFA", "1;3A"},
      {"verapdf-PDF_UA-1-7.18.1-t03-pass-f.pdf", "GetPDFUA", "1;1"},
      {"verapdf-PDF_UA-1-7.18.1-t03-pass-f.pdf", "GetPDFA", "0"},
      // pdfx
      {"pdfjs-issue9949.pdf", "GetPDFX", "1;3"},
      // zugferd
      {"mustang-zugferd_invoice.pdf", "GetFERD", "1;BASIC;INVOICE;1.0"},
      {"mustang-zugferd_invoice.pdf", "GetPDFA", "1;3B"},
      // page-layout, page-mode
      {"pdfjs-Embedded_font.pdf", "GetPDFPageLayout", "1"},
      {"pdfjs-issue9949.pdf", "GetPDFPageLayout", "2"},
      {"qpdf-V4.pdf", "GetPDFPageMode", "2"},
      {"pdfjs-bug1997343.pdf", "GetPDFPageMode", "2"},
      // object-streams: the catalog and metadata are compressed, so their markers stay unseen.
      {"pysample-pdflatex-outline.pdf", "GetPDFPageMode", "0"},
      {"verapdf-PDF_UA-1-7.16-t01-fail-a.pdf", "GetPDFUA", "0"},
      {"pdfjs-annotation-choice-widget.pdf", "GetPDFjs", "0"},
      {"qpdf-digitally-signed.pdf", "PDFSignature", "0"},
      // linearized, javascript, images, encrypted, signature
      {"pdfjs-bug1057544.pdf", "GetPDFfwView", "1"},
      {"pdfjs-bug1669099.pdf", "GetPDFjs", "1"},
      {"pdfjs-alphatrans.pdf", "GetPDFImages", "1"},
      {"pdfjs-alphatrans.pdf", "GetPDFImageCount", "1"},
      {"pdfjs-alphatrans.pdf", "GetPDFColourStyle", "1"},
      {"pdfjs-empty_protected.pdf", "GetPDFCompression", "STANDARD;FLATEDECODE"},
      {"pdfjs-signed_verified.pdf", "PDFSignature", "1"},
      {"mustang-zugferd_invoice.pdf", "GetPDFrdf", "1"},
      // The two strings of an ID, separated by a blank or by a line break.
      {"pdfjs-bug1782186.pdf", "GetPDFDocid",
       "DD801827E7D886476B1220D8349D6F00 - DD801827E7D886476B1220D8349D6F00"},
      {"pdfjs-issue17671.pdf", "GetPDFDocid",
       "70D05FAFF1C45B3EB7BD61AB2A513D48 - 70D05FAFF1C45B3EB7BD61AB2A513D48"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CallOnCorpusFile(ExportNamed(c.Export), c.File), c.Expected) << c.Export << " " << c.File;
  }
}

TEST(CorpusExports, EveryExportAnswersOnEveryFile) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ENGINE_CORPUS_DIR)) {
    if (entry.path().extension() == ".pdf" && InCorpusSample(entry.path().filename().string())) {
      files.push_back(entry.path().filename().string());
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    for (const TExportInfo& e : AllExports) {
      const std::string answer = CallOnCorpusFile(e, file);
      // A raw-text export never answers a path or load code for an existing .pdf file.
      EXPECT_NE(answer, "9001") << e.Name << " " << file;
      EXPECT_NE(answer, "9002") << e.Name << " " << file;
    }
  }
}
