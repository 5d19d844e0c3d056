// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/menu_fixture.h"

#include <cstring>

#include "core/graphic_records.h"
#include "flow/input.h"
#include "flow/tick.h"

namespace polmea::test {

namespace {

// Builds the coded pictures as bitmap files in memory, hands them to a game, and gives the tests
// ways to move that game and read its screen. The colour coding is the link between the two
// halves: the same function paints a picture and later predicts what a copied piece must look
// like. Input is set on the fake host, and a main tick then lets the game act on it. Tests enter a
// menu first, since the game idles after construction.
Image Coded(int tag, int w = 640, int h = 480) {
  Image im(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) im.SetPixel(x, y, CodedPixel(tag, x, y));
  return im;
}

// The strip is as wide as the margin ShowsPiece leaves out for a transparent piece, so both must
// use the same constant.
void SeeThroughStrip(Image& im, Rect piece) { im.Fill({piece.x, piece.y, kSeeThroughStrip, piece.h}, kSeeThrough); }

std::pair<int16_t, std::vector<uint8_t>> Bitmap(const Image& im) { return {kGraphicBitmap, BmpBytes(im)}; }

// The pictures every menu test starts with, built once.
const std::map<int, std::pair<int16_t, std::vector<uint8_t>>>& MenuPictures() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const auto pictures = [] {
    std::map<int, std::pair<int16_t, std::vector<uint8_t>>> p;
    p[80] = Bitmap(Coded(kTagTitle));
    p[81] = Bitmap(Coded(kTagTitleMenu));
    p[82] = Bitmap(Coded(kTagExtras));
    p[83] = Bitmap(Coded(kTagChars));
    p[84] = Bitmap(Coded(kTagMusic));
    Image parts = Coded(kTagParts);
    // The cursor mark's two frames: a coded 16x16 centre in see-through.
    for (int fx : {32, 64}) {
      // The whole frame is cleared before its centre is put back; the other order would erase the
      // centre. For the frame at 32 the centre covers x 40 to 55.
      parts.Fill({fx, 0, 32, 32}, kSeeThrough);
      for (int y = 8; y < 24; ++y)
        for (int x = fx + 8; x < fx + 24; ++x) parts.SetPixel(x, y, CodedPixel(kTagParts, x, y));
    }
    SeeThroughStrip(parts, {192, 0, 68, 40});  // the extras menu's back button
    p[85] = Bitmap(parts);
    Image sheet = Coded(kTagMenuSheet);
    SeeThroughStrip(sheet, {0, 272, 168, 40});
    SeeThroughStrip(sheet, {0, 320, 168, 40});
    p[86] = Bitmap(sheet);
    p[87] = Bitmap(Coded(kTagNormal));
    p[88] = Bitmap(Coded(kTagLit));
    // Album page backgrounds: one flat colour, whose bytes show how a slot
    // is dimmed; album pictures coded.
    Image page(640, 480);
    page.Fill({255, 100, 0});
    for (int n = 30; n <= 61; ++n) p[n] = Bitmap(page);
    p[885] = Bitmap(Coded(kTagAlbum));
    p[886] = Bitmap(Coded(kTagAlbum + 1));
    return p;
  }();
  return pictures;
}

// 16-bit mono silence: 44 header bytes, then 2 bytes a frame. 8000 frames make one second and
// 16044 bytes, of which the RIFF size field counts 16036.
std::vector<uint8_t> WavBytes(uint32_t frames) {
  std::vector<uint8_t> out(44 + frames * 2, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(out.data() + at, &v, 2); };
  std::memcpy(out.data(), "RIFF", 4);
  put32(4, static_cast<uint32_t>(out.size() - 8));
  std::memcpy(out.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);      // PCM
  put16(22, 1);      // mono
  put32(24, 8000);   // samples a second
  put32(28, 16000);  // bytes a second
  put16(32, 2);      // block alignment
  put16(34, 16);     // bits
  std::memcpy(out.data() + 36, "data", 4);
  put32(40, frames * 2);
  return out;
}

}  // namespace

// The first two components hold the low bytes of x and y; the third packs the tag and the high
// bits. Tag 5 at (300, 260) gives 44, 4 and 80 + 1 + 4 = 85. This stays unambiguous for tags up to
// 15 and coordinates below 1024.
Color CodedPixel(int tag, int x, int y) {
  return {static_cast<uint8_t>(x & 255), static_cast<uint8_t>(y & 255),
          static_cast<uint8_t>(tag * 16 + (x >> 8) + ((y >> 8) << 2))};
}

std::vector<uint8_t> BmpBytes(const Image& im) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
  const int stride = (im.Width() * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(stride * im.Height());
  std::vector<uint8_t> out(54 + dataSize, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(out.data() + at, &v, 2); };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(im.Width()));
  put32(22, static_cast<uint32_t>(im.Height()));  // bottom-up
  put16(26, 1);
  put16(28, 24);
  put32(34, dataSize);
  // A positive height means the last row is stored first, so row 0 of a 480-high picture goes to
  // place 479.
  for (int y = 0; y < im.Height(); ++y)
    std::memcpy(out.data() + 54 + static_cast<size_t>(im.Height() - 1 - y) * stride, im.Row(y),
                static_cast<size_t>(im.Width()) * 3);
  return out;
}

// The story: the title command, then a key wait.
MenuTest::MenuTest() : f({{1, {Cmd(901), Cmd(251, 0, 2), Cmd(201, 1)}}}, MenuPictures()) {
  s().TaskNo = 12345;  // no such task: the game idles until a test enters a menu
}

// Gives up after 200 ticks. The assertion leaves just this helper on failure; the calling test
// runs on.
void MenuTest::Enter(int32_t task, int32_t wait) {
  s().TaskNo = task;
  for (int i = 0; i < 200 && s().TaskNo != wait; ++i) MainTick(g());
  ASSERT_EQ(s().TaskNo, wait) << "entering task " << task;
}

void MenuTest::Hover(int x, int y) {
  f.host.mouseX = x;
  f.host.mouseY = y;
  MainTick(g());
}

void MenuTest::Click(int x, int y) {
  f.host.mouseX = x;
  f.host.mouseY = y;
  // Messages may be processed more than once in a tick; the flag keeps it to a single click.
  bool once = true;
  f.host.onProcess = [&] {
    if (once) DispImageMouseDown(g(), MouseButton::Left);
    once = false;
  };
  MainTick(g());
  // The hook refers to a local variable, so it must be removed before this method returns.
  f.host.onProcess = nullptr;
}

void MenuTest::PressReturn(int x, int y) {
  f.host.keys[static_cast<int>(Key::Return)] = true;
  Hover(x, y);
  f.host.keys[static_cast<int>(Key::Return)] = false;
}

void MenuTest::TicksWhile(int32_t task, int max) {
  for (int i = 0; i < max && s().TaskNo == task; ++i) MainTick(g());
}

::testing::AssertionResult MenuTest::ShowsPiece(int tag, Rect from, int x, int y, bool transparent) {
  const Image& screen = img().DispImage;
  const int left = transparent ? kSeeThroughStrip : 0;
  // Samples every third pixel, so a fault between the grid points goes unnoticed.
  for (int j = 0; j < from.h; j += 3)
    for (int i = left; i < from.w; i += 3) {
      const Color want = CodedPixel(tag, from.x + i, from.y + j);
      const Color got = screen.Pixel(x + i, y + j);
      if (!(got == want))
        return ::testing::AssertionFailure() << "screen (" << x + i << "," << y + j << ") is " << int(got.r) << ","
                                             << int(got.g) << "," << int(got.b) << ", not pixel (" << from.x + i << ","
                                             << from.y + j << ") of picture tag " << tag;
    }
  if (transparent) {
    // The see-through strip shows what lay below: never the strip's colour.
    for (int j = 0; j < from.h; ++j)
      if (screen.Pixel(x, y + j) == kSeeThrough)
        return ::testing::AssertionFailure() << "the see-through colour was drawn at (" << x << "," << y + j << ")";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MenuTest::ShowsSame(const Image& image, Rect r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (!(img().DispImage.Pixel(x, y) == image.Pixel(x, y)))
        return ::testing::AssertionFailure() << "the screen differs at (" << x << "," << y << ")";
  return ::testing::AssertionSuccess();
}

void MenuTest::WriteMusic() {
  for (int k = 1; k <= 16; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "M%02d.wav", k);
    WriteBytes(f.dir / "Sound" / name, WavBytes(8000));
  }
}

}  // namespace polmea::test
