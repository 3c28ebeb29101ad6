/*
 * Drives the frame functions directly, with a question passed in as a callable and a recorder in
 * place of the real file attributes, so failures can be provoked that a file alone would not
 * cause. A call goes through the path checks, saves and changes the attributes, loads the file,
 * asks the question and puts the attributes back. The tests follow that course through the
 * returned value, the number of questions asked and the recorded attribute calls.
 */
#include "facade/TTrelliq.h"
#include "libraries/frame/FacadeFrame.h"
#include "libraries/frame/TLibraryState.h"
#include "platform/EEngineError.h"
#include "platform/FileAttributes.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

// The facade frame's promise: attributes saved, set to the archive attribute
// and set back on every path, load failures as 9004 or 9005, any other
// failure as 0 or the empty text, the question asked only after a load.

namespace {

// Logs each call as text and changes nothing on disk, so a test can compare the calls and their
// order in one step. Setting reports success.
class TRecordingAttributes final : public TFileAttributesInterface {
public:
  std::vector<std::string> Calls;
  int32_t GetAttributes(const std::u16string& FileName) override {
    Calls.push_back("get " + std::string(FileName.begin(), FileName.end()));
    // The value is 3, different from the archive attribute 32, so the log shows whether the saved
    // value or another one was put back.
    return faReadOnly | faHidden;
  }
  bool SetAttributes(const std::u16string& FileName, int32_t Value) override {
    Calls.push_back("set " + std::string(FileName.begin(), FileName.end()) + " " + std::to_string(Value));
    return true;
  }
};

// The text has no cross-reference table, so its objects must be found by scanning. Height 400
// differs from width 300 and from the failure codes, so an answer of 400 can only be the page
// height.
const char* const kOnePage =
    "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Count 1 /Kids [3 0 R] >> endobj\n"
    "3 0 obj << /Type /Page /MediaBox [0 0 300 400] >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

TEST(FacadeFrame, RestoresTheAttributesOnEveryPath) {
  TempFolder folder("facade-frame");
  const std::string good = folder.Write("good.pdf", kOnePage);
  const std::string junk = folder.Write("junk.pdf", "junk");
  const std::string locked = CorpusPath("qpdf-20-pages.pdf");
  int asked = 0;
  const TFacadeIntegerQuestion height = [&asked](TTrelliq& Facade) {
    ++asked;
    return static_cast<int32_t>(Facade.PageHeight());
  };
  const TFacadeIntegerQuestion raises = [](TTrelliq&) -> int32_t { throw EEngineError("question failed"); };
  // std::bad_alloc is no EEngineError, so a frame that caught engine errors alone would let this
  // one out to the caller.
  const TFacadeIntegerQuestion exhausts = [](TTrelliq&) -> int32_t { throw std::bad_alloc(); };
  // Question is a reference, so the callables above must outlive this table. Asked counts calls of
  // height only: in the two load failures 0 proves that the question was not reached, while in the
  // last two rows it is 0 because those questions do not count themselves.
  const struct {
    const char* What;
    std::string Path;
    const TFacadeIntegerQuestion& Question;
    int32_t Expected;
    int Asked;
  } cases[] = {
      {"answered", good, height, 400, 1},
      {"no PDF", junk, height, 9004, 0},
      {"password needed", locked, height, 9005, 0},
      {"question raises", good, raises, 0, 0},
      {"memory runs out", good, exhausts, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    asked = 0;
    TLibraryState state(true);
    TRecordingAttributes attributes;
    const std::u16string path(c.Path.begin(), c.Path.end());
    EXPECT_EQ(RunFacadeIntegerExport(state, attributes, path.c_str(), c.Question), c.Expected);
    EXPECT_EQ(asked, c.Asked);
    // The whole log is compared, so an extra, missing or misplaced call fails. Even when loading
    // fails or the question throws, 32 is set once and 3 is put back once.
    EXPECT_EQ(attributes.Calls, (std::vector<std::string>{"get " + c.Path, "set " + c.Path + " 32",
                                                          "set " + c.Path + " 3"}));
  }
}

TEST(FacadeFrame, PathChecksTouchNoAttributes) {
  TempFolder folder("facade-frame");
  const std::string txt = folder.Write("a.txt", kOnePage);
  TLibraryState state(true);
  TRecordingAttributes attributes;
  // Would answer -1 if it were asked, which neither expected code could hide.
  const TFacadeIntegerQuestion never = [](TTrelliq&) -> int32_t { return -1; };
  const std::u16string txtPath(txt.begin(), txt.end());
  EXPECT_EQ(RunFacadeIntegerExport(state, attributes, txtPath.c_str(), never), 9002);
  // A null path counts as a missing file, not as an error of its own.
  EXPECT_EQ(RunFacadeIntegerExport(state, attributes, nullptr, never), 9001);
  EXPECT_TRUE(attributes.Calls.empty());
}

TEST(FacadeFrame, TextAnswersAndCodesAsText) {
  TempFolder folder("facade-frame");
  const std::string good = folder.Write("good.pdf", kOnePage);
  const std::string junk = folder.Write("junk.pdf", "junk");
  const std::u16string goodPath(good.begin(), good.end());
  const std::u16string junkPath(junk.begin(), junk.end());
  TLibraryState state(true);
  TRecordingAttributes attributes;
  const TFacadeTextQuestion answer = [](TTrelliq&) { return std::u16string(u"fonts"); };
  const TFacadeTextQuestion raises = [](TTrelliq&) -> std::u16string { throw EEngineError("failed"); };
  // The answer is copied into a string at once, so characters are compared, and before the next
  // call uses the same state. The empty answer two calls later shows that neither "fonts" nor
  // "9004" lingers there.
  EXPECT_EQ(std::u16string(RunFacadeTextExport(state, attributes, goodPath.c_str(), answer)), u"fonts");
  EXPECT_EQ(std::u16string(RunFacadeTextExport(state, attributes, junkPath.c_str(), answer)), u"9004");
  EXPECT_EQ(std::u16string(RunFacadeTextExport(state, attributes, goodPath.c_str(), raises)), u"");
  EXPECT_EQ(std::u16string(RunFacadeTextExport(state, attributes, nullptr, answer)), u"9001");
}

TEST(FacadeFrame, PageNumbersOutsideTheRangeBecomeOne) {
  const struct {
    int32_t In;
    int32_t Out;
  } cases[] = {{1, 1}, {99999, 99999}, {0, 1}, {-5, 1}, {100000, 1}, {INT32_MIN, 1}, {INT32_MAX, 1}, {7, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(ExportPageNumber(c.In), c.Out) << c.In;
  }
}

}  // namespace
