// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 24-bit pictures laid out as the game's buffers are: rows top to bottom,
// each pixel blue, green, red, rows packed without padding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/zeroed.h"

namespace polmea {

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};

// A point of a picture, x to the right and y down from the top-left pixel.
struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  // The left and top edges are inside, the right and bottom edges (at x + w
  // and y + h) outside, so an empty rectangle holds no point.
  constexpr bool Contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

class Image {
 public:
  static constexpr int kScreenWidth = 640;
  static constexpr int kScreenHeight = 480;

  // A game buffer: 640x480, black.
  Image() : Image(kScreenWidth, kScreenHeight) {}
  Image(int width, int height);
  // Copies have bytes of their own, even of an image that shares its bytes.
  Image(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(const Image& other);
  Image& operator=(Image&& other) noexcept;
  ~Image() { Unshare(); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 3; }
  size_t Size() const { return static_cast<size_t>(width_) * height_ * 3; }

  // Row y (0 = top). The mutable forms may change anything they reach: the
  // row, or the whole picture, counts as changed.
  uint8_t* Row(int y) {
    Touch({0, y, width_, 1});
    return Writable() + static_cast<size_t>(y) * Stride();
  }
  const uint8_t* Row(int y) const { return bytes_ + static_cast<size_t>(y) * Stride(); }
  uint8_t* Data() {
    Touch({0, 0, width_, height_});
    return Writable();
  }
  const uint8_t* Data() const { return bytes_; }

  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);

  // Change tracking, so that a window repaints only what changed. The
  // operations below compare before they write: one that leaves every byte
  // as it was is no change. Version() moves on with every change; Changed()
  // is the smallest rectangle holding every change since the last
  // ClearChanged() (empty when there was none). Raw row access counts as a
  // change of what it reaches, since what it writes cannot be seen.
  uint64_t Version() const { return version_; }
  Rect Changed() const { return changed_; }
  void ClearChanged() { changed_ = {}; }

  // Whether every byte is known to be 0: never written, or filled black
  // whole since.
  bool KnownBlack() const { return zeros_.Hold(0, height_); }

  // Every pixel of the rectangle (clipped to the image) takes the colour.
  void Fill(Rect r, Color c);
  void Fill(Color c) { Fill({0, 0, width_, height_}, c); }

  // The same rectangle of `src` is copied onto this image, clipped to both.
  void CopyRect(const Image& src, Rect r);
  // The whole of `src` is copied onto this image (the sizes must match).
  void CopyFrom(const Image& src);

  // `src` drawn opaque at its own size with its top-left corner at (x, y),
  // clipped at this image's edges.
  void Draw(const Image& src, int x, int y);

  // Fill(background) and then Draw(src, x, y) in one pass: the same bytes,
  // and the change record only what differs from before.
  void DrawOn(Color background, const Image& src, int x, int y);

  // The piece `from` of `sheet` drawn at (x, y), leaving out every pixel of the
  // colour of the piece's bottom-left pixel.
  void DrawTransparent(const Image& sheet, Rect from, int x, int y);

  // This image takes the bytes of `other` (the sizes must match), which
  // takes this one's in exchange: a picture made elsewhere shown without a
  // copy. Both count as changed whole.
  void TradeBytes(Image& other);

  // A change of the rectangle (already clipped to the image).
  void Touch(Rect r);
  // The bytes for a writer that says itself, with Touch, what it changed.
  uint8_t* Untracked() { return Writable(); }

  // Two images holding one buffer, so that a writer that keeps them alike
  // (a dissolve's screen and work image) writes its pixels once. This image
  // takes the bytes of `lender` (the sizes must match) by sharing them, and
  // counts as changed. The first other write to either, or its end, gives
  // this one its own bytes again, as they are then (its own buffer is kept
  // for that, so it costs a copy and no allocation).
  void ShareFrom(Image& lender);
  bool Shares(const Image& other) const { return partner_ == &other; }
  // The shared bytes, written for both: the writer Touches both.
  uint8_t* SharedUntracked() { return bytes_; }

  friend bool operator==(const Image& a, const Image& b);

 private:
  int width_;
  int height_;
  // The bytes for a write: this image's own, unsharing first.
  uint8_t* Writable() {
    if (partner_) Unshare();
    return bytes_;
  }
  void Unshare();
  void CopyOverShared(const Image& src);

  // This image's own buffer. On a cache line's boundary, so that a 640-pixel
  // row (30 lines) starts on one too and no vector of a kernel straddles two.
  ZeroedVector<uint8_t, 64> pixels_;
  uint8_t* bytes_;                // its bytes: pixels_, or a lender's while shared
  Image* partner_ = nullptr;      // the image it shares with, either way
  uint64_t version_ = 0;
  Rect changed_;
  // Rows [zeroTop_, zeroBottom_) have not been written since the image was
  // made: every byte of them is 0. A change takes its rows out, keeping the
  // larger side, so that a picture drawn in strips from either end keeps
  // what is still fresh below or above it.
  struct ZeroRows {
    int top = 0, bottom = 0;
    bool Hold(int y0, int y1) const { return y0 >= top && y1 <= bottom; }
    // Rows [y0, y1) written: out, with the smaller side beside them.
    void Remove(int y0, int y1) {
      if (y0 >= bottom || y1 <= top) return;
      if (y0 - top >= bottom - y1) bottom = y0;
      else top = y1;
    }
    // Rows [y0, y1) hold zeros again: joined to the rows known, or kept
    // instead of them when apart and more.
    void Include(int y0, int y1) {
      if (top >= bottom || y0 > bottom || y1 < top) {
        if (y1 - y0 >= bottom - top) *this = {y0, y1};
      } else {
        *this = {std::min(top, y0), std::max(bottom, y1)};
      }
    }
  };
  ZeroRows zeros_;
};

}  // namespace polmea
