/*
 * Checks how stream objects decode their data and keep their dictionary in step with it. The
 * helpers pack test data with zlib or hex and join it to a dictionary decoded from text;
 * GetDecodedStream then runs the filters named there, resolving references through a
 * StandInDocument or through a lookup passed by the test. The StreamData tests replace the data
 * and look at Length, Filter and the parameters afterwards. The corpus tests run the same decoding
 * on real files, where sizes, matching pixels or object offsets serve as the expected result.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/TStringStream.h"
#include "support/StandInDocument.h"
#include "support/TestFiles.h"
#include "syntax/filters/PDFFilterDispatch.h"
#include "syntax/objects/TPDFArray.h"
#include "syntax/objects/TPDFDictionary.h"
#include "syntax/objects/TPDFIndRef.h"
#include "syntax/objects/TPDFName.h"
#include "syntax/objects/TPDFNumeric.h"
#include "syntax/objects/TPDFStream.h"
#include "syntax/objects/TPDFStructure.h"

namespace {

// The buffer starts at zlib's worst-case size, and compress then overwrites Size with the length
// really used. Without the final resize the result would carry trailing zero bytes.
std::string Deflate(const std::string& Data) {
  uLongf Size = compressBound(static_cast<uLong>(Data.size()));
  std::string Out(Size, '\0');
  compress(reinterpret_cast<Bytef*>(Out.data()), &Size, reinterpret_cast<const Bytef*>(Data.data()),
           static_cast<uLong>(Data.size()));
  Out.resize(Size);
  return Out;
}

// Writes lowercase digits and a space after each byte, so the decoder is also tested on both. The
// closing > is left to the caller, and some cases go without it.
std::string Hex(const std::string& Data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string Out;
  for (const char C : Data) {
    // The cast keeps bytes from 0x80 up from being negative where char is signed, which would give
    // an index outside the digits.
    Out += kDigits[static_cast<uint8_t>(C) >> 4];
    Out += kDigits[static_cast<uint8_t>(C) & 15];
    Out += ' ';
  }
  return Out;
}

TPDFStream* MakeStream(TPDFStructure& Arena, const std::string& DictText, const std::string& Data) {
  auto* Dict = As<TPDFDictionary>(Arena.Decode(DictText));
  // An ASSERT cannot be used in a function that returns a value, so a bad dictionary text is
  // reported and the function goes on.
  EXPECT_NE(Dict, nullptr) << DictText;
  return Arena.NewStreamWithDict(Data, Dict);
}

// Raw and Expected are strings, not char pointers, because packed data and predictor rows contain
// zero bytes. Name also becomes part of the test name.
struct DecodeCase {
  const char* Name;
  std::string Dict;
  std::string Raw;
  std::string Expected;
};

class DispatcherTest : public ::testing::TestWithParam<DecodeCase> {};

// Filters run from left to right, each on the output of the one before, and names that are unknown
// or stand for image formats pass the data on. Parameters belong to the filter at the same
// position: [null << ... >>] leaves the first filter without any and gives the dictionary to the
// second.
TEST_P(DispatcherTest, AppliesTheFilterList) {
  const DecodeCase& Case = GetParam();
  StandInDocument Doc;
  // These are the targets of the references in the case table. Object 7 holds a reference to
  // object 5, so a list that is itself referenced must have its entries resolved too. Object 99 is
  // left undefined for the case that cannot be resolved.
  Doc.SetObjectText(5, "/ASCIIHexDecode");
  Doc.SetObjectText(6, "<< /Predictor 12 /Columns 4 >>");
  Doc.SetObjectText(7, "[/ASCIIHexDecode 5 0 R]");
  Doc.SetObjectText(8, "4");
  TPDFStream* Stream = MakeStream(Doc.Structure(), Case.Dict, Case.Raw);
  EXPECT_EQ(Stream->GetDecodedStream(), Case.Expected) << Case.Name;
}

// Two rows of four bytes behind PNG filter bytes: None, then Up.
const std::string kPngRows = std::string("\0abcd\2\1\1\1\1", 10);

// Some inputs traced: in hex, a lone last digit 5 counts as 50, the letter P. In run length, 2
// copies the next three bytes, 0xFE repeats x 257 - 254 = 3 times, and 0x80 ends the data, so zz
// is ignored. The Up row adds 1 to each byte above it, turning abcd into bcde. The referenced list
// decodes hex twice, 34313432 to 4142 to AB. A column count beyond the int64_t range gives an
// empty result.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DispatcherTest,
    ::testing::Values(
        DecodeCase{"no filter", "<< /Length 3 >>", "raw", "raw"},
        DecodeCase{"image filter passes", "<< /Filter /DCTDecode >>", "\xFF\xD8", "\xFF\xD8"},
        DecodeCase{"unknown name passes", "<< /Filter /flatedecode >>", "x", "x"},
        DecodeCase{"not a name", "<< /Filter (FlateDecode) >>", "x", "x"},
        DecodeCase{"hex", "<< /Filter /ASCIIHexDecode >>", "41 42 5>", "ABP"},
        DecodeCase{"hex bad pair", "<< /Filter /ASCIIHexDecode >>", "4G>", std::string(1, '\0')},
        DecodeCase{"run length", "<< /Filter /RunLengthDecode >>", "\2abc\xFEx\x80zz", "abcxxx"},
        DecodeCase{"run length abbreviated", "<< /Filter /RL >>", "\2abc\xFEx\x80", "abcxxx"},
        DecodeCase{"ascii85", "<< /Filter /ASCII85Decode >>", "87cURD]j7BEbo7~>", "Hello world"},
        DecodeCase{"ascii85 abbreviated", "<< /Filter [/A85] >>", "87cURD]j7BEbo7~>", "Hello world"},
        DecodeCase{"flate", "<< /Filter /FlateDecode >>", Deflate("inflated"), "inflated"},
        DecodeCase{"flate abbreviated", "<< /Filter /Fl >>", Deflate("inflated"), "inflated"},
        DecodeCase{"flate then image", "<< /Filter [/FlateDecode /DCTDecode] >>", Deflate("jpeg"), "jpeg"},
        DecodeCase{"hex then flate", "<< /Filter [/ASCIIHexDecode /FlateDecode] >>", Hex(Deflate("two steps")) + ">",
                   "two steps"},
        DecodeCase{"unknown then hex", "<< /Filter [/Crypt /ASCIIHexDecode] >>", "4142", "AB"},
        DecodeCase{"non-names skipped", "<< /Filter [1 /ASCIIHexDecode] /DecodeParms [<< /Predictor 12 >>] >>",
                   "4142", "AB"},
        DecodeCase{"predictor", "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >> >>",
                   Deflate(kPngRows), "abcdbcde"},
        DecodeCase{"predictor through DP", "<< /Filter /FlateDecode /DP << /Predictor 12 /Columns 4 >> >>",
                   Deflate(kPngRows), "abcdbcde"},
        DecodeCase{"DecodeParms before DP",
                   "<< /Filter /FlateDecode /DecodeParms << /Predictor 1 >> /DP << /Predictor 12 /Columns 4 >> >>",
                   Deflate("plain"), "plain"},
        DecodeCase{"parameters of a second filter", "<< /Filter [/FlateDecode] /DecodeParms [null << /Predictor 12 /Columns 5 >>] >>",
                   Deflate("no predictor"), "no predictor"},
        DecodeCase{"parameters by position", "<< /Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms [null << /Predictor 12 /Columns 4 >>] >>",
                   Hex(Deflate(kPngRows)), "abcdbcde"},
        DecodeCase{"parameters by reference", "<< /Filter /FlateDecode /DecodeParms 6 0 R >>", Deflate(kPngRows),
                   "abcdbcde"},
        DecodeCase{"parameter values by reference", "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 8 0 R >> >>",
                   Deflate(kPngRows), "abcdbcde"},
        DecodeCase{"filter by reference", "<< /Filter 5 0 R >>", "4142", "AB"},
        DecodeCase{"filter list by reference", "<< /Filter 7 0 R >>", "34313432", "AB"},
        DecodeCase{"unresolvable filter", "<< /Filter 99 0 R >>", "4142", "4142"},
        DecodeCase{"lzw", "<< /Filter /LZWDecode >>", "\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", "-----A---B"},
        DecodeCase{"lzw with parameters", "<< /Filter /LZWDecode /DecodeParms << /EarlyChange 1 >> >>",
                   "\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", "-----A---B"},
        DecodeCase{"huge columns", "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 9900000000000000000 >> >>",
                   Deflate(kPngRows), ""}),
    [](const ::testing::TestParamInfo<DecodeCase>& Info) {
      // Test names may hold only letters, digits and underscores, so other characters are
      // replaced. Names must also stay unique: two cases that differ just in punctuation would
      // collide.
      std::string Name;
      for (const char C : std::string(Info.param.Name)) Name += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
      return Name;
    });

TEST(Dispatcher, LookupEventResolvesFilterReferences) {
  StandInDocument Doc;
  TPDFStructure& Arena = Doc.Structure();
  TPDFStream* Stream = MakeStream(Arena, "<< /Filter [3 0 R] >>", "4142");
  // The document has no object 3, so without the lookup the filter stays unresolved and the data
  // comes back as it is.
  EXPECT_EQ(Stream->GetDecodedStream(), "4142");
  TPDFName* Hex = Arena.NewName("ASCIIHexDecode");
  int Calls = 0;
  const TPDFFindObjectEvent Lookup = [&](TPDFIndRef* Ref) -> TPDFObject* {
    ++Calls;
    return Ref->ObjNum == 3 ? Hex : nullptr;
  };
  EXPECT_EQ(Stream->GetDecodedStreamWithLookup(Lookup), "AB");
  // One reference costs one call for the whole decode.
  EXPECT_EQ(Calls, 1);
}

TEST(Dispatcher, StoredFlateBlocksDecodeWhole) {
  // zlib at level 0 writes stored blocks of 65,535 bytes.
  std::string Data(100000, '\0');
  uint32_t Seed = 1;
  // The fixed seed yields the same bytes on each run. The top byte of the state is taken because
  // the low bits of such a generator repeat after short periods.
  for (char& C : Data) C = static_cast<char>((Seed = Seed * 1103515245u + 12345u) >> 24);
  uLongf Size = compressBound(static_cast<uLong>(Data.size()));
  std::string Packed(Size, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(Packed.data()), &Size, reinterpret_cast<const Bytef*>(Data.data()),
                      static_cast<uLong>(Data.size()), Z_NO_COMPRESSION),
            Z_OK);
  Packed.resize(Size);
  TPDFStructure Arena;
  // 100,000 bytes need at least two stored blocks, so a decoder that stopped after the first would
  // return too little.
  EXPECT_EQ(MakeStream(Arena, "<< /Filter /FlateDecode >>", Packed)->GetDecodedStream(), Data);
}

TEST(Dispatcher, LookupEventResolvesDecodeParmsReferences) {
  // Up predictor over two rows of two bytes; the parameters sit behind
  // references, in an array as in a direct dictionary.
  const std::string Packed = Deflate(std::string("\x02\x01\x02\x02\x01\x01", 6));
  StandInDocument Doc;
  TPDFStructure& Arena = Doc.Structure();
  auto* Parms = As<TPDFDictionary>(Arena.Decode("<< /Predictor 12 /Columns 2 >>"));
  // Only object 7 is known to this lookup and the document itself is empty, so the parameters can
  // reach the filter in no other way.
  const TPDFFindObjectEvent Lookup = [&](TPDFIndRef* Ref) -> TPDFObject* { return Ref->ObjNum == 7 ? Parms : nullptr; };
  for (const char* Dict : {"<< /Filter [/FlateDecode] /DecodeParms [7 0 R] >>", "<< /Filter /FlateDecode /DecodeParms 7 0 R >>",
                           "<< /Filter [/FlateDecode] /DP [7 0 R] >>"}) {
    SCOPED_TRACE(Dict);
    // The first row is 1 2, as the row above it counts as zeros. The second adds its 1 1 to that
    // and gives 2 3. If the parameters were lost, the filter bytes would still be in the output.
    EXPECT_EQ(MakeStream(Arena, Dict, Packed)->GetDecodedStreamWithLookup(Lookup), std::string("\x01\x02\x02\x03", 4));
  }
}

TEST(Dispatcher, OutputIsCapped) {
  TPDFStructure Arena;
  const std::string Zeros(1 << 20, '\0');
  TPDFStream* Single = MakeStream(Arena, "<< /Filter /FlateDecode >>", Deflate(Zeros));
  // Reaching the limit cuts the output short and keeps what was decoded so far; it does not
  // discard the result.
  EXPECT_EQ(Single->GetDecodedStream(1000).size(), 1000u);
  EXPECT_EQ(Single->GetDecodedStream().size(), Zeros.size());
  // The chain shares one budget: the hex step's output counts too.
  TPDFStream* Chain = MakeStream(Arena, "<< /Filter [/ASCIIHexDecode /FlateDecode] >>", Hex(Deflate(Zeros)));
  const size_t HexOut = Deflate(Zeros).size();
  // The hex step spends HexOut bytes of the budget, counted after decoding and not as digits,
  // which leaves 500 for the flate step.
  EXPECT_EQ(Chain->GetDecodedStream(HexOut + 500).size(), 500u);
  // A limit of zero means no output, not an unlimited one.
  EXPECT_EQ(Chain->GetDecodedStream(0), "");
}

TEST(StreamData, SetStreamKeepsLengthInPlace) {
  StandInDocument Doc;
  TPDFStructure& Arena = Doc.Structure();
  TPDFStream* Stream = MakeStream(Arena, "<< /A 1 /Length 12 0 R /B 2 >>", "");
  Stream->SetStream("hello");
  // Length began as the reference 12 0 R. It is replaced by the direct number 5 and keeps its
  // place between A and B.
  EXPECT_EQ(Stream->Dictionary()->GetEntry(1).Value->Output(), "5");
  EXPECT_EQ(Stream->Dictionary()->FindIndexByKeyName("Length"), 1);
  TPDFNumeric* Length = As<TPDFNumeric>(Stream->Dictionary()->FindValueByKeyName("Length", false));
  Stream->SetStream("hi");
  // Once Length is a direct number, the next call updates that same object, so a pointer to it
  // stays valid and sees the new value 2.
  EXPECT_EQ(As<TPDFNumeric>(Stream->Dictionary()->FindValueByKeyName("Length", false)), Length);
  EXPECT_EQ(Length->AsInteger(), 2);
  EXPECT_TRUE(Stream->HasChanged());
}

TEST(StreamData, SetToReplacesFilterAndParameters) {
  TPDFStructure Arena;
  TPDFStream* Stream = MakeStream(
      Arena, "<< /Filter /ASCII85Decode /DecodeParms << /Predictor 12 >> /DP << /Predictor 2 >> /Length 0 >>", "");
  const std::string Text = "data to compress, data to compress";
  // Compressing must drop both spellings of the parameters along with the old filter. A predictor
  // left behind would be applied to the new data at the next decode and spoil it.
  Stream->SetTo(Text, true);
  TPDFDictionary* Dict = Stream->Dictionary();
  EXPECT_EQ(Dict->GetNameFor("Filter", ""), "FlateDecode");
  EXPECT_EQ(Dict->FindValueByKeyName("DecodeParms", false), nullptr);
  EXPECT_EQ(Dict->FindValueByKeyName("DP", false), nullptr);
  // Length counts the stored, compressed bytes and not the text that was passed in.
  EXPECT_EQ(Dict->IntValue("Length", 0), static_cast<int32_t>(Stream->Stream().size()));
  EXPECT_EQ(Stream->GetDecodedStream(), Text);
  // Without compression the Filter entry has to go, or the plain text would be run through flate
  // when decoded.
  Stream->SetTo(Text, false);
  EXPECT_EQ(Dict->FindValueByKeyName("Filter", false), nullptr);
  EXPECT_EQ(Stream->Stream(), Text);
  EXPECT_EQ(Dict->IntValue("Length", 0), static_cast<int32_t>(Text.size()));
  Stream->SetToTextString(u"\u4E2D", false);
  EXPECT_EQ(Stream->Stream(), "\xFE\xFF\x4E\x2D");
  EXPECT_EQ(Stream->GetDecodedTextStream(), u"\u4E2D");
}

TEST(StreamData, ReadFromStream) {
  struct Case {
    std::string Data;
    bool Deflate;
  };
  for (const Case& C : {Case{"payload bytes", true}, Case{"payload bytes", false}, Case{"", true}}) {
    TPDFStructure Arena;
    // The stream starts with a foreign filter, parameters and old data, so anything left over from
    // them would make the decode differ.
    TPDFStream* Stream = MakeStream(Arena, "<< /Filter /LZWDecode /DecodeParms << /EarlyChange 0 >> >>", "old");
    TStringStream Source(C.Data);
    Source.Seek(0, soEnd);  // read from the start whatever the position
    Stream->ReadFromStream(Source, C.Deflate);
    if (!C.Data.empty()) {
      EXPECT_EQ(Stream->GetDecodedStream(), C.Data);
    }
    // Empty input stays empty even when compression is asked for; packing it with zlib would have
    // produced a few header and checksum bytes.
    EXPECT_EQ(Stream->Stream().empty(), C.Data.empty());
    const bool Filtered = Stream->Dictionary()->FindValueByKeyName("Filter", false) != nullptr;
    EXPECT_EQ(Filtered, C.Data.empty() || C.Deflate);  // empty data keeps the old entries
    // The dictionary begins without a Length, and the default -1 would expose an entry that was
    // never added. For empty input it is 0.
    EXPECT_EQ(Stream->Dictionary()->IntValue("Length", -1), static_cast<int32_t>(Stream->Stream().size()));
  }
}

TEST(StreamData, OutputAndChildren) {
  TPDFStructure Arena;
  TPDFStream* Stream = Arena.NewStream(std::string("abc"), false);
  // The line break before endstream is not part of the data, so Length is 3 and not 4.
  EXPECT_EQ(Stream->Output(), "<<\n/Length 3\n>>\nstream\nabc\nendstream");
  // Children are the values inside the dictionary; the dictionary itself does not count as one.
  EXPECT_TRUE(Stream->HasChild(Stream->Dictionary()->GetEntry(0).Value));
  EXPECT_FALSE(Stream->HasChild(Stream->Dictionary()));
  // The stream's change flag is its own only.
  Stream->SetChanged(false);
  // The flag was lowered just before, so an edit in the dictionary that spread to the stream would
  // show here.
  As<TPDFNumeric>(Stream->Dictionary()->GetEntry(0).Value)->SetTo(4);
  EXPECT_FALSE(Stream->HasChanged());
  TPDFStream* Refs = MakeStream(Arena, "<< /Length 3 0 R >>", "");
  // The shift is handed on to the references in the dictionary, so 3 0 R becomes 5 0 R.
  Refs->ShiftIndRef(2);
  EXPECT_EQ(Refs->Dictionary()->GetEntry(0).Value->Output(), "5 0 R");
}

// Real files: the same 16 x 16 picture stored with Flate, LZW and RunLength.
TEST(CorpusStreams, ImagesDecodeToTheSamePixels) {
  StandInDocument Doc;
  ASSERT_GT(Doc.AddObjectsFromFileText(ReadCorpusFile("pysample-imagemagick-images.pdf")), 0);
  std::string Reference;
  for (const int32_t ObjNum : {8, 24, 40, 72, 88}) {
    auto* Image = As<TPDFStream>(Doc.Lookup(ObjNum));
    ASSERT_NE(Image, nullptr) << ObjNum;
    const std::string Pixels = Image->GetDecodedStream();
    // 16 x 16 pixels at one byte each make 256 bytes.
    EXPECT_EQ(Pixels.size(), 256u) << ObjNum;
    // The first image becomes the reference for the others, so the test proves that the filters
    // agree with each other, not that a certain picture comes out.
    if (Reference.empty()) Reference = Pixels;
    EXPECT_EQ(Pixels, Reference) << ObjNum;
  }
}

TEST(CorpusStreams, ImageSizesMatchTheirDictionaries) {
  struct Case {
    const char* File;
    int32_t ObjNum;
    int32_t Components;
  };
  for (const Case& C : {Case{"qpdf-image-streams.pdf", 18, 4}, Case{"qpdf-image-streams.pdf", 24, 3},
                        Case{"qpdf-image-streams.pdf", 30, 1}, Case{"pdfjs-bug1057544.pdf", 4, 1},
                        Case{"pysample-imagemagick-lzw.pdf", 8, 1}}) {
    StandInDocument Doc;
    Doc.AddObjectsFromFileText(ReadCorpusFile(C.File));
    auto* Image = As<TPDFStream>(Doc.Lookup(C.ObjNum));
    ASSERT_NE(Image, nullptr) << C.File << " " << C.ObjNum;
    const TPDFDictionary* Dict = Image->Dictionary();
    // The expected size assumes one byte per component and no padding at the row ends. The factors
    // are widened to size_t first so that the product is not computed in 32 bits.
    const auto Expected =
        static_cast<size_t>(Dict->GetIntegerFor("Width", 0)) * static_cast<size_t>(Dict->GetIntegerFor("Height", 0)) *
        static_cast<size_t>(C.Components);
    EXPECT_EQ(Image->GetDecodedStream().size(), Expected) << C.File << " " << C.ObjNum;
  }
}

// Cross-reference streams with a PNG predictor: every in-use row must point
// at the header of the object it names.
TEST(CorpusStreams, CrossReferenceRowsPointAtObjectHeaders) {
  const std::string Text = ReadCorpusFile("pdfjs-empty_hash.pdf");
  StandInDocument Doc;
  Doc.AddObjectsFromFileText(Text);
  TPDFStructure& Arena = Doc.Structure();
  int32_t Checked = 0;
  // The object number of a cross-reference stream is not known beforehand, so the first 64 numbers
  // are tried and anything of another type is skipped.
  for (int32_t I = 0; I < 64; ++I) {
    auto* Stream = As<TPDFStream>(Doc.Lookup(I));
    if (Stream == nullptr || Stream->Dictionary()->DictType() != "XRef") continue;
    const TPDFDictionary* Dict = Stream->Dictionary();
    const TPDFArray* W = Dict->GetArrayFor("W");
    ASSERT_NE(W, nullptr);
    // W gives the byte widths of the three fields in a row: type, offset and generation for a row
    // in use.
    const int32_t W0 = W->GetIntegerAt(0, 0), W1 = W->GetIntegerAt(1, 0), W2 = W->GetIntegerAt(2, 0);
    const int32_t RowSize = W0 + W1 + W2;
    TPDFArray* Index = Dict->GetArrayFor("Index");
    // Without an Index the rows describe one section that starts at object 0 and holds Size
    // entries.
    if (Index == nullptr) Index = Arena.NewIntArray({0, Dict->GetIntegerFor("Size", 0)});
    const std::string Rows = Stream->GetDecodedStream();
    // Fields are big-endian: the bytes 01 2C give 1 * 256 + 44 = 300. A width of 0 reads nothing
    // and gives 0, which is then the generation used.
    auto Field = [&](size_t Pos, int32_t Width) {
      int64_t Value = 0;
      for (int32_t B = 0; B < Width; ++B) Value = Value * 256 + static_cast<uint8_t>(Rows[Pos + static_cast<size_t>(B)]);
      return Value;
    };
    size_t Pos = 0;
    // Index holds pairs of first object number and count. Pos is not reset between pairs, because
    // the rows of all sections follow each other without a gap.
    for (int32_t Pair = 0; Pair + 1 < Index->Count(); Pair += 2) {
      const int32_t First = Index->GetIntegerAt(Pair, 0);
      for (int32_t K = 0; K < Index->GetIntegerAt(Pair + 1, 0); ++K, Pos += static_cast<size_t>(RowSize)) {
        ASSERT_LE(Pos + static_cast<size_t>(RowSize), Rows.size());
        // A type field of width 0 means that the row is of type 1, an object in use.
        const int64_t Type = W0 > 0 ? Field(Pos, W0) : 1;
        // Rows of other types hold no file offset. The continue still moves Pos on, since the step
        // is part of the loop header.
        if (Type != 1) continue;
        const auto Offset = static_cast<size_t>(Field(Pos + static_cast<size_t>(W0), W1));
        const std::string Header =
            std::to_string(First + K) + " " + std::to_string(Field(Pos + static_cast<size_t>(W0 + W1), W2)) + " obj";
        // The file must have text such as 12 0 obj at exactly this offset. An offset past the end
        // of the text makes compare throw, which also fails the test.
        EXPECT_EQ(Text.compare(Offset, Header.size(), Header), 0) << Header << " at " << Offset;
        ++Checked;
      }
    }
    // The rows must use up the decoded data exactly; predictor bytes left in it would make it
    // longer.
    EXPECT_EQ(Pos, Rows.size());
  }
  // Guards against a pass without any check, for example if no cross-reference stream were found.
  EXPECT_GT(Checked, 0);
}

}  // namespace
