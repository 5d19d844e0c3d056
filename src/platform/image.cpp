// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/pixel_kernels.h"

namespace polmea {

namespace {

// Intersection of `r` with the rectangle (0, 0, w, h).
Rect Clip(Rect r, int w, int h) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Image::Image(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height * 3),
      bytes_(pixels_.data()),
      zeros_{0, height} {
  if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
}

Image::Image(const Image& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(other.bytes_, other.bytes_ + other.pixels_.size()),  // none of a moved-from image
      bytes_(pixels_.data()),
      version_(other.version_),
      changed_(other.changed_),
      zeros_(other.zeros_) {}

Image::Image(Image&& other) noexcept
    : width_(other.width_), height_(other.height_), bytes_(nullptr) {
  other.Unshare();
  pixels_ = std::move(other.pixels_);
  bytes_ = pixels_.data();
  version_ = other.version_;
  changed_ = other.changed_;
  zeros_ = other.zeros_;
  other.bytes_ = other.pixels_.data();
}

Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  Image copy(other);
  return *this = std::move(copy);
}

Image& Image::operator=(Image&& other) noexcept {
  if (this == &other) return *this;
  Unshare();
  other.Unshare();
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = std::move(other.pixels_);
  bytes_ = pixels_.data();
  version_ = other.version_;
  changed_ = other.changed_;
  zeros_ = other.zeros_;
  other.bytes_ = other.pixels_.data();
  return *this;
}

bool operator==(const Image& a, const Image& b) {
  return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_.size() == b.pixels_.size() &&
         (a.bytes_ == b.bytes_ || std::equal(a.bytes_, a.bytes_ + a.pixels_.size(), b.bytes_));
}

void Image::ShareFrom(Image& lender) {
  if (lender.width_ != width_ || lender.height_ != height_) throw std::invalid_argument("image sizes differ");
  if (&lender == this || partner_ == &lender) return;
  Unshare();
  lender.Unshare();
  bytes_ = lender.bytes_;
  partner_ = &lender;
  lender.partner_ = this;
  Touch({0, 0, width_, height_});
  zeros_ = lender.zeros_;
}

void Image::TradeBytes(Image& other) {
  if (other.width_ != width_ || other.height_ != height_) throw std::invalid_argument("image sizes differ");
  if (&other == this) return;
  Unshare();
  other.Unshare();
  std::swap(pixels_, other.pixels_);
  bytes_ = pixels_.data();
  other.bytes_ = other.pixels_.data();
  Touch({0, 0, width_, height_});
  other.Touch({0, 0, width_, height_});
}

// The borrower takes a copy of the shared bytes into its own buffer; the
// lender keeps them.
void Image::Unshare() {
  if (!partner_) return;
  Image& borrower = bytes_ == pixels_.data() ? *partner_ : *this;
  std::copy(borrower.bytes_, borrower.bytes_ + borrower.Size(), borrower.pixels_.data());
  borrower.bytes_ = borrower.pixels_.data();
  partner_->partner_ = nullptr;
  partner_ = nullptr;
}

namespace {

// Versions come from one counter for every image, so that two images (or one
// image at two moments) share a version only where one is a copy of the other
// made since its last change.
std::atomic<uint64_t> lastVersion{0};

}  // namespace

void Image::Touch(Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  version_ = lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
  zeros_.Remove(r.y, r.y + r.h);
  if (changed_.w == 0) {
    changed_ = r;
    return;
  }
  int x0 = std::min(changed_.x, r.x), y0 = std::min(changed_.y, r.y);
  int x1 = std::max(changed_.x + changed_.w, r.x + r.w), y1 = std::max(changed_.y + changed_.h, r.y + r.h);
  changed_ = {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Pixels [first, last) of a row; first == last for none.
struct Span {
  int first = 0, last = 0;
};

// The bytes of `s` that are not zero, a piece at a time against zeros.
ByteSpan NonZeroBytes(const uint8_t* s, size_t count) {
  static constexpr size_t kPiece = 4096;
  static const uint8_t zeros[kPiece] = {};
  ByteSpan span;
  for (size_t at = 0; at < count; at += kPiece) {
    const ByteSpan b = DifferingBytes(zeros, s + at, std::min(kPiece, count - at));
    if (b.first == b.last) continue;
    if (span.first == span.last) span.first = at + b.first;
    span.last = at + b.last;
  }
  return span;
}

// Copies `n` pixels from `s` to `d` where they differ (the kernels'
// compare-and-copy); the span of pixels that differed. Onto a picture known
// to hold only zeros, what differs is what is not zero, found without
// reading `d`: fresh pages are written once instead of read in first.
Span CopyPixels(uint8_t* d, const uint8_t* s, int n, bool ontoZeros = false) {
  ByteSpan b;
  if (ontoZeros) {
    b = NonZeroBytes(s, static_cast<size_t>(n) * 3);
    std::memcpy(d + b.first, s + b.first, b.last - b.first);
  } else {
    b = CopyChangedBytes(d, s, static_cast<size_t>(n) * 3);
  }
  if (b.first == b.last) return {};
  return {static_cast<int>(b.first / 3), static_cast<int>((b.last + 2) / 3)};
}

// The bounding box of the spans that changed, row by row.
class ChangeBox {
 public:
  void Add(int y, int x, Span s) {
    if (s.first == s.last) return;
    x0_ = std::min(x0_, x + s.first);
    x1_ = std::max(x1_, x + s.last);
    y0_ = std::min(y0_, y);
    y1_ = std::max(y1_, y + 1);
  }
  Rect Box() const { return y1_ > y0_ ? Rect{x0_, y0_, x1_ - x0_, y1_ - y0_} : Rect{}; }

 private:
  int x0_ = INT32_MAX, x1_ = INT32_MIN, y0_ = INT32_MAX, y1_ = INT32_MIN;
};

// `n` pixels of the colour.
std::vector<uint8_t> ColourRow(Color c, int n) {
  std::vector<uint8_t> line(static_cast<size_t>(n) * 3);
  for (int i = 0; i < n; ++i) {
    line[i * 3] = c.b;
    line[i * 3 + 1] = c.g;
    line[i * 3 + 2] = c.r;
  }
  return line;
}

}  // namespace

Color Image::Pixel(int x, int y) const {
  const uint8_t* p = Row(y) + x * 3;
  return {p[2], p[1], p[0]};
}

void Image::SetPixel(int x, int y, Color c) {
  const size_t at = static_cast<size_t>(y) * Stride() + x * 3;
  if (bytes_[at] == c.b && bytes_[at + 1] == c.g && bytes_[at + 2] == c.r) return;
  uint8_t* p = Writable() + at;
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
  Touch({x, y, 1, 1});
}

void Image::Fill(Rect r, Color c) {
  r = Clip(r, width_, height_);
  if (r.w == 0) return;
  // A picture never written is all zeros (fresh pages): black leaves it as
  // it is, and comparing would fault in every page.
  if (zeros_.Hold(r.y, r.y + r.h) && c == kBlack) return;
  // One row of the colour, then every row of the rectangle compared with it.
  const std::vector<uint8_t> line = ColourRow(c, r.w);
  uint8_t* bytes = Writable();
  ChangeBox box;
  for (int y = r.y; y < r.y + r.h; ++y)
    box.Add(y, r.x, CopyPixels(bytes + static_cast<size_t>(y) * Stride() + r.x * 3, line.data(), r.w));
  Touch(box.Box());
  // Whole rows of black hold zeros again (a layer emptied, a screen cleared).
  if (c == kBlack && r.w == width_) zeros_.Include(r.y, r.y + r.h);
}

void Image::CopyRect(const Image& src, Rect r) {
  r = Clip(Clip(r, width_, height_), src.width_, src.height_);
  if (r.w == 0) return;
  // Unsharing first: `src` may be the image this one shares with.
  uint8_t* bytes = Writable();
  const uint8_t* from = src.bytes_;
  const ZeroRows zeros = zeros_;
  ChangeBox box;
  for (int y = r.y; y < r.y + r.h; ++y)
    box.Add(y, r.x,
            CopyPixels(bytes + static_cast<size_t>(y) * Stride() + r.x * 3,
                       from + static_cast<size_t>(y) * src.Stride() + r.x * 3, r.w, zeros.Hold(y, y + 1)));
  Touch(box.Box());
}

void Image::CopyFrom(const Image& src) {
  if (src.width_ != width_ || src.height_ != height_) throw std::invalid_argument("image sizes differ");
  // (A moved-from image has no buffer of its own to take the copy.)
  if (partner_ && src.bytes_ != bytes_ && pixels_.size() == Size() && partner_->pixels_.size() == Size())
    CopyOverShared(src);
  else CopyRect(src, {0, 0, width_, height_});
}

// Parting first would copy the shared bytes into the borrower's buffer and
// then compare them with `src` and copy again. Instead the partner keeps the
// shared buffer as its own (a lender hands it to its borrower for the
// borrower's own), and this image's own buffer takes `src` row by row, the
// change record found by comparing `src` with the shared bytes it replaces.
void Image::CopyOverShared(const Image& src) {
  Image& partner = *partner_;
  if (bytes_ == pixels_.data()) {
    std::swap(pixels_, partner.pixels_);
    partner.bytes_ = partner.pixels_.data();
  }
  const uint8_t* was = partner.bytes_;
  bytes_ = pixels_.data();
  partner.partner_ = nullptr;
  partner_ = nullptr;
  ChangeBox box;
  for (int y = 0; y < height_; ++y) {
    const size_t at = static_cast<size_t>(y) * Stride();
    const ByteSpan b = DifferingBytes(was + at, src.bytes_ + at, Stride());
    std::memcpy(bytes_ + at, src.bytes_ + at, Stride());
    if (b.first != b.last) box.Add(y, 0, {static_cast<int>(b.first / 3), static_cast<int>((b.last + 2) / 3)});
  }
  Touch(box.Box());
}

void Image::Draw(const Image& src, int x, int y) {
  Rect target = Clip({x, y, src.width_, src.height_}, width_, height_);
  if (target.w == 0) return;
  uint8_t* bytes = Writable();
  const uint8_t* from = src.bytes_;
  const ZeroRows zeros = zeros_;
  ChangeBox box;
  for (int ty = target.y; ty < target.y + target.h; ++ty)
    box.Add(ty, target.x,
            CopyPixels(bytes + static_cast<size_t>(ty) * Stride() + target.x * 3,
                       from + static_cast<size_t>(ty - y) * src.Stride() + (target.x - x) * 3, target.w,
                       zeros.Hold(ty, ty + 1)));
  Touch(box.Box());
}

// Each row compared once, in up to three pieces: the colour left of the
// picture, the picture, the colour right of it; rows above and below are
// the colour only.
void Image::DrawOn(Color background, const Image& src, int x, int y) {
  const Rect target = Clip({x, y, src.width_, src.height_}, width_, height_);
  if (target.w == 0) {
    Fill(background);
    return;
  }
  const std::vector<uint8_t> line = ColourRow(background, width_);
  uint8_t* bytes = Writable();
  const uint8_t* from = src.bytes_;
  const int right = target.x + target.w;
  ChangeBox box;
  for (int ty = 0; ty < height_; ++ty) {
    uint8_t* row = bytes + static_cast<size_t>(ty) * Stride();
    if (ty < target.y || ty >= target.y + target.h) {
      box.Add(ty, 0, CopyPixels(row, line.data(), width_));
      continue;
    }
    box.Add(ty, 0, CopyPixels(row, line.data(), target.x));
    box.Add(ty, target.x,
            CopyPixels(row + target.x * 3, from + static_cast<size_t>(ty - y) * src.Stride() + (target.x - x) * 3,
                       target.w));
    box.Add(ty, right, CopyPixels(row + right * 3, line.data(), width_ - right));
  }
  Touch(box.Box());
}

void Image::DrawTransparent(const Image& sheet, Rect from, int x, int y) {
  from = Clip(from, sheet.width_, sheet.height_);
  if (from.w == 0) return;
  const uint8_t* key = sheet.Row(from.y + from.h - 1) + from.x * 3;
  const uint8_t kb = key[0], kg = key[1], kr = key[2];
  Rect target = Clip({x, y, from.w, from.h}, width_, height_);
  if (target.w == 0) return;
  uint8_t* bytes = Writable();
  ChangeBox box;
  for (int ty = target.y; ty < target.y + target.h; ++ty) {
    const uint8_t* s = sheet.Row(from.y + ty - y) + (from.x + target.x - x) * 3;
    uint8_t* d = bytes + static_cast<size_t>(ty) * Stride() + target.x * 3;
    for (int i = 0; i < target.w; ++i, s += 3, d += 3) {
      if (s[0] == kb && s[1] == kg && s[2] == kr) continue;
      if (d[0] == s[0] && d[1] == s[1] && d[2] == s[2]) continue;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      box.Add(ty, target.x, {i, i + 1});
    }
  }
  Touch(box.Box());
}

}  // namespace polmea
