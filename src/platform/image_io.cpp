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
void FilterRows(const Image& image, std::vector<uint8_t>& out) {
  const size_t stride = static_cast<size_t>(image.Width()) * 3;
  out.resize((stride + 1) * static_cast<size_t>(image.Height()));  // every byte written below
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
}

// A shot's filtered rows, packed stream and file are each about as large as
// the picture: they are kept from shot to shot, since fresh memory for them
// would be faulted in again for every shot, and used by one shot at a time.
struct PngBuffers {
  std::mutex lock;
  std::vector<uint8_t> raw;
  std::string packed;
  std::string png;
};

PngBuffers& ShotBuffers() {
  static PngBuffers buffers;
  return buffers;
}

// Shots are written often (tests, events files) and read rarely: fast
// filters and libdeflate's fastest level, which packs a scene in a little
// over half the time of zlib's fastest and a few percent smaller, on one
// thread (a headless run writes its shots on a thread of its own already).
// The PNG file of `image` goes into `b.png`, with `b.lock` held; false when
// it cannot be encoded.
bool EncodePng(const Image& image, PngBuffers& b) {
  FilterRows(image, b.raw);
  // A compressor's tables are large: made once, not for every shot (a
  // headless run packs each shot on a new thread).
  static const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> packer(
      libdeflate_alloc_compressor(1), libdeflate_free_compressor);
  if (!packer) return false;
  b.packed.resize(libdeflate_zlib_compress_bound(packer.get(), b.raw.size()));
  const size_t size =
      libdeflate_zlib_compress(packer.get(), b.raw.data(), b.raw.size(), b.packed.data(), b.packed.size());
  if (size == 0) return false;

  std::string header;
  PutBig32(header, static_cast<uint32_t>(image.Width()));
  PutBig32(header, static_cast<uint32_t>(image.Height()));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
  b.png.assign("\x89PNG\r\n\x1a\n", 8);
  PutChunk(b.png, "IHDR", header.data(), header.size());
  PutChunk(b.png, "IDAT", b.packed.data(), size);
  PutChunk(b.png, "IEND", "", 0);
  return true;
}

}  // namespace

std::string WritePng(const Image& image, const std::string& path) {
  // Encoded in memory, then written by the one file writer: a full disk or a
  // vanished folder is reported with its reason and leaves no half-written
  // file. Not flushed to disk: a shot is no player's data.
  if (image.Width() <= 0 || image.Height() <= 0) return "cannot encode the picture for " + path;
  PngBuffers& b = ShotBuffers();
  std::lock_guard lock(b.lock);
  if (!EncodePng(image, b)) return "cannot encode the picture for " + path;
  if (std::string err = WriteFileSafely(path, b.png.data(), b.png.size(), false); !err.empty()) return path + ": " + err;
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
