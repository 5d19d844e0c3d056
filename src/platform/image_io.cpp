#include "platform/image_io.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstring>

#include "platform/files.h"

namespace polmea {

namespace {

// Qt's PNG quality q gives zlib level (100 - q) * 9 / 91: 89 is level 1, the
// fastest that still compresses. Shots are written often (tests, events
// files), read rarely; the best level costs several times the time for a
// file a few tens of percent smaller.
constexpr int kFastPngQuality = 89;

}  // namespace

std::string WritePng(const Image& image, const std::string& path) {
  // Encoded in memory, then written like a save: a full disk or a vanished
  // folder is reported with its reason and leaves no half-written file, and
  // the PNG encoder never meets a failing device (where it leaked).
  QImage q(image.Data(), image.Width(), image.Height(), image.Stride(), QImage::Format_BGR888);
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !q.save(&buffer, "PNG", kFastPngQuality)) return "cannot encode the picture for " + path;
  buffer.close();
  if (std::string err = WriteFileSafely(path, png.constData(), static_cast<size_t>(png.size())); !err.empty())
    return path + ": " + err;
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
