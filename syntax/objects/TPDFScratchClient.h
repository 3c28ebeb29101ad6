#pragma once

// A holder of an arena's objects from outside the arena (records, caches,
// a selection): told when a scratch span opens and ends, asked whether it
// can let go of what it took hold of since, and told to before the span's
// objects are freed.
class TPDFScratchClient {
public:
  virtual void ScratchBegun() = 0;
  // False keeps the span's objects: something outside the arena may still
  // point at one of them.
  virtual bool CanReleaseScratch() = 0;
  // Drops every hold on the span's objects; they are freed right after.
  virtual void ReleasingScratch() = 0;
  virtual void ScratchEnded() = 0;

protected:
  ~TPDFScratchClient() = default;
};
