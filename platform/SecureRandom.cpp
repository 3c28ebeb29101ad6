/*
 * Fills buffers from the kernel's random source, looping until the whole count is there or an
 * error is raised.
 */
#include "platform/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/EEngineError.h"

void SecureRandomBytes(void* Buffer, size_t Count) {
  uint8_t* Out = static_cast<uint8_t*>(Buffer);
  while (Count > 0) {
    // getrandom hands out at most 32 MiB per call and may be interrupted.
    const ssize_t Got = getrandom(Out, Count, 0);
    if (Got < 0) {
      if (errno == EINTR) continue;
      throw EEngineError(std::string("secure random source failed: ") + std::strerror(errno));
    }
    // A call may deliver fewer bytes than asked, so the next one continues behind them.
    Out += Got;
    Count -= size_t(Got);
  }
}

std::string SecureRandomString(size_t Count) {
  std::string Result(Count, '\0');
  SecureRandomBytes(Result.data(), Count);
  return Result;
}
