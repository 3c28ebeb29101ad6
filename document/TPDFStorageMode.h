#pragma once

// How an information or catalog entry is stored.
enum TPDFStorageMode {
  smString = 0,            // a literal string
  smStream = 1,            // an uncompressed stream
  smCompressedStream = 2,  // a Flate-compressed stream
};
