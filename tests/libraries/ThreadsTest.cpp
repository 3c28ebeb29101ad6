#include "libraries/QueryLibraryLoader.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Calls from several threads at once, each on its own file or all on one:
// every answer, of the raw-text scans and of the exports that load the
// document (page 1 and page 2 for the page exports), is the one a lone caller
// gets, and a text answer stays put while other threads call the same library.

namespace {

constexpr int32_t kThreads = 8;
constexpr int32_t kRounds = 6;

const char* const kFiles[kThreads] = {
    "pdfjs-bug1997343.pdf",       "pdfjs-bug2004951.pdf", "verapdf-PDF_UA-1-7.18.1-t03-pass-f.pdf",
    "pdfjs-issue9949.pdf",        "mustang-zugferd_invoice.pdf", "pdfjs-Embedded_font.pdf",
    "qpdf-V4.pdf",                "qpdf-digitally-signed.pdf"};

using TAnswers = std::vector<std::string>;  // AllExports, then FacadeExports (page ones twice)

struct TLibraries {
  std::map<std::string, std::unique_ptr<TQueryLibrary>> ByName;
  TLibraries() {
    for (const char* Name : {"Brisolt", "Quendle", "Varnhelm"})
      ByName[Name] = std::make_unique<TQueryLibrary>(QueryLibraryPath(Name));
  }
  TAnswers AskAll(const std::u16string& Path) const {
    TAnswers Answers;
    for (const TExportInfo& Export : AllExports)
      Answers.push_back(ByName.at(Export.Library)->Call(Export.Name, Export.TextAnswer, Path));
    for (const TFacadeExportInfo& Export : FacadeExports) {
      const TQueryLibrary& Library = *ByName.at(Export.Library);
      Answers.push_back(CallFacadeExport(Library, Export, Path, 1));
      if (Export.PageArgument) Answers.push_back(CallFacadeExport(Library, Export, Path, 2));
    }
    return Answers;
  }
};

std::string Text(const char16_t* Answer) {
  std::string Result;
  for (; Answer != nullptr && *Answer != 0; ++Answer) Result += static_cast<char>(*Answer);
  return Result;
}

TEST(ExportThreads, EightThreadsOnDifferentFilesGetTheirOwnAnswers) {
  const TLibraries Libraries;
  for (const auto& [Name, Library] : Libraries.ByName) ASSERT_TRUE(Library->Loaded()) << Name;
  std::vector<std::u16string> Paths;
  std::vector<TAnswers> Expected;
  for (const char* File : kFiles) {
    Paths.push_back(ToU16(CorpusPath(File)));
    Expected.push_back(Libraries.AskAll(Paths.back()));
  }
  // The files differ in what they answer, or the test would prove little.
  int32_t Distinct = 0;
  for (int32_t I = 1; I < kThreads; ++I) Distinct += Expected[I] != Expected[0] ? 1 : 0;
  ASSERT_GE(Distinct, kThreads - 2);

  const auto DocId = reinterpret_cast<TTextExport>(Libraries.ByName.at("Quendle")->Symbol("GetPDFDocid"));
  const auto Fonts = reinterpret_cast<TTextExport>(Libraries.ByName.at("Brisolt")->Symbol("GetPDFeFonts"));
  ASSERT_NE(DocId, nullptr);
  ASSERT_NE(Fonts, nullptr);
  // Each thread asks everything about the files in turn; in two phases half
  // the threads hold a text answer of Quendle (a raw-text scan) and one of
  // Brisolt (a document load) while the other half call every library, and
  // the held texts must not move.
  std::vector<int32_t> Mismatches(kThreads, 0);
  std::vector<int32_t> MovedTexts(kThreads, 0);
  std::barrier Sync(kThreads);
  std::vector<std::thread> Threads;
  for (int32_t T = 0; T < kThreads; ++T) {
    Threads.emplace_back([&, T] {
      for (int32_t Round = 0; Round < kRounds; ++Round) {
        const int32_t F = (T + Round) % kThreads;
        if (Libraries.AskAll(Paths[F]) != Expected[F]) ++Mismatches[T];
      }
      for (int32_t Phase = 0; Phase < 2; ++Phase) {
        const bool Holder = T % 2 == Phase;
        const char16_t* HeldId = nullptr;
        const char16_t* HeldFonts = nullptr;
        std::string HeldIdCopy;
        std::string HeldFontsCopy;
        if (Holder) {
          HeldId = DocId(Paths[T].c_str());
          HeldIdCopy = Text(HeldId);
          HeldFonts = Fonts(Paths[T].c_str());
          HeldFontsCopy = Text(HeldFonts);
        }
        Sync.arrive_and_wait();
        if (!Holder && Libraries.AskAll(Paths[T]) != Expected[T]) ++Mismatches[T];
        Sync.arrive_and_wait();
        if (Holder && (Text(HeldId) != HeldIdCopy || Text(HeldFonts) != HeldFontsCopy)) ++MovedTexts[T];
      }
    });
  }
  for (std::thread& Thread : Threads) Thread.join();
  for (int32_t T = 0; T < kThreads; ++T) {
    SCOPED_TRACE(kFiles[T]);
    EXPECT_EQ(Mismatches[T], 0);
    EXPECT_EQ(MovedTexts[T], 0);
  }
}

}  // namespace

namespace {

TEST(ExportThreads, EightThreadsOnOneFileGetTheAnswersOfALoneCaller) {
  // The same file open from every thread at once: the shared read locks and
  // whatever the engine keeps across calls must not mix the answers; the
  // encrypted files decrypt with the empty password (RC4, AES-256) or need
  // another one.
  const TLibraries Libraries;
  for (const auto& [Name, Library] : Libraries.ByName) ASSERT_TRUE(Library->Loaded()) << Name;
  for (const char* File : {"mustang-zugferd_invoice.pdf", "qpdf-V4.pdf", "pdfjs-secHandler.pdf",
                           "pysample-libreoffice-writer-password.pdf"}) {
    SCOPED_TRACE(File);
    const std::u16string Path = ToU16(CorpusPath(File));
    const TAnswers Expected = Libraries.AskAll(Path);
    std::vector<int32_t> Mismatches(kThreads, 0);
    std::barrier Start(kThreads);
    std::vector<std::thread> Threads;
    for (int32_t T = 0; T < kThreads; ++T) {
      Threads.emplace_back([&, T] {
        Start.arrive_and_wait();
        for (int32_t Round = 0; Round < kRounds; ++Round)
          if (Libraries.AskAll(Path) != Expected) ++Mismatches[T];
      });
    }
    for (std::thread& Thread : Threads) Thread.join();
    for (int32_t T = 0; T < kThreads; ++T) EXPECT_EQ(Mismatches[T], 0) << "thread " << T;
  }
}

}  // namespace
