#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// A table of outside answers (qpdf, pdfinfo) checked in beside the tests and
// rewritten by tools/refresh-references, so that the tests need not start the
// tools on every corpus file. Its first line names the columns, lines that
// start with '#' say which commands made it, and its cells escape backslash,
// tab, CR, LF and the bytes outside printable ASCII (\\ \t \r \n \xHH).

// One row of a table: its cells by column name.
class TReferenceRow {
public:
  TReferenceRow(std::shared_ptr<const std::map<std::string, size_t>> Columns, std::vector<std::string> Cells);
  // The cell of that column, unescaped; throws std::out_of_range for a column
  // the table does not have.
  const std::string& operator[](const std::string& Column) const;

private:
  std::shared_ptr<const std::map<std::string, size_t>> Columns;
  std::vector<std::string> Cells;
};

class TReferenceTable {
public:
  // Reads the table at Path; an unreadable table has no rows (see Loaded).
  explicit TReferenceTable(const std::string& Path);
  bool Loaded() const { return !Columns->empty(); }
  // The rows whose first column is File, in table order; none when the table
  // holds no answer for it.
  const std::vector<TReferenceRow>& RowsOf(const std::string& File) const;
  // The first row of File, or nullptr.
  const TReferenceRow* RowOf(const std::string& File) const;

private:
  std::shared_ptr<std::map<std::string, size_t>> Columns;
  std::map<std::string, std::vector<TReferenceRow>> ByFile;
};

// A cell's bytes from its escaped form.
std::string UnescapedCell(const std::string& Cell);

// ENGINE_FIXTURE_DIR is a definition of each test program: the fixtures folder
// beside its source.
#ifdef ENGINE_FIXTURE_DIR
inline TReferenceTable FixtureTable(const std::string& Name) {
  return TReferenceTable(std::string(ENGINE_FIXTURE_DIR) + "/" + Name);
}
#endif
