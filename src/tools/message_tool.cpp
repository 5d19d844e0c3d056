// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/message_tool.h"
#include "tools/tool_usage.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/files.h"
#include "tools/message_source.h"

namespace polmea {

namespace {

namespace fs = std::filesystem;

int Usage() { return PrintUsage(kMessagesToolUsage, false); }

// args[0] is still the word "build", so the source is args[1]. Both files are built in memory
// first, and a faulty source therefore leaves the folder as it was.
int Build(const std::vector<std::string>& args) {
  if (args.size() != 4 || args[2] != "-o") return Usage();
  const std::string& src = args[1];
  // Binary mode passes the bytes on unchanged; the parser deals with both kinds of line ending
  // itself.
  std::ifstream in(src, std::ios::binary);
  if (!in) {
    std::cerr << "polmea-tool: cannot read " << src << "\n";
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The path doubles as the source's name, so errors already begin with it and are printed without
  // a prefix.
  MessageBuild b = BuildMessages(ss.str(), src);
  if (!b.error.empty()) {
    std::cerr << b.error << "\n";
    return 1;
  }
  fs::path dir = args[3];
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Files of another spelling from an earlier build would be found first by
  // the game's case-blind lookup; the new ones take their place.
  auto target = [&](const std::string& name) { return FindGameFile(dir, name).value_or(dir / name); };
  for (auto [name, bytes] : {std::pair{"MESSAGE.HED", &b.archive.hed}, std::pair{"MESSAGE.DAT", &b.archive.dat}}) {
    std::string err = WriteFileSafely(target(name), bytes->data(), bytes->size());
    if (!err.empty()) {
      std::cerr << "polmea-tool: " << (dir / name).string() << ": " << err << "\n";
      return 1;
    }
  }
  return 0;
}

// With two words the text goes to standard output, with "-o" to a file. Both archive files must be
// found and read before anything is dumped.
int Dump(const std::vector<std::string>& args) {
  if (args.size() != 2 && !(args.size() == 4 && args[2] == "-o")) return Usage();
  fs::path dir = args[1];
  MessageArchiveBytes a;
  for (auto [name, bytes] : {std::pair{"MESSAGE.HED", &a.hed}, std::pair{"MESSAGE.DAT", &a.dat}}) {
    auto path = FindGameFile(dir, name);
    if (!path) {
      std::cerr << "polmea-tool: " << dir.string() << " has no " << name << "\n";
      return 1;
    }
    FileBytes f = ReadWholeFile(*path);
    if (!f.ok()) {
      std::cerr << "polmea-tool: " << path->string() << ": " << f.error << "\n";
      return 1;
    }
    *bytes = std::move(f.bytes);
  }
  MessageDump d = DumpMessages(a);
  if (!d.error.empty()) {
    std::cerr << "polmea-tool: " << d.error << "\n";
    return 1;
  }
  if (args.size() == 2) {
    std::cout << d.text;
    // Faults go to standard error, so redirected output holds only the dump; a stream gone bad
    // gives status 1.
    return std::cout.good() ? 0 : 1;
  }
  std::string err = WriteFileSafely(args[3], d.text.data(), d.text.size());
  if (!err.empty()) {
    std::cerr << "polmea-tool: " << args[3] << ": " << err << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

// A namespace-scope const is local to its file by default; the extern declaration in the header
// makes this one visible outside.
const char kMessagesToolUsage[] =
    "polmea-tool messages build SRC -o DIR\n"
    "polmea-tool messages dump DIR [-o SRC]";

int MessagesTool(const std::vector<std::string>& args) {
  if (args.size() == 1 && IsHelpRequest(args[0])) return PrintUsage(kMessagesToolUsage, true);
  // Has to come before the tests below, which read args[0].
  if (args.empty()) return Usage();
  if (args[0] == "build") return Build(args);
  if (args[0] == "dump") return Dump(args);
  return Usage();
}

}  // namespace polmea
