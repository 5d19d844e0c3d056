// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/graphics.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "platform/pixel_kernels.h"
#include "platform/files.h"
#include "platform/image_io.h"
#include "platform/picture_decoder.h"

namespace polmea {

namespace {

struct LayerEntry {
  int32_t layer;
  Image Images::*image;
};
constexpr LayerEntry kLayerTable[] = {
    {0, &Images::BgImage},    {1, &Images::CharImage1}, {2, &Images::CharAlpha1},
    {3, &Images::CharImage2}, {4, &Images::CharAlpha2}, {5, &Images::TextImage},
    {6, &Images::TextAlpha},  {9, &Images::PartsImage},
};

// InitImage's order.
constexpr Image Images::*kAllImages[] = {
    &Images::DispImage,  &Images::NextImage,  &Images::SceneImage, &Images::FrameImage, &Images::WindowImage,
    &Images::BeforeImage,  &Images::BlendImage, &Images::TextImage,  &Images::TextAlpha,  &Images::PartsImage,
    &Images::BgImage,    &Images::CharImage1, &Images::CharImage2, &Images::CharAlpha1, &Images::CharAlpha2,
};

void CannotShow(Game& g, int32_t pictureNo, const std::string& reason) {
  ReportMessageOnce(g, ProgramMessage::PictureCannotShow, {std::to_string(pictureNo), reason});
}

// The translation pack's picture in place of the one read from the archive
// (`original`), when the pack has one of the same size; otherwise the
// archive's picture stays, and the translator is told once why.
void UseTranslatedPicture(Game& g, int32_t pictureNo, Image& original) {
  if (!g.translation) return;
  auto it = g.translation->pictures.find(pictureNo);
  if (it == g.translation->pictures.end()) return;
  const std::string file = it->second.string();
  std::optional<Image> replacement = ReadPng(file);
  if (!replacement) {
    ReportMessageOnce(g, ProgramMessage::TranslatedPictureUnreadable, {file});
    return;
  }
  if (replacement->Width() != original.Width() || replacement->Height() != original.Height()) {
    auto n = [](int v) { return std::to_string(v); };
    ReportMessageOnce(g, ProgramMessage::TranslatedPictureWrongSize,
                      {file, n(replacement->Width()), n(replacement->Height()), n(pictureNo), n(original.Width()),
                       n(original.Height())});
    return;
  }
  original = std::move(*replacement);
}

// Whether a picture of w x h placed at (x, y) reaches into `target`. A
// place far outside the buffer (a damaged saved game can hold any) draws
// nothing; tested here so that the clipping never adds up past int.
bool Reaches(const Image& target, int w, int h, int32_t x, int32_t y) {
  return x < target.Width() && y < target.Height() && x > -w && y > -h;
}

// A bitmap is drawn into its layer a strip at a time as it is decoded: the
// whole picture is never held beside its file, and reading a picture is
// where the program's memory peaks.
void DrawBitmap(Game& g, int32_t pictureNo, std::span<const uint8_t> file, Image* target, int32_t x, int32_t y) {
  const PictureSize size = BitmapSize(file.data(), file.size());
  const bool shown = target && size.ok() && Reaches(*target, size.width, size.height, x, y);
  const std::string error = DecodeBitmapInStrips(file.data(), file.size(), [&](const Image& strip, int top) {
    if (shown) target->Draw(strip, x, y + top);
  });
  if (!error.empty()) CannotShow(g, pictureNo, error);
}

// A JPEG is decoded into a buffer kept for the next one, so that decoding
// faults in no fresh pages; one that covers its whole layer (every
// background) trades buffers with the layer instead of being copied in.
void DrawJpeg(Game& g, int32_t pictureNo, std::span<const uint8_t> file, Image* target, int32_t x, int32_t y) {
  thread_local Image decoded(0, 0);
  const std::string error = DecodeJpegInto(file.data(), file.size(), decoded);
  if (!error.empty()) {
    CannotShow(g, pictureNo, error);
    return;
  }
  if (!target || !Reaches(*target, decoded.Width(), decoded.Height(), x, y)) return;
  if (x == 0 && y == 0 && decoded.Width() == target->Width() && decoded.Height() == target->Height())
    target->TradeBytes(decoded);
  else
    target->Draw(decoded, x, y);
}

// The colour a game colour value (blue * 65536 + green * 256 + red) stands
// for: its three low bytes.
Color FromColourValue(int32_t red, int32_t green, int32_t blue) {
  const uint32_t value = static_cast<uint32_t>(blue) * 65536u + static_cast<uint32_t>(green) * 256u +
                         static_cast<uint32_t>(red);
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16)};
}

// The mask of character picture n is picture n + 1; numbers past the index
// have no mask either.
int32_t MaskNumber(int32_t pictureNo) { return pictureNo < kGraphicCount ? pictureNo + 1 : -1; }

}  // namespace

Image* LayerImage(Game& g, int32_t layer) {
  for (const LayerEntry& e : kLayerTable)
    if (e.layer == layer) return &(g.img.*e.image);
  return nullptr;
}

void ReadGraphic(Game& g, int32_t layer, int32_t pictureNo, int32_t x, int32_t y) {
  GameState& s = g.st;
  // An album picture counts as seen whatever happens next.
  if (pictureNo >= kCgFirst && pictureNo <= kCgLast) s.System.CgSeen[pictureNo - kCgFirst] = 1;
  if (pictureNo < 0 || pictureNo >= kGraphicCount) return;
  const GraphicEntry& entry = s.GraphicIndex[pictureNo];
  if (entry.kind != kGraphicBitmap && entry.kind != kGraphicJpeg) return;

  // The archive's pieces are read into one buffer, kept from picture to
  // picture: a piece read into fresh memory would fault in every page of it.
  // One larger than any full-screen bitmap is let go after its use.
  constexpr size_t kKeptPieceBytes = size_t{1} << 20;
  thread_local std::vector<uint8_t> archive;
  struct LetGo {
    std::vector<uint8_t>& bytes;
    ~LetGo() {
      if (bytes.size() > kKeptPieceBytes) std::vector<uint8_t>().swap(bytes);
    }
  } letGo{archive};
  if (std::string error = ReadFileRangeInto(GamePath(g, "\\Data.ifc"), entry.offset, entry.size, archive);
      !error.empty()) {
    CannotShow(g, pictureNo,
               ProgramText(g, error == "cannot open"   ? ProgramMessage::PictureArchiveUnopenable
                              : error == "cannot read" ? ProgramMessage::PictureArchiveUnreadable
                                                       : ProgramMessage::PicturePastArchive));
    return;
  }
  const std::span<const uint8_t> file(archive.data(), entry.size);
  if (!(g.translation && g.translation->pictures.count(pictureNo))) {
    if (entry.kind == kGraphicBitmap) DrawBitmap(g, pictureNo, file, LayerImage(g, layer), x, y);
    else DrawJpeg(g, pictureNo, file, LayerImage(g, layer), x, y);
    return;
  }
  DecodedPicture picture = entry.kind == kGraphicBitmap ? DecodeBitmap(file.data(), file.size())
                                                        : DecodeJpeg(file.data(), file.size());
  if (!picture.ok()) {
    CannotShow(g, pictureNo, picture.error);
    return;
  }
  UseTranslatedPicture(g, pictureNo, picture.image);
  Image* target = LayerImage(g, layer);
  if (!target) return;
  const Image& p = picture.image;
  if (Reaches(*target, p.Width(), p.Height(), x, y)) target->Draw(p, x, y);
}

void InitImage(Game& g) {
  for (Image Images::*image : kAllImages) (g.img.*image).Fill(kBlack);
}

void ClearImage(Game& g, int32_t which) {
  Images& im = g.img;
  switch (which) {
    case 0:
      im.BgImage.Fill(kBlack);
      break;
    case 1:
      im.CharImage1.Fill(kBlack);
      im.CharAlpha1.Fill(kBlack);
      break;
    case 2:
      im.CharImage2.Fill(kBlack);
      im.CharAlpha2.Fill(kBlack);
      break;
    default:
      break;
  }
}

void DrawMakeImage(Game& g) {
  Images& im = g.img;
  // A mask known to be black leaves its layer out: neither is read.
  auto mask = [](const Image& m) { return m.KnownBlack() ? nullptr : m.Data(); };
  const SceneLayers layers{
      std::as_const(im.BgImage).Data(),    std::as_const(im.CharImage1).Data(), mask(im.CharAlpha1),
      std::as_const(im.CharImage2).Data(), mask(im.CharAlpha2),                 std::as_const(im.TextImage).Data(),
      mask(im.TextAlpha),
  };
  ComposeBytes(layers, im.NextImage.Data(), im.SceneImage.Data(), im.FrameImage.Data(), im.NextImage.Size());
}

void FillBackground(Game& g, int32_t red, int32_t green, int32_t blue) {
  g.img.BgImage.Fill(FromColourValue(red, green, blue));
}

void RestoreGraphic(Game& g) {
  const SaveRecord& r = g.st.Save;
  if (r.BgPicture != 0) ReadGraphic(g, 0, r.BgPicture, 0, 0);
  else FillBackground(g, r.BgArg2, r.BgArg3, r.BgArg4);
  if (r.Char1Picture != 0) {
    ReadGraphic(g, 1, r.Char1Picture, r.Char1X, r.Char1Y);
    ReadGraphic(g, 2, MaskNumber(r.Char1Picture), r.Char1X, r.Char1Y);
  }
  if (r.Char2Picture != 0) {
    ReadGraphic(g, 3, r.Char2Picture, r.Char2X, r.Char2Y);
    ReadGraphic(g, 4, MaskNumber(r.Char2Picture), r.Char2X, r.Char2Y);
  }
  DrawMakeImage(g);
}

}  // namespace polmea
