// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_io.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include <zlib.h>

#include "platform/files.h"

namespace polmea {

namespace {

void PutBig32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  out.append(b, 4);
}

void PutChunk(std::string& out, const char* kind, const std::string& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(kind, 4);
  out += data;
  PutBig32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start))));
}

// Rows [y0, y1) of the picture as PNG scanlines into `out`: every row takes
// the "up" filter (each byte less the one above it, which turns the flat and
// the slowly changing parts of a scene into runs of small values). The
// filter is a plain subtraction the compiler vectorises; choosing a filter
// per row, as libpng does, costs more than the few percent of size it saves.
void FilterRows(const Image& image, int y0, int y1, uint8_t* out) {
  const size_t stride = static_cast<size_t>(image.Width()) * 3;
  std::vector<uint8_t> above(stride, 0), rgb(stride);
  auto toRgb = [&](int y, std::vector<uint8_t>& to) {
    const uint8_t* bgr = image.Row(y);
    for (size_t i = 0; i < stride; i += 3) {
      to[i] = bgr[i + 2];
      to[i + 1] = bgr[i + 1];
      to[i + 2] = bgr[i];
    }
  };
  if (y0 > 0) toRgb(y0 - 1, above);
  for (int y = y0; y < y1; ++y, out += stride + 1) {
    toRgb(y, rgb);
    out[0] = 2;  // up
    for (size_t i = 0; i < stride; ++i) out[1 + i] = static_cast<uint8_t>(rgb[i] - above[i]);
    above.swap(rgb);
  }
}

// One band of the scanlines deflated on its own at zlib's fastest level, as
// raw deflate that ends on a byte boundary (a sync flush), or with the final
// block for the last band, so that the bands joined are one stream.
struct Band {
  int y0 = 0, y1 = 0;
  std::string deflated;
  uLong adler = 1;
  bool ok = false;
};

void PackBand(const Image& image, Band& band, bool last) {
  const size_t stride = static_cast<size_t>(image.Width()) * 3;
  std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(band.y1 - band.y0));
  FilterRows(image, band.y0, band.y1, raw.data());
  band.adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  band.deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
  z.avail_out = static_cast<uInt>(band.deflated.size());
  const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  band.ok = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0 && z.avail_out > 0;
  band.deflated.resize(band.deflated.size() - z.avail_out);
  deflateEnd(&z);
}

// Shots are written often (tests, events files) and read rarely: fast
// filters, zlib's fastest level, and a large picture packed in bands on
// several threads, each band a part of the one deflate stream.
std::string EncodePng(const Image& image) {
  const int w = image.Width(), h = image.Height();
  constexpr int kRowsPerBand = 64, kMaxBands = 4;
  const int bands = std::clamp(h / kRowsPerBand, 1, kMaxBands);
  std::vector<Band> parts(static_cast<size_t>(bands));
  for (int k = 0; k < bands; ++k) {
    parts[k].y0 = h * k / bands;
    parts[k].y1 = h * (k + 1) / bands;
  }
  std::vector<std::thread> helpers;
  for (int k = 1; k < bands; ++k) {
    try {
      helpers.emplace_back(PackBand, std::cref(image), std::ref(parts[k]), k == bands - 1);
    } catch (const std::system_error&) {
      PackBand(image, parts[k], k == bands - 1);  // no thread to be had: this one does it
    }
  }
  PackBand(image, parts[0], bands == 1);
  for (std::thread& t : helpers) t.join();

  std::string packed("\x78\x01", 2);  // deflate, 32 kB window, fastest
  uLong adler = 1;
  const size_t stride = static_cast<size_t>(w) * 3;
  for (const Band& b : parts) {
    if (!b.ok) return {};
    packed += b.deflated;
    adler = adler32_combine(adler, b.adler, static_cast<z_off_t>((stride + 1) * static_cast<size_t>(b.y1 - b.y0)));
  }
  PutBig32(packed, static_cast<uint32_t>(adler));

  std::string header;
  PutBig32(header, static_cast<uint32_t>(w));
  PutBig32(header, static_cast<uint32_t>(h));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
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
