#pragma once
// Where the 640x480 picture sits in the window, and the way back from a
// window point to a picture point.

namespace polmea {

struct PictureLayout {
  int x = 0, y = 0, w = 640, h = 480;
  // Integer scales keep every picture pixel a sharp square block; any other
  // scale is smoothed, since nearest-neighbour there makes uneven pixels.
  bool smooth = false;
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The picture scaled to the largest size that keeps its aspect inside an area
// of width x height, centred. A 640x480 area gives the picture at its own size.
PictureLayout FitPicture(int width, int height);

// Picture coordinates of a window point; points beside the picture map to
// coordinates outside 0..639 / 0..479.
void WindowToPicture(const PictureLayout& layout, int wx, int wy, int& px, int& py);

// The window point where a picture point is shown: the top-left corner of its
// block when the picture is scaled up.
void PictureToWindow(const PictureLayout& layout, int px, int py, int& wx, int& wy);

// Whether a window point lies on the picture (not on the black border).
bool OverPicture(const PictureLayout& layout, int wx, int wy);

}  // namespace polmea
