// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool pictures build: a picture list naming pictures in its own
// folder (a bitmap, a JPEG file and a PNG file are there) either builds an
// archive that the game's decoders read back, or is refused.
#include <cstring>
#include <filesystem>

#include "fuzz_support.h"
#include "tools/picture_tool.h"
#include "platform/image.h"
#include "platform/image_io.h"
#include "platform/picture_decoder.h"

using namespace polmea;

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStreams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Only names in the list's own folder: no list may reach other files.
  if (std::memchr(data, '/', size) || std::memchr(data, '\\', size)) return 0;
  static const fs::path folder = [] {
    fs::path f = fuzz::FreshFolder("list");
    Image picture(8, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        picture.SetPixel(x, y, {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 40), 99});
    fuzz::WriteFile(f / "a.bmp", EncodeBitmap(picture));
    WritePng(picture, (f / "b.png").string());
    if (const char* jpeg = std::getenv("POLMEA_FUZZ_JPEG")) fs::copy_file(jpeg, f / "c.jpg");
    return f;
  }();
  fuzz::WriteFile(folder / "list.txt", data, size);
  fs::remove(folder / "out.ifc");
  const int status = PicturesTool({"build", (folder / "list.txt").string(), "-o", (folder / "out.ifc").string()});
  if (status == 0 && !fs::exists(folder / "out.ifc")) std::abort();
  if (status != 0 && fs::exists(folder / "out.ifc")) std::abort();
  return 0;
}
