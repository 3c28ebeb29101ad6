/*
 * Checks SHA-1, SHA-256, SHA-384 and SHA-512 through one set of helpers, so the same cases can run
 * over each algorithm. A hash object must go through Init, Update and Final in that order, and
 * Final or Burn ends its use until the next Init. Known digests fix the results, split updates
 * must match a single one, and the last test hashes two ranges of a stream as if they were joined.
 */
#include "crypto/SHADigests.h"

#include <gtest/gtest.h>

#include <memory>

#include "HexText.h"
#include "crypto/EDCP_hash.h"
#include "crypto/TDCP_sha1.h"
#include "crypto/TDCP_sha256.h"
#include "crypto/TDCP_sha384.h"
#include "crypto/TDCP_sha512.h"
#include "platform/TStringStream.h"

namespace {

// The order matters: DigestSize uses the value as an index into its table of sizes, so a new
// algorithm needs an entry at the same position there.
enum TAlgorithm { aSHA1, aSHA256, aSHA384, aSHA512 };

std::unique_ptr<TDCP_hash> NewHash(TAlgorithm Algorithm) {
  switch (Algorithm) {
    case aSHA1: return std::make_unique<TDCP_sha1>();
    case aSHA256: return std::make_unique<TDCP_sha256>();
    case aSHA384: return std::make_unique<TDCP_sha384>();
    case aSHA512: return std::make_unique<TDCP_sha512>();
  }
  return nullptr;
}

size_t DigestSize(TAlgorithm Algorithm) {
  const size_t Sizes[] = {20, 32, 48, 64};
  return Sizes[Algorithm];
}

// Feeds Message to a fresh hash object in pieces of the given sizes and returns the digest as hex.
// Parts must not add up to more than the message, because the pointer moves on without a bounds
// check; if they add up to less, the tail is left out.
std::string HashInParts(TAlgorithm Algorithm, const std::string& Message, const std::vector<uint32_t>& Parts) {
  auto Hash = NewHash(Algorithm);
  Hash->Init();
  size_t Offset = 0;
  for (uint32_t Size : Parts) {
    Hash->Update(Message.data() + Offset, Size);
    Offset += Size;
  }
  // Final writes raw bytes through a pointer, so the buffer must already have the full digest
  // size.
  std::string Digest(DigestSize(Algorithm), '\0');
  Hash->Final(Digest.data());
  return ToHex(Digest);
}

std::string OneShot(TAlgorithm Algorithm, const std::string& Message) {
  switch (Algorithm) {
    case aSHA256: return ToHex(SHA256OfBytes(Message));
    case aSHA384: return ToHex(SHA384OfBytes(Message));
    case aSHA512: return ToHex(SHA512OfBytes(Message));
    // SHA-1 lands here and is hashed through the object with a single update, whereas the other
    // three use their one-call functions.
    default: return HashInParts(Algorithm, Message, {uint32_t(Message.size())});
  }
}

struct TVector {
  TAlgorithm Algorithm;
  std::string Message;
  const char* Hex;
};

// 56 bytes, or 448 bits. With at least 9 bytes of padding this no longer fits a 64-byte block, so
// SHA-1 and SHA-256 need a second one.
const std::string K448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes, or 896 bits: the same edge for the 128-byte blocks of SHA-384 and SHA-512, whose
// padding takes at least 17 bytes.
const std::string K896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

TEST(SHADigestsTest, MatchesFIPS180Examples) {
  const TVector Vectors[] = {
      {aSHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {aSHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {aSHA1, K448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {aSHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {aSHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {aSHA256, K448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {aSHA384, "", "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
      {aSHA384, "abc", "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {aSHA384, K896, "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
      {aSHA512, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
      {aSHA512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {aSHA512, K896,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
  };
  for (const auto& V : Vectors) EXPECT_EQ(OneShot(V.Algorithm, V.Message), V.Hex) << V.Algorithm << " " << V.Message;
}

TEST(SHADigestsTest, PaddingBoundaries) {
  // The last length that fits one block is 55 for SHA-1 and SHA-256 (55 + 9 = 64) and 111 for
  // SHA-384 and SHA-512 (111 + 17 = 128). One byte more forces an extra block; 64 and 128 are
  // exactly full blocks.
  const std::tuple<TAlgorithm, size_t, const char*> Cases[] = {
      {aSHA1, 55, "ddf57317ef34bfee3b6df83d359098930eb278bc"},
      {aSHA1, 56, "a0d492bb0fc889d0eca3bc137066ab6f4f74f369"},
      {aSHA1, 64, "bede92be29c3874e1b54ddc77988d606fc857a8e"},
      {aSHA256, 55, "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
      {aSHA256, 56, "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
      {aSHA256, 63, "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
      {aSHA256, 64, "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
      {aSHA384, 111, "341388a9dc2275074e90cf394323761919761c805fd9e370977c9966a0e8c81a52135f02577670b0071638a4a26dbc31"},
      {aSHA384, 112, "619cc5d06138526d70659eccf602d197e63e1050e22039a7feb40a30a5b2b08fb03729e291df12f8c576e6f1cd8af22a"},
      {aSHA384, 127, "f8234ab81f5f9641c656680825a9bbb3c2616bcc80b65d5e479a4d96742e1b8742330c9e8256ef5f03caa932487044ca"},
      {aSHA384, 128, "e8480e9c4dd90f88104a79cbaccec48edbd798a142b4f241d726dc252f1502350e824c7d18dadd59d7d716919fb8f9bf"},
      {aSHA512, 111,
       "68cffa6d0d76f309c9ce0d35280939f8e25990c43b7b086ccdf709be35b07d4ddba599541ff2b1c19d34ea49aeafb9659adb7ac3c0b078bb30a22d57fc6687ef"},
      {aSHA512, 112,
       "d0865c524d1dddf7c23b799c413f5adcd7caefd3f66a9b49750ec81066012c25a8bcf94ddea6dc525691673097ca40e0101e897fc97218cfdb0704084e2bef4b"},
      {aSHA512, 127,
       "e0b6a20f1c0c88970a9340152cd5a1c1ecf3d3b8de55102741879438079473540133b812706e5dbec322c8c9523b6fc8c6d16ee626e87ad5fe3d2916afedc369"},
      {aSHA512, 128,
       "99b16f17aa0b969a5b8f08f367719d516e330ccd2660b6f0688ec031dbc783de50a1cd185a2568dba75070a2403d17d4741d163578515dfd2ff756ddfe4d47b1"},
  };
  for (const auto& [Algorithm, Length, Hex] : Cases)
    EXPECT_EQ(OneShot(Algorithm, PatternBytes(Length)), Hex) << Algorithm << " " << Length;
}

TEST(SHADigestsTest, SplitUpdatesEqualOneCall) {
  // 450 bytes. Every split below must add up to this, or the digest would cover a different
  // message. The sizes sit around both block lengths, 64 and 128, and two rows include an empty
  // update.
  const std::string Message = PatternBytes(1 + 63 + 64 + 65 + 128 + 129);
  const std::vector<std::vector<uint32_t>> Splits = {
      {1, 63, 64, 65, 128, 129}, {129, 128, 65, 64, 63, 1}, {0, 450}, {200, 0, 250}};
  for (TAlgorithm Algorithm : {aSHA1, aSHA256, aSHA384, aSHA512}) {
    const std::string Whole = HashInParts(Algorithm, Message, {uint32_t(Message.size())});
    for (const auto& Split : Splits) EXPECT_EQ(HashInParts(Algorithm, Message, Split), Whole) << Algorithm;
  }
}

TEST(SHADigestsTest, HashObjectLifecycle) {
  for (TAlgorithm Algorithm : {aSHA1, aSHA256, aSHA384, aSHA512}) {
    auto Hash = NewHash(Algorithm);
    std::string Digest(DigestSize(Algorithm), '\0');
    EXPECT_FALSE(Hash->Initialized());
    // Caught by hand and not with EXPECT_THROW, because the message text is checked too.
    try {
      Hash->Final(Digest.data());
      ADD_FAILURE() << "Final before Init must raise";
    } catch (const EDCP_hash& E) {
      EXPECT_STREQ(E.what(), "Hash not initialized");
    }
    EXPECT_THROW(Hash->Update("x", 1), EDCP_hash);

    Hash->Init();
    // If the second Init kept these bytes, the digest would be that of "staleabc" and the
    // comparison with "abc" would fail.
    Hash->Update("stale", 5);
    Hash->Init();  // starts a new message
    Hash->Update("abc", 3);
    Hash->Final(Digest.data());
    EXPECT_EQ(ToHex(Digest), OneShot(Algorithm, "abc"));
    EXPECT_FALSE(Hash->Initialized());
    EXPECT_THROW(Hash->Update("x", 1), EDCP_hash);

    Hash->Init();
    Hash->Update("abc", 3);
    // Burn drops the message in progress, so Final raises just as it does before the first Init.
    Hash->Burn();
    EXPECT_THROW(Hash->Final(Digest.data()), EDCP_hash);
  }
}

TEST(SHADigestsTest, SHA1OfTwoStreamRanges) {
  // The arguments after the stream are the length of the first range, counted from 0, then the
  // start and length of the second. In the first call 3000 + 67000 = 70000 ends exactly at the end
  // of the stream.
  const std::string Content = PatternBytes(70000);
  TStringStream Stream(Content);
  const auto SHA1Of = [](const std::string& S) { return OneShot(aSHA1, S); };
  // A signed file: everything before the signature hole and everything after it.
  EXPECT_EQ(ToHex(SHA1OfStreamRanges(Stream, 1000, 3000, 67000)),
            SHA1Of(Content.substr(0, 1000) + Content.substr(3000)));
  EXPECT_EQ(ToHex(SHA1OfStreamRanges(Stream, 66000, 0, 0)), SHA1Of(Content.substr(0, 66000)));
  EXPECT_EQ(ToHex(SHA1OfStreamRanges(Stream, 0, 0, 0)), SHA1Of(""));
  // Ranges outside the stream give no digest.
  EXPECT_EQ(SHA1OfStreamRanges(Stream, 70001, 0, 0), "");
  // 69990 + 11 = 70001, one byte past the end. Bad ranges return an empty string, which differs
  // from the 20-byte digest of an empty message.
  EXPECT_EQ(SHA1OfStreamRanges(Stream, 10, 69990, 11), "");
  EXPECT_EQ(SHA1OfStreamRanges(Stream, -1, 0, 0), "");
  EXPECT_EQ(SHA1OfStreamRanges(Stream, 10, -5, 1), "");
}

}  // namespace
