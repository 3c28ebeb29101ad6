/*
 * Reads a tab-separated table into rows grouped by their first cell, with one map from column name
 * to cell index shared by all rows. Reading happens once, in the constructor; lookups then hand
 * out references and pointers into the table, which hold only while the table lives.
 */
#include "support/ReferenceTable.h"

#include <fstream>
#include <stdexcept>


// A backslash at the very end is kept. One before a character without a special meaning yields
// that character, which is how a doubled backslash becomes one.
std::string UnescapedCell(const std::string& Cell) {
  std::string Bytes;
  Bytes.reserve(Cell.size());
  for (size_t I = 0; I < Cell.size(); ++I) {
    if (Cell[I] != '\\' || I + 1 == Cell.size()) {
      Bytes += Cell[I];
      continue;
    }
    const char Next = Cell[++I];
    if (Next == 't') {
      Bytes += '\t';
    } else if (Next == 'n') {
      Bytes += '\n';
    } else if (Next == 'r') {
      Bytes += '\r';
    } else if (Next == 'x' && I + 2 < Cell.size()) {
      Bytes += static_cast<char>(std::stoi(Cell.substr(I + 1, 2), nullptr, 16));
      I += 2;
    } else {
      Bytes += Next;
    }
  }
  return Bytes;
}

TReferenceRow::TReferenceRow(std::shared_ptr<const std::map<std::string, size_t>> Columns,
                             std::vector<std::string> Cells)
    : Columns(std::move(Columns)), Cells(std::move(Cells)) {}

const std::string& TReferenceRow::operator[](const std::string& Column) const {
  const auto It = Columns->find(Column);
  if (It == Columns->end()) throw std::out_of_range("no column " + Column);
  static const std::string Empty;
  // A row shorter than the heading reads as empty cells. The empty string is static because a
  // reference to it is returned.
  return It->second < Cells.size() ? Cells[It->second] : Empty;
}

namespace {

// Cells split at every tab, empty ones kept (SplitList drops them).
std::vector<std::string> CellsOf(const std::string& Line) {
  std::vector<std::string> Cells;
  size_t Start = 0;
  for (;;) {
    const size_t Tab = Line.find('\t', Start);
    // Splitting comes before unescaping, so an escaped tab inside a cell does not split it.
    Cells.push_back(UnescapedCell(Line.substr(Start, Tab == std::string::npos ? std::string::npos : Tab - Start)));
    if (Tab == std::string::npos) return Cells;
    Start = Tab + 1;
  }
}

}  // namespace

TReferenceTable::TReferenceTable(const std::string& Path) : Columns(std::make_shared<std::map<std::string, size_t>>()) {
  std::ifstream In(Path, std::ios::binary);
  std::string Line;
  // A missing or empty file leaves Columns empty, which is what Loaded tests.
  if (!std::getline(In, Line)) return;
  const std::vector<std::string> Heading = CellsOf(Line);
  for (size_t I = 0; I < Heading.size(); ++I) (*Columns)[Heading[I]] = I;
  while (std::getline(In, Line)) {
    if (Line.empty() || Line[0] == '#') continue;
    std::vector<std::string> Cells = CellsOf(Line);
    // Copied before Cells is moved into the row. The first cell exists because CellsOf returns at
    // least one, even for a line without tabs.
    const std::string File = Cells[0];
    ByFile[File].emplace_back(Columns, std::move(Cells));
  }
}

const std::vector<TReferenceRow>& TReferenceTable::RowsOf(const std::string& File) const {
  // Static, so the reference stays valid when File is unknown.
  static const std::vector<TReferenceRow> None;
  const auto It = ByFile.find(File);
  return It != ByFile.end() ? It->second : None;
}

const TReferenceRow* TReferenceTable::RowOf(const std::string& File) const {
  const std::vector<TReferenceRow>& Rows = RowsOf(File);
  return Rows.empty() ? nullptr : &Rows.front();
}
