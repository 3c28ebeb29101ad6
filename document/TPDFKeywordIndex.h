#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The keywords whose scans bound an object's text.
enum TPDFKeyword : int32_t { kwStream = 0, kwEndStream = 1, kwEndObj = 2 };

// Where "stream", "endstream" and "endobj" occur in one text, indexed once
// per keyword on first use, so that scanning every object of a file that
// lacks a keyword is not quadratic. Answers are exactly those of a byte-wise
// scan ("stream" inside "endstream" counts). Memory is a few bytes per 4 KiB
// block of text, whatever the text holds.
class TPDFKeywordIndex {
public:
  TPDFKeywordIndex() = default;
  // Forgets every table; Text must outlive the next Reset.
  void Reset(std::string_view Text);
  // First offset P in From .. To - 1 where Keyword begins and ends by To
  // (both kept within the text); -1 when none.
  int64_t Find(TPDFKeyword Keyword, int64_t From, int64_t To);
  static std::string_view KeywordText(TPDFKeyword Keyword);

private:
  static constexpr int64_t kBlockSize = 4096;
  // Blocks searched directly before a keyword's table is built.
  static constexpr int64_t kDirectBlocks = 16;
  static constexpr uint16_t kNone = 0xFFFF;
  struct TTable {
    bool Built = false;
    // Bytes searched directly while unbuilt; past the text's size, the table
    // is built, so direct searches never add up to more than one pass.
    int64_t DirectBytes = 0;
    // Offset of the first occurrence beginning in each block, kNone if none.
    std::vector<uint16_t> FirstInBlock;
    // For each block, the first block at or after it with an occurrence.
    std::vector<uint32_t> NextBlock;
  };
  void Build(TPDFKeyword Keyword);

  std::string_view FText;
  TTable FTables[3];
};
