// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/system_file.h"

#include <filesystem>
#include <optional>
#include <vector>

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

namespace {

// Another game on the same save folder keeps its own record and writes it
// at its close: the marks it added since this game last read or wrote the
// file are on disk and not in `base`. They join this game's marks, so that
// neither game's seen pictures and heard tracks are lost; a mark this game
// cleared itself (the flag viewer) stays cleared.
template <size_t N>
void MergeMarks(uint8_t (&mine)[N], const uint8_t (&disk)[N], const uint8_t (&base)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (disk[i] != 0 && base[i] == 0 && mine[i] == 0) mine[i] = 1;
}

void MergeWithDisk(Game& g) {
  std::optional<std::filesystem::path> path = FindSaveFile(g, kSystemFile);
  if (!path) return;
  FileBytes f = ReadFileRange(*path, 0, sizeof(SystemRecord));
  if (!f.ok()) return;  // a damaged file has nothing to give
  SystemRecord disk{};
  FromBytes(f.bytes.data(), disk);
  SystemRecord& mine = g.st.System;
  MergeMarks(mine.CgSeen, disk.CgSeen, g.systemOnDisk.CgSeen);
  MergeMarks(mine.BgmHeard, disk.BgmHeard, g.systemOnDisk.BgmHeard);
}

}  // namespace

std::string CreateSystemFile(Game& g) {
  return WriteSaveFile(g, kSystemFile, [&] {
    MergeWithDisk(g);
    g.systemOnDisk = g.st.System;
    auto bytes = ToBytes(g.st.System);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  });
}

std::string ReadSystemFile(Game& g) {
  if (g.st.System.FullScreenOn) FullScreen(g);
  std::optional<std::filesystem::path> path = FindSaveFile(g, kSystemFile);
  if (!path) return std::string(kSystemFile) + ": " + ProgramText(g, ProgramMessage::FileUnopenable);
  FileBytes f = ReadFileRange(*path, 0, sizeof(SystemRecord));
  if (!f.ok()) return std::string(kSystemFile) + ": " + FileReasonText(g, f.error);
  FromBytes(f.bytes.data(), g.st.System);
  g.systemOnDisk = g.st.System;
  return {};
}

bool SaveSystemFile(Game& g) {
  std::string err = CreateSystemFile(g);
  if (!err.empty()) ReportMessage(g, ProgramMessage::SettingsNotSaved, {err});
  return err.empty();
}

std::string LoadSystemFileAtStart(Game& g) {
  for (int i = 1; i <= kFlagCount; ++i) g.st.SystemFlg(i) = 0;
  if (!CheckSystemFile(g)) {
    SetDefaultOptions(g.st.System);
    // A folder that takes no file (a full disk): the defaults are in place
    // and play goes on; there is nothing to read back, nor anything damaged.
    if (std::string err = CreateSystemFile(g); !err.empty()) return err;
  }
  std::string err = ReadSystemFile(g);
  if (err.empty()) return {};
  // A damaged file would otherwise stop every start; keep it for the player
  // and go on as on a first run.
  // Only a file in the save folder is moved; one read beside it stays where
  // it is and is shadowed by the new file.
  std::filesystem::path aside;
  if (MoveFileAside(SaveWritePath(g, kSystemFile), ".bad", aside).empty())
    ReportMessage(g, ProgramMessage::SystemFileDamagedMovedAside, {kSystemFile, err, aside.filename().string()});
  else
    ReportMessage(g, ProgramMessage::SystemFileDamaged, {kSystemFile, err});
  g.st.System = SystemRecord{};
  SetDefaultOptions(g.st.System);
  return CreateSystemFile(g);
}

}  // namespace polmea
