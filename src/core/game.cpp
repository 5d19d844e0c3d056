#include "core/game.h"

#include "platform/files.h"

namespace polmea {

void Report(Game& g, const std::string& text) { g.host.MessageBox(text); }

std::filesystem::path GamePath(const Game& g, const std::string& name) {
  return ResolveGamePath(g.st.ExeDir, name);
}

}  // namespace polmea
