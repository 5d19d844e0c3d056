// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/script_archive.h"

#include <cstring>

#include "core/game.h"
#include "platform/files.h"

namespace polmea {

std::string LoadScriptIndex(Game& g) {
  FileBytes f = ReadFileRange(GamePath(g, "\\Script.dat"), 0, kScriptIndexBytes);
  if (!f.ok()) return "\\Script.dat: " + f.error;
  std::memcpy(g.st.ScriptIndex.data(), f.bytes.data(), kScriptIndexBytes);
  return {};
}

void ReadScript(Game& g, int32_t script, int32_t bank) {
  GameState& s = g.st;
  const std::string failure = "Script Read Error No." + std::to_string(script);
  if (script < 0 || script >= kScriptCount || bank < 1 || bank > 3) {
    Report(g, failure);
    return;
  }
  const ScriptEntry& e = s.ScriptIndex[script];
  // Only the first 200000 bytes of an entry are used; a shorter entry or one
  // outside the file cannot fill a bank.
  if (e.kind != kScriptKind || e.size < kBankBytes || e.offset < 0) {
    Report(g, failure);
    return;
  }
  const std::filesystem::path path = GamePath(g, "script.dat");
  std::error_code ec;
  const uint64_t fileSize = std::filesystem::file_size(path, ec);
  if (ec) {
    ReportMessage(g, ProgramMessage::ScriptUnopenable);
    return;
  }
  // The whole entry, not only the bank read from it, must lie in the file.
  if (static_cast<uint64_t>(e.offset) + static_cast<uint64_t>(e.size) > fileSize) {
    Report(g, failure);
    return;
  }
  FileBytes f = ReadFileRange(path, static_cast<uint64_t>(e.offset), kBankBytes);
  if (!f.ok()) {
    Report(g, failure);
    return;
  }
  std::memcpy(&s.ScriptBanks[static_cast<size_t>(bank - 1) * kBankCommands], f.bytes.data(), kBankBytes);
  if (bank == 2 && script != 0) s.Save.Bank2Script = script;
  if (bank == 3 && script != 0) s.Save.Bank3Script = script;
}

}  // namespace polmea
