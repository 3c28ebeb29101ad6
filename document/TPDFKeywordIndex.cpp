#include "document/TPDFKeywordIndex.h"

#include <algorithm>

std::string_view TPDFKeywordIndex::KeywordText(TPDFKeyword Keyword) {
  switch (Keyword) {
  case kwStream: return "stream";
  case kwEndStream: return "endstream";
  case kwEndObj: return "endobj";
  }
  return "";
}

void TPDFKeywordIndex::Reset(std::string_view Text) {
  FText = Text;
  for (TTable& Table : FTables) Table = TTable();
}

void TPDFKeywordIndex::Build(TPDFKeyword Keyword) {
  TTable& Table = FTables[Keyword];
  const std::string_view Word = KeywordText(Keyword);
  const int64_t Size = static_cast<int64_t>(FText.size());
  const size_t Blocks = static_cast<size_t>((Size + kBlockSize - 1) / kBlockSize);
  Table.FirstInBlock.assign(Blocks, kNone);
  Table.NextBlock.assign(Blocks + 1, static_cast<uint32_t>(Blocks));
  // Only the first occurrence of each block is kept: jump to the next block.
  size_t Pos = FText.find(Word);
  while (Pos != std::string_view::npos) {
    const size_t Block = Pos / kBlockSize;
    Table.FirstInBlock[Block] = static_cast<uint16_t>(Pos % kBlockSize);
    Pos = FText.find(Word, (Block + 1) * kBlockSize);
  }
  for (size_t B = Blocks; B-- > 0;)
    Table.NextBlock[B] = Table.FirstInBlock[B] != kNone ? static_cast<uint32_t>(B) : Table.NextBlock[B + 1];
  Table.Built = true;
}

int64_t TPDFKeywordIndex::Find(TPDFKeyword Keyword, int64_t From, int64_t To) {
  const std::string_view Word = KeywordText(Keyword);
  const int64_t Len = static_cast<int64_t>(Word.size());
  const int64_t Size = static_cast<int64_t>(FText.size());
  From = std::max<int64_t>(From, 0);
  To = std::min(To, Size);
  if (To - From < Len) return -1;
  // Occurrences beginning in From's own block, searched directly; until the
  // table is built, in the blocks after it too: most searches end near their
  // start, and a text asked only such questions is never indexed whole.
  TTable& Table = FTables[Keyword];
  const int64_t Block = From / kBlockSize;
  const bool Near = !Table.Built && Table.DirectBytes <= Size;
  const int64_t WindowEnd = std::min(To, (Block + (Near ? kDirectBlocks : 1)) * kBlockSize + Len - 1);
  if (Near) Table.DirectBytes += std::max<int64_t>(WindowEnd - From, 0);
  if (WindowEnd - From >= Len) {
    const size_t Hit = FText.substr(static_cast<size_t>(From), static_cast<size_t>(WindowEnd - From)).find(Word);
    if (Hit != std::string_view::npos) return From + static_cast<int64_t>(Hit);
  }
  if (WindowEnd >= To) return -1;
  if (!Table.Built) Build(Keyword);
  const size_t Next = Table.NextBlock[static_cast<size_t>(Block) + 1];
  if (Next >= Table.FirstInBlock.size()) return -1;
  const int64_t Pos = static_cast<int64_t>(Next) * kBlockSize + Table.FirstInBlock[Next];
  return Pos + Len <= To ? Pos : -1;
}
