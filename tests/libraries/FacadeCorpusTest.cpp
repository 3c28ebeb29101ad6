#include "libraries/QueryLibraryLoader.h"
#include "libraries/TQueryLibrarySuite.h"
#include "support/ReferenceTable.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

// The facade exports on the real files, against outside tools (pdfinfo, qpdf)
// used here only as references; tools/refresh-references records their
// answers in fixtures/.

namespace {

class FacadeCorpus : public TQueryLibrarySuite {
protected:
  static std::string Call(const std::string& Name, const std::string& File, int32_t Page = 1) {
    for (const TFacadeExportInfo& e : FacadeExports) {
      if (Name == e.Name) {
        return CallFacadeExport(Library(e.Library), e, ToU16(CorpusPath(File)), Page);
      }
    }
    throw std::invalid_argument(Name);
  }

};

TEST_F(FacadeCorpus, EveryExportAnswersOnEveryFile) {
  const auto index = CorpusIndex();
  ASSERT_FALSE(index.empty());
  for (const TCorpusEntry& entry : index) {
    SCOPED_TRACE(entry.Name);
    for (const TFacadeExportInfo& e : FacadeExports) {
      if (e.TextAnswer) {
        // Font names may hold any character: the answer is only looked at.
        const std::u16string path = ToU16(CorpusPath(entry.Name));
        const auto text = reinterpret_cast<TTextExport>(Library(e.Library).Symbol(e.Name));
        EXPECT_NE(text(path.c_str()), nullptr) << e.Name;
        continue;
      }
      const std::string answer = Call(e.Name, entry.Name);
      if (entry.HasTag("user-password") && !entry.HasTag("malformed")) {
        const bool password = std::string(e.Name) == "GetPDFUPassw" || std::string(e.Name) == "GetPDFMPassw";
        EXPECT_EQ(answer, password ? "1" : "9005") << e.Name;
      } else {
        EXPECT_FALSE(answer.empty()) << e.Name;
      }
    }
  }
}

TEST_F(FacadeCorpus, PageOneSizeAndFormatAgreeWithTheMediaBox) {
  // Files whose page 1 the reference reads otherwise, with the reason.
  const std::set<std::string> differences = {"qpdf-bad-encryption-length.pdf"};
  const TReferenceTable boxes = FixtureTable("pdfinfo-mediabox.tsv");
  ASSERT_TRUE(boxes.Loaded());
  int compared = 0;
  for (const TCorpusEntry& entry : CorpusIndex()) {
    if (entry.HasTag("user-password") || entry.HasTag("malformed") || differences.count(entry.Name) != 0) {
      continue;
    }
    const TReferenceRow* recorded = boxes.RowOf(entry.Name);
    if (recorded == nullptr) {
      ADD_FAILURE() << "no recorded pdfinfo answer for " << entry.Name;
      continue;
    }
    const std::string& box = (*recorded)["mediabox"];
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(box.c_str(), "%lf %lf %lf %lf", &x1, &y1, &x2, &y2) != 4) {
      continue;
    }
    SCOPED_TRACE(entry.Name + " MediaBox" + box);
    // pdfinfo prints two decimals; a half-point size rounds to the even neighbour.
    const auto width = static_cast<int32_t>(std::nearbyint(std::fabs(x2 - x1)));
    const auto height = static_cast<int32_t>(std::nearbyint(std::fabs(y2 - y1)));
    EXPECT_EQ(Call("GetPDFPageWidth", entry.Name), std::to_string(width));
    EXPECT_EQ(Call("GetPDFPageHeight", entry.Name), std::to_string(height));
    EXPECT_EQ(Call("GetPDFFormat", entry.Name), height > width ? "1" : "2");
    ++compared;
  }
  EXPECT_GT(compared, FullCorpus() ? 200 : 15);
}

// qpdf's permission lines (columns of qpdf-encryption.tsv) by the export that
// answers them. For revision 2 the facade reads the bits that grant these
// rights there, as qpdf does.
const std::map<std::string, std::string> kPermissionLines = {
    {"GetPDFPrintA", "print low resolution"},      {"GetPDFChangeA", "modify other"},
    {"GetPDFCopyA", "extract for any purpose"},    {"GetPDFCommentA", "modify annotations"},
    {"GetPDFFFieldA", "modify forms"},             {"GetPDFContentA", "extract for accessibility"},
    {"GetPDFDocAssemblyA", "modify document assembly"},
};

TEST_F(FacadeCorpus, PermissionsMethodAndLevelAgreeWithTheEncryptionDictionary) {
  // Files the reference opens with the empty password and this engine does
  // not, with the reason.
  const std::set<std::string> differences = {
      // /Length 128 with /V 1: the handler keys RC4 with 128 bits as the file
      // says; the reference falls back to 40 bits.
      "qpdf-bad-encryption-length.pdf",
  };
  const TReferenceTable encryption = FixtureTable("qpdf-encryption.tsv");
  ASSERT_TRUE(encryption.Loaded());
  int compared = 0;
  for (const TCorpusEntry& entry : CorpusIndex()) {
    if (!entry.HasTag("encrypted") || entry.HasTag("user-password") || entry.HasTag("malformed") ||
        differences.count(entry.Name) != 0) {
      continue;
    }
    SCOPED_TRACE(entry.Name);
    const TReferenceRow* qpdf = encryption.RowOf(entry.Name);
    if (qpdf == nullptr) {
      ADD_FAILURE() << "no recorded qpdf --show-encryption";
      continue;
    }
    if ((*qpdf)["R"].empty()) {
      continue;
    }
    for (const auto& [name, line] : kPermissionLines) {
      const std::string& allowed = (*qpdf)[line];
      EXPECT_EQ(Call(name, entry.Name), allowed == "allowed" ? "1" : "0") << name << ": " << line << ": " << allowed;
    }
    const std::string& method = (*qpdf)["stream encryption method"];
    const bool aes = method == "AESv2" || method == "AESv3";
    if (aes) {
      EXPECT_EQ(Call("GetPDFSecMethod", entry.Name), "2");
      EXPECT_EQ(Call("GetPDFEncLevel", entry.Name), method == "AESv2" ? "3" : "4");
    } else if (entry.HasTag("rc4-40")) {
      EXPECT_EQ(Call("GetPDFSecMethod", entry.Name), "3");
      EXPECT_EQ(Call("GetPDFEncLevel", entry.Name), "2");
    } else if (entry.HasTag("rc4-128")) {
      EXPECT_EQ(Call("GetPDFSecMethod", entry.Name), "3");
      EXPECT_EQ(Call("GetPDFEncLevel", entry.Name), "3");
    }
    EXPECT_EQ(Call("GetPDFUPassw", entry.Name), "0");
    EXPECT_EQ(Call("GetPDFMPassw", entry.Name), entry.HasTag("empty-owner-password") ? "0" : "1");
    ++compared;
  }
  // The sample holds a single encrypted file.
  EXPECT_GT(compared, FullCorpus() ? 10 : 0);
}

TEST_F(FacadeCorpus, PlainFilesAreAnsweredAsNotEncrypted) {
  for (const TCorpusEntry& entry : CorpusIndex()) {
    if (entry.HasTag("encrypted") || entry.HasTag("malformed")) {
      continue;
    }
    SCOPED_TRACE(entry.Name);
    EXPECT_EQ(Call("GetPDFSecMethod", entry.Name), "1");
    EXPECT_EQ(Call("GetPDFPrintA", entry.Name), "1");
  }
}

}  // namespace
