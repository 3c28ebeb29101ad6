#include "syntax/filters/ASCII85.h"

#include "platform/TStringStream.h"
#include "syntax/text/PDFCharClasses.h"

#include <algorithm>

namespace {

constexpr uint64_t kMaxGroupValue = 0xFFFFFFFFull;

// Collects base-85 digits and writes the bytes of each finished group.
class TAscii85Groups {
public:
  TAscii85Groups(std::string& Output, int64_t Cap) : FOutput(Output), FCap(Cap) {}

  // False once the output reached the cap.
  bool Push(uint8_t Digit) {
    FValue = FValue * 85 + Digit;
    if (++FCount < 5) return true;
    const bool room = Emit(FValue <= kMaxGroupValue ? FValue : 0, 4);
    FValue = 0;
    FCount = 0;
    return room;
  }

  // A short last group is padded with "u"; its first Count - 1 bytes stay.
  void Finish() {
    if (FCount == 0) return;
    const int kept = FCount - 1;
    while (FCount < 5) {
      FValue = FValue * 85 + 84;
      ++FCount;
    }
    Emit(FValue < kMaxGroupValue ? FValue : 0, kept);
  }

private:
  bool Emit(uint64_t Value, int Count) {
    for (int i = 0; i < Count; ++i) {
      if (static_cast<int64_t>(FOutput.size()) >= FCap) return false;
      FOutput += static_cast<char>((Value >> (24 - 8 * i)) & 0xFF);
    }
    return static_cast<int64_t>(FOutput.size()) < FCap;
  }

  std::string& FOutput;
  int64_t FCap;
  uint64_t FValue = 0;
  int FCount = 0;
};

} // namespace

std::string ASCII85DecodeString(const std::string& Data, int64_t Cap) {
  Cap = ClampDecodeCap(Cap);
  // Only the text before the last "~>" counts, white space inside the
  // marker dropped ("~", a line break, ">"); without one there is nothing.
  size_t end = std::string::npos;
  for (size_t close = Data.size(); close-- > 0 && end == std::string::npos;) {
    if (Data[close] != '>') continue;
    size_t tilde = close;
    while (tilde > 0 && IsPDFWhiteSpace(Data[tilde - 1])) --tilde;
    if (tilde > 0 && Data[tilde - 1] == '~') end = tilde - 1;
  }
  if (end == std::string::npos) return {};
  std::string result;
  result.reserve(static_cast<size_t>(std::min<int64_t>(Cap, static_cast<int64_t>(end / 5 * 4 + 4))));
  TAscii85Groups groups(result, Cap);
  bool room = Cap > 0;
  for (size_t i = 0; i < end && room; ++i) {
    const uint8_t c = static_cast<uint8_t>(Data[i]);
    if (c >= '!' && c <= 'u') {
      room = groups.Push(static_cast<uint8_t>(c - '!'));
    } else if (c == 'z') {
      // Stands for "!!!!!" wherever it is, even inside a group.
      for (int k = 0; k < 5 && room; ++k) room = groups.Push(0);
    } else if (c == '~') {
      // A "~" that does not end the text is a digit out of range: its group
      // decodes to zeros.
      room = groups.Push(static_cast<uint8_t>('~' - '!'));
    }
  }
  if (room) groups.Finish();
  return result;
}

void ASCII85EncodeStream(TStream& Input, TStream& Output) {
  Input.Seek(0, soBeginning);
  std::string line;
  auto flush = [&]() {
    Output.WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
    line.clear();
  };
  uint8_t group[4];
  for (;;) {
    const int64_t count = Input.Read(group, 4);
    if (count <= 0) break;
    std::fill(group + count, group + 4, uint8_t{0});
    const uint32_t value = (uint32_t{group[0]} << 24) | (uint32_t{group[1]} << 16) | (uint32_t{group[2]} << 8) | group[3];
    if (count == 4 && value == 0) {
      line += 'z';
    } else {
      char digits[5];
      uint32_t rest = value;
      for (int i = 4; i >= 0; --i) {
        digits[i] = static_cast<char>(rest % 85 + '!');
        rest /= 85;
      }
      line.append(digits, static_cast<size_t>(count + 1));
    }
    if (line.size() > 70) {
      line += "\r\n";
      flush();
    }
    if (count < 4) break;
  }
  line += "~>";
  flush();
}

std::string ASCII85EncodeString(const std::string& Data) {
  TStringStream input(Data);
  TStringStream output;
  ASCII85EncodeStream(input, output);
  return output.DataString();
}
