// SPDX-License-Identifier: GPL-3.0-or-later
// The script archive SCRIPT.DAT: its index, the banks it loads, and the
// interpreter and command set running them for a bounded number of ticks on
// the demo game's pictures, messages and sounds, with keys and clicks taken
// from the index's spare fields.
#include <filesystem>

#include "core/game.h"
#include "core/script_records.h"
#include "fuzz_support.h"

using namespace polmea;

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStreams();
  fuzz::DemoCopy();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = fuzz::DemoCopy();
  // Short inputs are padded to an index and one bank, so that the search
  // spends its bytes on the commands rather than on 200000 zeros.
  std::vector<uint8_t> file(data, data + size);
  const size_t least = static_cast<size_t>(kScriptIndexBytes) + static_cast<size_t>(kBankBytes);
  if (file.size() < least) file.resize(least, 0);
  fuzz::WriteFile(folder / "SCRIPT.DAT", file);

  std::vector<uint8_t> input;
  for (int e = 0; e < kScriptCount && static_cast<size_t>(e) * 16 + 3 < size; ++e) input.push_back(data[e * 16 + 2]);

  fuzz::Session& session = fuzz::TheSession();
  Game& g = session.Fresh();
  if (fuzz::StartGame(g, folder)) fuzz::RunTicks(g, session.host, 150, input);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind("Save", 0) == 0) fs::remove(entry.path(), ec);
  return 0;
}
