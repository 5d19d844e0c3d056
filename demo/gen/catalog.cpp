// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace demo {

namespace {

// Each pixel of the square is compared with the centre, not with its neighbours, so two of them
// may differ by twice the slack. A square that leaves the image counts as not flat.
bool Flat(const QImage& im, int x, int y, int radius, int slack) {
  if (x - radius < 0 || y - radius < 0 || x + radius >= im.width() || y + radius >= im.height()) return false;
  QRgb c = im.pixel(x, y);
  for (int j = y - radius; j <= y + radius; ++j)
    for (int i = x - radius; i <= x + radius; ++i) {
      QRgb d = im.pixel(i, j);
      if (std::abs(qRed(c) - qRed(d)) > slack || std::abs(qGreen(c) - qGreen(d)) > slack ||
          std::abs(qBlue(c) - qBlue(d)) > slack)
        return false;
    }
  return true;
}

}  // namespace

Catalog::Catalog(QString dir) : dir_(std::move(dir)) { QDir().mkpath(dir_ + "/pictures"); }

Catalog Catalog::ForPack(QString dir) {
  Catalog c(std::move(dir));
  c.pack_ = true;
  return c;
}

QImage Catalog::Add(int number, const QImage& image, Store store, int quality, bool readBack) {
  QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  // This comes before the extension is chosen and the entry recorded, so in a pack IsJpeg answers
  // false whatever the caller asked for.
  if (pack_) store = Store::Png;
  const char* ext = store == Store::Bmp ? "bmp" : store == Store::Jpeg ? "jpg" : "png";
  // Numbers are padded to four digits: 205 as a JPEG becomes p0205.jpg, and in a pack 0205.png.
  QString name = QString(pack_ ? "pictures/%1.%2" : "pictures/p%1.%2").arg(number, 4, 10, QChar('0')).arg(ext);
  QString path = dir_ + "/" + name;
  bool ok = store == Store::Jpeg ? rgb.save(path, "JPEG", quality) : rgb.save(path, ext);
  if (!ok) {
    fprintf(stderr, "polmea-demo-gen: cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
  files_[number] = {name, store};
  sizes_[number] = rgb.size();
  // Lossless pictures decode to what was saved, so they need no reading back. A JPEG added without
  // readBack returns the colours before compression, which are unsuitable for exact probes.
  if (store != Store::Jpeg || !readBack) return rgb;
  QImage back(path);
  return back.convertToFormat(QImage::Format_RGB888);
}

void Catalog::ProbeFlat(int number, const QImage& decoded, int count, int radius, int slack,
                        const std::function<bool(int, int)>& allowed) {
  // A coarse grid, walked in an order that spreads the picks over the picture.
  std::vector<std::pair<int, int>> cand;
  const int step = 12;
  // Starting at the radius and stopping short of the far edge keeps each square inside. A 640 by
  // 480 picture with radius 3 gives 53 by 40 points.
  for (int y = radius; y < decoded.height() - radius; y += step)
    for (int x = radius; x < decoded.width() - radius; x += step) cand.push_back({x, y});
  // A fixed shuffle spreads the picks over the picture and keeps runs alike.
  uint32_t seed = static_cast<uint32_t>(number) * 2654435761u + 1;
  // A Fisher-Yates shuffle seeded by the picture number, so a picture's order depends on its
  // number and size alone.
  for (size_t i = cand.size(); i > 1; --i) {
    seed = seed * 1664525u + 1013904223u;
    std::swap(cand[i - 1], cand[(seed >> 8) % i]);
  }
  // Points are appended, so a second call for the same number keeps the earlier ones.
  std::vector<Probe>& out = probes_[number];
  int found = 0;
  for (size_t k = 0; k < cand.size() && found < count; ++k) {
    auto [x, y] = cand[k];
    // An empty function means that the whole picture is allowed.
    if (allowed && !allowed(x, y)) continue;
    if (!Flat(decoded, x, y, radius, slack)) continue;
    QRgb c = decoded.pixel(x, y);
    out.push_back({x, y, qRed(c), qGreen(c), qBlue(c)});
    ++found;
  }
  // Half the wanted number is enough: of 16 points, 8 pass and 7 end the program.
  if (found < count / 2) {
    fprintf(stderr, "polmea-demo-gen: picture %d has too few flat areas to probe (%d)\n", number, found);
    std::exit(1);
  }
}

bool Catalog::IsJpeg(int number) const {
  auto it = files_.find(number);
  return it != files_.end() && it->second.second == Store::Jpeg;
}

bool Catalog::Finish(std::string& error) const {
  std::ofstream list((dir_ + "/pictures.lst").toStdString());
  list << "# Pictures of the demo game, written by polmea-demo-gen: NUMBER FILE\n";
  for (const auto& [n, f] : files_) list << n << " " << f.first.toStdString() << "\n";
  // One test after writing also catches a file that could not be opened, since a failed stream
  // ignores output.
  if (!list) {
    error = "cannot write pictures.lst";
    return false;
  }
  std::ostringstream j;
  j << "{\n";
  bool first = true;
  // The map yields ascending numbers, so the output does not depend on the order of adding. Probes
  // whose number has no picture are left out.
  for (const auto& [n, f] : files_) {
    j << (first ? "" : ",\n") << "\"" << n << "\": {\"file\": \"" << f.first.toStdString()
      << "\", \"jpeg\": " << (f.second == Store::Jpeg ? "true" : "false") << ", \"width\": " << sizes_.at(n).width()
      << ", \"height\": " << sizes_.at(n).height() << ", \"probes\": [";
    first = false;
    auto it = probes_.find(n);
    if (it != probes_.end()) {
      for (size_t i = 0; i < it->second.size(); ++i) {
        const Probe& p = it->second[i];
        j << (i ? ", " : "") << "[" << p.x << ", " << p.y << ", " << p.r << ", " << p.g << ", " << p.b;
        // The mask value is written only when it was set, so a point has five numbers or six.
        if (p.a >= 0) j << ", " << p.a;
        j << "]";
      }
    }
    j << "]}";
  }
  j << "\n}\n";
  std::ofstream probes((dir_ + "/probes.json").toStdString());
  probes << j.str();
  if (!probes) {
    error = "cannot write probes.json";
    return false;
  }
  return true;
}

}  // namespace demo
