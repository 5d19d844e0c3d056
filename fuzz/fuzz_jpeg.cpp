// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files as the picture archive holds them: the size read from the
// header agrees with the decoded picture.
#include <cstdlib>

#include "platform/picture_decoder.h"

using namespace polmea;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PictureSize header = JpegSize(data, size);
  DecodedPicture p = DecodeJpeg(data, size);
  if (!p.ok()) return 0;
  if (!header.ok() || header.width != p.image.Width() || header.height != p.image.Height()) std::abort();
  return 0;
}
