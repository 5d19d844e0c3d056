#include "flow/startup.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/game.h"
#include "core/tasks.h"
#include "graphics/display_mode.h"
#include "graphics/graphics.h"
#include "platform/files.h"
#include "platform/text_draw.h"
#include "save/save_slots.h"
#include "save/system_file.h"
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

bool FormCreate(Game& g, const std::string& gameDir) {
  GameState& s = g.st;
  // Step 2. (Step 1, the client size, is the host's; step 3, clearing DOS file
  // attributes, has nothing to do on Linux.)
  for (int i = 1; i <= kFlagCount; ++i) s.Flg(i) = s.SystemFlg(i) = 0;

  // Step 4: the game folder becomes the working directory.
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(gameDir, ec);
  if (!ec) std::filesystem::current_path(dir, ec);
  if (ec) {
    Report(g, "cannot enter the game folder " + gameDir + ": " + ec.message());
    return false;
  }
  s.ExeDir = dir.string();
  if (s.ExeDir.empty() || s.ExeDir.back() != '/') s.ExeDir += '/';

  // Step 5.
  s.CdRoot = ReadCdRoot();
  DXSound1Initialize(g);

  // Steps 6 and 7: the two indexes.
  FileBytes index = ReadFileRange(GamePath(g, "\\Data.ifc"), 0, kGraphicIndexBytes);
  if (!index.ok()) {
    Report(g, "\\Data.ifc: " + index.error);
    return false;
  }
  std::memcpy(s.GraphicIndex.data(), index.bytes.data(), kGraphicIndexBytes);
  if (std::string err = LoadScriptIndex(g); !err.empty()) {
    Report(g, err);
    return false;
  }

  // The text is drawn in the game's font or in what stands in for it; the
  // player hears of it once, and plays on.
  if (std::string font = GameFontProblem(); !font.empty()) Report(g, font);

  // Steps 8 and 9.
  LoadSystemFileAtStart(g);

  // Step 10: slots 1 to 16 always exist after start-up.
  for (int slot = 1; slot <= 16; ++slot)
    if (!CheckSaveFile(g, slot))
      if (std::string err = CreateSaveFile(g, slot); !err.empty()) Report(g, err);

  // Steps 11 to 13.
  ReadScript(g, 1, 1);
  InitImage(g);
  ReadGraphic(g, 5, 97, 0, 0);
  ReadGraphic(g, 6, 98, 0, 0);
  ReadGraphic(g, 9, 85, 0, 0);

  // Steps 14 to 18. Every fade starts from full volume (the level is set
  // when a fade starts), so the start value here is 0.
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

void InitGame(Game& g) {
  g.flagViewerShown = FindGameFile(g.st.ExeDir, POLMEA_DEBUG_MARKER).has_value();
  g.host.ShowFlagViewer(g.flagViewerShown);
  if (g.st.System.FullScreenOn) FullScreen(g);
  g.st.TaskNo = kTaskScript;
  g.st.Save.ScriptPos = -1;
}

bool FormCloseQuery(Game& g) {
  g.host.SetTimer(Timer::MainTick, false);
  g.st.QueryOk = 0;
  g.st.QueryOk = g.host.Confirm("ポルメアを終了します。") ? 1 : 0;
  if (!g.st.QueryOk) g.host.SetTimer(Timer::MainTick, true);
  return g.st.QueryOk == 1;
}

void FormClose(Game& g) {
  if (g.started)
    if (std::string err = CreateSystemFile(g); !err.empty()) Report(g, "the settings could not be saved: " + err);
  DisplaySettingUndo(g);
  g.closed = true;
}

void QuitItemClick(Game& g) { g.host.RequestClose(); }

void CloseMenuOff(Game& g) { g.host.SetCloseEnabled(false); }
void CloseMenuOn(Game& g) { g.host.SetCloseEnabled(true); }

}  // namespace polmea
