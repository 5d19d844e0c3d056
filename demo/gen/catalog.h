// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the demo as files plus the picture list the archive tool
// reads, and a probe file: points of flat colour in each picture, read back
// from the written file, so that a test of the running game knows what the
// screen must show there.

#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace demo {

enum class Store { Bmp, Jpeg, Png };

struct Probe {
  int x, y;
  int r, g, b;
  int a = -1;  // mask value at the point, for the window picture
};

class Catalog {
 public:
  explicit Catalog(QString dir);
  // A translation pack's pictures: every picture written as pictures/NNNN.png.
  static Catalog ForPack(QString dir);

  // Writes the picture under its number. Returns the image as the game will
  // decode it (a JPEG is read back when `readBack` is set), for probing.
  QImage Add(int number, const QImage& image, Store store, int quality = 90, bool readBack = true);

  // Picks up to `count` points whose neighbourhood of `radius` pixels has one
  // colour (within `slack` per channel), spread over the allowed area.
  void ProbeFlat(int number, const QImage& decoded, int count, int radius, int slack,
                 const std::function<bool(int x, int y)>& allowed = {});
  void AddProbe(int number, Probe p) { probes_[number].push_back(p); }

  bool IsJpeg(int number) const;
  size_t Count() const { return files_.size(); }
  // Writes pictures.lst and probes.json beside the pictures folder.
  bool Finish(std::string& error) const;

 private:
  QString dir_;
  bool pack_ = false;
  std::map<int, std::pair<QString, Store>> files_;
  std::map<int, std::vector<Probe>> probes_;
  std::map<int, QSize> sizes_;
};

}  // namespace demo
