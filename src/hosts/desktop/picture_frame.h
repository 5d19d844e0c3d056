#pragma once
// What the window shows of the game's picture: a copy of DispImage as it was
// last taken, kept in the window system's own pixel format so that painting
// only scales it, never converts it.

#include <QImage>
#include <vector>

#include "platform/image.h"

namespace polmea {

class PictureFrame {
 public:
  PictureFrame();

  // Takes over what changed in `picture` since the last call and clears its
  // change record. Returns the rectangles (in picture coordinates) whose
  // pixels differ from what the frame showed: none when the writes left
  // every byte as it was.
  std::vector<Rect> Take(Image& picture);

  // The frame as the window paints it (32-bit RGB).
  const QImage& Pixels() const { return pixels_; }

 private:
  Image shown_;    // the picture's bytes as last taken, to compare with
  QImage pixels_;  // the same, as the window system's pixels
};

}  // namespace polmea
