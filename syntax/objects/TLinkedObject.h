#pragma once

// Base of the objects a caller hangs on a stream (its LinkedObject); the
// stream only keeps the pointer, the caller owns the object and tells its
// kind with dynamic_cast.
class TLinkedObject {
public:
  TLinkedObject() = default;
  virtual ~TLinkedObject() = default;
  TLinkedObject(const TLinkedObject&) = delete;
  TLinkedObject& operator=(const TLinkedObject&) = delete;
};
