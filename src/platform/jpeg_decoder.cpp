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

// One decompressor for each thread, made when it first decodes: making one
// allocates the library's whole state, which a picture's decoding reuses.
Decompressor& ThreadDecompressor() {
  thread_local Decompressor tj;
  return tj;
}

}  // namespace

PictureSize JpegSize(const uint8_t* data, size_t size) { return ReadHeader(ThreadDecompressor(), data, size); }

std::string DecodeJpegInto(const uint8_t* data, size_t size, Image& into) {
  Decompressor& tj = ThreadDecompressor();
  PictureSize header = ReadHeader(tj, data, size);
  if (!header.ok()) return header.error;
  if (into.Width() != header.width || into.Height() != header.height) into = Image(header.width, header.height);
  // A warning (a file cut short, stray bytes between markers) still leaves a
  // whole picture, every row written and filled in where data was missing;
  // only errors refuse it.
  if (tjDecompress2(tj.handle, data, static_cast<unsigned long>(size), into.Data(), header.width, into.Stride(),
                    header.height, TJPF_BGR, 0) != 0 &&
      tjGetErrorCode(tj.handle) != TJERR_WARNING)
    return "the JPEG picture could not be decoded (" + tj.Error() + ")";
  return {};
}

DecodedPicture DecodeJpeg(const uint8_t* data, size_t size) {
  DecodedPicture out;
  out.error = DecodeJpegInto(data, size, out.image);
  if (!out.ok()) out.image = Image(0, 0);
  return out;
}

}  // namespace polmea
