// SPDX-License-Identifier: GPL-3.0-or-later
// The picture archive Data.ifc: the game reads its index at start-up and
// draws pictures from it onto its layers (a character with its mask, placed
// anywhere a script or a saved game can put it), and polmea-tool lists it.
#include <cstring>

#include "core/game.h"
#include "core/graphic_records.h"
#include "fuzz_support.h"
#include "graphics/graphics.h"
#include "tools/picture_tool.h"
#include "platform/files.h"

using namespace polmea;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStreams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = fuzz::FreshFolder("pictures");
  // A file shorter than the index is refused at start-up; padding lets the
  // search spend its bytes on the index and the pictures.
  std::vector<uint8_t> file(data, data + size);
  if (file.size() < static_cast<size_t>(kGraphicIndexBytes)) file.resize(kGraphicIndexBytes, 0);
  fuzz::WriteFile(folder / "Data.ifc", file);

  Game& g = fuzz::TheSession().Fresh();
  g.st.ExeDir = folder.string() + "/";
  FileBytes index = ReadFileRange(GamePath(g, "\\Data.ifc"), 0, kGraphicIndexBytes);
  if (!index.ok()) std::abort();
  std::memcpy(g.st.GraphicIndex.data(), index.bytes.data(), kGraphicIndexBytes);

  // The first pictures of the index, each drawn where its entry's spare
  // fields say.
  constexpr int32_t kLayers[] = {0, 1, 2, 3, 4, 5, 6, 9};
  int drawn = 0;
  int32_t first = 0, second = 0;
  for (int n = 0; n < kGraphicCount && drawn < 6; ++n) {
    const GraphicEntry& e = g.st.GraphicIndex[n];
    if (e.kind != kGraphicBitmap && e.kind != kGraphicJpeg) continue;
    const auto x = static_cast<int32_t>(static_cast<int16_t>(e.spare1));
    const auto y = static_cast<int32_t>(e.spare2);
    ReadGraphic(g, kLayers[drawn % 8], n, x, y);
    if (drawn == 0) first = n;
    if (drawn == 1) second = n;
    ++drawn;
  }
  if (drawn == 0) return 0;
  DrawMakeImage(g);
  SaveRecord& r = g.st.Save;
  r.BgPicture = first;
  r.Char1Picture = second;
  r.Char1X = static_cast<int16_t>(g.st.GraphicIndex[second].spare1);
  r.Char1Y = static_cast<int32_t>(g.st.GraphicIndex[second].spare2);
  r.Char2Picture = first;
  RestoreGraphic(g);
  PicturesTool({"list", (folder / "Data.ifc").string()});
  return 0;
}
