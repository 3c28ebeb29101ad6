#pragma once

// One image of a document's image list. The image features (decoding,
// conversion, placing) are not part of this engine; the list exists so that
// selecting a document can select its first image.
class TPDFImage {
public:
  TPDFImage() = default;
  TPDFImage(const TPDFImage&) = delete;
  TPDFImage& operator=(const TPDFImage&) = delete;
};
