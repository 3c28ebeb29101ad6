/*
 * Measures digest and cipher throughput over one shared 1 MiB buffer. Each timed iteration
 * processes the whole buffer, and the iteration count is turned into bytes per second, so the
 * algorithms can be compared directly. The AES benchmarks take the key length in bytes as their
 * argument.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "crypto/AESStrings.h"
#include "crypto/MD5.h"
#include "crypto/RC4.h"
#include "crypto/SHADigests.h"

namespace {

const std::string& MebiByte() {
  static const std::string Data = [] {
    std::string S(size_t(1) << 20, '\0');
    // Since 7 is odd, each run of 256 bytes (3, 10, 17, ...) holds every byte value once.
    for (size_t N = 0; N < S.size(); ++N) S[N] = char((N * 7 + 3) % 256);
    return S;
  }();
  return Data;
}

void BM_MD5(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(MD5OfString(MebiByte()));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(MebiByte().size()));
}

void BM_SHA256(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(SHA256OfBytes(MebiByte()));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(MebiByte().size()));
}

void BM_RC4(benchmark::State& State) {
  const std::string Key = "0123456789abcdef";
  for (auto _ : State) benchmark::DoNotOptimize(RC4Crypt(Key, MebiByte()));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(MebiByte().size()));
}

void BM_AESEncryptCBC(benchmark::State& State) {
  // Parentheses pick the count-and-character constructor; range(0) is 16 or 32, for AES-128 or
  // AES-256.
  const std::string Key(int(State.range(0)), 'k'), IV(16, 'i');
  for (auto _ : State) benchmark::DoNotOptimize(AESEncryptCBC(Key, IV, MebiByte()));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(MebiByte().size()));
}

void BM_AESDecryptCBC(benchmark::State& State) {
  const std::string Key(int(State.range(0)), 'k'), IV(16, 'i');
  for (auto _ : State) benchmark::DoNotOptimize(AESDecryptCBC(Key, IV, MebiByte()));
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(MebiByte().size()));
}

}  // namespace

BENCHMARK(BM_MD5);
BENCHMARK(BM_SHA256);
BENCHMARK(BM_RC4);
BENCHMARK(BM_AESEncryptCBC)->Arg(16)->Arg(32);
BENCHMARK(BM_AESDecryptCBC)->Arg(16)->Arg(32);
