// polmea-tool: builds, lists, dumps and extracts the game's content files.

#include <QGuiApplication>
#include <cstdlib>
#include <new>
#include <iostream>
#include <string>
#include <vector>

#include "graphics/picture_tool.h"
#include "script/script_tool.h"
#include "text/message_tool.h"

namespace {

int Usage() {
  std::cerr << "usage: polmea-tool script asm SRC -o SCRIPT.DAT\n"
               "       polmea-tool script disasm SCRIPT.DAT [-o SRC]\n"
               "       polmea-tool pictures build LIST -o DATA.IFC\n"
               "       polmea-tool pictures list DATA.IFC\n"
               "       polmea-tool pictures extract DATA.IFC DIR\n"
               "       polmea-tool messages build SRC -o DIR\n"
               "       polmea-tool messages dump DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // Picture conversion goes through Qt's image I/O; no display is needed.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  std::string what = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  // A source within the archives' limits can still ask for more memory than
  // the machine has: that is said, not a crash.
  try {
    if (what == "script") return polmea::ScriptTool(args);
    if (what == "pictures") return polmea::PicturesTool(args);
    if (what == "messages") return polmea::MessagesTool(args);
  } catch (const std::bad_alloc&) {
    std::cerr << "polmea-tool: not enough memory for " << what << " " << (args.empty() ? "" : args[0]) << "\n";
    return 1;
  }
  return Usage();
}
