// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap files as the picture archive holds them: the size read from the
// header agrees with the decoded picture, and a decoded picture encodes and
// decodes again to the same pixels.
#include <cstdlib>

#include "platform/picture_decoder.h"

using namespace polmea;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PictureSize header = BitmapSize(data, size);
  DecodedPicture p = DecodeBitmap(data, size);
  if (!p.ok()) return 0;
  if (!header.ok() || header.width != p.image.Width() || header.height != p.image.Height()) std::abort();
  if (p.image.Size() <= (size_t{1} << 20)) {
    std::vector<uint8_t> again = EncodeBitmap(p.image);
    DecodedPicture q = DecodeBitmap(again.data(), again.size());
    if (!q.ok() || !(q.image == p.image)) std::abort();
  }
  return 0;
}
