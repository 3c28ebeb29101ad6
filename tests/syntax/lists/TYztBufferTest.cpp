/*
 * Puts byte buffers through typed reads, seeks and distance searches, first with equal bytes
 * behind five kinds of source and then per source where behaviour differs. Over loads the bytes,
 * picks the setter from the test parameter and returns the fixture's buffer, whose current
 * position then drives the reads and searches. The fixture keeps the bytes, stream and folder
 * behind the buffer alive for the length of a test. The last two tests cover resizing, and who
 * closes a stream.
 */
#include "platform/LockedFile.h"
#include "platform/TStringStream.h"
#include "support/TempFolder.h"
#include "platform/EFCreateError.h"
#include "syntax/lists/TYztBuffer.h"
#include "platform/WideFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Every test runs over each kind of source holding the same bytes.
enum TSourceKind { skString, skByteArray, skPointer, skStream, skFile };

class BufferOverSource : public testing::TestWithParam<TSourceKind> {
protected:
  // The buffer holds src.bin open in the file case, so it must go before the folder. Implicit
  // destruction would run the other way, because Folder is declared after Buffer.
  void TearDown() override {
    Buffer.reset();
    Folder.reset();
  }

  // The bytes are copied into a member because the pointer case hands over a raw address, and the
  // argument is often a temporary that dies when this call returns.
  TYztBuffer& Over(const std::string& Bytes) {
    Data = Bytes;
    Buffer = std::make_unique<TYztBuffer>();
    switch (GetParam()) {
    case skString: Buffer->SetAnsiStringSource(Data); break;
    case skByteArray: Buffer->SetByteArraySource(TYztByteArray(Data.begin(), Data.end())); break;
    case skPointer: Buffer->SetPointerSource(Data.data(), static_cast<uint32_t>(Data.size())); break;
    case skStream:
      // SetStreamSource leaves ownership here. Stream is declared before Buffer, so it also
      // outlives it.
      Stream = std::make_unique<TStringStream>(Data);
      Buffer->SetStreamSource(Stream.get());
      break;
    case skFile:
      Folder.emplace("buffer");
      Folder->Write("src.bin", Data);
      // This setter takes the stream over, so closing the file is left to the buffer.
      Buffer->SetOwnedStreamSource(OpenWideFileSource(Folder->Wide("src.bin")));
      break;
    }
    return *Buffer;
  }

  std::string Data;
  std::unique_ptr<TStringStream> Stream;
  std::unique_ptr<TYztBuffer> Buffer;
  std::optional<TempFolder> Folder;
};

TEST_P(BufferOverSource, EmptySourceReadsZeroAndFindsNothing) {
  TYztBuffer& B = Over("");
  EXPECT_EQ(B.GetBufferLength(), 0);
  EXPECT_EQ(B.ReadByte(), 0);
  EXPECT_EQ(B.ReadCardinal(), 0u);
  EXPECT_TRUE(B.ReadByteArray(5).empty());
  EXPECT_EQ(B.ReadAnsiString(5), "");
  EXPECT_EQ(B.DistanceToByte(0), -1);
  EXPECT_EQ(B.DistanceToOtherByte(0), -1);
  EXPECT_EQ(B.DistanceToAnyByte({0, 1}), -1);
  EXPECT_EQ(B.DistanceToOtherBytes({}), -1);
  EXPECT_EQ(B.GetPosition(), 0);
}

TEST_P(BufferOverSource, TypedReadsAreLittleEndianAndShortReadsConsumeTheRest) {
  // The 13 bytes split as 2 + 4 + 4 + 3: 34 12 gives 0x1234, fe ff ff ff gives -2, and three bytes
  // remain at position 10.
  TYztBuffer& B = Over(std::string("\x34\x12\x78\x56\x34\x12\xfe\xff\xff\xff\xab\xcd\xef", 13));
  EXPECT_EQ(B.ReadWord(), 0x1234);
  EXPECT_EQ(B.ReadCardinal(), 0x12345678u);
  EXPECT_EQ(B.ReadInteger(), -2);
  EXPECT_EQ(B.GetPosition(), 10);
  EXPECT_EQ(B.ReadCardinal(), 0u);  // three bytes left
  EXPECT_EQ(B.GetPosition(), 13);
  EXPECT_EQ(B.ReadByte(), 0);
  EXPECT_EQ(B.GetPosition(), 13);

  // With one byte left a two-byte read gives 0, not the partial 0xef, and still moves to the end.
  B.SetPosition(12);
  EXPECT_EQ(B.ReadWord(), 0);
  EXPECT_EQ(B.GetPosition(), 13);
  B.SetPosition(10);
  EXPECT_EQ(B.ReadByte(), 0xab);
  // A negative count reads nothing, while 100 is cut to the two bytes that remain.
  EXPECT_EQ(B.ReadAnsiString(-1), "");
  EXPECT_EQ(B.ReadAnsiString(100), "\xcd\xef");
  B.SetPosition(1);
  EXPECT_EQ(B.ReadByteArray(3), (TYztByteArray{0x12, 0x78, 0x56}));
  EXPECT_TRUE(B.ReadByteArray(0).empty());
  EXPECT_EQ(B.GetPosition(), 4);
}

TEST_P(BufferOverSource, SetPositionAcceptsOnlyZeroToLength) {
  TYztBuffer& B = Over("abcd");
  struct Case {
    int64_t Requested, Expected;
  };
  // The cases share one buffer and run in order, so a refused request shows the position before
  // it: 5 leaves 4, and -1 leaves 2.
  for (const Case& C : {Case{4, 4}, Case{5, 4}, Case{2, 2}, Case{-1, 2}, Case{0, 0}}) {
    B.SetPosition(C.Requested);
    EXPECT_EQ(B.GetPosition(), C.Expected) << C.Requested;
  }
}

TEST_P(BufferOverSource, SearchesMeasureAcrossWindowsAndKeepThePosition) {
  std::string Bytes(10000, 'a');
  // Distances count from position 100, not from the start, hence the added 100. The 'b' lies 1023
  // bytes on, the last byte of a 1024-byte stretch.
  Bytes[100 + 5000] = 'X';
  Bytes[100 + 3000] = 'Y';
  Bytes[100 + 1023] = 'b';
  TYztBuffer& B = Over(Bytes);
  B.SetPosition(100);
  struct Case {
    const char* What;
    std::function<int64_t()> Search;
    int64_t Expected;
  };
  // Excluding both 'a' and 'b' passes over the 'b' at 1023 and stops at the 'Y' at 3000.
  for (const Case& C : std::initializer_list<Case>{
           {"byte at 5000", [&] { return B.DistanceToByte('X'); }, 5000},
           {"byte at the position", [&] { return B.DistanceToByte('a'); }, 0},
           {"absent byte", [&] { return B.DistanceToByte('Z'); }, -1},
           {"any of set at 3000", [&] { return B.DistanceToAnyByte({'Z', 'Y', 'X'}); }, 3000},
           {"any of empty set", [&] { return B.DistanceToAnyByte({}); }, -1},
           {"other byte at window end", [&] { return B.DistanceToOtherByte('a'); }, 1023},
           {"none of set", [&] { return B.DistanceToOtherBytes({'a', 'b'}); }, 3000},
       }) {
    EXPECT_EQ(C.Search(), C.Expected) << C.What;
    EXPECT_EQ(B.GetPosition(), 100) << C.What;
  }
}

TEST_P(BufferOverSource, SearchOverARunToTheEndFindsNothing) {
  // From position 1 the same byte fills the rest, so the search must answer -1 and not the run's
  // length of 2048.
  TYztBuffer& B = Over("z" + std::string(2048, '\x07'));
  B.SetPosition(1);
  EXPECT_EQ(B.DistanceToOtherByte(7), -1);
  EXPECT_EQ(B.DistanceToOtherBytes({7}), -1);
  EXPECT_EQ(B.GetPosition(), 1);
  B.SetPosition(0);
  EXPECT_EQ(B.DistanceToOtherByte('z'), 1);
}

INSTANTIATE_TEST_SUITE_P(Sources, BufferOverSource,
                         testing::Values(skString, skByteArray, skPointer, skStream, skFile));

TEST(TYztBuffer, SetBufferLengthPerSource) {
  TYztBuffer B;
  EXPECT_EQ(B.GetSourceType(), bsByteArray);
  B.SetAnsiStringSource("abc");
  EXPECT_EQ(B.GetSourceType(), bsAnsiString);
  // Growing from 3 to 5 with the position at 3 exposes just the two added bytes, which read as
  // zero. The expected string needs its explicit length, since a plain literal would end at the
  // first zero.
  B.SetPosition(3);
  B.SetBufferLength(5);
  EXPECT_EQ(B.ReadAnsiString(10), std::string("\0\0", 2));
  B.SetBufferLength(1);
  EXPECT_EQ(B.GetPosition(), 5);  // not adjusted, and nothing is read past the end
  EXPECT_EQ(B.ReadByte(), 0);
  EXPECT_EQ(B.DistanceToOtherByte(1), -1);
  // A negative length is ignored.
  B.SetBufferLength(-1);
  EXPECT_EQ(B.GetBufferLength(), 1);

  const char Block[4] = {'w', 'x', 'y', 'z'};
  B.SetPointerSource(Block, 4);
  EXPECT_EQ(B.GetSourceType(), bsPointer);
  // A pointer source can shrink but not grow: 100 leaves the length at 4, and 2 then hides "yz".
  // Reading "wx" also shows that a new source starts at position 0 again, after the 5 above.
  B.SetBufferLength(100);
  EXPECT_EQ(B.GetBufferLength(), 4);
  B.SetBufferLength(2);
  EXPECT_EQ(B.ReadAnsiString(10), "wx");

  B.SetByteArraySource({1, 2});
  B.SetBufferLength(3);
  EXPECT_EQ(B.ReadByteArray(10), (TYztByteArray{1, 2, 0}));

  TStringStream S("stream");
  B.SetStreamSource(&S);
  EXPECT_EQ(B.GetSourceType(), bsStream);
  // Resizing a stream source reaches the caller's own stream, which is cut to "str".
  B.SetBufferLength(3);
  EXPECT_EQ(S.DataString(), "str");
}

TEST(TYztBuffer, CallersStreamOutlivesTheBufferAndAFileSourceIsClosed) {
  TStringStream S("data");
  {
    TYztBuffer B;
    B.SetStreamSource(&S);
    EXPECT_EQ(B.ReadAnsiString(2), "da");
  }
  // Rewound first because reading through the buffer may have moved the stream.
  S.SetPosition(0);
  EXPECT_EQ(S.ReadString(4), "data");

  TempFolder Folder("buffer");
  const std::u16string Path = Folder.Wide("f.bin");
  Folder.Write("f.bin", "file");
  {
    TYztBuffer B;
    B.SetOwnedStreamSource(OpenWideFileSource(Path));
    EXPECT_EQ(B.GetBufferLength(), 4);
    // Opening for writing serves as the probe: it fails as long as the buffer holds the file.
    EXPECT_FALSE(WideFileCanBeOpened(Path, fmOpenWrite | fmShareDenyNone));
    B.SetAnsiStringSource("x");  // a new source releases the file
    EXPECT_TRUE(WideFileCanBeOpened(Path, fmOpenWrite | fmShareDenyNone));
    B.SetOwnedStreamSource(OpenWideFileSource(Path));
    EXPECT_FALSE(WideFileCanBeOpened(Path, fmOpenWrite | fmShareDenyNone));
  }
  EXPECT_TRUE(WideFileCanBeOpened(Path, fmOpenWrite | fmShareDenyNone));

  EXPECT_THROW(OpenWideFileSource(Folder.Wide("missing.bin")), EFCreateError);
  TYztBuffer B;
  // A null stream is accepted and behaves as an empty source.
  B.SetOwnedStreamSource(nullptr);
  EXPECT_EQ(B.GetBufferLength(), 0);
  EXPECT_EQ(B.ReadByte(), 0);
}

} // namespace
