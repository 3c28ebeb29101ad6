#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/TStream.h"

class TPDFDictionary;

// One entry: object O, type T ('n' in use at offset N with generation G,
// 'f' free, 'c' compressed in object stream N at index G, ' ' other).
using TPDFXRefItemEvent = std::function<void(int32_t O, int64_t N, int32_t G, char T)>;
// A trailer or cross-reference stream dictionary, written out again.
using TPDFXRefTrailerEvent = std::function<void(const std::string& Trailer)>;
// A section's start before it is read; its negated start when it failed.
using TPDFXRefReadEvent = std::function<void(int64_t Pos)>;
// At most Count entries of a table's subsection follow (no more than its
// bytes can hold), so a listener can make room for them at once.
using TPDFXRefEntriesEvent = std::function<void(int64_t Count)>;

// Reads the cross-reference sections of a file, newest first, following /Prev
// and /XRefStm, and reports every entry, trailer and section start through
// its events; it keeps no table of its own. An object in use that a newer
// section frees is not reported: the free entry hides it. A table and its
// /XRefStm stream count as one section, as a hybrid table lists the stream's
// objects as free.
class TPDFXRefReader {
public:
  // Stream is borrowed and must outlive the reader.
  explicit TPDFXRefReader(TStream* Stream);

  // The number after the last "startxref" before the end comment; 0 when
  // there is none or it does not parse.
  int64_t FindXRefPos();
  // Reads the section at Start and its chain; true when the section and all
  // it chains through /Prev were read. Each section is read at most once per
  // reader: a second visit fires nothing and gives the first result.
  bool ReadXRef(int64_t Start);

  bool HasXRefStream() const { return FHasXRefStream; }
  bool Hybrid() const { return FHybrid; }
  int64_t LastStartPos() const { return FLastStartPos; }
  void SetLastStartPos(int64_t Value) { FLastStartPos = Value; }
  int64_t Offset() const { return FOffset; }
  void SetOffset(int64_t Value) { FOffset = Value; }

  TPDFXRefItemEvent OnXRefItem;
  TPDFXRefTrailerEvent OnXRefTrailer;
  TPDFXRefReadEvent OnXRefRead;
  TPDFXRefEntriesEvent OnXRefEntries;

private:
  enum TSectionKind { skUnknown, skTable, skStream };
  enum TPhase { phBegin, phTrailerTry, phAwaitXRefStm, phAwaitPrev };

  // One section being read on the current chain; the chain is walked with an
  // explicit stack so that no file can run the call stack out.
  struct TFrame {
    int64_t Start = 0;
    TSectionKind Kind = skUnknown;
    TPhase Phase = phBegin;
    int64_t TrailerPos = 0;  // table: where the search for "trailer" starts
    int32_t Try = 0;         // table: the trailer try in progress, 1 to 5
    bool HasPrev = false;    // table: the try's trailer has a numeric /Prev
    int64_t Prev = 0;
    int32_t Section = 0;     // its place in reading order, from 1
  };

  std::string ReadAt(int64_t Pos, int64_t Len);
  // As ReadAt, but a view into the stream's own bytes where it holds them
  // (else into Holder), so that a section of megabytes is not copied.
  std::string_view ViewAt(int64_t Pos, int64_t Len, std::string& Holder);
  // Pos (moved by Offset) and Len clamped to the stream; false when nothing is there.
  bool Clamp(int64_t& Pos, int64_t& Len);
  int64_t StreamSize();

  // Starts the section of the frame on top; may push a child.
  void BeginSection(std::vector<TFrame>& Stack);
  // Runs the table's trailer tries from Frame.Try on; may push a child.
  void ContinueTable(std::vector<TFrame>& Stack);
  void PrevStep(std::vector<TFrame>& Stack);
  void PushChild(std::vector<TFrame>& Stack, int64_t Start, TPhase ParentPhase);
  void FinishSection(std::vector<TFrame>& Stack, bool Result);

  // Reads a classic table's subsections from Pos; false when an entry could
  // not be read. Pos ends where the trailer search starts.
  bool ReadTableEntries(int64_t& Pos);
  int64_t FindTrailerKeyword(int64_t Pos);
  // Reads a cross-reference stream from S, the byte after "obj": entries and
  // dictionary. The result is 0 for failure, 1 for success without /Prev,
  // 2 when /Prev (given in Prev) is to be followed.
  int32_t ReadStreamSection(int64_t S, int64_t& Prev);
  int32_t OwnObjectNumber(int64_t S);
  // Whether entry Obj of type Type of the section being read is hidden by a
  // newer section's free entry; notes free entries.
  bool Hidden(int64_t Obj, char Type);

  TStream* FStream;
  bool FHasXRefStream = false;
  bool FHybrid = false;
  int64_t FLastStartPos = -1;
  int64_t FOffset = 0;

  // Sections finished in this load with their results, and the starts of
  // those still being read on the current chain.
  std::map<int64_t, bool> FDone;
  std::set<int64_t> FOnChain;
  // Result handed from a finished child to its parent.
  bool FChildResult = false;
  // Remembered searches for "trailer": search start -> keyword offset (-1
  // for none), so that many tables without a trailer cost one scan.
  std::map<int64_t, int64_t> FTrailerSearches;
  // Sections begun so far, the one whose entries are being read, and the
  // first (newest) section that freed each object number.
  int32_t FSections = 0;
  int32_t FSection = 0;
  std::unordered_map<int32_t, int32_t> FFreedIn;
};
