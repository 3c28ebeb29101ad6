/*
 * Feeds byte strings or stream ranges through the incremental hash classes and returns the
 * finished digest. The one-shot functions share DigestOf, which initialises a hash object, updates
 * it in slices and finishes it. SHA1OfStreamRanges runs two HashRange passes into one object, so
 * both ranges count as a single message.
 */
#include "crypto/SHADigests.h"

#include <vector>

#include "crypto/TDCP_sha1.h"
#include "crypto/TDCP_sha256.h"
#include "crypto/TDCP_sha384.h"
#include "crypto/TDCP_sha512.h"
#include "platform/TStream.h"

namespace {

// The hash classes take 32-bit sizes; longer data goes in slices.
void UpdateAll(TDCP_hash& Hash, std::string_view Data) {
  constexpr size_t KSlice = size_t(1) << 30;
  while (Data.size() > KSlice) {
    Hash.Update(Data.data(), uint32_t(KSlice));
    Data.remove_prefix(KSlice);
  }
  if (!Data.empty()) Hash.Update(Data.data(), uint32_t(Data.size()));
}

// TDigest must have room for everything that THash's Final writes.
template <typename THash, typename TDigest>
TDigest DigestOf(std::string_view Data) {
  THash Hash;
  Hash.Init();
  UpdateAll(Hash, Data);
  TDigest Digest;
  Hash.Final(Digest.data());
  return Digest;
}

bool HashRange(TDCP_hash& Hash, TStream& Stream, int64_t Offset, int64_t Count) {
  if (Offset < 0 || Count < 0) return false;
  if (Stream.Seek(Offset, soBeginning) != Offset) return false;
  constexpr int64_t KChunk = 65536;
  std::vector<uint8_t> Buffer(size_t(Count < KChunk ? Count : KChunk));
  // A range of 100000 bytes is read as 65536 and then 34464; an empty range skips the loop and
  // succeeds.
  while (Count > 0) {
    const int64_t Want = Count < KChunk ? Count : KChunk;
    const int64_t Got = Stream.Read(Buffer.data(), Want);
    if (Got != Want) return false;
    Hash.Update(Buffer.data(), uint32_t(Got));
    Count -= Got;
  }
  return true;
}

}  // namespace

TSHA256Digest SHA256OfBytes(std::string_view Data) { return DigestOf<TDCP_sha256, TSHA256Digest>(Data); }
TSHA384Digest SHA384OfBytes(std::string_view Data) { return DigestOf<TDCP_sha384, TSHA384Digest>(Data); }
TSHA512Digest SHA512OfBytes(std::string_view Data) { return DigestOf<TDCP_sha512, TSHA512Digest>(Data); }

std::string SHA1OfStreamRanges(TStream& Stream, int64_t Count1, int64_t Offset2, int64_t Count2) {
  TDCP_sha1 Hash;
  Hash.Init();
  // The first failure ends the work, and the destructor burns the partly fed hash.
  if (!HashRange(Hash, Stream, 0, Count1) || !HashRange(Hash, Stream, Offset2, Count2)) return std::string();
  std::string Digest(20, '\0');
  Hash.Final(Digest.data());
  return Digest;
}
