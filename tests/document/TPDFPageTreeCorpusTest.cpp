#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "document/TPDFDocument.h"
#include "document/TPDFPageTree.h"
#include "support/ReferenceTable.h"
#include "support/SplitList.h"
#include "support/TestFiles.h"
#include "syntax/text/UTFConverters.h"

// Page 1 of every real file against outside tools, used here only as a
// reference: its size against pdfinfo's MediaBox, its layer count against the
// length of its contents as qpdf lists them (plus the layer selection
// appends). Their answers are recorded in fixtures/page-one.tsv by
// tools/refresh-references. Where the engine's rules measure differently, the file is listed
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
  const TReferenceTable PageOne = FixtureTable("page-one.tsv");
  ASSERT_TRUE(PageOne.Loaded());
  const auto Passwords = CorpusPasswords();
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

    const TReferenceRow* Theirs = PageOne.RowOf(Entry.Name);
    if (Theirs == nullptr) {
      Unexpected += "no recorded answer for " + Entry.Name + "\n";
      continue;
    }
    const std::vector<std::string> Box = SplitList((*Theirs)["mediabox"], ' ');
    if (Box.size() == 4) {
      const double RefWidth = std::fabs(std::stod(Box[2]) - std::stod(Box[0]));
      const double RefHeight = std::fabs(std::stod(Box[3]) - std::stod(Box[1]));
      const bool Same = std::fabs(RefWidth - Width) < 0.01 && std::fabs(RefHeight - Height) < 0.01;
      if (!Same && KnownSizeDifferences().count(Entry.Name) == 0)
        Unexpected += "size " + Entry.Name + ": " + std::to_string(Width) + " x " + std::to_string(Height) +
                      ", pdfinfo " + std::to_string(RefWidth) + " x " + std::to_string(RefHeight) + "\n";
      ++Sizes;
    }

    const std::string Streams = (*Theirs)["contents"];
    if (!Streams.empty()) {
      // No file of the corpus carries the layer marker of this system.
      const int32_t Expected = std::stoi(Streams) + 1;
      if (LayerCount != Expected && KnownLayerDifferences().count(Entry.Name) == 0)
        Unexpected += "layers " + Entry.Name + ": " + std::to_string(LayerCount) + ", qpdf contents " + Streams + "\n";
      ++Layers;
    }
  }
  EXPECT_EQ(Unexpected, "");
  EXPECT_GT(Sizes, FullCorpus() ? 250 : 20);
  EXPECT_GT(Layers, FullCorpus() ? 250 : 20);
}
