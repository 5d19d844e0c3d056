// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/graphic_records.h"
#include "core/tasks.h"
#include "flow/input.h"
#include "flow/tick.h"
#include "graphics/graphics.h"
#include "platform/files.h"
#include "script/script_archive.h"
#include "sound/sound.h"

namespace polmea::fuzz {

namespace fs = std::filesystem;

namespace {

// The base folder is the first that applies: POLMEA_FUZZ_TMP, then /dev/shm if it exists, then the
// system's temporary folder.
fs::path MakeScratch() {
  const char* base = std::getenv("POLMEA_FUZZ_TMP");
  fs::path root = base ? fs::path(base) : fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (root / "polmea-fuzz-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in a zero
  // byte.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    std::perror("polmea fuzz: mkdtemp");
    std::abort();
  }
  return buf.data();
}

void RemoveScratch() {
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
}

}  // namespace

const fs::path& Scratch() {
  static const fs::path dir = [] {
    fs::path d = MakeScratch();
    std::atexit(RemoveScratch);
    return d;
  }();
  return dir;
}

// Wipes whatever the folder held, so targets keep the result in a static and call this once.
fs::path FreshFolder(const std::string& name) {
  fs::path d = Scratch() / name;
  std::error_code ec;
  fs::remove_all(d, ec);
  fs::create_directories(d);
  return d;
}

// Truncating matters because targets reuse the same names: no tail of a longer earlier input may
// remain.
void WriteFile(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) { WriteFile(path, bytes.data(), bytes.size()); }

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Later calls return the same folder without copying again, so whatever a target overwrites there,
// such as SCRIPT.DAT, stays changed for its following inputs.
const fs::path& DemoCopy() {
  static const fs::path dir = [] {
    const char* from = std::getenv("POLMEA_FUZZ_GAME");
    fs::path source = from ? fs::path(from) : fs::path(POLMEA_DEMO_DIR);
    fs::path d = Scratch() / "demo";
    fs::create_directories(d);
    for (const char* name : {"DATA.IFC", "MESSAGE.HED", "MESSAGE.DAT", "SCRIPT.DAT"})
      if (auto f = FindGameFile(source, name)) fs::copy_file(*f, d / name, fs::copy_options::overwrite_existing);
    // The sounds cut to their first 16 KiB (the headers and a fraction of a
    // second): converting whole tracks would take most of every input's time.
    for (const char* folder : {"Sound", "Voice"}) {
      if (!fs::is_directory(source / folder)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
        const fs::path to = d / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
          fs::create_directories(to);
        } else if (entry.is_regular_file()) {
          // The iterator doesn't yield the starting folder itself, so a file directly in Sound
          // would otherwise have no folder to go to.
          fs::create_directories(to.parent_path());
          std::vector<uint8_t> bytes = ReadFile(entry.path());
          // Only the data is cut; the size fields in the header still describe the whole track.
          if (bytes.size() > 16384) bytes.resize(16384);
          WriteFile(to, bytes);
        }
      }
    }
    return d;
  }();
  return dir;
}

// Expects a state just reset by Session::Fresh and a folder path that isn't empty. The game is
// left at kTaskInitGame, so the first ticks do the rest of the start.
bool StartGame(Game& g, const fs::path& folder) {
  GameState& s = g.st;
  s.ExeDir = folder.string();
  if (s.ExeDir.back() != '/') s.ExeDir += '/';
  FileBytes index = ReadFileRange(GamePath(g, "\\Data.ifc"), 0, kGraphicIndexBytes);
  if (!index.ok()) return false;
  std::memcpy(s.GraphicIndex.data(), index.bytes.data(), kGraphicIndexBytes);
  if (!LoadScriptIndex(g).empty()) return false;
  PrimeSoundPlayers(g);
  ReadScript(g, 1, 1);
  InitImage(g);
  ReadGraphic(g, 5, 97, 0, 0);
  ReadGraphic(g, 6, 98, 0, 0);
  ReadGraphic(g, 9, 85, 0, 0);
  s.System.EffectOn = 1;
  s.System.VoiceOn = s.System.BgmOn = s.System.SeOn = 1;
  s.TaskNo = kTaskInitGame;
  g.started = true;
  g.host.SetTimer(Timer::MainTick, true);
  return true;
}

// The host is declared before the game, which refers to it, and the mixer is detached while both
// still exist.
Session::Session() { host.Audio().Attach(game.mixer); }
Session::~Session() { host.Audio().Detach(); }

// Only the game is reset: the host's clock, keys and mouse carry over, and ExeDir must be set
// again afterwards.
Game& Session::Fresh() {
  game.st = GameState();
  game.systemOnDisk = SystemRecord{};
  game.started = false;
  game.closed = false;
  game.reportedOnce.clear();
  game.mixer.CloseMusic();
  for (int b = 0; b < Mixer::kBufferCount; ++b) game.mixer.StopBuffer(b);
  game.mixer.SetMusicVolume(Mixer::kVolumeFull);
  return game;
}

Session& TheSession() {
  static Session* session = new Session;
  return *session;
}

// Bits 0 to 2 are Return, Ctrl and Space, bits 3 to 7 the mouse position, and bit 7 also clicks.
// For example, 0x8D holds Return and Space and clicks at (340, 255), since 0x8D >> 3 is 17. Each
// call starts again at the first byte.
void RunTicks(Game& g, FuzzHost& host, int ticks, const std::vector<uint8_t>& input) {
  for (int t = 0; t < ticks; ++t) {
    const uint8_t in = input.empty() ? 0 : input[static_cast<size_t>(t) % input.size()];
    host.Press(Key::Return, in & 1);
    host.Press(Key::Ctrl, in & 2);
    host.Press(Key::Space, in & 4);
    host.Mouse((in >> 3) * 20, (in >> 3) * 15);
    if (in & 0x80) DispImageMouseDown(g, MouseButton::Left);
    MainTick(g);
  }
}

void SilenceStreams() {
  int null = ::open("/dev/null", O_WRONLY);
  if (null < 0) return;
  ::dup2(null, 1);
  if (!std::getenv("POLMEA_FUZZ_VERBOSE")) {
    // Static because std::cerr keeps using this buffer after the function returns. Descriptor 2
    // itself stays open, so direct writes to it still appear.
    static std::ofstream sink("/dev/null");
    std::cerr.rdbuf(sink.rdbuf());
  }
  ::close(null);
}

}  // namespace polmea::fuzz
