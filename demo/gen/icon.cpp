// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon for the desktop: the fountain of the demo's story with
// its water running, in a rounded square.
#include <QPainterPath>

#include "art.h"
#include "paint.h"

namespace demo {

bool WriteIcon(const QString& path, std::string& error) {
  QImage scene(640, 480, QImage::Format_RGB32);
  {
    QPainter p(&scene);
    p.setRenderHint(QPainter::Antialiasing);
    PaintFountain(p, Sky::Day, true);
  }
  // The fountain stands in the middle of the scene: a square around it.
  const QImage square = scene.copy(120, 0, 400, 400).scaled(224, 224, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage icon(256, 256, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  {
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(16, 16, 224, 224), 36, 36);
    p.setClipPath(frame);
    p.drawImage(16, 16, square);
    p.setClipping(false);
    p.setPen(QPen(kNavy, 6));
    p.drawPath(frame);
  }
  if (!icon.save(path, "PNG")) {
    error = "cannot write the icon " + path.toStdString();
    return false;
  }
  return true;
}

}  // namespace demo
