// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmaps. Every header field and every byte of pixel data is checked
// before anything is decoded, so that a damaged or hostile file is refused
// with a reason instead of being half drawn: Qt's reader accepts run-length
// data that runs past a row, palette indexes past the palette and headers
// that claim more bytes than the file has, and fills in what it cannot read.
// Run-length pictures and those of 1 or 4 bits are then decoded by Qt's
// reader, the others here. The 16- and 32-bit ones must be: Qt widens a
// 5-bit channel by a shift (31 becomes 248), which leaves white a light
// grey, while a channel of n bits must scale its largest value to 255.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/picture_decoder.h"

namespace polmea {

namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
constexpr size_t kFileHeaderBytes = 14;
// Pixels per metre above this (25400 dots per inch) are no real density:
// the header has been damaged.
constexpr int64_t kMaxDensity = 1000000;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;  // the mask's value shifted down
};

struct Header {
  int width = 0, height = 0;
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = kRgb;
  size_t pixelsAt = 0;   // offset of the pixel data
  size_t pixelsEnd = 0;  // end of the pixel data within the file
  size_t paletteAt = 0;
  int paletteEntryBytes = 4;
  uint32_t colours = 0;  // palette entries the pixels may use
  Channel red, green, blue;
  size_t rowBytes = 0;  // uncompressed rows, padded to four bytes
};

std::string Sizes(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h) + " pixels"; }

// A mask of one run of set bits, or "".
std::string CheckMask(uint32_t mask, const char* name, Channel& c) {
  if (mask == 0) return std::string("the bitmap has no ") + name + " bits";
  c.mask = mask;
  c.shift = std::countr_zero(mask);
  c.max = mask >> c.shift;
  if ((c.max & (c.max + 1)) != 0) return std::string("the ") + name + " bits of the bitmap are not contiguous";
  return {};
}

// The fields of the info header that only the checks of the header need.
struct InfoFields {
  uint32_t headerSize = 0;
  bool core = false;  // the 12-byte header of OS/2 and Windows 2
  int64_t width = 0, height = 0;
  uint32_t planes = 0, clrUsed = 0, sizeImage = 0;
  int64_t xDensity = 0, yDensity = 0;
};

std::string ReadInfoHeader(const uint8_t* d, size_t n, InfoFields& f, Header& h) {
  if (n < kFileHeaderBytes + 4 || d[0] != 'B' || d[1] != 'M') return "not a Windows bitmap";
  const uint32_t fileSize = U32(d + 2);
  if (fileSize > n)
    return "the file is cut short (" + std::to_string(n) + " of " + std::to_string(fileSize) + " bytes)";
  f.headerSize = U32(d + 14);
  constexpr uint32_t kHeaderSizes[] = {12, 40, 52, 56, 108, 124};
  if (std::find(std::begin(kHeaderSizes), std::end(kHeaderSizes), f.headerSize) == std::end(kHeaderSizes))
    return "unknown kind of bitmap header (" + std::to_string(f.headerSize) + " bytes)";
  if (n < kFileHeaderBytes + f.headerSize) return "the file is cut short inside its header";
  const uint8_t* info = d + kFileHeaderBytes;
  f.core = f.headerSize == 12;
  if (f.core) {
    f.width = U16(info + 4);
    f.height = U16(info + 6);
    f.planes = U16(info + 8);
    h.bpp = U16(info + 10);
    h.paletteEntryBytes = 3;
  } else {
    f.width = I32(info + 4);
    f.height = I32(info + 8);
    f.planes = U16(info + 12);
    h.bpp = U16(info + 14);
    h.compression = U32(info + 16);
    f.sizeImage = U32(info + 20);
    f.xDensity = I32(info + 24);
    f.yDensity = I32(info + 28);
    f.clrUsed = U32(info + 32);
  }
  return {};
}

// Depth, compression, size and orientation.
std::string CheckGeometry(const InfoFields& f, Header& h) {
  if (f.planes != 1) return "the bitmap has " + std::to_string(f.planes) + " colour planes instead of one";
  if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
    return std::to_string(h.bpp) + " bits per pixel is no bitmap depth";
  const bool compressionFits = h.compression == kRgb || (h.compression == kRle8 && h.bpp == 8) ||
                               (h.compression == kRle4 && h.bpp == 4) ||
                               (h.compression == kBitFields && (h.bpp == 16 || h.bpp == 32));
  if (!compressionFits)
    return "compression " + std::to_string(h.compression) + " does not fit a " + std::to_string(h.bpp) +
           "-bit bitmap";
  int64_t height = f.height;
  if (f.width <= 0 || height == 0) return "the bitmap claims " + Sizes(f.width, height);
  h.topDown = height < 0;
  if (h.topDown) height = -height;
  if (std::string fault = PictureSizeFault(f.width, height); !fault.empty()) return fault;
  h.width = static_cast<int>(f.width);
  h.height = static_cast<int>(height);
  if (h.topDown && h.compression != kRgb && h.compression != kBitFields)
    return "a run-length encoded bitmap cannot be stored top-down";
  if (std::abs(f.xDensity) > kMaxDensity || std::abs(f.yDensity) > kMaxDensity)
    return "the bitmap header is damaged (pixel density " + std::to_string(f.xDensity) + " x " +
           std::to_string(f.yDensity) + " per metre)";
  return {};
}

// Channel masks: after a Windows 3 header for bit fields, inside the later
// headers, and fixed for plain 16- and 32-bit pixels.
std::string ReadChannelMasks(const uint8_t* d, size_t n, const InfoFields& f, Header& h) {
  h.paletteAt = kFileHeaderBytes + f.headerSize;
  if (h.compression == kBitFields) {
    const uint8_t* masks = d + kFileHeaderBytes + 40;
    if (f.headerSize == 40) {
      if (n < h.paletteAt + 12) return "the file is cut short inside its colour masks";
      masks = d + h.paletteAt;
      h.paletteAt += 12;
    }
    uint32_t r = U32(masks), g = U32(masks + 4), b = U32(masks + 8);
    if (std::string err = CheckMask(r, "red", h.red); !err.empty()) return err;
    if (std::string err = CheckMask(g, "green", h.green); !err.empty()) return err;
    if (std::string err = CheckMask(b, "blue", h.blue); !err.empty()) return err;
    if ((r & g) || (r & b) || (g & b)) return "the colour bits of the bitmap overlap";
    if (h.bpp == 16 && ((r | g | b) >> 16) != 0) return "the colour bits of the bitmap lie outside its 16-bit pixels";
  } else if (h.bpp == 16) {
    CheckMask(0x7C00, "red", h.red);
    CheckMask(0x03E0, "green", h.green);
    CheckMask(0x001F, "blue", h.blue);
  } else if (h.bpp == 32) {
    CheckMask(0xFF0000, "red", h.red);
    CheckMask(0x00FF00, "green", h.green);
    CheckMask(0x0000FF, "blue", h.blue);
  }
  return {};
}

// The palette lies between the headers and the pixels.
std::string LocatePaletteAndPixels(const uint8_t* d, size_t n, const InfoFields& f, Header& h) {
  uint64_t entries = f.clrUsed;
  if (h.bpp <= 8) {
    const uint32_t full = 1u << h.bpp;
    if (f.core || f.clrUsed == 0) entries = full;
    if (entries > full)
      return "the bitmap claims " + std::to_string(f.clrUsed) + " palette colours for " + std::to_string(h.bpp) +
             "-bit pixels";
    h.colours = static_cast<uint32_t>(entries);
  }
  const uint64_t paletteEnd = h.paletteAt + entries * static_cast<uint64_t>(h.paletteEntryBytes);
  const uint32_t pixelsAt = U32(d + 10);
  if (paletteEnd > n) return "the file is cut short inside its palette";
  if (pixelsAt < paletteEnd || pixelsAt > n) return "the bitmap's pixel data starts at a wrong place";
  h.pixelsAt = pixelsAt;
  if (f.sizeImage != 0 && f.sizeImage > n - h.pixelsAt)
    return "the bitmap claims " + std::to_string(f.sizeImage) + " bytes of pixels, the file holds " +
           std::to_string(n - h.pixelsAt);

  h.rowBytes = static_cast<size_t>((static_cast<uint64_t>(h.width) * h.bpp + 31) / 32 * 4);
  if (h.compression == kRle8 || h.compression == kRle4) {
    h.pixelsEnd = f.sizeImage != 0 ? h.pixelsAt + f.sizeImage : n;
  } else {
    const uint64_t need = static_cast<uint64_t>(h.rowBytes) * static_cast<uint64_t>(h.height);
    if (need > n - h.pixelsAt) return "the bitmap's pixel data is cut short";
    h.pixelsEnd = h.pixelsAt + static_cast<size_t>(need);
  }
  return {};
}

std::string ParseHeader(const uint8_t* d, size_t n, Header& h) {
  InfoFields f;
  if (std::string err = ReadInfoHeader(d, n, f, h); !err.empty()) return err;
  if (std::string err = CheckGeometry(f, h); !err.empty()) return err;
  if (std::string err = ReadChannelMasks(d, n, f, h); !err.empty()) return err;
  return LocatePaletteAndPixels(d, n, f, h);
}

// (x, y) is a place in the picture, y = 0 the top row.
std::string IndexPastPalette(int64_t x, int64_t y, unsigned index, uint32_t colours) {
  return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " + std::to_string(index) +
         " of a palette of " + std::to_string(colours);
}

// Palette indexes of plain rows; y counts rows as stored.
std::string CheckPlainIndexes(const uint8_t* d, const Header& h) {
  if (h.colours >= (1u << h.bpp)) return {};
  for (int y = 0; y < h.height; ++y) {
    const uint8_t* row = d + h.pixelsAt + static_cast<size_t>(y) * h.rowBytes;
    for (int x = 0; x < h.width; ++x) {
      unsigned index;
      if (h.bpp == 8) index = row[x];
      else if (h.bpp == 4) index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
      else index = (row[x / 8] >> (7 - x % 8)) & 1;
      if (index >= h.colours) return IndexPastPalette(x, h.topDown ? y : h.height - 1 - y, index, h.colours);
    }
  }
  return {};
}

// Walks run-length data without drawing: every run must stay inside its row,
// every skip inside the picture, every index inside the palette, and the
// data must reach the end of the picture.
std::string CheckRuns(const uint8_t* d, const Header& h) {
  const bool four = h.compression == kRle4;
  const uint8_t* p = d + h.pixelsAt;
  const uint8_t* end = d + h.pixelsEnd;
  int64_t x = 0, y = 0;
  auto pastRow = [&](int64_t count) -> std::string {
    if (y >= h.height) return "the run-length data runs past the last row";
    return "a run of " + std::to_string(count) + " pixels at (" + std::to_string(x) + ", " +
           std::to_string(h.height - 1 - y) + ") runs past its row";
  };
  auto indexOk = [&](unsigned index) { return index < h.colours; };
  while (end - p >= 2) {
    const unsigned count = p[0], value = p[1];
    p += 2;
    if (count > 0) {
      if (y >= h.height || x + count > h.width) return pastRow(count);
      unsigned a = four ? value >> 4 : value, b = four ? value & 15 : value;
      if (!indexOk(a) || (count > 1 && !indexOk(b)))
        return IndexPastPalette(x, h.height - 1 - y, indexOk(a) ? b : a, h.colours);
      x += count;
    } else if (value == 0) {  // end of row
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return {};
    } else if (value == 2) {  // skip right and down
      if (end - p < 2) break;
      x += p[0];
      y += p[1];
      p += 2;
      if (x > h.width || y > h.height || (y == h.height && x > 0))
        return "a skip to (" + std::to_string(x) + ", " + std::to_string(h.height - 1 - y) + ") leaves the picture";
    } else {  // `value` pixels as they are, padded to a whole word
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (static_cast<size_t>(end - p) < bytes) break;
      if (y >= h.height || x + value > h.width) return pastRow(value);
      for (unsigned i = 0; i < value; ++i) {
        unsigned index = four ? (p[i / 2] >> (i % 2 ? 0 : 4)) & 15 : p[i];
        if (!indexOk(index)) return IndexPastPalette(x + i, h.height - 1 - y, index, h.colours);
      }
      x += value;
      p += bytes + (bytes & 1);
    }
  }
  // Some writers leave out the end mark after the last row.
  if (y >= h.height) return {};
  return "the run-length data is cut short";
}

uint8_t Scale(uint32_t pixel, const Channel& c) {
  const uint64_t v = (pixel & c.mask) >> c.shift;
  return static_cast<uint8_t>((v * 255 + c.max / 2) / c.max);
}

// The stored row of picture row y (0 = top).
const uint8_t* StoredRow(const uint8_t* d, const Header& h, int y) {
  return d + h.pixelsAt + static_cast<size_t>(h.topDown ? y : h.height - 1 - y) * h.rowBytes;
}

// 16- and 32-bit pixels through their channel masks.
void ConvertMaskedRow(const uint8_t* src, const Header& h, uint8_t* dst) {
  const int bytes = h.bpp / 8;
  for (int x = 0; x < h.width; ++x, src += bytes, dst += 3) {
    const uint32_t v = bytes == 2 ? U16(src) : U32(src);
    dst[0] = Scale(v, h.blue);
    dst[1] = Scale(v, h.green);
    dst[2] = Scale(v, h.red);
  }
}

// Plain 24-bit rows are the picture's own blue-green-red bytes, and plain
// 8-bit rows index a palette of blue-green-red entries: both are copied here
// in one pass, where Qt's reader would widen them to 32 bits first and its
// conversion narrow them again (the same bytes, three passes later).
void CopyPlainRow(const uint8_t* src, const Header& h, uint8_t* dst) {
  std::memcpy(dst, src, static_cast<size_t>(h.width) * 3);
}

using Palette = uint8_t[256][3];

void MapPaletteRow(const uint8_t* src, const Header& h, const Palette& palette, uint8_t* dst) {
  for (int x = 0; x < h.width; ++x, dst += 3) std::memcpy(dst, palette[src[x]], 3);
}

// The depths decoded here rather than by Qt: every fault of theirs is found
// before the first row is decoded.
bool DecodedHere(const Header& h) { return h.bpp >= 16 || (h.bpp == 8 && h.compression == kRgb); }

// Picture rows [top, top + rows) into `out`'s rows from 0 on.
void DecodeRows(const uint8_t* d, const Header& h, int top, int rows, Image& out) {
  // Indexes past the palette were refused before; the rest of the table
  // stays black.
  Palette palette = {};
  if (h.bpp == 8)
    for (uint32_t i = 0; i < h.colours; ++i)
      std::memcpy(palette[i], d + h.paletteAt + static_cast<size_t>(i) * static_cast<size_t>(h.paletteEntryBytes),
                  3);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* src = StoredRow(d, h, top + y);
    uint8_t* dst = out.Row(y);
    if (h.bpp == 24) CopyPlainRow(src, h, dst);
    else if (h.bpp == 8) MapPaletteRow(src, h, palette, dst);
    else ConvertMaskedRow(src, h, dst);
  }
}

std::string DecodeWithQt(const uint8_t* d, size_t n, const Header& h, Image& out) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(d), static_cast<qsizetype>(n));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  // Only the bitmap reader: guessing the format would load every image
  // format plugin (and the libraries behind them) to ask each.
  reader.setAutoDetectImageFormat(false);
  QImage picture = reader.read();
  if (picture.isNull()) return "the bitmap could not be decoded (" + reader.errorString().toStdString() + ")";
  if (picture.width() != h.width || picture.height() != h.height) return "the bitmap decoded at a wrong size";
  // Qt hands a conversion of more than 2^17 pixels to a pool of threads;
  // strips below that are converted on this thread, so that a process that
  // forks (the route explorer keeps its states so) never waits for a pool
  // thread its child does not have.
  constexpr int kStripPixels = 1 << 16;
  const int rows = std::max(1, kStripPixels / std::max(1, h.width));
  for (int top = 0; top < h.height; top += rows) {
    const QImage strip = picture.copy(0, top, h.width, std::min(rows, h.height - top)).convertToFormat(QImage::Format_BGR888);
    for (int y = 0; y < strip.height(); ++y)
      std::memcpy(out.Row(top + y), strip.constScanLine(y), static_cast<size_t>(out.Stride()));
  }
  return {};
}

}  // namespace

PictureSize BitmapSize(const uint8_t* data, size_t size) {
  Header h;
  PictureSize out;
  out.error = ParseHeader(data, size, h);
  if (out.ok()) {
    out.width = h.width;
    out.height = h.height;
  }
  return out;
}

std::string PictureSizeFault(int64_t width, int64_t height) {
  const std::string size = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    return size + ", larger than " + std::to_string(kMaxPictureSide) + " a side";
  if (width * height > kMaxPicturePixels)
    return size + ", more than the " + std::to_string(kMaxPicturePixels) + " (4096 x 4096) a picture may have";
  return {};
}

namespace {

// The header and every check that comes before decoding.
std::string CheckBitmap(const uint8_t* data, size_t size, Header& h) {
  std::string error = ParseHeader(data, size, h);
  if (error.empty() && h.bpp <= 8)
    error = h.compression == kRgb ? CheckPlainIndexes(data, h) : CheckRuns(data, h);
  return error;
}

}  // namespace

DecodedPicture DecodeBitmap(const uint8_t* data, size_t size) {
  DecodedPicture out;
  Header h;
  out.error = CheckBitmap(data, size, h);
  if (!out.ok()) return out;
  out.image = Image(h.width, h.height);
  if (DecodedHere(h)) DecodeRows(data, h, 0, h.height, out.image);
  else out.error = DecodeWithQt(data, size, h, out.image);
  if (!out.ok()) out.image = Image(0, 0);
  return out;
}

std::string DecodeBitmapInStrips(const uint8_t* data, size_t size, const std::function<void(const Image&, int)>& take) {
  Header h;
  if (std::string error = CheckBitmap(data, size, h); !error.empty()) return error;
  if (!DecodedHere(h)) {
    // Qt's reader may still fail: the picture is handed on whole once it has
    // not.
    DecodedPicture whole = DecodeBitmap(data, size);
    if (whole.ok()) take(whole.image, 0);
    return whole.error;
  }
  Image strip(h.width, std::min(h.height, kBitmapStripRows));
  for (int top = 0; top < h.height; top += kBitmapStripRows) {
    const int rows = std::min(kBitmapStripRows, h.height - top);
    if (rows < strip.Height()) strip = Image(h.width, rows);
    DecodeRows(data, h, top, rows, strip);
    take(strip, top);
  }
  return {};
}

std::vector<uint8_t> EncodeBitmap(const Image& image) {
  const size_t rowBytes = (static_cast<size_t>(image.Width()) * 3 + 3) / 4 * 4;
  const size_t pixels = rowBytes * static_cast<size_t>(image.Height());
  std::vector<uint8_t> out(54 + pixels, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(image.Width()));
  put32(22, static_cast<uint32_t>(image.Height()));
  put16(26, 1);
  put16(28, 24);
  put32(34, static_cast<uint32_t>(pixels));
  put32(38, 2835);  // 72 dots per inch
  put32(42, 2835);
  for (int y = 0; y < image.Height(); ++y)
    std::memcpy(out.data() + 54 + static_cast<size_t>(image.Height() - 1 - y) * rowBytes, image.Row(y),
                static_cast<size_t>(image.Stride()));
  return out;
}

}  // namespace polmea
