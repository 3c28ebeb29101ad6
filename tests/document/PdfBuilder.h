#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>
#include <map>
#include <string>

// Writes small PDF files for tests: objects in order, then a classic
// cross-reference table of their offsets and a trailer.
class PdfBuilder {
public:
  explicit PdfBuilder(std::string Header = "%PDF-1.4\n") : FText(std::move(Header)) {}

  // Appends "Num Gen obj", Body, "endobj" and records the header's offset.
  PdfBuilder& Obj(int32_t Num, const std::string& Body, int32_t Gen = 0) {
    FOffsets[Num] = {static_cast<int64_t>(FText.size()), Gen};
    FText += std::to_string(Num) + " " + std::to_string(Gen) + " obj\n" + Body + "\nendobj\n";
    return *this;
  }
  // Object text written exactly as given, recorded as object Num.
  PdfBuilder& RawObj(int32_t Num, const std::string& Text, int32_t Gen = 0) {
    FOffsets[Num] = {static_cast<int64_t>(FText.size()), Gen};
    FText += Text;
    return *this;
  }
  // Object Num is member Index of object stream Stream (cross-reference
  // stream only).
  PdfBuilder& Member(int32_t Num, int32_t Stream, int32_t Index) {
    FMembers[Num] = {Stream, Index};
    return *this;
  }
  // An object stream (uncompressed) holding Members in order.
  PdfBuilder& ObjStm(int32_t Num, const std::vector<std::pair<int32_t, std::string>>& Members,
                     const std::string& Extra = "") {
    std::string Index;
    std::string Data;
    for (size_t I = 0; I < Members.size(); ++I) {
      Index += std::to_string(Members[I].first) + " " + std::to_string(Data.size()) + " ";
      Data += Members[I].second + "\n";
      Member(Members[I].first, Num, static_cast<int32_t>(I));
    }
    const std::string Stream = Index + Data;
    return Obj(Num, "<< /Type /ObjStm /N " + std::to_string(Members.size()) + " /First " +
                        std::to_string(Index.size()) + " /Length " + std::to_string(Stream.size()) + Extra +
                        " >>\nstream\n" + Stream + "\nendstream");
  }
  // Bytes as they stand (no table entry).
  PdfBuilder& Raw(const std::string& Bytes) {
    FText += Bytes;
    return *this;
  }
  // Records Num at Offset instead of where it was written.
  PdfBuilder& Offset(int32_t Num, int64_t At) {
    FOffsets[Num].first = At;
    return *this;
  }
  int64_t OffsetOf(int32_t Num) const { return FOffsets.at(Num).first; }
  int64_t Size() const { return static_cast<int64_t>(FText.size()); }

  // The table from object 0 (free) to the highest number, the trailer's
  // entries (besides /Size) and the end.
  std::string Finish(const std::string& TrailerEntries = "/Root 1 0 R") {
    const int64_t XRef = static_cast<int64_t>(FText.size());
    const int32_t Highest = FOffsets.empty() ? 0 : FOffsets.rbegin()->first;
    std::string Out = FText + "xref\n0 " + std::to_string(Highest + 1) + "\n";
    for (int32_t N = 0; N <= Highest; ++N) {
      const auto It = FOffsets.find(N);
      Out += It == FOffsets.end() ? Entry(0, 65535, 'f') : Entry(It->second.first, It->second.second, 'n');
    }
    return Out + "trailer\n<< /Size " + std::to_string(Highest + 1) + " " + TrailerEntries + " >>\nstartxref\n" +
           std::to_string(XRef) + "\n%%EOF\n";
  }

  // A cross-reference stream (object Highest + 1, unfiltered, /W [1 4 2])
  // in place of the table.
  std::string FinishXRefStream(const std::string& TrailerEntries = "/Root 1 0 R") {
    int32_t Highest = FOffsets.empty() ? 0 : FOffsets.rbegin()->first;
    if (!FMembers.empty()) Highest = std::max(Highest, FMembers.rbegin()->first);
    const int32_t Self = Highest + 1;
    FOffsets[Self] = {static_cast<int64_t>(FText.size()), 0};
    std::string Rows;
    auto Row = [&](int Type, int64_t Field2, int32_t Field3) {
      Rows += static_cast<char>(Type);
      for (int Shift = 24; Shift >= 0; Shift -= 8) Rows += static_cast<char>((Field2 >> Shift) & 0xFF);
      Rows += static_cast<char>((Field3 >> 8) & 0xFF);
      Rows += static_cast<char>(Field3 & 0xFF);
    };
    for (int32_t N = 0; N <= Self; ++N) {
      const auto Direct = FOffsets.find(N);
      const auto Packed = FMembers.find(N);
      if (Packed != FMembers.end()) Row(2, Packed->second.first, Packed->second.second);
      else if (Direct != FOffsets.end()) Row(1, Direct->second.first, Direct->second.second);
      else Row(0, 0, 0);
    }
    const int64_t XRef = static_cast<int64_t>(FText.size());
    return FText + std::to_string(Self) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(Self + 1) +
           " /W [1 4 2] /Length " + std::to_string(Rows.size()) + " " + TrailerEntries + " >>\nstream\n" + Rows +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(XRef) + "\n%%EOF\n";
  }

  static std::string Entry(int64_t Offset, int32_t Gen, char Type) {
    char Line[32];
    std::snprintf(Line, sizeof Line, "%010lld %05d %c\r\n", static_cast<long long>(Offset), Gen, Type);
    return Line;
  }

  // The usual first objects: a catalog (1) and a pages node (2) with one page (3).
  PdfBuilder& Pages() {
    Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
    Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    return *this;
  }

private:
  std::string FText;
  std::map<int32_t, std::pair<int64_t, int32_t>> FOffsets;
  std::map<int32_t, std::pair<int32_t, int32_t>> FMembers;
};
