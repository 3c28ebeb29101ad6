/*
 * Supplies encrypted-file tests with material and with two ways of seeing it: the engine's
 * decrypted objects and what qpdf shows, live or from a recorded table. Both are reduced to maps
 * from a path inside the object to a string, so that they can be compared directly. TEncryptedFile
 * loads the objects and finds the trailer without a full document load, and its security handler
 * asks for that trailer when it needs it.
 */
#include "support/SecurityTestFiles.h"

#include <algorithm>
#include <regex>

#include "crypto/SHADigests.h"
#include "support/PDFFileText.h"
#include "support/QpdfReference.h"
#include "support/ReferenceTable.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFString.h"
#include "syntax/objects/TPDFStructure.h"

// Key length alone does not settle the method: at 128 bits the option picks RC4 or AES, and at 256
// bits --force-R5 picks R5 where the default gives R6.
const std::vector<TQpdfStrength>& QpdfStrengths() {
  static const std::vector<TQpdfStrength> Strengths{
      {"RC4-40 R2", 40, {}, 2, 40, 1},
      {"RC4-128 R3", 128, {"--use-aes=n"}, 3, 128, 1},
      {"AES-128 R4", 128, {"--use-aes=y"}, 4, 128, 2},
      {"AES-256 R5", 256, {"--force-R5"}, 5, 256, 3},
      {"AES-256 R6", 256, {}, 6, 256, 3},
  };
  return Strengths;
}

// Compares the whole name with a fixed list; the file itself is not looked at.
bool HasIdentityCryptFilter(const std::string& CorpusName) {
  static const std::vector<std::string> Files{"pdfjs-auth-event-ef-open.pdf", "pdfjs-bug1782186.pdf",
                                              "qpdf-nontrivial-crypt-filter.pdf", "qpdf-unfilterable-with-crypt.pdf"};
  return std::find(Files.begin(), Files.end(), CorpusName) != Files.end();
}

// Covers the places encryption reaches: two streams, and strings that are literal, escaped,
// hexadecimal, empty and nested in an array. The lengths are computed, so the contents can change
// freely.
std::string PlainTestPDF() {
  const std::string Content = "BT /F1 12 Tf 10 10 Td (Hello secret) Tj ET";
  const std::string Metadata = "<?xpacket begin=''?><x:xmpmeta xmlns:x='adobe:ns:meta/'/><?xpacket end='r'?>";
  const std::vector<std::string> Objects{
      "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R] >>",
      "<< /Length " + std::to_string(Content.size()) + " >>\nstream\n" + Content + "\nendstream",
      "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /Contents (A note with \\(parens\\)) /NM <00FF1000> "
      "/T () /Kids [(one) <FEFF00740077006F>] >>",
      "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(Metadata.size()) + " >>\nstream\n" + Metadata +
          "\nendstream",
      "<< /Title (A title) /Author <416c6c> >>"};
  std::map<int32_t, std::string> Numbered;
  // Position decides the number: the first body becomes object 1. The references inside the bodies
  // rely on this order.
  for (size_t I = 0; I < Objects.size(); ++I) Numbered[static_cast<int32_t>(I + 1)] = Objects[I];
  return MakePDFFileText(Numbered, "/Root 1 0 R /Info 7 0 R");
}

namespace {

// Builds the path on the way down: the second string of /Kids in object 5 of the test PDF lands
// under "/Kids[1]". Other kinds of object add nothing, and the depth limit ends a structure that
// contains itself.
void Collect(const TPDFObject* Obj, const std::string& Path, std::map<std::string, std::string>& Out, int Depth) {
  if (Obj == nullptr || Depth > 64) return;
  if (const TPDFString* S = As<TPDFString>(Obj)) {
    Out[Path] = S->AsString();
  } else if (const TPDFArray* A = As<TPDFArray>(Obj)) {
    for (int32_t I = 0; I < A->Count(); ++I) Collect(A->GetItem(I), Path + "[" + std::to_string(I) + "]", Out, Depth + 1);
  } else if (const TPDFDictionary* D = As<TPDFDictionary>(Obj)) {
    for (const TPDFEntry& Entry : D->Entries()) Collect(Entry.Value, Path + "/" + Entry.Key->Name(), Out, Depth + 1);
  } else if (const TPDFStream* S = As<TPDFStream>(Obj)) {
    // The dictionary's strings keep the stream's own path; the data gets "#data" added, so the two
    // do not collide.
    Collect(S->Dictionary(), Path, Out, Depth + 1);
    Out[Path + "#data"] = S->Stream();
  }
}

}  // namespace

// The outermost path is empty, so a stream passed in has its data under plain "#data", the key the
// functions below look for.
std::map<std::string, std::string> StringsOf(const TPDFObject* Obj) {
  std::map<std::string, std::string> Result;
  Collect(Obj, "", Result, 0);
  return Result;
}

std::vector<int32_t> ObjectNumbers(const std::string& FileText) {
  std::vector<int32_t> Result;
  // Wants number, generation and "obj" at the start of a line. Objects packed in an object stream
  // have no such header and are not listed.
  static const std::regex Header("(?:^|[\\r\\n])(\\d+) +\\d+ +obj\\b");
  for (auto It = std::sregex_iterator(FileText.begin(), FileText.end(), Header); It != std::sregex_iterator(); ++It)
    Result.push_back(std::stoi((*It)[1].str()));
  // unique drops only neighbours, hence the sort. An object written twice by an update is listed
  // once.
  std::sort(Result.begin(), Result.end());
  Result.erase(std::unique(Result.begin(), Result.end()), Result.end());
  return Result;
}

TEncryptedFile::TEncryptedFile(const std::string& FileText) {
  Doc.AddObjectsFromFileText(FileText);
  // The lambda reads Trailer when called, so it can be set before the trailer is found. It holds
  // this, so the object must stay where it was built.
  Security.OnGetTrailer = [this] { return Trailer; };
  // The last startxref counts, since an updated file holds several.
  const size_t StartXRef = FileText.rfind("startxref");
  if (StartXRef == std::string::npos) return;
  // Skips the 9 letters of the keyword; stoul then passes over the line break and stops after the
  // digits.
  const size_t Offset = std::stoul(FileText.substr(StartXRef + 9, 24));
  if (Offset >= FileText.size()) return;
  if (FileText.compare(Offset, 4, "xref") == 0) {
    const size_t Keyword = FileText.find("trailer", Offset);
    if (Keyword != std::string::npos)
      Trailer = As<TPDFDictionary>(Doc.Structure().Decode(std::string_view(FileText).substr(Keyword + 7)));
    return;
  }
  // A cross-reference stream: its dictionary is the trailer.
  const int32_t ObjNum = std::stoi(FileText.substr(Offset, 12));
  // The number standing at the offset names the stream, which is looked up among the objects
  // already added.
  if (const TPDFStream* Stream = As<TPDFStream>(Doc.Lookup(ObjNum))) Trailer = Stream->Dictionary();
}

// Returns the same object that Lookup found, after decryption, or null for an unknown number. The
// key is made for generation 0.
TPDFObject* TEncryptedFile::Decrypted(int32_t ObjNum) {
  TPDFObject* Obj = Doc.Lookup(ObjNum);
  if (Obj != nullptr) Security.DecryptObjectTree(Security.ObjectKey(ObjNum, 0), Obj);
  return Obj;
}

namespace {

const char kStreamIntro[] = "Object is stream.  Dictionary:";

// The strings of qpdf's --show-object answer, its stream introduction cut off;
// IsStream tells whether it had one.
std::map<std::string, std::string> StringsOfShown(std::string Shown, bool& IsStream) {
  const std::string Intro = kStreamIntro;
  IsStream = Shown.compare(0, Intro.size(), Intro) == 0;
  if (IsStream) Shown.erase(0, Intro.size());
  // The strings are copied into the map, so the result does not depend on this structure, which
  // ends with the call.
  TPDFStructure Arena;
  return StringsOf(Arena.Decode(Shown));
}

std::string SHA256Hex(const std::string& Bytes) {
  static const char Digits[] = "0123456789abcdef";
  std::string Hex;
  for (const uint8_t B : SHA256OfBytes(Bytes)) {
    // High half first: 0x5A gives "5a".
    Hex += Digits[B >> 4];
    Hex += Digits[B & 15];
  }
  return Hex;
}

}  // namespace

// Makes a result of StringsOf comparable with a recorded one, whose table keeps a digest instead
// of the data. The map is passed by value, so the caller's own stays as it was.
std::map<std::string, std::string> WithDataDigest(std::map<std::string, std::string> Strings) {
  const auto Data = Strings.find("#data");
  if (Data != Strings.end()) Data->second = SHA256Hex(Data->second);
  return Strings;
}

std::map<std::string, std::string> RecordedQpdfStringsOf(const TReferenceTable& Objects, const std::string& File,
                                                         int32_t ObjNum, bool& Found) {
  // Found separates an object without a record from one that was recorded but holds no strings;
  // both give an empty map.
  Found = false;
  const std::string Number = std::to_string(ObjNum);
  for (const TReferenceRow& Row : Objects.RowsOf(File)) {
    if (Row["object"] != Number) continue;
    Found = true;
    bool IsStream = false;
    std::map<std::string, std::string> Result = StringsOfShown(Row["shown"], IsStream);
    // The parsed text has only the dictionary, so the digest is added from its own column.
    if (IsStream) Result["#data"] = Row["data-sha256"];
    return Result;
  }
  return {};
}

std::map<std::string, std::string> QpdfStringsOf(const std::string& Path, const std::string& Password,
                                                  int32_t ObjNum) {
  int Code = -1;
  const std::string Pw = "--password=" + Password;
  const std::string Which = "--show-object=" + std::to_string(ObjNum);
  bool IsStream = false;
  std::map<std::string, std::string> Result = StringsOfShown(RunQpdf({Pw, Which, Path}, Code), IsStream);
  // A second run fetches the data, as the first shows a stream's dictionary only. It is raw, still
  // packed by the stream's filters.
  if (IsStream) Result["#data"] = RunQpdf({Pw, Which, "--raw-stream-data", Path}, Code);
  return Result;
}
