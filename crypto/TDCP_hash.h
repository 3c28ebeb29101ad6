#pragma once

#include <cstdint>

// Incremental hash: Init, any number of Update calls, Final. Final burns the
// state, so the object must be initialised again before further use.
class TDCP_hash {
public:
  TDCP_hash() = default;
  TDCP_hash(const TDCP_hash&) = delete;
  TDCP_hash& operator=(const TDCP_hash&) = delete;
  virtual ~TDCP_hash();

  virtual void Init() = 0;
  // Digest must have room for the class's digest size.
  virtual void Final(void* Digest) = 0;
  virtual void Burn() = 0;
  virtual void Update(const void* Buffer, uint32_t Size) = 0;

  bool Initialized() const { return fInitialized; }

protected:
  // Raises EDCP_hash "Hash not initialized" unless between Init and Final.
  void CheckInitialized() const;

  bool fInitialized = false;
};
