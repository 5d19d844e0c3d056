// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window shows of the game's picture: a copy of DispImage as it was
// last taken, to find what changed since, and the painting of it at the
// window's whole scale in the window system's own pixel format, converting
// only the part that is painted.

#include <QImage>
#include <vector>

#include "platform/image.h"

namespace polmea {

// The instruction-set forms of the widening to the window's format. Every
// form gives the same pixels; the best one the processor has is used unless
// a test picks another to compare them.
enum class WideningForm { Plain, Ssse3, Avx2 };
std::vector<WideningForm> AvailableWideningForms();
void UseWideningForm(WideningForm form);

// The smallest rectangle holding both.
Rect Union(const Rect& a, const Rect& b);

class PictureFrame {
 public:
  PictureFrame();

  // Takes over what changed in `picture` since the last call and clears its
  // change record. Returns the rectangles (in picture coordinates) whose
  // pixels differ from what the frame showed, top to bottom, one for each
  // band of consecutive changed rows: none when the writes left every byte
  // as it was.
  std::vector<Rect> Take(Image& picture);

  // Picture rectangle `r` at `scale` device pixels per picture pixel, into
  // the 32-bit RGB image `target`, picture point (0, 0) landing at `at`.
  // This is how the window paints: straight into the window system's buffer.
  void DrawInto(QImage& target, QPoint at, const Rect& r, int scale) const;

  // The whole frame as a 32-bit RGB image at `scale`, for painters that
  // cannot be written into directly (a grab, a smoothed picture).
  const QImage& Pixels(int scale);

 private:
  Image shown_;    // the picture's bytes as last taken, to compare with
  QImage pixels_;  // Pixels(), made when asked for
  int pixelsScale_ = 0;
  bool pixelsStale_ = true;
};

}  // namespace polmea
