#include "syntax/objects/TPDFNumeric.h"

#include <charconv>
#include <cmath>

#include "syntax/text/ByteStringUtils.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// Bounds of the doubles that round into a 64-bit integer.
constexpr double kInt64Low = -9223372036854775808.0;
constexpr double kInt64High = 9223372036854775808.0;

// Room for the longest shortest fixed text of a double (a subnormal one has
// over 320 zeros after the point).
constexpr size_t kLongestRealText = 400;

}  // namespace

TPDFNumeric::TPDFNumeric(TPDFStructure* AOwner) : TPDFObject(AOwner) { FSpyType = KindLetter; }

int64_t TPDFNumeric::AsInt64() const {
  if (FForm == nfInteger) return FInteger;
  if (!std::isfinite(FValue)) return 0;
  const double Rounded = std::nearbyint(FValue);  // default mode: ties to even
  if (Rounded < kInt64Low || Rounded >= kInt64High) return 0;
  return static_cast<int64_t>(Rounded);
}

int32_t TPDFNumeric::AsInteger() const {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(AsInt64())));
}

void TPDFNumeric::SetTo(double Value) {
  FForm = nfComputed;
  FValue = Value;
  FChanged = true;
}

void TPDFNumeric::SetReadInteger(int64_t Value) {
  FForm = nfInteger;
  FInteger = Value;
  FChanged = true;
}

void TPDFNumeric::SetReadReal(double Value) {
  FForm = nfReal;
  FValue = Value;
  FChanged = true;
}

std::string TPDFNumeric::Output() const {
  if (FForm == nfInteger) {
    char Text[24];
    return std::string(Text, std::to_chars(Text, Text + sizeof Text, FInteger).ptr);
  }
  double Value = FValue;
  if (std::isnan(Value) || Value == 0.0) return "0";
  if (FForm == nfReal && std::isfinite(Value)) {
    // Without an exponent, which PDF has not: the shortest such text that
    // reads back to the same double.
    char Text[kLongestRealText];
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed);
    if (Result.ec == std::errc()) return std::string(Text, Result.ptr);
  }
  const int32_t Decimals = FOwner != nullptr ? FOwner->PDFPrecNum : 4;
  // The formatter needs Value * 10^Decimals in 64 bits; a larger value is
  // written without decimals (they are beyond a double's precision there) and
  // clamped to a finite figure, so writing never fails.
  constexpr double kLimit = 9.2e18;
  const double Scale = Decimals > 0 ? std::pow(10.0, static_cast<double>(Decimals)) : 1.0;
  if (std::fabs(Value) * Scale >= kLimit) {
    if (Value > kLimit) Value = kLimit;
    if (Value < -kLimit) Value = -kLimit;
    return FormatPDFNumber(Value, 0);
  }
  return FormatPDFNumber(Value, Decimals);
}
