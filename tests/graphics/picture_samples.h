// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures and picture files made in the test: patterned images, their
// bitmap and JPEG files, and bitmap files put together field by field.

#include <turbojpeg.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/image.h"
#include "platform/picture_decoder.h"

namespace polmea::test {

// Smooth ramps with a fine checker, so that every pixel differs from its
// neighbours in some channel and JPEG still keeps it close.
inline Image Pattern(int w, int h, int seed = 0) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.SetPixel(x, y,
                   {static_cast<uint8_t>((x * 255 / std::max(1, w - 1) + seed) & 255),
                    static_cast<uint8_t>((y * 255 / std::max(1, h - 1) + 3 * seed) & 255),
                    static_cast<uint8_t>(((x / 8 + y / 8) % 2) * 128 + 64)});
  return img;
}

inline std::vector<uint8_t> JpegFile(const Image& img, int quality = 95) {
  tjhandle tj = tjInitCompress();
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(tj, img.Data(), img.Width(), img.Stride(), img.Height(), TJPF_BGR, &buf, &size, TJSAMP_444,
                       quality, 0);
  std::vector<uint8_t> out;
  if (rc == 0) out.assign(buf, buf + size);
  tjFree(buf);
  tjDestroy(tj);
  if (rc != 0) throw std::runtime_error("JPEG encoding failed");
  return out;
}

inline std::vector<uint8_t> BitmapFile(const Image& img) { return EncodeBitmap(img); }

// A bitmap file with a Windows 3 header, every field as given.
struct BitmapFields {
  int32_t width = 4, height = 2;
  uint16_t planes = 1, bpp = 8;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint32_t> masks;    // written after the header (bit fields)
  std::vector<uint8_t> pixels;
  int64_t fileSizeField = -1;     // -1: the true size
  int64_t sizeImageField = -1;    // -1: the pixel bytes
};

inline std::vector<uint8_t> BuildBitmap(const BitmapFields& f) {
  std::vector<uint8_t> out(54, 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto append32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  for (uint32_t m : f.masks) append32(m);
  for (uint32_t c : f.palette) append32(c);
  const size_t pixelsAt = out.size();
  out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  out[0] = 'B';
  out[1] = 'M';
  put(2, f.fileSizeField < 0 ? static_cast<uint32_t>(out.size()) : static_cast<uint32_t>(f.fileSizeField), 4);
  put(10, static_cast<uint32_t>(pixelsAt), 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(f.width), 4);
  put(22, static_cast<uint32_t>(f.height), 4);
  put(26, f.planes, 2);
  put(28, f.bpp, 2);
  put(30, f.compression, 4);
  put(34, f.sizeImageField < 0 ? static_cast<uint32_t>(f.pixels.size()) : static_cast<uint32_t>(f.sizeImageField), 4);
  put(38, 2835, 4);
  put(42, 2835, 4);
  put(46, f.coloursUsed, 4);
  return out;
}

// The gray palette 0..n-1 (entry i = gray i * 255 / (n - 1)).
inline std::vector<uint32_t> GrayPalette(int n) {
  std::vector<uint32_t> p;
  for (int i = 0; i < n; ++i) {
    uint32_t v = static_cast<uint32_t>(n > 1 ? i * 255 / (n - 1) : 0);
    p.push_back(v << 16 | v << 8 | v);
  }
  return p;
}

}  // namespace polmea::test
