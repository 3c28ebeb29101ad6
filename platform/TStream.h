#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// Abstract byte stream every reader and writer of the engine works on.
// Positions and sizes are 64-bit on every target.
class TStream {
public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream();

  // Transfer up to Count bytes at the current position; the result is the
  // number of bytes moved (0 for Count <= 0 or on failure).
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  // The new position, or -1 when the move is not possible.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  // Makes the stream exactly NewSize bytes long; raises EStreamError when it
  // cannot.
  virtual void SetSize(int64_t NewSize) = 0;
  virtual int64_t GetSize();
  // All of the stream's bytes when it holds them in memory that stays put for
  // as long as it lives, so that a reader may look at them in place; empty
  // otherwise.
  virtual std::string_view InPlace() { return std::string_view(); }
  // Up to Count bytes from Pos: a view of InPlace() where the stream holds its
  // bytes, else of a copy read into Holder. Moves the position only then.
  std::string_view ViewAt(int64_t Pos, int64_t Count, std::string& Holder);

  int64_t GetPosition();
  void SetPosition(int64_t Pos);

  // As Read/Write, but a short transfer raises EStreamError.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);

  // Copies Count bytes from Source's position; Count 0 copies all of Source
  // from its beginning. Returns the bytes copied.
  int64_t CopyFrom(TStream& Source, int64_t Count);

protected:
  // For streams over bytes in memory: Read from Bytes (Size of them) at
  // Position, which moves on.
  static int64_t ReadBytes(const char* Bytes, int64_t Size, int64_t& Position, void* Buffer, int64_t Count);
  // The position Seek moves to from Position in Size bytes, -1 when out of range.
  static int64_t SoughtPosition(int64_t Position, int64_t Size, int64_t Offset, TSeekOrigin Origin);
};
