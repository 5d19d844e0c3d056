// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_io.h"

#include <QImage>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <libdeflate.h>

#include "platform/files.h"

namespace polmea {

namespace {

void PutBig32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  out.append(b, 4);
}

void PutChunk(std::string& out, const char* kind, const char* data, size_t size) {
  PutBig32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.append(kind, 4);
  out.append(data, size);
  PutBig32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

// The picture as PNG scanlines: every row takes the "up" filter (each byte
// less the one above it, which turns the flat and the slowly changing parts
// of a scene into runs of small values). The filter is a plain subtraction
// the compiler vectorises; choosing a filter per row, as libpng does, costs
// more than the few percent of size it saves.
std::vector<uint8_t> FilterRows(const Image& image) {
  const size_t stride = static_cast<size_t>(image.Width()) * 3;
  std::vector<uint8_t> out((stride + 1) * static_cast<size_t>(image.Height()));
  const std::vector<uint8_t> black(stride, 0);
  uint8_t* at = out.data();
  for (int y = 0; y < image.Height(); ++y, at += stride + 1) {
    // The difference of two rows is the same whichever order a pixel's
    // bytes are in: it is taken from the blue-green-red rows as they are,
    // each pixel turned to red-green-blue as it is stored.
    const uint8_t* bgr = image.Row(y);
    const uint8_t* above = y > 0 ? image.Row(y - 1) : black.data();
    at[0] = 2;  // up
    for (size_t i = 0; i < stride; i += 3) {
      at[1 + i] = static_cast<uint8_t>(bgr[i + 2] - above[i + 2]);
      at[2 + i] = static_cast<uint8_t>(bgr[i + 1] - above[i + 1]);
      at[3 + i] = static_cast<uint8_t>(bgr[i] - above[i]);
    }
  }
  return out;
}

// Shots are written often (tests, events files) and read rarely: fast
// filters and libdeflate's fastest level, which packs a scene in a little
// over half the time of zlib's fastest and a few percent smaller, on one
// thread (a headless run writes its shots on a thread of its own already).
std::string EncodePng(const Image& image) {
  const std::vector<uint8_t> raw = FilterRows(image);
  // A compressor's tables are large: made once, not for every shot (a
  // headless run packs each shot on a new thread), and used by one shot at
  // a time.
  static std::mutex packing;
  static const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> packer(
      libdeflate_alloc_compressor(1), libdeflate_free_compressor);
  if (!packer) return {};
  std::string packed(libdeflate_zlib_compress_bound(packer.get(), raw.size()), '\0');
  size_t size = 0;
  {
    std::lock_guard lock(packing);
    size = libdeflate_zlib_compress(packer.get(), raw.data(), raw.size(), packed.data(), packed.size());
  }
  if (size == 0) return {};

  std::string header;
  PutBig32(header, static_cast<uint32_t>(image.Width()));
  PutBig32(header, static_cast<uint32_t>(image.Height()));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutChunk(png, "IHDR", header.data(), header.size());
  PutChunk(png, "IDAT", packed.data(), size);
  PutChunk(png, "IEND", "", 0);
  return png;
}

}  // namespace

std::string WritePng(const Image& image, const std::string& path) {
  // Encoded in memory, then written by the one file writer: a full disk or a
  // vanished folder is reported with its reason and leaves no half-written
  // file. Not flushed to disk: a shot is no player's data.
  if (image.Width() <= 0 || image.Height() <= 0) return "cannot encode the picture for " + path;
  const std::string png = EncodePng(image);
  if (png.empty()) return "cannot encode the picture for " + path;
  if (std::string err = WriteFileSafely(path, png.data(), png.size(), false); !err.empty()) return path + ": " + err;
  return {};
}

std::optional<Image> ReadPng(const std::string& path) {
  QImage q;
  if (!q.load(QString::fromStdString(path))) return std::nullopt;
  q = q.convertToFormat(QImage::Format_BGR888);
  Image out(q.width(), q.height());
  for (int y = 0; y < q.height(); ++y) std::memcpy(out.Row(y), q.constScanLine(y), static_cast<size_t>(out.Stride()));
  return out;
}

}  // namespace polmea
