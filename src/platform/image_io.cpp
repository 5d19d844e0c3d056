#include "platform/image_io.h"

#include <QImage>
#include <cstring>

namespace polmea {

namespace {

// Qt's PNG quality q gives zlib level (100 - q) * 9 / 91: 89 is level 1, the
// fastest that still compresses. Shots are written often (tests, events
// files), read rarely; the best level costs several times the time for a
// file a few tens of percent smaller.
constexpr int kFastPngQuality = 89;

}  // namespace

std::string WritePng(const Image& image, const std::string& path) {
  QImage q(image.Data(), image.Width(), image.Height(), image.Stride(), QImage::Format_BGR888);
  if (!q.save(QString::fromStdString(path), "PNG", kFastPngQuality)) return "cannot write " + path;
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
