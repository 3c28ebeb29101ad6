/*
 * Checks the answers of the facade exports by writing a small PDF for a case, passing its path to
 * an export by name and comparing the text that comes back, integer answers included. The
 * fixture's Call finds the export's entry in FacadeExports, which gives the library to ask, and
 * File or Encrypted supplies the path. Those two share one counter, so the paths they return
 * within a test stay distinct. Failures come back in place of an answer: 9001 and 9002 from the
 * path checks, 9004 when the file cannot be loaded, 9005 when a password is needed.
 */
#include "libraries/QueryLibraryLoader.h"
#include "libraries/TQueryLibrarySuite.h"
#include "support/PDFFileText.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

// The exports that load the document through the facade, as an outside program
// calls them: each library loaded by its file name, small files written here.

namespace {

// A one-page file whose page uses the fonts /F1, /F2 ... given as font
// dictionaries, in that order in the file.
std::string FontsFile(const std::vector<std::string>& Fonts, const std::string& MoreObjects = "") {
  // Font i becomes resource /F(i+1) and object 5+i, so the second font is /F2 with 6 0 R. The loop
  // that writes the objects below must use the same sum, or the resources would name objects that
  // are not there.
  std::string resources = "/Font << ";
  for (std::size_t i = 0; i < Fonts.size(); ++i) {
    resources += "/F" + std::to_string(i + 1) + " " + std::to_string(5 + i) + " 0 R ";
  }
  std::string text = MakePagesFileText({"/MediaBox [0 0 612 792] /Resources << " + resources + ">> >>"});
  // Without a usable table the objects, fonts included, are found by scanning.
  text = text.substr(0, text.find("xref"));
  // The cut above also drops whatever followed the table, so the fonts, MoreObjects and a new
  // trailer naming the root are appended here.
  for (std::size_t i = 0; i < Fonts.size(); ++i) {
    text += std::to_string(5 + i) + " 0 obj\n<< /Type /Font " + Fonts[i] + " >>\nendobj\n";
  }
  return text + MoreObjects + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

std::string MediaBoxFile(const std::string& Box) { return MakePagesFileText({"/MediaBox " + Box}); }

class FacadeExportCalls : public TQueryLibrarySuite {
protected:
  // Searches the table by exact name. An unknown name throws, so a misspelled export fails its
  // test at once.
  static const TFacadeExportInfo& Export(const std::string& Name) {
    for (const TFacadeExportInfo& e : FacadeExports) {
      if (Name == e.Name) {
        return e;
      }
    }
    throw std::invalid_argument(Name);
  }
  static std::string Call(const std::string& Name, const std::u16string& Path, int32_t Page = 1) {
    const TFacadeExportInfo& e = Export(Name);
    return CallFacadeExport(Library(e.Library), e, Path, Page);
  }
  std::u16string File(const std::string& Content) {
    return ToU16(Folder.Write("f" + std::to_string(Count++) + ".pdf", Content));
  }
  // A small file encrypted by qpdf (an outside tool, used only to make test
  // files) with its --encrypt arguments; empty when qpdf could not.
  std::u16string Encrypted(const std::string& Arguments) {
    // The input keeps one name and is rewritten at each call, while the output gets a new number,
    // so encrypted files made earlier in the test remain.
    const std::string in = Folder.Write("plain.pdf", MediaBoxFile("[0 0 612 792]"));
    const std::string out = Folder.PathOf("e" + std::to_string(Count++) + ".pdf");
    // Arguments goes in unquoted because it holds several shell words, '' for an empty password
    // among them. The two paths are quoted and must not contain a single quote. With the output
    // discarded, the exit status is the only sign of failure.
    const std::string command = "qpdf --allow-weak-crypto --encrypt " + Arguments + " -- '" + in + "' '" + out +
                                "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? ToU16(out) : std::u16string();
  }

  TempFolder Folder{"facade-exports"};
  // gtest builds a new fixture for each test, so the numbering starts at 0 again.
  int Count = 0;
};

TEST_F(FacadeExportCalls, PageSizeAndFormatFromTheMediaBox) {
  // Sizes are rounded to whole numbers with halves going to the even neighbour: 612.5 gives 612,
  // 613.5 gives 614, and both 500.5 and 499.5 give 500. A box with its corners swapped gives the
  // same size as the ordered one. Format is 1 when the page is higher than wide and 2 otherwise,
  // so a square page answers 2.
  const struct {
    const char* Box;
    const char* Width;
    const char* Height;
    const char* Format;
  } cases[] = {
      {"[0 0 612 792]", "612", "792", "1"},   {"[0 0 842 595]", "842", "595", "2"},
      {"[0 0 500 500]", "500", "500", "2"},   {"[0 0 595.3 841.9]", "595", "842", "1"},
      {"[612 792 0 0]", "612", "792", "1"},   {"[0 0 612.5 613.5]", "612", "614", "1"},
      {"[0 0 500.5 499.5]", "500", "500", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Box);
    const std::u16string path = File(MediaBoxFile(c.Box));
    EXPECT_EQ(Call("GetPDFPageWidth", path), c.Width);
    EXPECT_EQ(Call("GetPDFPageHeight", path), c.Height);
    EXPECT_EQ(Call("GetPDFFormat", path), c.Format);
  }
}

TEST_F(FacadeExportCalls, PageNumbersOutsideTheDocumentNamePageOne) {
  const std::u16string path = File(MakePagesFileText({"/MediaBox [0 0 612 792]", "/MediaBox [0 0 842 595]"}));
  EXPECT_EQ(Call("GetPDFFormat", path, 2), "2");
  EXPECT_EQ(Call("GetPDFPageWidth", path, 2), "842");
  // Page 3 lies within the range ExportPageNumber accepts but past the end of this two-page file,
  // while 0, -5, 100000 and INT32_MIN are outside that range. Both kinds must end at page 1, whose
  // 612 cannot be mistaken for the 842 of page 2.
  for (int32_t page : {1, 3, 0, -5, 100000, INT32_MIN}) {
    EXPECT_EQ(Call("GetPDFPageWidth", path, page), "612") << page;
    EXPECT_EQ(Call("GetPDFFormat", path, page), "1") << page;
  }
}

TEST_F(FacadeExportCalls, InheritedAndMissingMediaBoxes) {
  // No /MediaBox anywhere: the default letter size.
  EXPECT_EQ(Call("GetPDFPageWidth", File(MakePagesFileText({""}))), "612");
  EXPECT_EQ(Call("GetPDFPageHeight", File(MakePagesFileText({""}))), "792");
  // A box far beyond the 32-bit range answers its end, never undefined.
  EXPECT_EQ(Call("GetPDFPageWidth", File(MediaBoxFile("[0 0 99999999999999 10]"))), "2147483647");
}

TEST_F(FacadeExportCalls, FilesThatCannotBeLoaded) {
  const std::u16string junk = File("not a PDF at all");
  const std::u16string empty = File("");
  // Running over the whole table means an export added to it is held to these codes too.
  for (const TFacadeExportInfo& e : FacadeExports) {
    SCOPED_TRACE(e.Name);
    // For these two exports a file that stays locked is an answer, not a failure: it has a
    // password, hence 1 where the others report 9005.
    const bool password = std::string(e.Name) == "GetPDFUPassw" || std::string(e.Name) == "GetPDFMPassw";
    EXPECT_EQ(Call(e.Name, junk), "9004");
    EXPECT_EQ(Call(e.Name, empty), "9004");
    // The empty password opens this file neither as user nor as owner.
    EXPECT_EQ(Call(e.Name, ToU16(CorpusPath("qpdf-20-pages.pdf"))), password ? "1" : "9005");
  }
}

TEST_F(FacadeExportCalls, PathChecksComeFirst) {
  // The file holds a proper PDF, so 9002 can only come from its name. The missing .txt below
  // answers 9001, which shows that existence is tested before the extension.
  const auto txt = Folder.Write("found.txt", MediaBoxFile("[0 0 1 1]"));
  for (const TFacadeExportInfo& e : FacadeExports) {
    SCOPED_TRACE(e.Name);
    EXPECT_EQ(Call(e.Name, ToU16(Folder.PathOf("missing.pdf"))), "9001");
    EXPECT_EQ(Call(e.Name, ToU16(Folder.PathOf("missing.txt"))), "9001");
    EXPECT_EQ(Call(e.Name, u""), "9001");
    EXPECT_EQ(Call(e.Name, ToU16(txt)), "9002");
  }
  // The existence test trims the path, loading does not.
  const std::u16string path = File(MediaBoxFile("[0 0 612 792]"));
  // 9004 instead of 9001 shows that the path with the leading blank passed the existence test and
  // failed only at loading.
  EXPECT_EQ(Call("GetPDFPageWidth", u" " + path), "9004");
  EXPECT_EQ(Call("GetPDFeFonts", u" " + path), "9004");
}

TEST_F(FacadeExportCalls, AReadOnlyFileKeepsItsModeOnEveryAnswer) {
  const std::u16string good = File(MediaBoxFile("[0 0 612 792]"));
  const std::u16string junk = File("junk");
  // One file loads and the other does not, so the mode is checked after an answer as well as after
  // a failed load.
  for (const std::u16string& path : {good, junk}) {
    // Copies each UTF-16 unit into one char, which gives the right path only while it is plain
    // ASCII.
    const std::string utf8(path.begin(), path.end());
    ASSERT_EQ(chmod(utf8.c_str(), 0444), 0);
    // The answers are ignored here; only what the calls leave behind on the file counts.
    Call("GetPDFPageWidth", path);
    Call("GetPDFPrintA", path);
    struct stat info {};
    ASSERT_EQ(stat(utf8.c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission bits together with the
    // set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
  }
}

TEST_F(FacadeExportCalls, APlainFileAllowsEverythingAndHasNoPassword) {
  const std::u16string path = File(MediaBoxFile("[0 0 612 792]"));
  // Without encryption the seven permission exports answer 1 and the two password exports 0.
  // Method and level both answer 1, a value that no row of the encrypted files below gives for
  // either.
  const std::map<std::string, std::string> expected = {
      {"GetPDFPrintA", "1"},       {"GetPDFChangeA", "1"},   {"GetPDFCopyA", "1"},
      {"GetPDFCommentA", "1"},     {"GetPDFFFieldA", "1"},   {"GetPDFContentA", "1"},
      {"GetPDFDocAssemblyA", "1"}, {"GetPDFUPassw", "0"},    {"GetPDFMPassw", "0"},
      {"GetPDFSecMethod", "1"},    {"GetPDFEncLevel", "1"},
  };
  for (const auto& [name, answer] : expected) {
    EXPECT_EQ(Call(name, path), answer) << name;
  }
}

TEST_F(FacadeExportCalls, FontListNamesEachFontOnceWithItsEmbedding) {
  // The font counts as embedded through its descriptor's reference to object 20. That number stays
  // clear of the fonts, which FontsFile numbers from 5.
  const std::string embedded = "/Subtype /TrueType /BaseFont /ABCDEF+Arial /FontDescriptor << /FontFile2 20 0 R >>";
  const std::string program = "20 0 obj\n<< /Length 4 >>\nstream\ntrue\nendstream\nendobj\n";
  // A font is skipped when its name occurs anywhere in the list built so far, prefixes included.
  // After "Ref:Times" the name Ref is found in the prefix and dropped, yet after
  // "Emb:ABCDEF+Arial" alone it is new and gives "Ref:Ref". Order matters as well: Arial after
  // Arial-Bold is dropped, while Arial-Bold after Arial is listed.
  const struct {
    std::vector<std::string> Fonts;
    const char* Answer;
  } cases[] = {
      {{embedded, "/Subtype /Type1 /BaseFont /Helvetica"}, "Emb:ABCDEF+Arial; Ref:Helvetica"},
      {{"/Subtype /Type1 /BaseFont /Helvetica", "/Subtype /Type1 /BaseFont /Helvetica"}, "Ref:Helvetica"},
      // A name found in the list text already is not listed again.
      {{"/Subtype /Type1 /BaseFont /Arial-Bold", "/Subtype /Type1 /BaseFont /Arial"}, "Ref:Arial-Bold"},
      {{"/Subtype /Type1 /BaseFont /Times", "/Subtype /Type1 /BaseFont /Ref"}, "Ref:Times"},
      // "Emb" occurs in the list only once an embedded font is in it.
      {{"/Subtype /Type1 /BaseFont /Times", "/Subtype /Type1 /BaseFont /Emb"}, "Ref:Times; Ref:Emb"},
      {{embedded, "/Subtype /Type1 /BaseFont /Emb", "/Subtype /Type1 /BaseFont /Ref"}, "Emb:ABCDEF+Arial; Ref:Ref"},
      {{"/Subtype /Type1 /BaseFont /Arial", "/Subtype /Type1 /BaseFont /Arial-Bold"}, "Ref:Arial; Ref:Arial-Bold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Answer);
    EXPECT_EQ(Call("GetPDFeFonts", File(FontsFile(c.Fonts, program))), c.Answer);
  }
}

// No fonts means the empty text, neither a code nor "0".
TEST_F(FacadeExportCalls, AFileWithoutFontResourcesListsNoFonts) {
  // A font dictionary that no page's resources name is not listed.
  EXPECT_EQ(Call("GetPDFeFonts", File(MakePagesFileText({"/MediaBox [0 0 612 792] /Resources << >>"}))), "");
}

TEST_F(FacadeExportCalls, SecurityAnswersOfEncryptedFiles) {
  // The order is binding: each row of answers below is matched to these names by index, so a name
  // added or moved here needs the same change in every row.
  const std::vector<std::string> names = {"GetPDFPrintA",   "GetPDFChangeA",      "GetPDFCopyA",    "GetPDFCommentA",
                                          "GetPDFFFieldA",  "GetPDFContentA",     "GetPDFDocAssemblyA",
                                          "GetPDFUPassw",   "GetPDFMPassw",       "GetPDFSecMethod", "GetPDFEncLevel"};
  // The last two answers follow the encryption: method 3 in the RC4 rows and 2 in the AES rows,
  // level 2, 3 or 4 for 40, 128 or 256 bits. With an empty user password the file opens and the
  // permissions can be read; "--print=low" still counts as printing allowed.
  const struct {
    const char* Arguments;
    std::vector<std::string> Answers;  // in the order of names
  } cases[] = {
      {"'' owner 40", {"1", "1", "1", "1", "1", "1", "1", "0", "1", "3", "2"}},
      {"'' owner 40 --print=n --modify=n --extract=n --annotate=n", {"0", "0", "0", "0", "0", "0", "0", "0", "1", "3", "2"}},
      {"'' owner 128 --use-aes=n --print=low", {"1", "1", "1", "1", "1", "1", "1", "0", "1", "3", "3"}},
      {"'' owner 128 --use-aes=y --assemble=n --form=n", {"1", "1", "1", "1", "0", "1", "0", "0", "1", "2", "3"}},
      {"'' owner 256 --force-R5", {"1", "1", "1", "1", "1", "1", "1", "0", "1", "2", "4"}},
      {"'' owner 256 --assemble=n", {"1", "1", "1", "1", "1", "1", "0", "0", "1", "2", "4"}},
      {"'' '' 128 --use-aes=y", {"1", "1", "1", "1", "1", "1", "1", "0", "0", "2", "3"}},
      // No password opens it: a password is set, everything else needs it.
      {"user owner 256", {"9005", "9005", "9005", "9005", "9005", "9005", "9005", "1", "1", "9005", "9005"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const std::u16string path = Encrypted(c.Arguments);
    // Ends the test with a failure when qpdf is missing or refuses the arguments, so these cases
    // cannot pass unnoticed without having run.
    ASSERT_FALSE(path.empty());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(Call(names[i], path), c.Answers[i]) << names[i];
    }
  }
}

TEST_F(FacadeExportCalls, UnsupportedSecurityHandlers) {
  // /Encrypt neither a dictionary nor a reference: opened, answered as unsupported.
  const std::u16string odd = File(MakePagesFileText({"/MediaBox [0 0 612 792]"}, "/Encrypt 5"));
  // The permissions read as granted and no password is reported, as for a plain file; only method
  // and level, both 9, tell the two apart.
  for (const char* name : {"GetPDFPrintA", "GetPDFCopyA", "GetPDFDocAssemblyA"}) {
    EXPECT_EQ(Call(name, odd), "1") << name;
  }
  EXPECT_EQ(Call("GetPDFUPassw", odd), "0");
  EXPECT_EQ(Call("GetPDFMPassw", odd), "0");
  EXPECT_EQ(Call("GetPDFSecMethod", odd), "9");
  EXPECT_EQ(Call("GetPDFEncLevel", odd), "9");
  // A real dictionary of another handler fails the password phase.
  const std::u16string other = File(MakePagesFileText({"/MediaBox [0 0 612 792]"}, "/Encrypt << /Filter /Other >>"));
  // From here on the file behaves like one locked by a password: 9005 from the exports that need
  // it open, and 1 from GetPDFUPassw, which turns that same failure into its answer.
  EXPECT_EQ(Call("GetPDFPrintA", other), "9005");
  EXPECT_EQ(Call("GetPDFSecMethod", other), "9005");
  EXPECT_EQ(Call("GetPDFUPassw", other), "1");
  EXPECT_EQ(Call("GetPDFPageWidth", other), "9005");
  EXPECT_EQ(Call("GetPDFeFonts", other), "9005");
}

}  // namespace
