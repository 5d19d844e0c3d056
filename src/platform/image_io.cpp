#include "platform/image_io.h"

#include <QImage>
#include <cstring>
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

// Shots are written often (tests, events files) and read rarely: every row
// takes the "up" filter (each byte less the one above it, which turns the
// flat and the slowly changing parts of a scene into runs of small values)
// and zlib its fastest level. The filter is a plain subtraction the compiler
// vectorises; choosing a filter per row, as libpng does, costs more than the
// few percent of file size it saves.
std::string EncodePng(const Image& image) {
  const int w = image.Width(), h = image.Height();
  const size_t stride = static_cast<size_t>(w) * 3;
  std::string raw((stride + 1) * static_cast<size_t>(h), '\0');
  std::vector<uint8_t> above(stride, 0), rgb(stride);
  for (int y = 0; y < h; ++y) {
    const uint8_t* bgr = image.Row(y);
    for (size_t i = 0; i < stride; i += 3) {
      rgb[i] = bgr[i + 2];
      rgb[i + 1] = bgr[i + 1];
      rgb[i + 2] = bgr[i];
    }
    uint8_t* out = reinterpret_cast<uint8_t*>(raw.data()) + (stride + 1) * static_cast<size_t>(y);
    out[0] = 2;  // up
    for (size_t i = 0; i < stride; ++i) out[1 + i] = static_cast<uint8_t>(rgb[i] - above[i]);
    above.swap(rgb);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
    return {};
  packed.resize(packedSize);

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
  if (std::string err = WriteFileAtomic(path, png.data(), png.size(), false); !err.empty()) return path + ": " + err;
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
