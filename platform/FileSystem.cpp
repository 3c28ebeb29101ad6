/*
 * Converts paths between UTF-16 and UTF-8 and puts simple questions about UTF-8 paths to the
 * system. The two directions treat bad input differently: on the way to the system one bad
 * character fails the whole path, while on the way back a bad byte is replaced and conversion goes
 * on. The path checks give false for an empty path as for a system error, and those built on stat
 * follow symbolic links.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool WidePathToUTF8(const std::u16string& Path, std::string& Utf8) {
  Utf8.clear();
  if (Path.empty())
    return false;
  // Built aside and swapped in at the end, so a failure halfway leaves Utf8 empty, not partly
  // filled.
  std::string Out;
  Out.reserve(Path.size());
  for (size_t I = 0; I < Path.size(); ++I) {
    uint32_t C = Path[I];
    // The system reads the path as a C string and would drop everything after a NUL.
    if (C == 0)
      return false;
    if (C >= 0xD800 && C <= 0xDBFF) {
      if (I + 1 >= Path.size() || Path[I + 1] < 0xDC00 || Path[I + 1] > 0xDFFF)
        return false;
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low half is used up here,
      // hence the extra step of I.
      C = 0x10000 + ((C - 0xD800) << 10) + (Path[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xDC00 && C <= 0xDFFF) {
      return false;
    }
    if (C < 0x80) {
      Out += static_cast<char>(C);
    } else if (C < 0x800) {
      Out += static_cast<char>(0xC0 | (C >> 6));
      Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
      Out += static_cast<char>(0xE0 | (C >> 12));
      Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
      Out += static_cast<char>(0xF0 | (C >> 18));
      Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
      Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (C & 0x3F));
    }
  }
  Utf8.swap(Out);
  return true;
}

std::u16string UTF8PathToWide(const std::string& Utf8) {
  std::u16string Out;
  Out.reserve(Utf8.size());
  const size_t N = Utf8.size();
  size_t I = 0;
  while (I < N) {
    const uint8_t B = static_cast<uint8_t>(Utf8[I]);
    uint32_t C = 0;
    // Stays 0 for a byte that cannot start a character: a stray continuation byte, C0, C1, or F5
    // and above.
    size_t Len = 0;
    uint32_t Min = 0;
    if (B < 0x80) {
      C = B;
      Len = 1;
    } else if (B >= 0xC2 && B <= 0xDF) {
      C = B & 0x1F;
      Len = 2;
      Min = 0x80;
    } else if (B >= 0xE0 && B <= 0xEF) {
      C = B & 0x0F;
      Len = 3;
      Min = 0x800;
    } else if (B >= 0xF0 && B <= 0xF4) {
      C = B & 0x07;
      Len = 4;
      Min = 0x10000;
    }
    bool Ok = Len > 0 && I + Len <= N;
    for (size_t K = 1; Ok && K < Len; ++K) {
      const uint8_t T = static_cast<uint8_t>(Utf8[I + K]);
      if ((T & 0xC0) != 0x80)
        Ok = false;
      else
        C = (C << 6) | (T & 0x3F);
    }
    // Min refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must
    // reach. Encoded surrogates and values past 10FFFF are refused as well.
    if (Ok && (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)))
      Ok = false;
    if (!Ok) {
      Out += char16_t(0xFFFD);
      // Only one byte is skipped, so a good character behind a broken one survives: E2 41 gives
      // U+FFFD and then "A".
      ++I;
      continue;
    }
    if (C >= 0x10000) {
      C -= 0x10000;
      Out += static_cast<char16_t>(0xD800 + (C >> 10));
      Out += static_cast<char16_t>(0xDC00 + (C & 0x3FF));
    } else {
      Out += static_cast<char16_t>(C);
    }
    I += Len;
  }
  return Out;
}

bool RegularFileExists(const std::string& Utf8Path) {
  struct stat St;
  return !Utf8Path.empty() && stat(Utf8Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

bool DirectoryExists(const std::string& Utf8Path) {
  struct stat St;
  return !Utf8Path.empty() && stat(Utf8Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool DeleteFilePath(const std::string& Utf8Path) {
  return !Utf8Path.empty() && unlink(Utf8Path.c_str()) == 0;
}

std::string CurrentDirectoryPath() {
  std::vector<char> Buffer(4096);
  while (getcwd(Buffer.data(), Buffer.size()) == nullptr) {
    // Only a buffer that is too small is worth another try; the size doubles from 4096 up to 1
    // MiB, after which the answer is empty.
    if (errno != ERANGE || Buffer.size() >= (1u << 20))
      return std::string();
    Buffer.resize(Buffer.size() * 2);
  }
  return std::string(Buffer.data());
}

std::string TempDirectoryPath() {
  const char* Env = std::getenv("TMPDIR");
  std::string Result = (Env != nullptr && *Env != '\0') ? std::string(Env) : std::string("/tmp/");
  // back() needs a non-empty string, which both choices above provide.
  if (Result.back() != '/')
    Result += '/';
  return Result;
}
