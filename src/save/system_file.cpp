// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/system_file.h"

#include <filesystem>

#include "core/game.h"
#include "graphics/display_mode.h"
#include "platform/files.h"
#include "save/save_slots.h"

namespace polmea {

namespace {

constexpr const char* kSystemFile = kSystemFileName;

void SetDefaultOptions(SystemRecord& r) {
  r.MsgSpeedNormal = r.EffectOn = r.VoiceOn = r.BgmOn = r.FullScreenOn = r.SeOn = 1;
}

}  // namespace

bool CheckSystemFile(const Game& g) { return FindSaveFile(g, kSystemFile).has_value(); }

std::string CreateSystemFile(Game& g) {
  auto bytes = ToBytes(g.st.System);
  std::string err = WriteFileAtomic(SaveWritePath(g, kSystemFile), bytes.data(), bytes.size());
  return err.empty() ? err : std::string(kSystemFile) + ": " + err;
}

std::string ReadSystemFile(Game& g) {
  if (g.st.System.FullScreenOn) FullScreen(g);
  std::optional<std::filesystem::path> path = FindSaveFile(g, kSystemFile);
  if (!path) return std::string(kSystemFile) + ": cannot open";
  FileBytes f = ReadFileRange(*path, 0, sizeof(SystemRecord));
  if (!f.ok()) return std::string(kSystemFile) + ": " + f.error;
  FromBytes(f.bytes.data(), g.st.System);
  return {};
}

void LoadSystemFileAtStart(Game& g) {
  for (int i = 1; i <= kFlagCount; ++i) g.st.SystemFlg(i) = 0;
  if (!CheckSystemFile(g)) {
    SetDefaultOptions(g.st.System);
    // A folder that takes no file (a full disk): the defaults are in place
    // and play goes on; there is nothing to read back, nor anything damaged.
    if (std::string err = CreateSystemFile(g); !err.empty()) {
      Report(g, err);
      return;
    }
  }
  std::string err = ReadSystemFile(g);
  if (err.empty()) return;
  // A damaged file would otherwise stop every start; keep it for the player
  // and go on as on a first run.
  // Only a file in the save folder is moved; one read beside it stays where
  // it is and is shadowed by the new file.
  std::filesystem::path path = SaveWritePath(g, kSystemFile);
  std::filesystem::path aside = path;
  aside += ".bad";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, aside, ec);
  const bool moved = !ec && std::filesystem::exists(aside, ec);
  Report(g, std::string(kSystemFile) + " is damaged (" + err + ")" +
                (moved ? "; it was moved aside as " + aside.filename().string() : std::string()) +
                " and the settings start afresh.");
  g.st.System = SystemRecord{};
  SetDefaultOptions(g.st.System);
  if (std::string werr = CreateSystemFile(g); !werr.empty()) Report(g, werr);
}

}  // namespace polmea
