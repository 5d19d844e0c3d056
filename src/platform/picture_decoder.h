// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoding the pictures of the picture archive: Windows bitmaps and JPEG
// files, each given as the complete bytes of its file, into 24-bit pictures
// laid out as the game's buffers are. Nothing here is tied to a toolkit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image.h"

namespace polmea {

// Pictures larger than this on either side are refused before anything is
// decoded: no picture of the game comes near it, and a hostile header must
// not make us allocate gigabytes.
inline constexpr int kMaxPictureSide = 16384;
// Nor is a picture of more pixels than this decoded (4096 x 4096, 48 MiB at
// 24 bits): a run-length encoded bitmap of a thousand bytes can claim 16384
// x 16384, which would take 768 MiB and most of a second each time a script
// shows it. The screen is 640 x 480.
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;

// Why a picture of this size is refused, empty when it is not.
std::string PictureSizeFault(int64_t width, int64_t height);

struct DecodedPicture {
  Image image{0, 0};
  std::string error;  // empty on success, otherwise the reason in plain words
  bool ok() const { return error.empty(); }
};

struct PictureSize {
  int width = 0, height = 0;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// A bitmap file (file header and all): 1, 4 and 8 bits with a palette (plain
// or run-length encoded), 16 and 32 bits plain or with bit-field masks, and
// 24 bits; bottom-up and top-down rows; the Windows 3 to 5 headers and the
// old OS/2 header. A damaged or hostile file is refused with a reason.
DecodedPicture DecodeBitmap(const uint8_t* data, size_t size);
// The rows of a bitmap handed to `take` a strip at a time, each with the
// picture row it starts at, so that a picture can be drawn where it goes
// without ever being held whole beside its file. Every check is made before
// the first strip: a refused file (the reason is returned) hands on nothing.
// Run-length and 1- and 4-bit bitmaps are handed on whole, in one strip.
inline constexpr int kBitmapStripRows = 16;
std::string DecodeBitmapInStrips(const uint8_t* data, size_t size, const std::function<void(const Image&, int)>& take);
// A JPEG file, decoded at full size.
DecodedPicture DecodeJpeg(const uint8_t* data, size_t size);
// The same into `into`, which takes the picture's size and keeps its buffer
// where it has that size already; the reason when refused (`into` then
// holds no picture worth showing).
std::string DecodeJpegInto(const uint8_t* data, size_t size, Image& into);

// The size a bitmap's or a JPEG file's header gives, after the same checks
// of the header that decoding makes.
PictureSize BitmapSize(const uint8_t* data, size_t size);
PictureSize JpegSize(const uint8_t* data, size_t size);

// The picture as a 24-bit bottom-up bitmap file with a Windows 3 header.
std::vector<uint8_t> EncodeBitmap(const Image& image);

}  // namespace polmea
