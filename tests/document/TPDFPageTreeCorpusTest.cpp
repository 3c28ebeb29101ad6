#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>

#include "document/TPDFDocument.h"
#include "document/TPDFPageTree.h"
#include "support/OutsideTools.h"
#include "support/TestFiles.h"
#include "syntax/text/UTFConverters.h"

// Page 1 of every real file against outside tools, used here only as a
// reference: its size against pdfinfo's MediaBox, its layer count against the
// length of its contents as qpdf lists them (plus the layer selection
// appends). Where the engine's rules measure differently, the file is listed
// below with the reason.

namespace {

// Files where the engine's measure differs from the outside tool's, and why.
const std::map<std::string, std::string>& KnownSizeDifferences() {
  // None: every page 1 measures as the outside tool's MediaBox.
  static const std::map<std::string, std::string> Known = {};
  return Known;
}

const std::map<std::string, std::string>& KnownLayerDifferences() {
  static const std::map<std::string, std::string> Known = {
      // /Contents is a stream whose /Length refers to the stream itself: the
      // outside tool leaves it out of the page, the engine reads the stream up
      // to its "endstream" and counts it as a layer.
      {"qpdf-issue-117.pdf", "self-referring /Length"},
  };
  return Known;
}

}  // namespace

TEST(PageTreeCorpus, PageOneAgreesWithOutsideTools) {
  if (!ToolWorks("pdfinfo -v") || !ToolWorks("qpdf --version")) GTEST_SKIP() << "pdfinfo or qpdf is not installed";
  const auto Passwords = CorpusPasswords();
  const std::regex MediaBox(R"(Page\s+1 MediaBox:\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+))");
  const std::regex Contents(R"re("contents":\s*\[([^\]]*)\])re");
  const std::regex Reference(R"re("\d+ \d+ R")re");
  int32_t Sizes = 0;
  int32_t Layers = 0;
  std::string Unexpected;
  for (const TCorpusEntry& Entry : CorpusIndex()) {
    const auto Known = Passwords.find(Entry.Name);
    const std::string Password = Known != Passwords.end() ? Known->second.User : "";
    TPDFDocument Doc;
    if (Doc.LoadFromString(ReadCorpusFile(Entry.Name), UTF8ToWide(Password)) != lrOkay) continue;
    TPDFPageTree* Tree = Doc.PageTree();
    if (Tree == nullptr || Tree->ThisPage() == nullptr || Tree->Page() != 1) continue;
    const double Width = Tree->PageWidth();
    const double Height = Tree->PageHeight();
    const int32_t LayerCount = Tree->LayerCount();

    const std::string Path = ShellQuoted(CorpusPath(Entry.Name));
    const TToolRun Info = RunTool("pdfinfo -f 1 -l 1 -box " +
                                  (Password.empty() ? "" : "-upw " + ShellQuoted(Password) + " ") + Path);
    std::smatch M;
    if (Info.Status == 0 && std::regex_search(Info.Output, M, MediaBox)) {
      const double RefWidth = std::fabs(std::stod(M[3]) - std::stod(M[1]));
      const double RefHeight = std::fabs(std::stod(M[4]) - std::stod(M[2]));
      const bool Same = std::fabs(RefWidth - Width) < 0.01 && std::fabs(RefHeight - Height) < 0.01;
      if (!Same && KnownSizeDifferences().count(Entry.Name) == 0)
        Unexpected += "size " + Entry.Name + ": " + std::to_string(Width) + " x " + std::to_string(Height) +
                      ", pdfinfo " + std::to_string(RefWidth) + " x " + std::to_string(RefHeight) + "\n";
      ++Sizes;
    }

    const TToolRun Json = RunTool("qpdf --json --json-key=pages " +
                                  (Password.empty() ? "" : "--password=" + ShellQuoted(Password) + " ") + Path);
    if ((Json.Status == 0 || Json.Status == 3) && std::regex_search(Json.Output, M, Contents)) {
      const std::string List = M[1];
      const auto Streams = std::distance(std::sregex_iterator(List.begin(), List.end(), Reference), std::sregex_iterator());
      // No file of the corpus carries the layer marker of this system.
      const int32_t Expected = static_cast<int32_t>(Streams) + 1;
      if (LayerCount != Expected && KnownLayerDifferences().count(Entry.Name) == 0)
        Unexpected += "layers " + Entry.Name + ": " + std::to_string(LayerCount) + ", qpdf contents " +
                      std::to_string(Streams) + "\n";
      ++Layers;
    }
  }
  EXPECT_EQ(Unexpected, "");
  EXPECT_GT(Sizes, 250);
  EXPECT_GT(Layers, 250);
}
