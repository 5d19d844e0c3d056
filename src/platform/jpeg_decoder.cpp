// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG pictures through TurboJPEG, decoded straight into the game's
// blue-green-red rows.
#include <turbojpeg.h>

#include <climits>

#include "platform/picture_decoder.h"

namespace polmea {

namespace {

struct Decompressor {
  tjhandle handle = tjInitDecompress();
  ~Decompressor() {
    if (handle) tjDestroy(handle);
  }
  std::string Error() const { return tjGetErrorStr2(handle); }
};

// The header's size after the checks decoding relies on, or an error.
PictureSize ReadHeader(Decompressor& tj, const uint8_t* data, size_t size) {
  PictureSize out;
  if (!tj.handle) {
    out.error = "the JPEG decoder could not start";
    return out;
  }
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (size == 0 || size > ULONG_MAX ||
      tjDecompressHeader3(tj.handle, data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                          &colourspace) != 0) {
    out.error = size == 0 ? "not a JPEG file (no data)" : "not a JPEG file (" + tj.Error() + ")";
    return out;
  }
  if (width <= 0 || height <= 0) {
    out.error = "the JPEG file holds no picture header";
  } else if (std::string fault = PictureSizeFault(width, height); !fault.empty()) {
    out.error = fault;
  } else {
    out.width = width;
    out.height = height;
  }
  return out;
}

}  // namespace

PictureSize JpegSize(const uint8_t* data, size_t size) {
  Decompressor tj;
  return ReadHeader(tj, data, size);
}

DecodedPicture DecodeJpeg(const uint8_t* data, size_t size) {
  DecodedPicture out;
  Decompressor tj;
  PictureSize header = ReadHeader(tj, data, size);
  if (!header.ok()) {
    out.error = header.error;
    return out;
  }
  out.image = Image(header.width, header.height);
  // A warning (a file cut short, stray bytes between markers) still leaves a
  // whole picture, filled in where data was missing; only errors refuse it.
  if (tjDecompress2(tj.handle, data, static_cast<unsigned long>(size), out.image.Data(), header.width,
                    out.image.Stride(), header.height, TJPF_BGR, 0) != 0 &&
      tjGetErrorCode(tj.handle) != TJERR_WARNING) {
    out.error = "the JPEG picture could not be decoded (" + tj.Error() + ")";
    out.image = Image(0, 0);
  }
  return out;
}

}  // namespace polmea
