// SPDX-License-Identifier: GPL-3.0-or-later
// The headless runner's events file, run against the demo game with a
// small tick limit. Files the events name are written into the game folder;
// inputs naming other folders are skipped, so that a run never writes
// outside the scratch folder.
#include <cstring>
#include <filesystem>

#include "fuzz_support.h"
#include "hosts/headless/headless_host.h"

using namespace polmea;

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStreams();
  fuzz::DemoCopy();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (std::memchr(data, '/', size) || std::memchr(data, '\\', size)) return 0;
  const fs::path& folder = fuzz::DemoCopy();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "DATA.IFC" && name != "SCRIPT.DAT" && name.rfind("MESSAGE.", 0) != 0)
      fs::remove(entry.path(), ec);
  }
  const fs::path events = fuzz::Scratch() / "events.txt";
  fuzz::WriteFile(events, data, size);
  HeadlessOptions options;
  options.gameDir = folder.string();
  options.eventsFile = events.string();
  options.maxTicks = 400;
  // The game works in its folder; the fuzzer reads its corpus relative to
  // where it started.
  const fs::path cwd = fs::current_path();
  const int status = RunHeadless(options);
  fs::current_path(cwd);
  if (status < 0 || status > 2) std::abort();
  return 0;
}
