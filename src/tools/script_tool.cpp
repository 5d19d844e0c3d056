// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/script_tool.h"
#include "tools/tool_usage.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/files.h"
#include "tools/script_source.h"

namespace polmea {

namespace {

// Turns script archives into their text form and back from the command line. ScriptTool sorts the
// words into a verb, one input and an optional target, then hands over to Assemble or Disassemble.
// Both read the whole source, convert it in memory and write only when the conversion gave no
// error, so a failed conversion leaves an existing target as it was. Such failures end with status
// 1, a wrong call with the 2 that this helper returns.
int Usage() { return PrintUsage(kScriptToolUsage, false); }

// Binary mode keeps the bytes unchanged, which the archive needs. An empty file counts as read and
// leaves `out` empty.
bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int Assemble(const std::string& src, const std::string& dst) {
  std::string text;
  if (!ReadAll(src, text)) {
    std::cerr << "polmea-tool: cannot read " << src << "\n";
    return 1;
  }
  AssembledArchive a = AssembleScripts(text, src);
  if (!a.errors.empty()) {
    for (const std::string& e : a.errors) std::cerr << e << "\n";
    return 1;
  }
  if (std::string err = WriteFileSafely(dst, a.bytes.data(), a.bytes.size()); !err.empty()) {
    std::cerr << "polmea-tool: " << dst << ": " << err << "\n";
    return 1;
  }
  return 0;
}

int Disassemble(const std::string& src, const std::string& dst) {
  std::string raw;
  if (!ReadAll(src, raw)) {
    std::cerr << "polmea-tool: cannot read " << src << "\n";
    return 1;
  }
  DisassembledArchive d = DisassembleScripts(std::vector<uint8_t>(raw.begin(), raw.end()));
  if (!d.error.empty()) {
    std::cerr << "polmea-tool: " << src << ": " << d.error << "\n";
    return 1;
  }
  if (dst.empty()) {
    std::cout << d.source;
    return std::cout ? 0 : 1;
  }
  if (std::string err = WriteFileSafely(dst, d.source); !err.empty()) {
    std::cerr << "polmea-tool: " << dst << ": " << err << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

const char kScriptToolUsage[] =
    "polmea-tool script asm SRC -o SCRIPT.DAT\n"
    "polmea-tool script disasm SCRIPT.DAT [-o SRC]";

int ScriptTool(const std::vector<std::string>& args) {
  if (args.size() == 1 && IsHelpRequest(args[0])) return PrintUsage(kScriptToolUsage, true);
  if (args.empty()) return Usage();
  const std::string& verb = args[0];
  std::string input, output;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o") {
      // A trailing -o has no value to take, and a second one would replace the target already
      // given.
      if (i + 1 >= args.size() || !output.empty()) return Usage();
      output = args[++i];
    } else if (input.empty()) {
      input = args[i];
    } else {
      return Usage();
    }
  }
  if (input.empty()) return Usage();
  // Only disasm may go without a target; it then prints the text to standard output.
  if (verb == "asm") return output.empty() ? Usage() : Assemble(input, output);
  if (verb == "disasm") return Disassemble(input, output);
  return Usage();
}

}  // namespace polmea
