#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

class TPDFDocument;
class TPDFKeywordIndex;
class TPDFObject;
class TPDFDictionary;

// Where a dictionary's stream data lies in a text.
struct TPDFStreamDataPlace {
  bool Found = false;
  int64_t Start = 0;
  int64_t Length = 0;
};

// One indirect object of a document: where its text lies (in the file or in
// an object stream), parsed on first access and decrypted once. The document
// owns the record; the parsed object belongs to the document's arena.
class TPDFIndObj {
public:
  explicit TPDFIndObj(TPDFDocument* AParent);
  TPDFIndObj(const TPDFIndObj&) = delete;
  // Records live in their document's record pool: made with
  // new (Document) TPDFIndObj(Document), freed by delete as usual.
  static void* operator new(std::size_t Size, TPDFDocument* Owner);
  static void operator delete(void* Slot, TPDFDocument* Owner);
  static void operator delete(TPDFIndObj* Rec, std::destroying_delete_t);
  TPDFIndObj& operator=(const TPDFIndObj&) = delete;

  // The parsed and decrypted object; a failed parse gives a null object.
  // nullptr only while a parse of this record is in progress or when the
  // document's parse nesting is exhausted (the object then counts as
  // missing and is parsed on a later access).
  TPDFObject* GetObj();
  TPDFObject* Obj() { return GetObj(); }
  // "n g obj", LF, the object's text (LF added when missing), "endobj", LF.
  // Parses when needed; does not decrypt.
  std::string Output();
  // The object's raw text: the recoded text, else the document's
  // ExtractObjectSource.
  std::string Source();
  // Writes the object back as text and drops it from memory.
  void Recode();
  // Decrypts the object once through the document's security handler.
  void Decrypt();
  bool HasChanged() const;

  bool Decrypted() const { return FDecrypted; }
  int32_t ObjNum() const { return FObjNum; }
  int32_t GenNum() const { return FGenNum; }
  bool Decoded() const { return FDecoded; }
  bool Recoded() const { return FRecoded; }
  bool Compact() const { return FCompact; }
  bool DecodeError() const { return FDecodeError; }
  int32_t DecodeMode() const { return FDecodeMode; }
  void SetDecodeMode(int32_t Value) { FDecodeMode = Value; }
  int64_t Position() const { return FPosition; }
  int64_t Length() const { return FLength; }
  int32_t ObjStrNum() const { return FObjStrNum; }
  int32_t ObjStrIndex() const { return FObjStrIndex; }

  // Stream data after a dictionary that begins at DictStart of Text and
  // ends before DictEnd (the byte after it); Keywords indexes Text.
  // /Length is resolved through Doc. The scan of decode mode 2.
  static TPDFStreamDataPlace LocateStreamData(TPDFDocument& Doc, std::string_view Text, TPDFKeywordIndex& Keywords,
                                              const TPDFDictionary* Dict, int64_t DictEnd);
  // The older scan (decode modes 0 and 1, copied texts in mode 3), searching
  // Text from its first byte.
  static TPDFStreamDataPlace LocateStreamDataClassic(TPDFDocument& Doc, std::string_view Text,
                                                     const TPDFDictionary* Dict, int64_t DictEnd);

private:
  friend class TPDFDocument;

  void DecodeFromSource();
  void DecodeInPlace();
  // Drops the parsed object, so that the next access parses the text again;
  // the object itself stays in the arena until its owner frees it.
  void Forget();
  // Parses the object after a matched header; Text is the object's copied
  // text (Cursor its first byte) or empty for the file's bytes at Cursor.
  TPDFObject* ParseBody(const std::string& Text, int64_t Cursor);
  void TakeResult(TPDFObject* Result, int32_t ObjNum, int32_t GenNum);

  // Widest fields first: a large file has a record per object, so padding
  // costs megabytes.
  TPDFDocument* FParent;
  TPDFObject* FObj = nullptr;
  int64_t FPosition = 0;
  int64_t FLength = 0;
  std::string FNewSource;
  int32_t FObjNum = 0;
  int32_t FGenNum = 0;
  int32_t FObjStrNum = 0;
  int32_t FObjStrIndex = 0;
  int32_t FDecodeMode = 2;
  bool FDecoded = false;
  bool FDecrypted = false;
  bool FRecoded = false;
  bool FSpooled = false;
  bool FCompact = false;
  bool FDecodeError = false;
};
