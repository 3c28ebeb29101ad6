#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/TPDFSecurityHandler.h"
#include "support/StandInDocument.h"

class TPDFDictionary;
class TPDFObject;
class TReferenceTable;

// A small unencrypted PDF: strings in an annotation and the information
// dictionary (literal, hex, with zero bytes, empty), an uncompressed content
// stream and an XML metadata stream.
std::string PlainTestPDF();

// One way qpdf encrypts a file (KeyBits and Options for QpdfEncrypt) and what
// the /Encrypt dictionary it writes then says.
struct TQpdfStrength {
  std::string Name;
  int KeyBits;
  std::vector<std::string> Options;
  int32_t R;
  int32_t Length;
  int32_t Algorithm;
};

// Each revision qpdf writes, weakest first.
const std::vector<TQpdfStrength>& QpdfStrengths();

// Whether the corpus file of that name has /Identity as its /StmF or /StrF:
// the handler does not understand those, so no password opens them.
bool HasIdentityCryptFilter(const std::string& CorpusName);

// The strings and stream data inside an object, by a path of sorted keys and
// indexes, so that two readings of one object compare whatever their layout.
std::map<std::string, std::string> StringsOf(const TPDFObject* Obj);

// The object numbers of a file's "N G obj" headers.
std::vector<int32_t> ObjectNumbers(const std::string& FileText);

// A file's objects in a stand-in document and its newest trailer (or
// cross-reference stream dictionary), with a security handler on it.
struct TEncryptedFile {
  explicit TEncryptedFile(const std::string& FileText);
  StandInDocument Doc;
  TPDFDictionary* Trailer = nullptr;
  TPDFSecurityHandler Security;
  // Object ObjNum decrypted in place with its object key.
  TPDFObject* Decrypted(int32_t ObjNum);
};

// What qpdf shows of object ObjNum of the file at Path opened with Password:
// its strings and, for a stream, its raw (still encoded) data under "#data".
std::map<std::string, std::string> QpdfStringsOf(const std::string& Path, const std::string& Password, int32_t ObjNum);

// Strings with the stream data under "#data" replaced by its SHA-256 (lower-case
// hex), as the recorded answers keep it.
std::map<std::string, std::string> WithDataDigest(std::map<std::string, std::string> Strings);

// What qpdf showed of object ObjNum of the corpus file File, as
// tools/refresh-references recorded it (fixtures/qpdf-objects.tsv, read into
// Objects): QpdfStringsOf with the data under "#data" as its SHA-256. Found is
// false when no answer is recorded for that object.
std::map<std::string, std::string> RecordedQpdfStringsOf(const TReferenceTable& Objects, const std::string& File,
                                                         int32_t ObjNum, bool& Found);
