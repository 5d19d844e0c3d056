// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/startup.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/game.h"
#include "core/game_texts.h"
#include "flow/popup_menu.h"
#include "core/tasks.h"
#include "graphics/display_mode.h"
#include "graphics/graphics.h"
#include "platform/files.h"
#include "platform/text_draw.h"
#include "save/save_slots.h"
#include "save/system_file.h"
#include "script/interpreter.h"
#include "script/script_archive.h"
#include "sound/sound.h"

namespace polmea {

namespace {

struct AlbumGroup {
  int pages, entries, first;
};
// Album groups 0..7: page count, entries and the first picture number.
constexpr AlbumGroup kAlbumGroupTable[kAlbumGroups] = {
    {2, 23, 885}, {3, 44, 910}, {2, 24, 955}, {2, 17, 980},
    {1, 16, 1000}, {2, 19, 1020}, {2, 32, 851}, {2, 31, 1040},
};

// /proc/mounts writes blanks and tabs in paths as octal escapes ("\\040").
std::string UnescapeMountPath(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    auto octal = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '7'; };
    if (s[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string ReadCdRoot() {
  std::ifstream in("/proc/mounts");
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return CdRootFromMounts(ss.str());
}

void FillAlbumTables(GameState& s) {
  for (auto& group : s.AlbumPictures) group.fill(0);
  for (int grp = 0; grp < kAlbumGroups; ++grp) {
    const AlbumGroup& a = kAlbumGroupTable[grp];
    for (int k = 0; k < a.entries; ++k) s.AlbumPictures[grp][k] = a.first + k;
    s.AlbumPages[grp] = (a.entries + 15) / 16;
  }
}

}  // namespace

std::string CdRootFromMounts(const std::string& mounts) {
  std::istringstream in(mounts);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, dir, type;
    if (!(fields >> device >> dir >> type)) continue;
    if (type == "iso9660" || type == "udf") {
      std::string root = UnescapeMountPath(dir);
      if (root.empty() || root.back() != '/') root += '/';
      return root;
    }
  }
  return {};
}

namespace {

// Says which file the game cannot start without, as the player knows it: the game
// folder, and the file's name on disk (or the usual one when it is missing).
void ReportStartError(Game& g, const std::string& gameName, const char* usualName, const std::string& error) {
  std::optional<std::filesystem::path> found = FindGameFile(g.st.ExeDir, gameName);
  std::string folder = g.st.ExeDir;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  ReportMessage(g, ProgramMessage::GameCannotStart,
                {folder, found ? found->filename().string() : std::string(usualName), FileReasonText(g, error)});
}

}  // namespace

bool StartGame(Game& g, const std::string& gameDir, const std::string& saveDir) {
  GameState& s = g.st;
  // The window's size is the host's matter, and Linux files carry no DOS
  // attributes to clear.
  for (int i = 1; i <= kFlagCount; ++i) s.Flg(i) = s.SystemFlg(i) = 0;

  // The game folder becomes the working directory, as the game expects; a
  // relative save folder is where polmea was started.
  std::error_code ec;
  const std::string saveAt = saveDir.empty() ? saveDir : std::filesystem::absolute(saveDir, ec).string();
  std::filesystem::path dir = std::filesystem::absolute(gameDir, ec);
  if (!ec) std::filesystem::current_path(dir, ec);
  if (ec) {
    ReportMessage(g, ProgramMessage::GameFolderUnreachable, {gameDir, ec.message()});
    return false;
  }
  s.ExeDir = dir.string();
  if (s.ExeDir.empty() || s.ExeDir.back() != '/') s.ExeDir += '/';
  ChooseSaveFolder(g, saveAt);
  LoadTranslation(g);
  TranslateMenuCaptions(g);

  // The disc, if one is mounted, holds the voices a game folder lacks.
  s.CdRoot = ReadCdRoot();
  PrimeSoundPlayers(g);

  // The picture index and the script index: without them nothing can play.
  FileBytes index = ReadFileRange(GamePath(g, "\\Data.ifc"), 0, kGraphicIndexBytes);
  if (!index.ok()) {
    ReportStartError(g, "\\Data.ifc", "DATA.IFC", index.error);
    return false;
  }
  std::memcpy(s.GraphicIndex.data(), index.bytes.data(), kGraphicIndexBytes);
  if (std::string err = LoadScriptIndex(g); !err.empty()) {
    // The index's own words, less the game's name for the file.
    ReportStartError(g, "\\Script.dat", "SCRIPT.DAT", err.substr(err.find(": ") + 2));
    return false;
  }

  // The text is drawn in the game's font or in what stands in for it; the
  // player hears of it once, and plays on.
  if (std::optional<std::string> standIn = GameFontStandIn())
    ReportMessage(g, standIn->empty() ? ProgramMessage::NoFontAtAll : ProgramMessage::FontStandsIn, {*standIn});

  // The settings and the seen marks, and slots 1 to 16, which always exist
  // after start-up. A folder that takes no file is one fault: one report.
  std::vector<std::string> unmade;
  if (std::string err = LoadSystemFileAtStart(g); !err.empty()) unmade.push_back(err);
  for (std::string& err : CreateMissingSlots(g)) unmade.push_back(std::move(err));
  if (!unmade.empty()) ReportMessageOnce(g, ProgramMessage::SaveFilesNotMade, {FilesNotMade(unmade)});

  // Bank 1, the image layers, the window, the wait cursor and the parts sheet.
  ReadScript(g, 1, 1);
  InitImage(g);
  ReadGraphic(g, 5, 97, 0, 0);
  ReadGraphic(g, 6, 98, 0, 0);
  ReadGraphic(g, 9, 85, 0, 0);

  // Every fade starts from full volume (the level is set when a fade
  // starts), so the start value here is 0. The game waits hidden behind a
  // closed popup and cursor until the first tick runs InitGame.
  FillAlbumTables(s);
  s.BgmFading = 0;
  s.BgmFadeVolume = 0;
  s.TaskNo = kTaskInitGame;
  g.host.SetPopupAttached(false);
  CloseMenuOff(g);
  g.host.SetCursorVisible(false);
  g.started = true;
  g.host.SetTimer(Timer::MainTick, true);
  return true;
}

const char* DebugMarkerName() { return POLMEA_DEBUG_MARKER; }

void InitGame(Game& g) {
  g.flagViewerShown = FindGameFile(g.st.ExeDir, DebugMarkerName()).has_value();
  g.host.ShowFlagViewer(g.flagViewerShown);
  if (g.st.System.FullScreenOn) FullScreen(g);
  g.st.TaskNo = kTaskScript;
  g.st.Save.ScriptPos = -1;
}

bool ConfirmClose(Game& g) {
  g.host.SetTimer(Timer::MainTick, false);
  g.st.QueryOk = 0;
  g.st.QueryOk = g.host.Confirm(GameTextUtf8(g, "confirm quit")) ? 1 : 0;
  if (!g.st.QueryOk) g.host.SetTimer(Timer::MainTick, true);
  return g.st.QueryOk == 1;
}

void CloseGame(Game& g) {
  if (g.started) SaveSystemFile(g);
  DisplaySettingUndo(g);
  g.closed = true;
}

void QuitItemClick(Game& g) { g.host.RequestClose(); }

bool ConfirmReturnToTitle(Game& g) {
  GameState& s = g.st;
  g.host.SetTimer(Timer::MainTick, false);
  s.QueryOk = 0;
  s.QueryOk = g.host.Confirm(GameTextUtf8(g, "confirm title")) ? 1 : 0;
  g.host.SetTimer(Timer::MainTick, true);
  return s.QueryOk == 1;
}

void ReturnToTitle(Game& g) {
  GameState& s = g.st;
  g.host.SetPopupAttached(false);
  // Label 1 begins the title sequence; without one the game stays where it is.
  if (const int32_t pos = FindLabel(s, 1, kScriptPositions); pos >= 0) {
    s.Save.ScriptPos = pos;
    s.TaskNo = kTaskScript;
  }
  s.Save.SkipArmed = 0;
  g.mixer.StopMusic();
  for (int b : {Mixer::kSeBuffer1, Mixer::kSeBuffer2, Mixer::kSeBuffer3, Mixer::kVoiceBuffer}) g.mixer.StopBuffer(b);
}

void ReturnToTitleItemClick(Game& g) {
  if (ConfirmReturnToTitle(g)) ReturnToTitle(g);
}

void CloseMenuOff(Game& g) { g.host.SetCloseEnabled(false); }
void CloseMenuOn(Game& g) { g.host.SetCloseEnabled(true); }

}  // namespace polmea
