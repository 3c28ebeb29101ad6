/*
 * Loads the three query libraries and compares the answers of their exports, as strings, with
 * tables of small inputs. A table test passes its rows to CheckCases, which writes each content to
 * a file and hands its path to Call; Call looks up the export's library and answer kind and
 * invokes it. Other tests compare the exported symbols with the lists, the linked imports with the
 * loaded libraries, and the answers for bad paths, unreadable files and odd bytes. Together the
 * tables fix the exact spelling, spacing and precedence of the markers that the scans accept.
 */
#include "libraries/ImportedExports.h"
#include "libraries/QueryLibraryLoader.h"
#include "libraries/TQueryLibrarySuite.h"
#include "platform/LockedFile.h"
#include "support/TempFolder.h"
#include "platform/WideFiles.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

// The exports as an outside program sees them: each library loaded by its file
// name, each export called by name on small files written for the test.

class QueryExports : public TQueryLibrarySuite {
protected:
  static const TExportInfo& Export(const std::string& Name) {
    for (const TExportInfo& e : AllExports) {
      if (Name == e.Name) {
        return e;
      }
    }
    // A misspelt name in a table ends the test with an exception instead of calling a symbol that
    // isn't there. Facade exports are not in AllExports and end here too.
    throw std::invalid_argument(Name);
  }

  // The table entry decides whether the symbol is called as a text or an integer export; integers
  // come back as decimal text, so one string comparison serves both.
  static std::string Call(const std::string& Name, const std::u16string& Path) {
    const TExportInfo& e = Export(Name);
    return Library(e.Library).Call(e.Name, e.TextAnswer, Path);
  }

  struct TCase {
    const char* Export;
    // A std::string, so that a case can hold zero bytes; such contents are built with a length or
    // by appending, because a plain literal would end at the first zero.
    std::string Content;
    std::string Expected;
  };

  // Each case's content becomes a file of its own, read by the export.
  void CheckCases(const std::vector<TCase>& Cases) {
    for (std::size_t i = 0; i < Cases.size(); ++i) {
      const TCase& c = Cases[i];
      SCOPED_TRACE(std::string(c.Export) + " on \"" + c.Content + "\"");
      const auto file = Folder.Write("case" + std::to_string(i) + ".pdf", c.Content);
      EXPECT_EQ(Call(c.Export, ToU16(file)), c.Expected);
    }
  }

  // Google Test builds a new fixture for each test, so case0.pdf of one test never meets case0.pdf
  // of another.
  TempFolder Folder{"exports"};
};

TEST_F(QueryExports, EachLibraryShowsExactlyItsExports) {
  for (const char* library : {"Brisolt", "Quendle", "Varnhelm"}) {
    SCOPED_TRACE(library);
    ASSERT_TRUE(Library(library).Loaded()) << dlerror();
    std::set<std::string> expected;
    for (const TExportInfo& e : AllExports) {
      if (std::string(e.Library) == library) {
        expected.insert(e.Name);
        EXPECT_NE(Library(library).Symbol(e.Name), nullptr) << e.Name;
      }
    }
    for (const TFacadeExportInfo& e : FacadeExports) {
      if (std::string(e.Library) == library) {
        expected.insert(e.Name);
        EXPECT_NE(Library(library).Symbol(e.Name), nullptr) << e.Name;
      }
    }
    // The lookups above prove that the listed names exist; only the symbol table can show a name
    // that is exported without being listed. Comparing the two sets catches both a missing and a
    // surplus export.
    const std::string command = "nm -D --defined-only '" + QueryLibraryPath(library) + "' 2>/dev/null";
    // The deleter closes the pipe on each way out of the round, including the returns hidden in
    // the assertion and skip macros.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> shown;
    char line[1024];
    while (fgets(line, sizeof line, pipe.get()) != nullptr) {
      std::istringstream fields(line);
      std::string address, kind, name;
      fields >> address >> kind >> name;
      if (name.empty()) {
        name = kind;  // a line without an address
      }
      if (!name.empty()) {
        shown.insert(name);
      }
    }
    if (shown.empty()) {
      // The skip returns from the whole test, not just from this round of the loop.
      GTEST_SKIP() << "nm is not available";
    }
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(QueryExports, ACProgramLinkedByImportGetsTheSameAnswers) {
  // One file carries markers for several exports, so that answers differ between them (page mode
  // 3, ID "AB - CD") and an import bound to the wrong export would show.
  const auto file = Folder.Write("linked.pdf",
                                 "/PageMode /UseThumbs /ID [<AB><CD>] <pdfaid:part>2 /SigFlags /Image");
  const std::u16string path = ToU16(file);
  for (const TExportInfo& e : AllExports) {
    char16_t buffer[256];
    const int32_t integer = CallImportedExport(e.Name, path.c_str(), buffer, 256);
    // Text arrives in the buffer and a number as the return value, so the buffer is read only for
    // text exports. Narrowing unit by unit keeps these ASCII answers intact.
    const std::string imported = e.TextAnswer ? std::string(buffer, buffer + std::u16string(buffer).size())
                                              : std::to_string(integer);
    EXPECT_EQ(imported, Call(e.Name, path)) << e.Name;
  }
  // Facade exports read the document's structure, so bare markers won't do: this file has a
  // catalog, a page tree and one page, but no cross-reference table.
  const std::u16string pdf = ToU16(Folder.Write("pages.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                                             "2 0 obj << /Type /Pages /Count 1 /Kids [3 0 R] >> endobj\n"
                                                             "3 0 obj << /Type /Page /MediaBox [0 0 200 100] >> endobj\n"
                                                             "trailer << /Root 1 0 R >>\n%%EOF\n"));
  for (const TFacadeExportInfo& e : FacadeExports) {
    char16_t buffer[256];
    const int32_t integer = CallImportedExport(e.Name, pdf.c_str(), buffer, 256);
    const std::string imported = e.TextAnswer ? std::string(buffer, buffer + std::u16string(buffer).size())
                                              : std::to_string(integer);
    EXPECT_EQ(imported, CallFacadeExport(Library(e.Library), e, pdf)) << e.Name;
  }
  char16_t buffer[8];
  // The loops only compare two routes to the same code. This line fixes a value: the box runs from
  // 0 to 200, so the width is 200.
  EXPECT_EQ(CallImportedExport("GetPDFPageWidth", pdf.c_str(), buffer, 8), 200);
}

TEST_F(QueryExports, PathChecksAnswerBeforeAnythingElse) {
  // The content has markers that would give other answers if it were scanned, so 9002 shows that
  // the name alone decided.
  const auto txt = Folder.Write("found.txt", "/PageMode /UseNone /DeviceRGB /Linearized");
  std::filesystem::create_directory(Folder.PathOf("folder.pdf"));
  const struct {
    std::u16string Path;
    const char* Expected;
  } cases[] = {
      {ToU16(Folder.PathOf("missing.pdf")), "9001"},
      {ToU16(Folder.PathOf("missing.txt")), "9001"},  // existence is tested first
      {ToU16(Folder.PathOf("folder.pdf")), "9001"},   // a directory is no file
      {u"", "9001"},
      {ToU16(txt), "9002"},
  };
  for (const TExportInfo& e : AllExports) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(e.Name) + " " + std::string(c.Path.begin(), c.Path.end()));
      EXPECT_EQ(Library(e.Library).Call(e.Name, e.TextAnswer, c.Path), c.Expected);
    }
    // A null path is no file either.
    void* symbol = Library(e.Library).Symbol(e.Name);
    // Null goes through the raw function pointer, because the helper takes a string object and
    // can't pass one.
    if (e.TextAnswer) {
      EXPECT_EQ(std::u16string(reinterpret_cast<TTextExport>(symbol)(nullptr)), u"9001") << e.Name;
    } else {
      EXPECT_EQ(reinterpret_cast<TIntegerExport>(symbol)(nullptr), 9001) << e.Name;
    }
  }
}

TEST_F(QueryExports, ThePdfTestIsASubstringTestOnTheWholePath) {
  // The extension need not come last or even belong to the file name: "my.pdfs/plain.txt" holds
  // .pdf in its folder, "copy.PdF.bak" in mixed case. Both are scanned and answer 3, not 9002.
  std::filesystem::create_directory(Folder.PathOf("my.pdfs"));
  const std::string text = "/PageMode /UseThumbs";
  const auto inFolder = Folder.Write("my.pdfs/plain.txt", text);
  const auto backup = Folder.Write("copy.PdF.bak", text);
  EXPECT_EQ(Call("GetPDFPageMode", ToU16(inFolder)), "3");
  EXPECT_EQ(Call("GetPDFPageMode", ToU16(backup)), "3");
}

TEST_F(QueryExports, PathsOutsideAsciiAndBlanksAroundThePath) {
  // The same name twice, as UTF-16 for the call and as UTF-8 bytes for the file; the export has to
  // convert one into the other to find it.
  const std::u16string name = u"caf\u00e9 \u6587\u66f8.pdf";
  Folder.Write("caf\xc3\xa9 \xe6\x96\x87\xe6\x9b\xb8.pdf", "/PageLayout /TwoColumnLeft");
  const std::u16string path = ToU16(Folder.Dir() + "/") + name;
  EXPECT_EQ(Call("GetPDFPageLayout", path), "3");
  // The existence test trims the path, reading does not: nothing can be read.
  EXPECT_EQ(Call("GetPDFPageLayout", u" " + path), "0");
  // An unread file gives a text export the empty string, while a file read without a marker gives
  // GetPDFA "0". A caller can tell the two apart here, but not with the integer exports.
  EXPECT_EQ(Call("GetPDFA", u" " + path), "");
  EXPECT_EQ(Call("PDFSignature", path + u"\t"), "0");
}

TEST_F(QueryExports, AnEmptyFileAnswersAsAFileWithoutMarkers) {
  const auto empty = Folder.Write("empty.pdf", "");
  // Answers of the text exports when nothing is found: the declarations say "0", the ID and the
  // compression list are empty. An export not named here is expected to answer 0.
  const std::map<std::string, std::string> nothing = {
      {"GetPDFA", "0"},  {"GetPDFE", "0"},  {"GetPDFX", "0"},    {"GetPDFUA", "0"}, {"GetPDFVT", "0"},
      {"GetFERD", "0"},  {"GetPDFDocid", ""}, {"GetPDFCompression", ""}};
  for (const TExportInfo& e : AllExports) {
    const auto text = nothing.find(e.Name);
    EXPECT_EQ(Call(e.Name, ToU16(empty)), text == nothing.end() ? "0" : text->second) << e.Name;
  }
}

// Bytes are replaced, not dropped, so they still take up a place: in "/Device\xe9RGB" the four
// characters read are "?RGB", which is another colour space, 4. A zero byte splits a marker in the
// same way, so only the second BITSPERCOMPONENT counts.
TEST_F(QueryExports, BytesAboveAsciiReadAsQuestionMarksAndZeroBytesAsCharacters) {
  CheckCases({
      {"GetPDFDocid", "/ID[<\xff\xfe><AB>]", "?? - AB"},
      // The zero stays in the text; the caller's copy of a zero-terminated answer ends there.
      {"GetPDFDocid", std::string("/ID[<0") + '\0' + "0><AB>]", "0"},
      {"GetPDFDocid", std::string("/ID[<") + '\0' + "0><AB>]", ""},
      {"GetPDFImageCount", std::string("BITSPER") + '\0' + "COMPONENT BITSPERCOMPONENT", "1"},
      {"GetPDFColourStyle", "/Device\xe9RGB", "4"},
      {"PDFSignature", std::string("\0\0/SigFlags", 11), "1"},
  });
}

TEST_F(QueryExports, ATextAnswerStaysValidUntilTheNextCall) {
  const auto a = Folder.Write("a.pdf", "<pdfaid:part>2</pdfaid:part>");
  const auto b = Folder.Write("b.pdf", "nothing");
  auto getPDFA = reinterpret_cast<TTextExport>(Library("Brisolt").Symbol("GetPDFA"));
  const std::u16string pathA = ToU16(a);
  // The answer is copied into a string before the next call, which may reuse the memory behind the
  // returned pointer. Afterwards the copy must still read "1;2".
  const std::u16string first = getPDFA(pathA.c_str());
  const std::u16string pathB = ToU16(b);
  EXPECT_EQ(std::u16string(getPDFA(pathB.c_str())), u"0");
  EXPECT_EQ(first, u"1;2");
}

TEST_F(QueryExports, AFileHeldOpenForWritingAnswersNothingAndKeepsItsMode) {
  const auto held = Folder.Write("held.pdf", "/SigFlags 3 /PageMode /UseNone <pdfaid:part>1");
  ASSERT_EQ(chmod(held.c_str(), 0444), 0);
  const std::u16string path = ToU16(held);
  {
    // The exclusive stream lives only in this block. Its end releases the file, and the same call
    // that answered 0 then answers 1.
    const auto writer = CreateWideFileStream(path, fmOpenReadWrite | fmShareExclusive);
    EXPECT_EQ(Call("PDFSignature", path), "0");
    EXPECT_EQ(Call("GetPDFPageMode", path), "0");
    EXPECT_EQ(Call("GetPDFA", path), "");
  }
  EXPECT_EQ(Call("PDFSignature", path), "1");
  struct stat info {};
  ASSERT_EQ(stat(held.c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type. 0444 must survive both the calls
  // that failed to read and the one that succeeded.
  EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// The four characters decide: "RGB" with white space or the end of the file behind it is 1, "CMYK"
// 2, "Gray" 3, four blanks 0 and anything else 4. So "/DeviceRGB/Y" reads as "RGB/" and gives 4.
// Only the first device counts, and without one the answer is 0.
TEST_F(QueryExports, ColourStyleReadsTheFourCharactersBehindTheFirstDevice) {
  CheckCases({
      {"GetPDFColourStyle", "/ColorSpace /DeviceRGB\n/X", "1"},
      {"GetPDFColourStyle", "/CS /DeviceRGB", "1"},  // the file ends behind it
      {"GetPDFColourStyle", "/devicergb ", "1"},
      {"GetPDFColourStyle", "/DeviceRGB/Y", "4"},
      {"GetPDFColourStyle", "[/DeviceRGB]", "4"},
      {"GetPDFColourStyle", "<</CS/DeviceRGB>>", "4"},
      {"GetPDFColourStyle", "/DeviceCMYK/Y", "2"},
      {"GetPDFColourStyle", "/DeviceGray]", "3"},
      {"GetPDFColourStyle", "/DeviceN [/Cyan]", "4"},
      {"GetPDFColourStyle", "/DeviceGray /DeviceRGB ", "3"},
      {"GetPDFColourStyle", "/Device    ", "0"},
      {"GetPDFColourStyle", "/ColorSpace /CalRGB", "0"},
  });
}

// The key must occur somewhere, then the highest-numbered word found anywhere wins, whatever its
// position. Layouts rank SinglePage 1, OneColumn 2, TwoColumnLeft 3, TwoColumnRight 4; modes rank
// UseNone 1, UseOutlines 2, UseThumbs 3, FullScreen 4. "/OneColumn (SinglePage)" is therefore 2,
// though the last word in the file has rank 1.
TEST_F(QueryExports, PageLayoutAndPageModeTakeTheLastListedWordThatOccurs) {
  CheckCases({
      {"GetPDFPageLayout", "/PageLayout /OneColumn (SinglePage)", "2"},
      {"GetPDFPageLayout", "/PageLayout /TwoColumnRight TwoColumnLeft", "4"},
      {"GetPDFPageLayout", "/pagelayout /singlepage", "1"},
      {"GetPDFPageLayout", "/PageLayout /TwoColumnLeft", "3"},
      {"GetPDFPageLayout", "/PageLayout /TwoPageLeft", "0"},
      {"GetPDFPageLayout", "/SinglePage", "0"},
      {"GetPDFPageMode", "/PageMode /UseOutlines", "2"},
      {"GetPDFPageMode", "/PageMode /FullScreen /UseNone", "4"},
      {"GetPDFPageMode", "/PageMode /UseThumbs", "3"},
      {"GetPDFPageMode", "/PageMode /UseNone", "1"},
      {"GetPDFPageMode", "/PageMode /UseOC", "0"},
      {"GetPDFPageMode", "/UseOutlines", "0"},
      // Full screen needs its slash: the key that names the mode after full screen is no mode.
      {"GetPDFPageMode", "/PageMode /FullScreen /NonFullScreenPageMode /UseOutlines", "4"},
      {"GetPDFPageMode", "/PageMode /UseOutlines /NonFullScreenPageMode /UseNone", "2"},
  });
}

// An answer is 1, a semicolon and the part with its level. A conformance without a part counts as
// part 1, and its letter keeps its case for PDF/A; PDF/X and PDF/VT levels turn to upper case, so
// "1a:2001" gives "1A". For PDF/E the spacing belongs to the marker: "/Type/3DView" counts, "/Type
// /3DView" does not.
TEST_F(QueryExports, ConformanceDeclarationsOfXmp) {
  const std::string a2b = "<pdfaid:part>2</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>";
  // Joined with the PDF/A text in both orders below, because each export must pass over the
  // other's part element even when it comes first.
  const std::string ua1 = "<pdfuaid:part>1</pdfuaid:part>";
  CheckCases({
      {"GetPDFA", a2b, "1;2B"},
      {"GetPDFA", "<pdfaid:part>3</pdfaid:part>", "1;3"},
      {"GetPDFA", "<pdfaid:conformance>b</pdfaid:conformance>", "1;1b"},
      {"GetPDFA", "<x pdfaid:part=\"1\" pdfaid:conformance=\"A\"/><pdfaid:x/>", "1"},
      {"GetPDFA", "pdfaid:part=\"1\"", "0"},
      {"GetPDFA", ua1 + a2b, "1;2B"},
      {"GetPDFA", "<pdfaid:part>", "1"},
      {"GetPDFUA", a2b + ua1, "1;1"},
      {"GetPDFUA", ua1 + a2b, "1;1"},
      {"GetPDFUA", "<pdfuaid:part>12</pdfuaid:part>", "1;12"},
      {"GetPDFUA", "<x pdfuaid:part=\"1\"/>", "1;1"},
      {"GetPDFUA", a2b, "0"},
      {"GetPDFX", "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>", "1;4"},
      {"GetPDFX", "<pdfx:GTS_PDFXVersion>PDF/X-1a:2001</pdfx:GTS_PDFXVersion>", "1;1A"},
      {"GetPDFX", "<pdfxid:GTS_PDFXVersion/>", "1;1"},
      {"GetPDFX", "<pdfx:V>PDF/X-1234", "1;1"},  // neither "<" nor ":" in the copy: nothing kept
      {"GetPDFX", "/GTS_PDFXVersion (PDF/X-3:2002)", "0"},
      {"GetPDFVT", "<pdfvtid:GTS_PDFVTVersion>PDF/VT-1</pdfvtid:GTS_PDFVTVersion>", "1;1"},
      {"GetPDFVT", "<pdfvtid:V>PDF/VT-2s:2010", "1;2S"},
      {"GetPDFVT", "<pdfvtid:V>PDF/VT-1 x", "1;1"},
      {"GetPDFVT", "<pdfvtid:V/>", "1;1"},
      {"GetPDFVT", "PDF/VT-1", "0"},
      {"GetPDFE", "/Type/3DView", "1"},
      {"GetPDFE", "/Type /3DView", "0"},
      {"GetPDFE", "(see IMPORT3D here)", "1"},
      {"GetPDFE", "(IMPORT3D)", "0"},
      {"GetPDFE", "a 3d model", "1"},
      {"GetPDFE", "<</Type/3DAnimationStyle>>", "1"},
      {"GetPDFE", "", "0"},
  });
}

TEST_F(QueryExports, ZugferdPartsFromElementsOrAttributes) {
  // Holds both strings that the answer depends on; the last two cases have one each and give 0.
  // Parts that are absent stay empty between their semicolons, an attribute wins over an element,
  // and a version is cut to five characters, so "1.0.12345" becomes "1.0.1".
  const std::string head = "urn:ferd:pdfa:CrossIndustryDocument:invoice:1p0 ";
  CheckCases({
      {"GetFERD",
       head + "<zf:ConformanceLevel>BASIC</zf:ConformanceLevel><zf:DocumentType>INVOICE</zf:DocumentType>"
              "<zf:Version>1.0</zf:Version>",
       "1;BASIC;INVOICE;1.0"},
      {"GetFERD", head + "<zf:ConformanceLevel>Basic</zf:ConformanceLevel><zf:DocumentType>INVOICE</zf:DocumentType>",
       "1;Basic;INVOICE;"},
      {"GetFERD",
       head + "<zf:ConformanceLevel>BASIC</zf:ConformanceLevel> zf:ConformanceLevel=\"EXTENDED\" zf:Version=\"1.0\"",
       "1;EXTENDED;;1.0"},
      {"GetFERD", head + "<zf:Version>1.0.12345</zf:Version>", "1;;;1.0.1"},
      {"GetFERD", head, "1;;;"},
      {"GetFERD", "urn:ferd:pdfa <zf:Version>1.0</zf:Version>", "0"},
      {"GetFERD", "CrossIndustryDocument", "0"},
  });
}

// Case is ignored and hits may touch, so the two joined words count 2. The presence markers are
// matched as plain text: "/ImageMask" counts because it begins with "/Image", while "/JS(" fails
// for want of the blank.
TEST_F(QueryExports, PresenceAndCountOfInternalsMarkers) {
  CheckCases({
      {"GetPDFImageCount", "/BitsPerComponent 8 /BitsPerComponent 1", "2"},
      {"GetPDFImageCount", "bitspercomponentBITSPERCOMPONENT", "2"},
      {"GetPDFImageCount", "/BPC 8", "0"},
      {"GetPDFfwView", "<</Linearized 1>>", "1"},
      {"GetPDFfwView", "/Linearised", "0"},
      {"GetPDFImages", "/ImageMask true", "1"},
      {"GetPDFImages", "/Subtype/Image", "1"},
      {"GetPDFImages", "/XObject", "0"},
      {"GetPDFjs", "/JS (app.alert(1))", "1"},
      {"GetPDFjs", "/JS(app.alert(1))", "0"},
      {"GetPDFjs", "/S /JavaScript", "1"},
      {"GetPDFrdf", "<rdf:RDF>", "1"},
      {"GetPDFrdf", "rdf:RDF", "0"},
  });
}

TEST_F(QueryExports, DocumentIdFromTheTrailer) {
  // A string that never closes must not run on through the file: of its 200 digits 117 come back,
  // behind an empty first half.
  const std::string longID = "/ID[<" + std::string(200, '0');
  // Well-formed IDs come back in upper case, with or without a blank before the bracket and with a
  // blank or line break between the strings. The broken ones fix the exact remains, such as " - B"
  // for "/ID[<AB>".
  CheckCases({
      {"GetPDFDocid", "trailer <</Size 3>>", ""},
      {"GetPDFDocid", "/ID[<a1b2><c3d4>]", "A1B2 - C3D4"},
      {"GetPDFDocid", "/ID [<AB><CD>]", "AB - CD"},
      {"GetPDFDocid", "/ID[<11><22>] /ID [<33><44>]", "33 - 44"},
      {"GetPDFDocid", "/ID [<AB> <CD>]", "AB - CD"},
      {"GetPDFDocid", "/ID[<AB>\r\n\t<CD>] >>", "AB - CD"},
      {"GetPDFDocid", "/ID [<AB>  x <CD>]", " - B>  X <CD"},
      {"GetPDFDocid", longID, " - " + std::string(117, '0')},
      {"GetPDFDocid", "/ID[<", " - "},
      {"GetPDFDocid", "/ID[<AB>", " - B"},
  });
}

// The list has its own order, not that of the file: STANDARD leads although it stands behind
// DCTDecode, and LZW precedes CCITTFax. Repeats collapse into one entry. A name needs its slash,
// "/CryptFilter" is enough for CRYPT, and the short inline names such as /Fl are not counted.
TEST_F(QueryExports, CompressionListsTheHandlerAndEachFilterOnce) {
  CheckCases({
      {"GetPDFCompression",
       "/Filter /FlateDecode /Filter [/DCTDecode] /Encrypt <</Filter /Standard>> /FlateDecode",
       "STANDARD;FLATEDECODE;DCTDECODE"},
      {"GetPDFCompression", "/CCITTFaxDecode /LZWDecode /CCITTFaxDecode", "LZWDECODE;CCITTFAXDECODE"},
      {"GetPDFCompression",
       "/CryptFilter /JPXDecode /JBIG2Decode /RunLengthDecode /ASCIIHexDecode /ASCII85Decode",
       "ASCII85DECODE;ASCIIHEXDECODE;RUNLENGTHDECODE;JBIG2DECODE;JPXDECODE;CRYPT"},
      {"GetPDFCompression", "BI /F /Fl /W 4 ID", ""},
      {"GetPDFCompression", "FlateDecode", ""},
  });
}

// Both halves of a pair must use the same spacing, either one blank or none, in any order; one
// blank in the first and none in the second gives 0. "/SigRef" satisfies the type half because it
// begins with "/Sig". SigFlags is enough by itself.
TEST_F(QueryExports, SignatureMarkersComeInPairsOrAsSigFlags) {
  CheckCases({
      {"PDFSignature", "/Type /Sig ... /FT/Sig", "0"},
      {"PDFSignature", "/SigFlags 3", "1"},
      {"PDFSignature", "/ft /sig ... /type /sig", "1"},
      {"PDFSignature", "/Type/Sig /FT/Sig", "1"},
      {"PDFSignature", "/Type  /Sig /FT  /Sig", "0"},
      {"PDFSignature", "/Type /SigRef /FT /Sig", "1"},
      {"PDFSignature", "/FT /Sig", "0"},
  });
}
