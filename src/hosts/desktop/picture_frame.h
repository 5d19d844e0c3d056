#pragma once
// What the window shows of the game's picture: a copy of DispImage as it was
// last taken, kept in the window system's own pixel format and already at
// the window's whole scale, so that painting only copies it.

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

  // Device pixels per picture pixel of Pixels() (1 to 8); a change redraws
  // the whole frame at the new scale.
  void SetScale(int scale);
  int Scale() const { return scale_; }

  // The frame as the window paints it: 32-bit RGB, 640 x 480 times Scale().
  const QImage& Pixels() const { return pixels_; }

 private:
  // Picture rectangle `r` of shown_ into pixels_.
  void Draw(const Rect& r);

  Image shown_;    // the picture's bytes as last taken, to compare with
  QImage pixels_;  // the same, as the window system's pixels, scaled
  int scale_ = 1;
};

}  // namespace polmea
