// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the 640x480 picture sits in the window, and the way back from a
// window point to a picture point. Sizes and points here are in device
// pixels (a HiDPI screen has more of them than the window has logical ones).

namespace polmea {

struct PictureLayout {
  int x = 0, y = 0, w = 640, h = 480;
  // Device pixels per picture pixel, each picture pixel a sharp square
  // block; 0 when the area is smaller than the picture and it is shrunk to
  // fit, smoothed, since there nearest-neighbour drops whole rows.
  int scale = 1;
  bool Smooth() const { return scale == 0; }
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The picture in an area of width x height: at the largest whole scale that
// fits, centred, with black around it; shrunk keeping its aspect when even
// the picture's own size does not fit.
PictureLayout FitPicture(int width, int height);

// The window scales the player can choose: the picture at one, two or three
// times its size.
inline constexpr int kMinWindowScale = 1;
inline constexpr int kMaxWindowScale = 3;

// Device pixels per picture pixel for a window at `scale` on a screen with
// `devicePixelRatio` device pixels per logical pixel: the picture as large
// as the scale says, in whole device pixels.
int DeviceScale(int scale, double devicePixelRatio);

// Picture coordinates of a window point; points beside the picture map to
// coordinates outside 0..639 / 0..479.
void WindowToPicture(const PictureLayout& layout, int wx, int wy, int& px, int& py);

// The window point where a picture point is shown: the top-left corner of its
// block when the picture is scaled up.
void PictureToWindow(const PictureLayout& layout, int px, int py, int& wx, int& wy);

// Whether a window point lies on the picture (not on the black border).
bool OverPicture(const PictureLayout& layout, int wx, int wy);

}  // namespace polmea
